// The save file: its byte layout, the staging record a file is parsed into, and the encoder
// and the validating parser. The file has no header or version; it is the game's records
// stored raw one after the other, so every offset below is fixed, and a file is recognised by
// its exact size and by every count, index and text inside it being one the game could hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/game_records.h"
#include "script/message_window.h"
#include "script/object_records.h"
#include "script/script_state.h"
#include "script/variable_manager.h"

namespace script {

// The quick save, written and read by the quick save and quick load actions.
constexpr char kQuickSaveName[] = "saveq.sav";
// The save written at each choice; a new game and every other load delete it.
constexpr char kChoiceSaveName[] = "save_sel.sav";
constexpr int kThumbnailWidth = 256;
constexpr int kThumbnailHeight = 192;
constexpr size_t kThumbnailBytes = size_t{kThumbnailWidth} * kThumbnailHeight * 3;
constexpr int kSaveTimeWords = 9;
constexpr int kSummarySize = 400;
constexpr int kSceneTitleSize = 64;

// Offsets of the fixed front part of the file.
namespace save_offset {
constexpr size_t kTime = 147456;
constexpr size_t kSummary = 147492;
constexpr size_t kScriptName = 147892;
constexpr size_t kSceneTitle = 147924;
constexpr size_t kTarotResult = 147988;
constexpr size_t kReadPosition = 147992;
constexpr size_t kReserved = 147996;
constexpr size_t kCallStack = 148004;
constexpr size_t kChoice = 151608;
constexpr size_t kMaskChoice = 152496;
constexpr size_t kChoiceLayout = 153932;
constexpr size_t kCurrentWindow = 153944;
constexpr size_t kWindows = 153948;
constexpr size_t kChoiceWindow = 217728;
constexpr size_t kImageLayerCount = 238988;
constexpr size_t kImageLayers = 238992;
}  // namespace save_offset

// The size of a file holding these numbers of layers and variables.
size_t SaveFileSize(size_t image_layers, size_t zoom_layers, size_t numerics, size_t strings);
// Where the variable records begin.
size_t SaveVariablesOffset(size_t image_layers, size_t zoom_layers);

// A whole save file as records; large, so it lives on the heap.
struct SSaveFile {
    std::array<uint8_t, kThumbnailBytes> thumbnail = {};  // rows from the top, blue green red
    int32_t time[kSaveTimeWords] = {};
    char summary[kSummarySize] = {};
    char script_name[kScriptNameSize] = {};
    char scene_title[kSceneTitleSize] = {};
    int32_t tarot_result = 0;
    int32_t read_position = 0;
    int32_t reserved[2] = {};
    SCallStack call_stack = {};
    SChoiceBlock choice = {};
    SMaskChoiceBlock mask_choice = {};
    SChoiceLayout choice_layout = {};
    int32_t current_window = 0;
    SMessageWindow windows[3] = {};
    SMessageWindow choice_window = {};
    std::vector<SImageLayerRecord> image_layers;
    std::vector<SZoomLayerRecord> zoom_layers;
    SSoundSlot sound_slots[kSoundChannels] = {};
    SWeatherSettings weather = {};
    char face_name[kRecordNameSize] = {};
    int32_t face_scale = 0;
    std::vector<SNumericVariable> numerics;
    std::vector<SStringVariable> strings;
    int32_t system_icons = 0;
    int32_t save_screen = 0;
    SMovieRecord movie = {};
};

// The file's bytes.
std::string EncodeSaveFile(const SSaveFile& save);
// Parses and checks the whole file; true when every field is one the game can take. On false
// `reason` says what was wrong and `out` must not be used.
bool DecodeSaveFile(std::string_view bytes, SSaveFile& out, std::string& reason);
// The same for a load, which has no use for the thumbnail and reads the file from its end:
// `rest` is the file without its first kThumbnailBytes bytes (empty when it is shorter). Any
// bytes are a picture, so it takes and refuses the same files as DecodeSaveFile, for the same
// reasons; `out.thumbnail` is left as it was.
bool DecodeSaveFileRest(std::string_view rest, SSaveFile& out, std::string& reason);

}  // namespace script
