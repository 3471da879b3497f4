/*
 * Pins down the byte layout of a save file and the decoder's refusal of anything that departs from
 * it. FullSave fills a save with distinct markers, EncodeSaveFile turns it into bytes, and the
 * tests read single words back at fixed offsets, decode and encode again, shorten the bytes or
 * overwrite one field. The offsets after the image layers hold only for FullSave's counts of ten
 * image layers, five zoom layers, two numbers and one string, so changing those counts means
 * changing the offsets too.
 */
#include "script/save_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using script::DecodeSaveFile;
using script::EncodeSaveFile;
using script::SaveFileSize;
using script::SSaveFile;

// Copies the word out with memcpy, as an offset into a string need not be aligned for an int32_t.
// There is no range check: offset + 4 must lie within the bytes.
int32_t ReadWord(const std::string& bytes, size_t offset) {
    int32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// Overwrites four bytes in place and leaves the length alone, so a damaged file still has the size
// of a good one. The offset must leave room for the whole word.
void WriteWord(std::string& bytes, size_t offset, int32_t word) {
    std::memcpy(bytes.data() + offset, &word, sizeof word);
}

// A game with the usual ten image and five zoom layers, two numbers and one string, and a
// distinct marker in every block the offsets are checked by.
std::unique_ptr<SSaveFile> FullSave() {
    auto save = std::make_unique<SSaveFile>();
    save->thumbnail[0] = 0x11;
    // Consecutive values show a shifted word at once: the word 32 bytes into the block is number 8
    // and must read 108.
    for (int i = 0; i < script::kSaveTimeWords; ++i) {
        save->time[i] = 100 + i;
    }
    std::strcpy(save->summary, "summary");
    std::strcpy(save->script_name, "main.txt");
    std::strcpy(save->scene_title, "title");
    save->tarot_result = 7;
    save->read_position = 1234;
    save->call_stack.top = 1;
    std::strcpy(save->call_stack.name[0], "sub.txt");
    // -1 is a value the decoder accepts here, while the damage cases expect 5 to be refused.
    save->choice.hovered = -1;
    save->choice.slots[0].enabled = 1;
    std::strcpy(save->mask_choice.hit_name, "hit.png");
    save->choice_layout.button_layout = 1;
    save->current_window = 2;
    save->windows[0].layout.cell_count = 3;
    save->choice_window.layout.cell_count = 4;
    save->image_layers.resize(kMaxImageLayers);
    // Each layer gets its own index as priority, so a priority read from the wrong record shows.
    // The values run from 0 to 9; the damage cases expect 10 to be refused.
    for (int i = 0; i < kMaxImageLayers; ++i) {
        save->image_layers[static_cast<size_t>(i)].priority = i;
    }
    std::strcpy(save->image_layers[0].picture, "bg.png");
    save->zoom_layers.resize(kMaxZoomLayers);
    save->zoom_layers[0].dst_w = 640;
    std::strcpy(save->sound_slots[0].file, "bgm01");
    save->sound_slots[0].loop = 1;
    save->weather.snow.on = 1;
    std::strcpy(save->face_name, "face.png");
    save->face_scale = 50;
    save->numerics.resize(2);
    std::strcpy(save->numerics[0].name, "flag");
    save->numerics[0].value = 42;
    save->strings.resize(1);
    std::strcpy(save->strings[0].value, "text");
    save->system_icons = 1;
    save->save_screen = 0;
    save->movie.loop = 1;
    std::strcpy(save->movie.path, "movie\\op.bmp");
    return save;
}

// The size is a fixed part plus 48 bytes for each number, 292 for each string and a tail of 80.
// With three numbers and two strings that adds 144 + 584 + 80 = 808 bytes to 250256. The literals
// are written out so that a change to a struct's size fails here instead of silently changing the
// format.
TEST(SaveFileLayout, SizeEquationAndGoldenOffsets) {
    EXPECT_EQ(SaveFileSize(10, 5, 0, 0), 250256u + 80u);
    EXPECT_EQ(SaveFileSize(10, 5, 3, 2), 250256u + 48u * 3 + 292u * 2 + 80u);
    EXPECT_EQ(script::SaveVariablesOffset(10, 5), 250256u);

    const std::string bytes = EncodeSaveFile(*FullSave());
    ASSERT_EQ(bytes.size(), SaveFileSize(10, 5, 2, 1));
    namespace at = script::save_offset;
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x11);
    EXPECT_EQ(ReadWord(bytes, at::kTime), 100);
    EXPECT_EQ(ReadWord(bytes, at::kTime + 32), 108);
    EXPECT_EQ(bytes.substr(at::kSummary, 8), std::string("summary\0", 8));
    EXPECT_EQ(bytes.substr(at::kScriptName, 8), "main.txt");
    EXPECT_EQ(bytes.substr(at::kSceneTitle, 5), "title");
    EXPECT_EQ(ReadWord(bytes, at::kTarotResult), 7);
    EXPECT_EQ(ReadWord(bytes, at::kReadPosition), 1234);
    EXPECT_EQ(ReadWord(bytes, at::kCallStack), 1);
    // The first name starts 404 bytes into the call stack: the top word, then 400 bytes that come
    // before the names.
    EXPECT_EQ(bytes.substr(at::kCallStack + 404, 7), "sub.txt");
    EXPECT_EQ(ReadWord(bytes, at::kChoice + 4), -1);
    EXPECT_EQ(ReadWord(bytes, at::kChoice + 8), 1);
    EXPECT_EQ(bytes.substr(at::kMaskChoice, 7), "hit.png");
    EXPECT_EQ(ReadWord(bytes, at::kChoiceLayout), 1);
    EXPECT_EQ(ReadWord(bytes, at::kCurrentWindow), 2);
    // The cell count follows 14400 bytes of cells. The choice window has its count at the same
    // distance, and the different markers 3 and 4 tell the two blocks apart.
    EXPECT_EQ(ReadWord(bytes, at::kWindows + 14400), 3);
    EXPECT_EQ(ReadWord(bytes, at::kChoiceWindow + 14400), 4);
    EXPECT_EQ(ReadWord(bytes, at::kImageLayerCount), 10);
    EXPECT_EQ(bytes.substr(at::kImageLayers, 6), "bg.png");
    EXPECT_EQ(ReadWord(bytes, at::kImageLayers + 836 + 832), 1);  // layer 1's priority
    // From here on the offsets depend on the counts before them. Ten image records of 836 bytes
    // lie between the first image layer and the zoom count.
    const size_t zoom_count = at::kImageLayers + 10 * 836;
    EXPECT_EQ(ReadWord(bytes, zoom_count), 5);
    // Skips the four-byte count, then goes 304 bytes into the first 328-byte zoom record.
    EXPECT_EQ(ReadWord(bytes, zoom_count + 4 + 284 + 12 + 8), 640);
    const size_t sound_count = zoom_count + 4 + 5 * 328;
    EXPECT_EQ(ReadWord(bytes, sound_count), 18);
    EXPECT_EQ(bytes.substr(sound_count + 4, 5), "bgm01");
    EXPECT_EQ(ReadWord(bytes, sound_count + 4 + 40), 1);  // slot 0's loop
    const size_t weather = sound_count + 4 + 18 * 64;
    EXPECT_EQ(ReadWord(bytes, weather + 20), 1);  // snow on
    EXPECT_EQ(bytes.substr(weather + 60, 8), "face.png");
    EXPECT_EQ(ReadWord(bytes, weather + 92), 50);
    // The counts of numbers and strings stand side by side here, ahead of the variables
    // themselves, so a reader knows both before it reaches the first record.
    EXPECT_EQ(ReadWord(bytes, weather + 96), 2);
    EXPECT_EQ(ReadWord(bytes, weather + 100), 1);
    // A number's record has its name at 4 and its value at 36. The string records begin after both
    // numbers, at 250256 + 96, and hold their value at 36 too.
    const size_t variables = 250256;
    EXPECT_EQ(bytes.substr(variables + 4, 4), "flag");
    EXPECT_EQ(ReadWord(bytes, variables + 36), 42);
    EXPECT_EQ(bytes.substr(variables + 2 * 48 + 36, 4), "text");
    // The tail starts at 250256 + 96 + 292 = 250644. With its 80 bytes the file ends at 250724,
    // the size checked above.
    const size_t tail = variables + 2 * 48 + 292;
    EXPECT_EQ(ReadWord(bytes, tail), 1);
    EXPECT_EQ(ReadWord(bytes, tail + 8), 1);  // movie loop
    EXPECT_EQ(bytes.substr(tail + 16, 12), "movie\\op.bmp");
}

