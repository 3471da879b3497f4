// Save files are the game's records stored raw, in the order of the layout in save_file.h.
#include "script/save_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace script {
namespace {

static_assert(std::endian::native == std::endian::little,
              "save files store the records as they stand in memory, little-endian");

// The width of every count in the file, which must match the int32_t that Writer::PutCount writes.
constexpr size_t kCountBytes = 4;
constexpr size_t kWindowsBytes = 4 * sizeof(SMessageWindow);
// What follows the variables: system_icons, save_screen and the movie record.
constexpr size_t kTailBytes = 2 * sizeof(int32_t) + sizeof(SMovieRecord);
constexpr char kMoviePrefix[] = "movie\\";

// Appends each value's bytes as they stand in memory. The trivially copyable assertions stop a
// type that owns storage, such as a string, from having its pointers written instead of its
// contents.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename T>
    void PutAll(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    void PutCount(size_t count) { Put(static_cast<int32_t>(count)); }

  private:
    std::string& out_;
};

// Reads records one after another; every read is bounded by the bytes left. Positions and
// the size count from the file's start, `start` bytes before the first one given.
class Reader {
  public:
    Reader(std::string_view bytes, size_t start) : bytes_(bytes), start_(start) {}
    template <typename T>
    bool Take(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // pos_ never passes the end, so the subtraction cannot wrap. A refused read leaves both
        // the value and the position as they were.
        if (bytes_.size() - pos_ < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + pos_, sizeof value);
        pos_ += sizeof value;
        return true;
    }
    template <typename T>
    bool TakeAll(std::vector<T>& values, size_t count) {
        // Dividing the bytes left avoids an overflow in count * sizeof(T), and it comes before the
        // resize, so a huge count allocates nothing. With 1000 bytes left and records of 836, one
        // fits and a count of 2 is refused.
        if ((bytes_.size() - pos_) / sizeof(T) < count) {
            return false;
        }
        values.resize(count);
        if (count != 0) {  // an empty vector may have no storage to copy into
            std::memcpy(values.data(), bytes_.data() + pos_, count * sizeof(T));
        }
        pos_ += count * sizeof(T);
        return true;
    }
    // Both this and Size include start_, so they compare directly with the save_offset constants
    // and SaveFileSize.
    size_t Position() const { return start_ + pos_; }
    size_t Size() const { return start_ + bytes_.size(); }

