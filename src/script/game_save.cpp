// Save files of the game main object: the whole running game written in one file and read
// back. A load parses and checks the whole file into a staging record before the running
// game is touched, so a short, foreign or damaged file changes nothing.
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/game_path.h"
#include "core/sjis_text.h"
#include "platform/dev_log.h"
#include "platform/file_system.h"
#include "platform/local_time.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"
#include "script/object_control.h"
#include "script/object_surface.h"
#include "script/save_file.h"
#include "script/script_parser.h"
#include "script/system_buttons.h"
#include "script/variable_manager.h"

namespace {

// Relative to the write root: SaveFilePath joins it to the bare name, so "a.sav" becomes
// "save/a.sav" before MakeWritePath turns it into a full path. SaveGame makes the same folder
// before it writes.
constexpr char kSaveFolder[] = "save";
// Far above any game's file (a few hundred variables make it about 300 KB).
constexpr size_t kSaveFileLimit = 64u << 20;
constexpr char kSpeakerOpen[] = "【";
constexpr char kSpeakerClose[] = "】";
// Cells of these two kinds add nothing to the summary, while kind 2 adds a line break and other
// kinds add their text.
constexpr int kKindSwallowedBreak = 3;
constexpr int kKindIcon = 4;

// The name goes straight to a %s, so it must not be null; callers that may hold a null name pass
// an empty string instead.
void LogSave(const char* what, const char* name, const char* reason) {
    platform::DevLog(platform::LogLevel::kWarning, platform::LogChannel::kScript,
                     "save file %s: %s: %s", name, what, reason);
}

// Day of the year, 0..365, of a date in the proleptic Gregorian calendar.
int DayOfYear(int year, int month, int day) {
    // Days before each month in a common year. The leap day is added from March on (m >= 2): 1
    // March 2024 gives 59 + 1 + 1 - 1 = 60, the same day in 2023 gives 59, and 31 December of a
    // leap year gives 365.
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // A month outside 1..12 counts as January, which keeps the table index in range.
    const int m = month >= 1 && month <= 12 ? month - 1 : 0;
    return kDaysBefore[m] + (leap && m >= 2 ? 1 : 0) + day - 1;
}

// The words follow the order and bases of the C library's struct tm: months from 0, years from
// 1900, then weekday, day of the year and the daylight saving flag. March 2024 is stored as month
// 2, year 124. The order is part of the file format.
void FillTime(int32_t (&words)[script::kSaveTimeWords]) {
    const platform::LocalTime now = platform::ProcessLocalTime().Now();
    const int32_t values[script::kSaveTimeWords] = {
        now.second,          now.minute,      now.hour,    now.day,
        now.month - 1,       now.year - 1900, now.weekday, DayOfYear(now.year, now.month, now.day),
        now.daylight_saving,
    };
    std::memcpy(words, values, sizeof words);
}

// The speaker in brackets and the page's cell texts, cut on a character boundary to what
// the field holds with its terminator.
void FillSummary(const SMessageLayout& page, char (&out)[script::kSummarySize]) {
    // The text is built at full length first and cut once at the end, so the cut is the only place
    // that has to know the field's size.
    std::string text;
    if (page.speaker_name[0] != '\0') {
        text += kSpeakerOpen;
        // strnlen stops at the end of the field, so a name that fills it without a terminator is
        // still read within bounds.
        text.append(page.speaker_name, strnlen(page.speaker_name, sizeof page.speaker_name));
        text += kSpeakerClose;
        text += "\r\n";
    }
    // The count is clamped to 0..kMaxCells before it drives the loop, so a negative count gives a
    // summary without page text.
    const int count = page.cell_count < 0 ? 0 : std::min(page.cell_count, kMaxCells);
    for (int i = 0; i < count; ++i) {
        const SMessageCell& cell = page.cells[i];
        if (cell.kind == kKindSwallowedBreak || cell.kind == kKindIcon) {
            continue;
        }
        if (cell.kind == 2) {
            text += "\r\n";
            continue;
        }
        text.append(cell.text, strnlen(cell.text, sizeof cell.text));
    }
    std::memset(out, 0, sizeof out);
    // At most kSummarySize - 1 bytes are kept, and the memset above has zeroed the rest, so the
    // last byte is always a terminator. Cutting on a character boundary keeps a double-byte
    // character from being split.
    const int fit = core::FitOnCharBoundary(text.data(), static_cast<int>(text.size()),
                                            script::kSummarySize - 1);
    std::memcpy(out, text.data(), static_cast<size_t>(fit));
}

}  // namespace

