// The back-log store of the game main object: a ring of the last 100 pages with the voice
// files played on each, for the back-log screen.
#include <cstring>

#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/message_text.h"

namespace {

constexpr char kBacklogFace[] = "ＭＳ ゴシック";
constexpr int kBacklogTextSize = 22;
constexpr int kShownEntries = kBacklogEntries - 1;
constexpr int kFirstVoiceChannel = 4;

}  // namespace

int CGameMain::PushBacklog(const SMessageWindow& window) {
    // The ring position comes back with a loaded game's state; bound it before it indexes.
    if (backlog_.ring_position < 0 || backlog_.ring_position >= kBacklogEntries) {
        backlog_.ring_position = 0;
    }
    SMessageWindow& copy = backlog_.windows[backlog_.ring_position];
    std::memcpy(&copy, &window, sizeof copy);
    copy.style.alignment = 0;
    copy.style.vertical = 0;
    copy.layout.vertical = 0;
    // The engine keeps these settings afterwards, as the screen that reads the log expects.
    ResetMessageFont(0);
    app_.GetMessageText().RelayoutAtSize(copy.layout, kBacklogTextSize);
    copy.x = 0;
    copy.y = 0;
    backlog_.count = backlog_.count < kShownEntries ? backlog_.count + 1 : kShownEntries;
    backlog_.ring_position = (backlog_.ring_position + 1) % kBacklogEntries;
    std::memset(backlog_.voices[backlog_.ring_position], 0,
                sizeof backlog_.voices[backlog_.ring_position]);
    return 1;
}

int CGameMain::ResetMessageFont(int vertical) {
    CMessageText& text = app_.GetMessageText();
    text.SetVertical(vertical);
    text.SetFontByName(kBacklogFace);
    text.SetAlign(0);
    return 1;
}

int CGameMain::OpenBacklog() {
    if (IsMovieBlocking() || scene_mode_ == kCollectionSceneMode || !IsRunning() || IsYesNoOpen() ||
        layer_effects_running_) {
        return 0;
    }
    return OpenOverGame(script::GameScreenId::kBacklog);
}

int CGameMain::BacklogSlot(int i) const {
    const int ring = backlog_.ring_position;
    if (i < 0 || i >= backlog_.count || backlog_.count > kShownEntries || ring < 0 ||
        ring >= kBacklogEntries) {
        return -1;
    }
    // Once the ring is full its oldest slot, the one the next push fills, is not shown.
    return backlog_.count < kShownEntries ? i : (ring + 1 + i) % kBacklogEntries;
}

const SMessageWindow* CGameMain::GetBacklogEntry(int i) const {
    const int slot = BacklogSlot(i);
    return slot < 0 ? nullptr : &backlog_.windows[slot];
}

const char* CGameMain::GetBacklogVoice(int i, int k) const {
    const int slot = BacklogSlot(i);
    return slot < 0 || k < 0 || k >= kBacklogVoices ? nullptr : backlog_.voices[slot][k];
}

int CGameMain::GetPageVoice(int k, char* buffer, int size) const {
    const int at = backlog_.ring_position;
    if (k < 0 || k >= kBacklogVoices || at < 0 || at >= kBacklogEntries || buffer == nullptr ||
        size <= 0) {
        return 0;
    }
    const char* name = backlog_.voices[at][k];
    if (name[0] == '\0') {
        return 0;
    }
    core::CopyText(std::string_view(name, strnlen(name, kRecordNameSize)), buffer, size);
    return 1;
}

int CGameMain::RecordPageVoice(int channel, const char* file) {
    const int k = channel - kFirstVoiceChannel;
    const int at = backlog_.ring_position;
    if (k < 0 || k >= kBacklogVoices || at < 0 || at >= kBacklogEntries || file == nullptr) {
        return 0;
    }
    core::CopyText(file, backlog_.voices[at][k], kRecordNameSize);
    return 1;
}