TEST(SaveFileLayout, DecodeGivesBackWhatWasEncoded) {
    const std::string bytes = EncodeSaveFile(*FullSave());
    auto decoded = std::make_unique<SSaveFile>();
    std::string reason;
    ASSERT_TRUE(DecodeSaveFile(bytes, *decoded, reason)) << reason;
    // Comparing the encoded bytes covers every field the file stores, with no list of fields to
    // keep up to date.
    EXPECT_EQ(EncodeSaveFile(*decoded), bytes);
    // A load's parse leaves the thumbnail and takes all the rest.
    auto loaded = std::make_unique<SSaveFile>();
    // 0x5A differs from FullSave's marker 0x11, so a parse that wrote to the thumbnail would be
    // noticed at its first byte.
    loaded->thumbnail.fill(0x5A);
    ASSERT_TRUE(script::DecodeSaveFileRest(std::string_view(bytes).substr(script::kThumbnailBytes),
                                           *loaded, reason))
        << reason;
    EXPECT_EQ(loaded->thumbnail[0], 0x5A);
    EXPECT_EQ(loaded->thumbnail.back(), 0x5A);
    // With the thumbnail filled in from the full parse, equal bytes prove that the shorter parse
    // took over everything else.
    loaded->thumbnail = decoded->thumbnail;
    EXPECT_EQ(EncodeSaveFile(*loaded), bytes);
    // Fewer layers and no variables are a file too.
    auto small = FullSave();
    small->image_layers.resize(1);
    small->image_layers[0].priority = 0;
    small->zoom_layers.clear();
    small->numerics.clear();
    small->strings.clear();
    const std::string small_bytes = EncodeSaveFile(*small);
    EXPECT_EQ(small_bytes.size(), SaveFileSize(1, 0, 0, 0));
    // This decodes into an object that still holds the ten layers and the variables of the first
    // parse, so the target need not be empty.
    EXPECT_TRUE(DecodeSaveFile(small_bytes, *decoded, reason)) << reason;
}