// Builds the full path for a save name and returns 0 when the name is refused, else what
// MakeWritePath returns. The path may be used only after a nonzero result; the callers here test
// it first.
int CGameMain::SaveFilePath(const char* name, char (&path)[core::kPathSize]) const {
    // Bare names only: the file stays in the save folder.
    if (name == nullptr || name[0] == '\0' || std::strpbrk(name, "/\\") != nullptr) {
        return 0;
    }
    return app_.MakeWritePath((std::string(kSaveFolder) + "/" + name).c_str(), sizeof path, path);
}

int CGameMain::SaveFileExists(const char* name) const {
    char path[core::kPathSize];
    return SaveFilePath(name, path) && platform::IsFileReadable(path) ? 1 : 0;
}

// Same test as SaveFileExists: nothing is decoded, so a file that passes here can still be refused
// by ReadSaveFile.
int CGameMain::SaveFileReadable(const char* name) const {
    return SaveFileExists(name);
}

// Fills a packed buffer of kThumbnailWidth * kThumbnailHeight * 3 bytes that the caller has
// zeroed. Taking a thumbnail is not free of side effects, because the zoom layers are stepped on
// the way.
void CGameMain::CaptureThumbnail(uint8_t* pixels) {
    // The scene is copied only when something is drawn over it; else the thumbnail is made
    // from the scene itself, which spares a screen-sized surface and its copy.
    CDirectDrawSurface copy;
    const bool copied = movie_active_ || DrawsOverTheScene();
    if (copied) {
        CreateScreenSurface(copy);
        // While a movie is active the scene is drawn afresh into the copy; otherwise the composed
        // scene in dst_ is copied as it stands.
        if (movie_active_) {
            DrawScene(&copy, 0);
        } else {
            copy.Blt(0, 0, kScreenWidth, kScreenHeight, &dst_, 0, 0, 0);
        }
    }
    // With nothing to draw into, the zoom layers' tweens still take their step.
    DrawZoomLayers(copied ? &copy : nullptr);
    // Highlights go on after the zoom layers, so they lie on top of them in the thumbnail.
    if (copied) {
        DrawAllHighlights(&copy);
    }
    CDirectDrawSurface* scene = copied ? &copy : &dst_;
    CDirectDrawSurface small;
    // The shrinking is done between surfaces of the display's format, and only the small result is
    // then converted to 24 bits.
    small.Create(script::kThumbnailWidth, script::kThumbnailHeight, kSurfaceSystemMemory,
                 DisplayFormat());
    small.StretchBlt(0, 0, script::kThumbnailWidth, script::kThumbnailHeight, scene, 0, 0,
                     kScreenWidth, kScreenHeight);
    CDIB picture;
    picture.Create(script::kThumbnailWidth, script::kThumbnailHeight, 1, 24);
    if (picture.CopyFromSurface(small) != 0) {
        return;  // the zeroed thumbnail stays
    }
    const size_t row = size_t{script::kThumbnailWidth} * 3;
    // Copied row by row because a DIB pads its rows to four bytes and may store them bottom up,
    // while the save's buffer is packed with the top row first.
    for (int y = 0; y < script::kThumbnailHeight; ++y) {
        if (const uint8_t* source = picture.GetPixelPtr(0, y)) {
            std::memcpy(pixels + row * static_cast<size_t>(y), source, row);
        }
    }
}

