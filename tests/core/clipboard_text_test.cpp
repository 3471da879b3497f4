/*
 * Checks how core::CopyToClipboard cuts and converts text before it reaches the platform
 * clipboard. The fixture installs a recording backend for each of its tests, so they can compare
 * the UTF-8 text that arrived as well as the answer code.
 */
#include "core/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"

namespace {

class RecordingClipboard final : public platform::ClipboardBackend {
  public:
    bool SetText(std::string_view utf8) override {
        text = utf8;
        return available;
    }
    std::string text;
    bool available = true;
};

class ClipboardText : public testing::Test {
  protected:
    RecordingClipboard clipboard_;
    // Declared after clipboard_, so it is destroyed first, while the backend it refers to still
    // exists.
    platform::ScopedClipboard installed_{clipboard_};
};

TEST_F(ClipboardText, PutsAtMostTheFirst1024Bytes) {
    std::string text(2000, 'a');
    text[1023] = 'z';
    EXPECT_EQ(core::CopyToClipboard(text.c_str()), core::kClipboardCopied);
    EXPECT_EQ(clipboard_.text, std::string(1023, 'a') + "z");
}

TEST_F(ClipboardText, ConvertsShiftJisAndDropsACharacterCutInHalf) {
    EXPECT_EQ(core::CopyToClipboard("\x8c\x88\x92\xe8"), core::kClipboardCopied);
    EXPECT_EQ(clipboard_.text, "\xe6\xb1\xba\xe5\xae\x9a");
    std::string text(1023, 'a');
    // The first byte of the pair lands at index 1023, inside the limit, and the second at 1024,
    // outside it.
    text += "\x8c\x88";
    core::CopyToClipboard(text.c_str());
    EXPECT_EQ(clipboard_.text, std::string(1023, 'a'));
}

TEST_F(ClipboardText, AnswersWhenNoClipboardIsAvailable) {
    clipboard_.available = false;
    EXPECT_EQ(core::CopyToClipboard("x"), core::kClipboardUnavailable);
}

TEST(ClipboardTextDesktop, AnswersUnavailableWithoutAWindow) {
    EXPECT_EQ(core::CopyToClipboard("x"), core::kClipboardUnavailable);
}

}  // namespace