TEST(SaveFileLayout, EveryTruncationIsRefused) {
    const std::string bytes = EncodeSaveFile(*FullSave());
    auto decoded = std::make_unique<SSaveFile>();
    std::string reason;
    // The whole file's parse, and a load's, which is given the file from its thumbnail's end.
    const std::function<bool(const std::string&)> decoders[] = {
        [&](const std::string& file) { return DecodeSaveFile(file, *decoded, reason); },
        [&](const std::string& file) {
            // string_view::substr throws when its start lies past the end, so a file shorter than
            // the thumbnail is passed on as an empty view.
            const std::string_view rest =
                file.size() >= script::kThumbnailBytes
                    ? std::string_view(file).substr(script::kThumbnailBytes)
                    : std::string_view{};
            return script::DecodeSaveFileRest(rest, *decoded, reason);
        },
    };
    for (const auto& decode : decoders) {
        // A step of 997 samples 252 lengths across the whole file, from empty to 250247 bytes,
        // without parsing it once per byte.
        for (size_t length = 0; length < bytes.size(); length += 997) {
            EXPECT_FALSE(decode(bytes.substr(0, length))) << length;
        }
        // The end is tried byte by byte. 300 cuts cover the 80-byte tail and reach 220 bytes into
        // the string record before it.
        for (size_t cut = 1; cut <= 300; ++cut) {
            EXPECT_FALSE(decode(bytes.substr(0, bytes.size() - cut))) << cut;
        }
        // Bytes left over are refused as well. 48 is the size of one number's record, so this is a
        // file with one more record than its count says.
        EXPECT_FALSE(decode(bytes + std::string(48, '\0')));
    }
}

// One way to spoil a valid file: apply edits the encoded bytes in place, and what becomes part of
// the test's name.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

// Holds no state of its own; each case encodes a fresh save, so no damage carries over to the
// next.
class SaveFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(SaveFileDamage, IsRefusedWithAReason) {
    std::string bytes = EncodeSaveFile(*FullSave());
    GetParam().apply(bytes);
    auto decoded = std::make_unique<SSaveFile>();
    std::string reason;
    EXPECT_FALSE(DecodeSaveFile(bytes, *decoded, reason));
    // A refusal has to explain itself, but the wording is left free.
    EXPECT_FALSE(reason.empty());
}