// Expects a freshly made record: the variables are appended with push_back, so filling the same
// record twice would store them twice. What is captured here must match what LoadGame puts back.
void CGameMain::CaptureSave(script::SSaveFile& save) {
    CaptureThumbnail(save.thumbnail.data());
    FillTime(save.time);
    // A current window outside the valid range falls back to window 0 for the summary only; the
    // index itself is saved unchanged below.
    FillSummary(windows_[IsWindowIndex(current_window_) ? current_window_ : 0].layout,
                save.summary);
    // The raw copies take the size of the record's field, so each field and its member of the game
    // object must keep the same size.
    std::memcpy(save.script_name, script_.name, sizeof save.script_name);
    std::memcpy(save.scene_title, scene_title_, sizeof save.scene_title);
    save.tarot_result = tarot_result_;
    save.read_position = read_position_;
    std::memcpy(save.reserved, reserved_, sizeof save.reserved);
    save.call_stack = script_.call_stack;
    save.choice = choice_;
    save.mask_choice = mask_choice_;
    save.choice_layout = choice_layout_;
    save.current_window = current_window_;
    std::memcpy(save.windows, windows_, sizeof save.windows);
    save.choice_window = choice_window_;
    // Only the layers in use are stored; the length of this list tells RestoreLayers how many to
    // create.
    save.image_layers.resize(static_cast<size_t>(image_layer_count_));
    for (int i = 0; i < image_layer_count_; ++i) {
        const SImageObject& layer = image_layers_[i];
        SImageLayerRecord& record = save.image_layers[static_cast<size_t>(i)];
        // Zeroed first, so a layer without a surface is stored with an empty picture name, which
        // RestoreLayers takes as nothing to load.
        record = {};
        if (layer.surface != nullptr) {
            core::CopyText(layer.surface->GetFileName(), record.picture, sizeof record.picture);
            record.scale = layer.surface->GetScale();
        }
        record.part = layer.part;
        record.part_flag = layer.part_flag;
        record.visible = layer.visible;
        record.used = layer.used;
        record.draw_mode = layer.draw_mode;
        record.x = layer.x;
        record.y = layer.y;
        record.priority = layer.priority;
    }
    save.zoom_layers.resize(static_cast<size_t>(zoom_layer_count_));
    for (int i = 0; i < zoom_layer_count_; ++i) {
        const SZoomObject& zoom = zoom_layers_[i];
        // The values are matched to the record's fields by position, so this list and the field
        // order of SZoomLayerRecord must change together.
        save.zoom_layers[static_cast<size_t>(i)] = {
            zoom.part,  zoom.reserved, zoom.visible, zoom.used,  zoom.dst_x, zoom.dst_y,
            zoom.dst_w, zoom.dst_h,    zoom.src_x,   zoom.src_y, zoom.src_w, zoom.src_h};
    }
    std::memcpy(save.sound_slots, sound_slots_, sizeof save.sound_slots);
    save.weather = weather_;
    std::memcpy(save.face_name, face_name_, sizeof save.face_name);
    save.face_scale = face_scale_;
    // Globals are stored along with the locals, although RestoreVariables skips them on a load.
    // They still count in its comparison of the totals.
    for (int i = 0; i < variables_.GetNumericCount(); ++i) {
        save.numerics.push_back(*variables_.GetNumericAt(i));
    }
    for (int i = 0; i < variables_.GetStringCount(); ++i) {
        save.strings.push_back(*variables_.GetStringAt(i));
    }
    save.system_icons = system_icons_;
    save.save_screen = save_screen_;
    save.movie = movie_;
}

// Works only in scene mode 0. The system data is written before the name is even checked, so it is
// saved also when the save file itself fails.
int CGameMain::SaveGame(const char* name) {
    if (scene_mode_ != 0) {
        return 0;
    }
    SaveSystemData(kSystemFileName);
    char path[core::kPathSize];
    if (!SaveFilePath(name, path)) {
        LogSave("not saved", name != nullptr ? name : "", "not a bare file name");
        return 0;
    }
    if (!app_.MakeFolder(kSaveFolder)) {
        LogSave("not saved", name, "the save folder cannot be made");
        return 0;
    }
    // A save killed half way left its temporary file; only this process writes here.
    char folder[core::kPathSize];
    // The cleaning is optional: if the folder's path cannot be made, the save goes on without it.
    if (app_.MakeWritePath(kSaveFolder, sizeof folder, folder)) {
        platform::RemoveStaleTemporaryFiles(folder);
    }
    // The record holds the thumbnail and every window's page, so it lives on the heap rather than
    // on the stack.
    auto save = std::make_unique<script::SSaveFile>();
    CaptureSave(*save);
    if (!platform::ReplaceFile(path, script::EncodeSaveFile(*save))) {
        // The old file, if any, is left as it was.
        LogSave("not saved", name, "the file cannot be written");
        return 0;
    }
    return 1;
}