  private:
    std::string_view bytes_;
    size_t start_;
    size_t pos_ = 0;
};

// Whether a fixed text field holds a zero byte within its own length; without one, reading it as a
// C string would run on into the next field.
template <size_t N>
bool Terminated(const char (&field)[N]) {
    if constexpr (N == 4) {
        // A cell's 4 bytes, 1,600 of them in a file: one word test for a zero byte.
        uint32_t word;
        std::memcpy(&word, field, sizeof word);
        // Subtracting 1 from each byte sets the top bit of a zero byte, and ~word drops bytes
        // whose top bit was already set, such as the lead bytes of Japanese text. For "A" and
        // three zeros, 0x00000041 gives 0x80808000, so a zero is found; 0x41414141 gives 0.
        return ((word - 0x01010101u) & ~word & 0x80808080u) != 0;
    } else if constexpr (N <= 8) {
        return std::find(field, field + N, '\0') != field + N;
    } else {
        return std::memchr(field, 0, N) != nullptr;
    }
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Collects the first fault found; later checks are skipped once one is found.
class Checker {
  public:
    // The condition is worked out by the caller before the call, so a recorded fault saves no work
    // by itself; long loops must test Ok() and break.
    void Check(bool ok, const char* what) {
        if (!ok && reason_.empty()) {
            reason_ = what;
        }
    }
    bool Ok() const { return reason_.empty(); }
    // Not const, so that the decoder can move the text out.
    std::string& Reason() { return reason_; }

  private:
    std::string reason_;
};

// The tables are checked over their full length, not just up to their counts, so stale entries
// past a count must be well formed too.
void CheckWindow(const SMessageWindow& window, Checker& check) {
    const SMessageLayout& page = window.layout;
    check.Check(InRange(page.cell_count, 0, kMaxCells), "a window's cell count");
    check.Check(InRange(page.revealed_count, 0, kMaxCells), "a window's revealed count");
    check.Check(InRange(page.ruby_count, 0, kMaxRuby), "a window's ruby count");
    // Only the first faulty entry of each table can give the reason, so the tests of the
    // others are left out once one is found.
    for (const SMessageCell& cell : page.cells) {
        check.Check(Terminated(cell.text), "a cell's text");
        check.Check(InRange(cell.line, 0, kMaxLines - 1), "a cell's line");
        if (!check.Ok()) {
            break;
        }
    }
    for (const SRubyEntry& ruby : page.ruby) {
        check.Check(Terminated(ruby.text), "a ruby text");
        // Both ends of a ruby are cell indices, so kMaxCells itself is refused.
        check.Check(
            InRange(ruby.first_cell, 0, kMaxCells - 1) && InRange(ruby.last_cell, 0, kMaxCells - 1),
            "a ruby's cells");
        if (!check.Ok()) {
            break;
        }
    }
    for (const STextLink& link : page.links) {
        check.Check(Terminated(link.name), "a link's name");
        // Unlike a ruby's cells, either bound of a link may equal kMaxCells, the position just
        // past the last cell.
        check.Check(InRange(link.first_cell, 0, kMaxCells) && InRange(link.end_cell, 0, kMaxCells),
                    "a link's cells");
        if (!check.Ok()) {
            break;
        }
    }
    check.Check(Terminated(page.speaker_name), "a speaker name");
    check.Check(Terminated(window.style.frame_name), "a window's frame name");
}

void CheckPart(const SObjectPart& part, Checker& check) {
    check.Check(Terminated(part.overlay), "a layer's overlay name");
}

// Empty, or "movie\" and a bare file name.
bool IsMoviePath(const char (&path)[kRecordNameSize]) {
    // This has to come first: the comparison and the string_view below both rely on finding a
    // terminator.
    if (!Terminated(path)) {
        return false;
    }
    if (path[0] == '\0') {
        return true;
    }
    // sizeof counts the terminator as well, so 7 - 1 leaves the 6 characters of the prefix.
    const size_t prefix = sizeof kMoviePrefix - 1;
    if (std::strncmp(path, kMoviePrefix, prefix) != 0) {
        return false;
    }
    const std::string_view bare(path + prefix);
    // No separator, colon or dot name may follow the prefix, so the path names an entry directly
    // in the movie folder: "movie\a.avi" passes, while "movie\" alone and "movie\..\a.avi" fail.
    return !bare.empty() && bare != "." && bare != ".." &&
           bare.find_first_of("\\/:") == std::string_view::npos;
}

void CheckFront(const SSaveFile& save, Checker& check) {
    check.Check(Terminated(save.summary), "the summary");
    check.Check(Terminated(save.script_name), "the script name");
    check.Check(Terminated(save.scene_title), "the scene title");
    check.Check(InRange(save.call_stack.top, 0, kCallStackDepth), "the call stack's top");
    // The Ok() test keeps a top that is out of range from driving this loop past the array.
    // Entries at or above the top are not looked at.
    for (int i = 0; check.Ok() && i < save.call_stack.top; ++i) {
        check.Check(Terminated(save.call_stack.name[i]), "a call stack entry's name");
    }
    // -1 is accepted beside the real slot indices.
    check.Check(InRange(save.choice.hovered, -1, kChoiceSlots - 1), "the hovered choice");
    for (const SChoiceSlot& slot : save.choice.slots) {
        check.Check(Terminated(slot.text) && Terminated(slot.file) && Terminated(slot.label),
                    "a choice's texts");
    }
    check.Check(Terminated(save.mask_choice.hit_name), "the mask picture's name");
    for (const SSelectMaskSlot& slot : save.mask_choice.slots) {
        check.Check(Terminated(slot.hover_name) && Terminated(slot.file) && Terminated(slot.label),
                    "a mask choice's texts");
    }
    // There are three ordinary windows; kWindowsBytes counts four because it includes the choice
    // window.
    check.Check(InRange(save.current_window, 0, 2), "the current window");
    for (const SMessageWindow& window : save.windows) {
        CheckWindow(window, check);
    }
    CheckWindow(save.choice_window, check);
}

// Checks what follows the image layer count. It needs the vectors filled, so it runs only after
// the whole file has been read.
void CheckBack(const SSaveFile& save, Checker& check) {
    const auto image_count = static_cast<int32_t>(save.image_layers.size());
    for (const SImageLayerRecord& layer : save.image_layers) {
        check.Check(Terminated(layer.picture) && Terminated(layer.second_name),
                    "a layer's picture name");
        // Three layers allow priorities 0 to 2. Without layers the loop does not run, so the upper
        // bound of -1 is never used.
        check.Check(InRange(layer.priority, 0, image_count - 1), "a layer's priority");
        CheckPart(layer.part, check);
    }
    for (const SZoomLayerRecord& layer : save.zoom_layers) {
        CheckPart(layer.part, check);
    }
    for (const SSoundSlot& slot : save.sound_slots) {
        check.Check(Terminated(slot.file), "a sound slot's file name");
    }
    check.Check(Terminated(save.face_name), "the face name");
    for (const SStringVariable& variable : save.strings) {
        check.Check(Terminated(variable.value), "a string variable's value");
    }
    check.Check(IsMoviePath(save.movie.path), "the movie path");
    check.Check(Terminated(save.movie.frame_name), "the movie's frame name");
}

}  // namespace

// The terms follow the order in which EncodeSaveFile writes, from the first image layer up to the
// first numeric variable. The first kCountBytes is the zoom layers' count, the second the sound
// slots', and the last two the numeric and string counts. One more image layer moves the result by
// 836 bytes, one more zoom layer by 328.
size_t SaveVariablesOffset(size_t image_layers, size_t zoom_layers) {
    return save_offset::kImageLayers + image_layers * sizeof(SImageLayerRecord) + kCountBytes +
           zoom_layers * sizeof(SZoomLayerRecord) + kCountBytes +
           kSoundChannels * sizeof(SSoundSlot) + sizeof(SWeatherSettings) + kRecordNameSize +
           sizeof(int32_t) + 2 * kCountBytes;
}

// Used from both sides: the encoder reserves this many bytes, and the decoder demands that a file
// has exactly this size for its counts.
size_t SaveFileSize(size_t image_layers, size_t zoom_layers, size_t numerics, size_t strings) {
    return SaveVariablesOffset(image_layers, zoom_layers) + numerics * sizeof(SNumericVariable) +
           strings * sizeof(SStringVariable) + kTailBytes;
}

// The order of these calls is the file format. Moving, adding or resizing a field needs the same
// change in DecodeSaveFileRest, and in the offsets and sizes computed above.
std::string EncodeSaveFile(const SSaveFile& save) {
    std::string out;
    out.reserve(SaveFileSize(save.image_layers.size(), save.zoom_layers.size(),
                             save.numerics.size(), save.strings.size()));
    Writer put(out);
    put.Put(save.thumbnail);
    // The time words one by one: the host's own time structure is not the file's.
    for (int32_t word : save.time) {
        put.Put(word);
    }
    put.Put(save.summary);
    put.Put(save.script_name);
    put.Put(save.scene_title);
    put.Put(save.tarot_result);
    put.Put(save.read_position);
    put.Put(save.reserved);
    put.Put(save.call_stack);
    put.Put(save.choice);
    put.Put(save.mask_choice);
    put.Put(save.choice_layout);
    put.Put(save.current_window);
    put.Put(save.windows);
    put.Put(save.choice_window);
    put.PutCount(save.image_layers.size());
    put.PutAll(save.image_layers);
    put.PutCount(save.zoom_layers.size());
    put.PutAll(save.zoom_layers);
    // This count is the same in each file, but it is still written, and the decoder refuses any
    // other value.
    put.PutCount(kSoundChannels);
    put.Put(save.sound_slots);
    put.Put(save.weather);
    put.Put(save.face_name);
    put.Put(save.face_scale);
    // Both counts stand before both tables, so the decoder can test them against the file's size
    // before it allocates either one.
    put.PutCount(save.numerics.size());
    put.PutCount(save.strings.size());
    put.PutAll(save.numerics);
    put.PutAll(save.strings);
    put.Put(save.system_icons);
    put.Put(save.save_screen);
    put.Put(save.movie);
    return out;
}

// Splits off the thumbnail and leaves the rest to DecodeSaveFileRest. The thumbnail is copied
// before anything is checked, so after a false return `out` may be partly overwritten and should
// not be used.
bool DecodeSaveFile(std::string_view bytes, SSaveFile& out, std::string& reason) {
    const bool pictured = bytes.size() >= kThumbnailBytes;
    if (pictured) {
        std::memcpy(out.thumbnail.data(), bytes.data(), kThumbnailBytes);
    }
    // Input shorter than a thumbnail becomes an empty rest, which then fails the length test
    // there.
    return DecodeSaveFileRest(pictured ? bytes.substr(kThumbnailBytes) : std::string_view{}, out,
                              reason);
}

// Reads and checks in turns: the fixed front, then each layer count before its table, then the
// variable counts against the file's size, and last the contents of the back. Once a step fails,
// `read` or the checker keeps the later reads from running.
bool DecodeSaveFileRest(std::string_view rest, SSaveFile& out, std::string& reason) {
    static_assert(save_offset::kTime == kThumbnailBytes);
    static_assert(save_offset::kChoiceWindow + sizeof(SMessageWindow) ==
                  save_offset::kImageLayerCount);
    static_assert(save_offset::kWindows + kWindowsBytes == save_offset::kImageLayerCount);
    Checker check;
    Reader take(rest, kThumbnailBytes);
    // The reader counts from the file's start although the thumbnail is not in `rest`, so the
    // limit can be a file offset.
    if (take.Size() < save_offset::kImageLayers) {
        reason = "the file is too short";
        return false;
    }
    bool read = take.Take(out.time) && take.Take(out.summary) && take.Take(out.script_name) &&
                take.Take(out.scene_title) && take.Take(out.tarot_result) &&
                take.Take(out.read_position) && take.Take(out.reserved) &&
                take.Take(out.call_stack) && take.Take(out.choice) && take.Take(out.mask_choice) &&
                take.Take(out.choice_layout) && take.Take(out.current_window) &&
                take.Take(out.windows) && take.Take(out.choice_window);
    CheckFront(out, check);
    // The counts start at an impossible value, and each is tested only if it was really read.
    int32_t image_count = -1;
    int32_t zoom_count = -1;
    int32_t sound_count = -1;
    int32_t numeric_count = -1;
    int32_t string_count = -1;
    read = read && take.Take(image_count);
    // `!read ||` keeps a failed read from being reported as a bad count; that case gets the size
    // message further down.
    check.Check(!read || InRange(image_count, 0, kMaxImageLayers), "the image layer count");
    // check.Ok() comes before TakeAll, so a negative count never reaches the conversion to size_t.
    read =
        read && check.Ok() && take.TakeAll(out.image_layers, image_count) && take.Take(zoom_count);
    check.Check(!read || InRange(zoom_count, 0, kMaxZoomLayers), "the zoom layer count");
    read =
        read && check.Ok() && take.TakeAll(out.zoom_layers, zoom_count) && take.Take(sound_count);
    check.Check(!read || sound_count == kSoundChannels, "the sound slot count");
    read = read && check.Ok() && take.Take(out.sound_slots) && take.Take(out.weather) &&
           take.Take(out.face_name) && take.Take(out.face_scale) && take.Take(numeric_count) &&
           take.Take(string_count);
    // These two counts have no fixed maximum. The signs are tested before the casts, and the exact
    // size then limits them: a numeric count too high by one makes the expected size larger than
    // the file and is refused.
    if (read && check.Ok()) {
        // The counts must account for exactly the bytes that remain.
        const bool counts_fit =
            numeric_count >= 0 && string_count >= 0 &&
            take.Size() ==
                SaveFileSize(static_cast<size_t>(image_count), static_cast<size_t>(zoom_count),
                             static_cast<size_t>(numeric_count), static_cast<size_t>(string_count));
        check.Check(counts_fit, "the variable counts do not match the file's size");
    }
    read = read && check.Ok() && take.TakeAll(out.numerics, numeric_count) &&
           take.TakeAll(out.strings, string_count) && take.Take(out.system_icons) &&
           take.Take(out.save_screen) && take.Take(out.movie);
    // A named fault goes first, because it also stops the reads and would otherwise show up only
    // as a size mismatch.
    if (!check.Ok()) {
        reason = std::move(check.Reason());
        return false;
    }
    // Bytes left over after the movie record are refused as well as a file that ends early.
    if (!read || take.Position() != take.Size()) {
        reason = "the file's size does not match its counts";
        return false;
    }
    // The sizes are settled by now; what remains is whether the texts end within their fields and
    // the priorities fit the layer count.
    CheckBack(out, check);
    if (!check.Ok()) {
        reason = std::move(check.Reason());
        return false;
    }
    return true;
}

}  // namespace script