namespace at = script::save_offset;
// The same sums as in the offset test, here as constants for the damage cases. They are right only
// for bytes made from FullSave.
constexpr size_t kZoomCount = at::kImageLayers + 10 * 836;
constexpr size_t kSoundCount = kZoomCount + 4 + 5 * 328;
// After the sound records come 60 bytes of weather, 32 of face name and 4 of face scale, then the
// count of numbers. The count of strings is the next word.
constexpr size_t kNumericCount = kSoundCount + 4 + 18 * 64 + 60 + 32 + 4;
constexpr size_t kTail = 250256 + 2 * 48 + 292;

// Writes no zero byte, so a text field filled to its full length has lost its terminator.
void Fill(std::string& bytes, size_t offset, size_t length) {
    std::memset(bytes.data() + offset, 'x', length);
}

// Counts are tried just outside what is accepted, such as 11 image layers where ten fit or 17
// sounds where 18 are required. Three numbers instead of two disagree with the file's length by 48
// bytes, and the huge count would overflow 32 bits when multiplied by the record size. The movie
// paths are copied with their terminating zero, so the path itself is what gets refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, SaveFileDamage,
    testing::Values(
        Damage{"image count", [](std::string& b) { WriteWord(b, at::kImageLayerCount, 11); }},
        Damage{"negative image count",
               [](std::string& b) { WriteWord(b, at::kImageLayerCount, -1); }},
        Damage{"zoom count", [](std::string& b) { WriteWord(b, kZoomCount, 6); }},
        Damage{"sound count", [](std::string& b) { WriteWord(b, kSoundCount, 17); }},
        Damage{"numeric count", [](std::string& b) { WriteWord(b, kNumericCount, 3); }},
        Damage{"string count", [](std::string& b) { WriteWord(b, kNumericCount + 4, -1); }},
        Damage{"huge count", [](std::string& b) { WriteWord(b, kNumericCount, 0x7fffffff); }},
        Damage{"call stack top", [](std::string& b) { WriteWord(b, at::kCallStack, 101); }},
        Damage{"current window", [](std::string& b) { WriteWord(b, at::kCurrentWindow, 3); }},
        Damage{"hovered choice", [](std::string& b) { WriteWord(b, at::kChoice + 4, 5); }},
        Damage{"cell count", [](std::string& b) { WriteWord(b, at::kWindows + 14400, 401); }},
        Damage{"ruby count", [](std::string& b) { WriteWord(b, at::kWindows + 15688, 21); }},
        Damage{"a cell's line", [](std::string& b) { WriteWord(b, at::kWindows + 24, 20); }},
        Damage{"a ruby's cell",
               [](std::string& b) { WriteWord(b, at::kChoiceWindow + 14568 + 4, 400); }},
        Damage{"a link's cell", [](std::string& b) { WriteWord(b, at::kWindows + 15692 + 8, -1); }},
        Damage{"layer priority", [](std::string& b) { WriteWord(b, at::kImageLayers + 832, 10); }},
        Damage{"summary terminator", [](std::string& b) { Fill(b, at::kSummary, 400); }},
        Damage{"script name terminator", [](std::string& b) { Fill(b, at::kScriptName, 32); }},
        Damage{"speaker terminator", [](std::string& b) { Fill(b, at::kWindows + 21136, 32); }},
        Damage{"layer name terminator", [](std::string& b) { Fill(b, at::kImageLayers, 260); }},
        Damage{"sound name terminator", [](std::string& b) { Fill(b, kSoundCount + 4, 32); }},
        Damage{"string value terminator",
               [](std::string& b) { Fill(b, 250256 + 2 * 48 + 36, 256); }},
        Damage{"movie path outside its folder",
               [](std::string& b) { std::memcpy(b.data() + kTail + 16, "movie\\..\\x", 11); }},
        Damage{"movie path in another folder",
               [](std::string& b) { std::memcpy(b.data() + kTail + 16, "save\\a.bmp", 11); }},
        Damage{"movie path without a name",
               [](std::string& b) { std::memcpy(b.data() + kTail + 16, "movie\\\0", 8); }}),
    [](const testing::TestParamInfo<Damage>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "a cell's
        // line" becomes a_cell_s_line. Two cases must not end up with the same name.
        std::string name = info.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

}  // namespace