// Touches nothing of the running game: it works on the staging record and locals. After a 0 the
// record may be partly filled and must be thrown away.
int CGameMain::ReadSaveFile(const char* name, script::SSaveFile& save) {
    char path[core::kPathSize];
    platform::InputFile file;
    platform::FileBytes rest;
    if (!SaveFilePath(name, path)) {
        LogSave("not loaded", name != nullptr ? name : "", "not a bare file name");
        return 0;
    }
    if (!file.Open(path)) {
        LogSave("not loaded", name, "the file cannot be opened");
        return 0;
    }
    // The thumbnail is not read: a load has no use for it.
    if (platform::ReadFileFrom(file, script::kThumbnailBytes, kSaveFileLimit, rest) !=
        platform::ReadResult::kRead) {
        LogSave("not loaded", name, "the file cannot be read or is too large");
        return 0;
    }
    std::string reason;
    if (!script::DecodeSaveFileRest(rest.View(), save, reason)) {
        LogSave("not loaded", name, reason.c_str());
        return 0;
    }
    // The script must be there and the saved positions inside it.
    SScriptState probe;
    // Loaded into a separate state, so the running script stays in place while the saved position
    // is checked against the size of the saved one.
    if (!parser_.LoadScript(save.script_name, probe)) {
        LogSave("not loaded", name, "its script cannot be read");
        return 0;
    }
    // The end itself is allowed: in a script of 500 bytes position 500 passes and 501 is refused.
    bool inside = save.read_position >= 0 && save.read_position <= probe.size;
    for (int i = 0; i < save.call_stack.top; ++i) {
        inside = inside && save.call_stack.position[i] >= 0;
    }
    // Freed before the result is looked at, so both the refusal and the success release the text.
    app_.FreeBuffer(&probe.text);
    if (!inside) {
        LogSave("not loaded", name, "the read position lies outside its script");
        return 0;
    }
    return 1;
}

// Pages are not stored as pictures; they are drawn again from the saved layouts. RenderPage uses
// the font set last, so each page's font is applied just before it.
void CGameMain::RestoreWindows(const script::SSaveFile& save) {
    CMessageText& text = app_.GetMessageText();
    current_window_ = save.current_window;
    for (int i = 0; i < kWindowCount; ++i) {
        windows_[i] = save.windows[i];
        ApplyTextOrigin(i);
        // A window with no frame name keeps whatever its frame surface holds.
        if (windows_[i].style.frame_name[0] != '\0') {
            window_surfaces_.windows[i].frame.Release();
            kept_pictures_.LoadInto(windows_[i].style.frame_name,
                                    &window_surfaces_.windows[i].frame);
        }
        ApplyWindowFont(windows_[i].style);
        text.RenderPage(windows_[i].layout, &window_surfaces_.windows[i].page, 0, 1);
    }
    choice_window_ = save.choice_window;
    // The choice area is drawn with the font of window 0, not with that of the current window.
    ApplyWindowFont(windows_[0].style);
    text.RenderPage(choice_window_.layout, &window_surfaces_.choice_area, 0, 1);
    // Leaves the current window's font in force, since the loop and the choice area have each set
    // another.
    ApplyWindowFont(windows_[current_window_].style);
}

// Moves the loaded layer pictures out of the game object, so InitGame cannot drop them and a load
// need not read the same files again. It must run before InitGame; the caller owns the result, and
// pictures no layer takes back are freed with it.
CGameMain::LayerPictures CGameMain::SetAsideLayerPictures() {
    LayerPictures kept;
    for (int i = 0; i < kMaxImageLayers; ++i) {
        // All slots are searched, not just the layers in use, because a surface may remain beyond
        // the current count.
        if (image_surfaces_[i] && image_surfaces_[i]->GetFileName()[0] != '\0') {
            if (i < image_layer_count_) {
                image_layers_[i].surface = nullptr;  // the reset finds nothing to clear
            }
            kept.push_back(std::move(image_surfaces_[i]));
        }
    }
    return kept;
}

// Looks for a kept object with this picture name and puts it in slot i. The swap leaves the slot's
// former object in the list, so it stays alive until the list goes. Each kept object serves one
// layer: if two layers show the same picture and only one was kept, the second gets false and is
// loaded by LoadImage.
bool CGameMain::GiveBackLayerPicture(int i, const char* picture, LayerPictures& kept) {
    for (std::unique_ptr<CObjectSurface>& object : kept) {
        if (object && std::strncmp(object->GetFileName(), picture, kObjectNameSize) == 0) {
            std::swap(image_surfaces_[i], object);
            image_layers_[i].surface = image_surfaces_[i].get();
            return true;
        }
    }
    return false;
}

void CGameMain::RestoreLayers(const script::SSaveFile& save, LayerPictures& kept) {
    const CObjectControl& objects = Objects();
    CreateImageLayers(static_cast<int>(save.image_layers.size()));
    // True once any layer has taken a kept picture. In the loop the call stands before the ||, so
    // it still runs for later layers when the flag is already set.
    bool given_back = false;
    for (int i = 0; i < image_layer_count_; ++i) {
        const SImageLayerRecord& record = save.image_layers[static_cast<size_t>(i)];
        SImageObject* layer = &image_layers_[i];
        if (record.picture[0] != '\0') {
            // The object holding the picture already: its Load keeps it.
            given_back = GiveBackLayerPicture(i, record.picture, kept) || given_back;
            objects.LoadImage(layer, record.picture);
        }
        // The record's values are written after LoadImage, so they have the last word, and before
        // ApplyPart, which is handed the layer's part.
        layer->part = record.part;
        layer->part_flag = record.part_flag;
        layer->visible = record.visible;
        layer->used = record.used;
        layer->draw_mode = record.draw_mode;
        layer->x = record.x;
        layer->y = record.y;
        layer->priority = record.priority;
        objects.SetVisible(layer, record.visible);
        objects.ApplyPart(layer, layer->part, 0);
        objects.SetScale(layer, record.scale);
    }
    if (given_back) {
        ListImageObjects();  // the viewers knew the objects that were given away
    }
    // The priorities were written straight into the layers, so the drawing order is rebuilt before
    // the scene is composed from it.
    RebuildZOrder();
    ComposeLayers(&dst_);
    const int zoom_count = static_cast<int>(save.zoom_layers.size());
    if (zoom_count == zoom_layer_count_) {
        // InitGame has just made as many, blank with their first records; the viewers' list,
        // which the image layers' listing above emptied, takes them again.
        ListZoomObjects();
    } else {
        CreateZoomLayers(zoom_count);
    }
    // Visibility goes through SetVisible at the end, once the rectangles are in place, rather than
    // being assigned like the other fields.
    for (int i = 0; i < zoom_layer_count_; ++i) {
        const SZoomLayerRecord& record = save.zoom_layers[static_cast<size_t>(i)];
        SZoomObject* zoom = &zoom_layers_[i];
        zoom->part = record.part;
        zoom->reserved = record.reserved;
        zoom->used = record.used;
        zoom->dst_x = record.dst_x;
        zoom->dst_y = record.dst_y;
        zoom->dst_w = record.dst_w;
        zoom->dst_h = record.dst_h;
        zoom->src_x = record.src_x;
        zoom->src_y = record.src_y;
        zoom->src_w = record.src_w;
        zoom->src_h = record.src_h;
        objects.SetVisible(zoom, record.visible);
    }
}

// With equal totals only the values are set by name; otherwise each whole record is handed to the
// Restore calls. A save with 200 numerics and 50 strings takes the first way if the game has 200
// and 50 now, and the second if it has 201 and 50.
void CGameMain::RestoreVariables(const script::SSaveFile& save) {
    const bool same_counts =
        static_cast<int>(save.numerics.size()) == variables_.GetNumericCount() &&
        static_cast<int>(save.strings.size()) == variables_.GetStringCount();
    // Each record by its name, which fills its whole field when 32 bytes long; globals stay.
    const auto each_local = [](const auto& records, const auto& restore) {
        for (const auto& record : records) {
            // One byte longer than the field and zeroed, so a name that fills all its bytes still
            // ends in a terminator.
            char name[kVariableNameSize + 1] = {};
            std::memcpy(name, record.name, kVariableNameSize);
            if (!IsGlobalVariableName(name)) {
                restore(name, record);
            }
        }
    };
    each_local(save.numerics, [&](const char* name, const SNumericVariable& record) {
        same_counts ? variables_.SetValue(name, record.value, 1)
                    : variables_.RestoreNumeric(name, record, 1);
    });
    each_local(save.strings, [&](const char* name, const SStringVariable& record) {
        same_counts ? variables_.SetString(name, record.value, 1)
                    : variables_.RestoreString(name, record, 1);
    });
}

// Order matters: the file is checked first, then the pictures are set aside, InitGame resets the
// game, and the saved state is laid over the result. A refused file returns 0, but skip and auto
// mode have been ended and the system data written by then.
int CGameMain::LoadGame(const char* name) {
    if (scene_mode_ != 0) {
        return 0;
    }
    if (GetSkipMode()) {
        SetSkipMode(0);
    }
    CancelAutoMode();
    SaveSystemData(kSystemFileName);
    auto save = std::make_unique<script::SSaveFile>();
    if (!ReadSaveFile(name, *save)) {
        return 0;  // the running game goes on unchanged
    }
    LayerPictures pictures = SetAsideLayerPictures();
    // Everything restored below has to follow this call, which starts the saved script afresh; the
    // read position is moved from its start only afterwards.
    InitGame(save->script_name);
    read_position_ = save->read_position;
    std::memcpy(reserved_, save->reserved, sizeof reserved_);
    script_.call_stack = save->call_stack;
    choice_ = save->choice;
    std::memcpy(scene_title_, save->scene_title, sizeof scene_title_);
    tarot_result_ = save->tarot_result;
    mask_choice_ = save->mask_choice;
    choice_layout_ = save->choice_layout;
    // The pictures from the staging record: each setter clears the name it is given first.
    SetMaskHitPicture(save->mask_choice.hit_name);
    // SetMaskHover changes only the hover name and position, so the key colours and targets copied
    // with the whole block above survive. If a picture fails to load, its name stays empty and the
    // slot still answers clicks.
    for (int i = 0; i < kMaskSlots; ++i) {
        const SSelectMaskSlot& slot = save->mask_choice.slots[i];
        SetMaskHover(i, slot.hover_name, slot.hover_x, slot.hover_y);
    }
    RestoreWindows(*save);
    RestoreLayers(*save, pictures);
    // The table is copied first, because ReplaySoundSlots starts the channels from it.
    std::memcpy(sound_slots_, save->sound_slots, sizeof sound_slots_);
    ReplaySoundSlots();
    weather_ = save->weather;
    SetFace(save->face_name[0] != '\0' ? save->face_name : nullptr, save->face_scale);
    RestoreVariables(*save);
    system_icons_ = save->system_icons;
    save_screen_ = save->save_screen;
    movie_ = save->movie;
    ReplayMovie();
    system_buttons_.SetButtonVisible(0, system_icons_ == 1 ? 1 : 0);
    UpdateButtonCaption();
    RestartWeather();
    // The || binds tighter than the ?:, so an open choice, image-map choice or save screen gives
    // 0, and with none of them open the game waits for a key.
    key_wait_ = choice_.choosing || mask_choice_.selecting || save_screen_ ? 0 : 1;
    read_marks_.RecountStops(save->script_name, read_position_);
    // Any other load makes the choice save outdated, so it is deleted; loading the choice save
    // itself keeps it for another return. The name cannot be null here, as ReadSaveFile has
    // refused that.
    if (std::strcmp(name, script::kChoiceSaveName) != 0) {
        DeleteSaveFile(script::kChoiceSaveName);
    }
    // The globals, settings and CG-seen bits written before the load come back.
    LoadSystemData(kSystemFileName);
    return 1;
}

int CGameMain::LoadQuickSave() {
    return scene_mode_ == 0 ? LoadGame(script::kQuickSaveName) : 0;
}

// Can be repeated, since LoadGame spares the choice save when that is the file it has just loaded.
int CGameMain::LoadChoiceSave() {
    return scene_mode_ == 0 ? LoadGame(script::kChoiceSaveName) : 0;
}
