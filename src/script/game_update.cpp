// The frame update of the game main task and the script stepper.
#include <cstring>
#include <string_view>

#include "core/engine_time.h"
#include "core/error_log.h"
#include "core/sjis_text.h"
#include "script/draw_message.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"
#include "script/movie_player.h"
#include "script/script_parser.h"
#include "script/system_buttons.h"

namespace {

// Both brackets are compared and stepped over as exactly two bytes, so these literals must be
// compiled in the scripts' two-byte encoding (Shift-JIS). In UTF-8 each would take three bytes and
// the comparisons would match other characters.
constexpr char kSpeakerOpen[] = "【";
constexpr char kSpeakerClose[] = "】";
constexpr char kTooManyItems[] = "[×]待ちのないスクリプトが続いたため、次のフレームに続けます";

}  // namespace

// Ages the mouse state by one frame: kClick lasts for a single pass and kClickDown turns into
// kClickHeld, while other states stay. OnUpdate calls it after the code that looks at the click,
// since calling it earlier would lose the click.
int CGameMain::AdvanceClickState() {
    if (click_state_ == kClick) {
        click_state_ = kClickNone;
    } else if (click_state_ == kClickDown) {
        click_state_ = kClickHeld;
    }
    return 1;
}

void CGameMain::ServeRequests() {
    SGameSettings& s = settings_;
    if (s[SGameSettings::kSkipRequest] == 1) {
        // The request word is cleared before it is acted on, so one request is served once. If
        // skip and auto are both requested, skip is set first and auto second.
        s[SGameSettings::kSkipRequest] = 0;
        SetSkipMode(1);
    }
    if (s[SGameSettings::kAutoRequest] == 1) {
        s[SGameSettings::kAutoRequest] = 0;
        SetAutoMode(1);
    }
    if (hide_system_buttons_request_) {
        app_.GetDrawMessage().Suspend(0);
        system_buttons_.SuspendBar(0);
        hide_system_buttons_request_ = 0;
    }
}

// A ladder of reasons to hold the script: the first that applies takes the whole frame and
// returns, and StepScript runs only when none does. The order of the tests is therefore their
// priority.
int CGameMain::OnUpdate() {
    ServeRequests();
    if (ServeReturnToTitle() != 0) {
        return 0;
    }
    ServeQuickSave();
    if (waiting_screen_ != nullptr) {
        // The script stands at its "TarotRun" or "SaveRun" until the screen has been open.
        if (!layer_effects_running_) {
            OpenWhenSettled(waiting_screen_);
        }
        AdvanceClickState();
        return 0;
    }
    if (choice_.choosing) {
        if (!windows_hidden_) {
            UpdateTextChoice();
        }
        AdvanceClickState();
        return 0;
    }
    if (mask_choice_.selecting) {
        UpdateMaskChoice();
        AdvanceClickState();
        return 0;
    }
    if (IsMovieBlocking()) {
        if (app_.GetMoviePlayer().IsEnded()) {
            // Even when the movie has just ended this frame returns, so the script goes on in the
            // next frame at the earliest.
            movie_active_ = 0;
        }
        AdvanceClickState();
        return 0;
    }
    // Stands before the two wait tests below so that skip mode acts on them in this same frame.
    if (GetSkipMode()) {
        SetTimedWait(0);
        if (key_wait_) {
            EndKeyWait();
        }
    }
    // This return leaves click_state_ as it is, unlike the other waits.
    if (IsTimedWaitRunning()) {
        return 0;
    }
    const SMessageLayout& page = windows_[current_window_].layout;
    // An empty page counts as revealed too, since 0 >= 0.
    if (GetAutoMode() && page.revealed_count >= page.cell_count) {
        const int delay = voice_at_page_stop_ ? settings_[SGameSettings::kAutoDelayVoice]
                                              : settings_[SGameSettings::kAutoDelay];
        // The delay word comes from the settings file: outside its range 0..10 it would make
        // the wait negative or absurdly long.
        const int d = delay < 0 ? 0 : delay > 10 ? 10 : delay;
        const uint32_t now = GetTime();
        // Unsigned subtraction gives the right distance even when the clock has wrapped past zero
        // between the stamp and now.
        const uint32_t since = now - static_cast<uint32_t>(settings_[SGameSettings::kAutoStamp]);
        // A higher setting means a shorter wait: 10 gives 0, 7 gives (10 - 7) * 500 = 1500 and 0
        // gives 5000. A voice still playing holds the page beyond that.
        if (since > static_cast<uint32_t>((10 - d) * 500) && !IsVoicePlaying()) {
            EndKeyWait();
            // Restarting the stamp keeps the next frame from finding the same interval already
            // over.
            settings_[SGameSettings::kAutoStamp] = static_cast<int32_t>(now);
        }
    }
    if (key_wait_) {
        // RevealPage is reached only on a click, and the wait ends only if it returns 0; otherwise
        // the click is spent on revealing the page.
        if (click_state_ == kClick && RevealPage(windows_[current_window_]) == 0) {
            EndKeyWait();
        }
        AdvanceClickState();
        return 0;
    }
    StepScript();
    arrow_key_ = 0;
    AdvanceClickState();
    return 0;
}

// Carries out script items until a command ends the frame, the text runs out or the item limit is
// reached. Text items and commands with no case of their own in the switch go straight on to the
// next item.
void CGameMain::StepScript() {
    // Remembers whether the previous call hit the limit, so a long run without waits is reported
    // in its first frame only. A call that ends in another way leaves yielded_ at 0 and the next
    // run is reported again.
    const bool was_yielding = yielded_ != 0;
    yielded_ = 0;
    char item[CScriptParser::kWorkSize];
    for (int items = 0;; ++items) {
        if (read_position_ >= script_.size) {
            return;
        }
        // Tested before the next item is read, so read_position_ still points at it and the next
        // frame continues there without losing anything.
        if (items == kMaxItemsPerFrame) {
            if (!was_yielding) {
                app_.GetErrorLog().ReportName(kTooManyItems, script_.name);
            }
            yielded_ = 1;
            return;
        }
        std::memset(item, 0, sizeof item);
        // Looked up anew for each item, because a command may have changed the current window or
        // its page.
        const SMessageLayout& page = windows_[current_window_].layout;
        read_position_ =
            parser_.NextItem(reinterpret_cast<const char*>(script_.text), script_.size,
                             read_position_, item, sizeof item, page.cell_count > 0 ? 1 : 0);
        // The item that reaches the very end of the text is not carried out.
        if (read_position_ >= script_.size) {
            return;
        }
        if (CScriptParser::IsText(item)) {
            if (std::strncmp(item, kSpeakerOpen, 2) == 0) {
                AddSpeakerLine(item);
            } else {
                AddWindowText(item);
            }
            continue;
        }
        const ScriptResult result = ExecCommand(item);
        switch (result) {
            case kScriptStyleChanged:
                ApplyWindowFont(windows_[current_window_].style);
                break;
            // read_position_ is already past the command here, so the next step starts with the
            // item after it.
            case kScriptPageWait:
                ApplyWindowFont(windows_[current_window_].style);
                FinishPage(item);
                return;
            case kScriptStopFrame:
                return;
            case kScriptScreenOpened:
                SetSkipMode(0);
                settings_[SGameSettings::kAuto] = 0;
                system_buttons_.SetAutoIndicator(0);
                RevealPage(choice_window_);
                return;
            case kScriptMaskChoice:
                SetSkipMode(0);
                SetAutoMode(0);
                return;
            case kScriptMovieStarted:
                movie_active_ = 1;
                return;
            default:
                break;
        }
    }
}

void CGameMain::FinishPage(const char* tag) {
    const bool counted = app_.IsArchiveMode() && CKidokuManager::IsPageStop(tag);
    int read = 0;
    if (counted) {
        read = IsPageRead() ? 1 : 0;
        // An unread page stops skip mode unless skipping unread text is allowed. This must come
        // before the GetSkipMode test below, which would otherwise reveal the page at once.
        if (!read && settings_[SGameSettings::kSkipUnread] == 0 && GetSkipMode()) {
            SetSkipMode(0);
        }
    }
    SMessageWindow& window = windows_[current_window_];
    app_.GetMessageText().RenderPage(window.layout, &window_surfaces_.windows[current_window_].page,
                                     read, 1);
    if (GetSkipMode()) {
        RevealPage(windows_[current_window_]);
    }
    if (counted) {
        // Marked only after the read state has been taken and rendered; done earlier, every
        // counted page would show as already read.
        read_marks_.MarkMessageRead();
        read_marks_.NextMessage();
    }
}

void CGameMain::AddSpeakerLine(const char* item) {
    // The name runs to the first "】"; the message starts after it and one CR and one LF.
    const int length = static_cast<int>(std::strlen(item));
    // Starts behind the opening bracket and moves by whole characters, so the second byte of one
    // character is not mistaken for the start of the closing bracket. For "【A】" with CR, LF and
    // "Hi", end stops at 3, the name is 1 byte long and the message starts at 3 + 2 + 2 = 7.
    int end = 2;
    while (end < length && std::strncmp(item + end, kSpeakerClose, 2) != 0) {
        end += static_cast<int>(core::CharLengthAt(std::string_view(item, length), end));
    }
    SMessageLayout& page = windows_[current_window_].layout;
    core::CopyText(std::string_view(item + 2, end - 2), page.speaker_name,
                   sizeof page.speaker_name);
    // Without a closing bracket the rest of the item is the name and the message is empty.
    int text = end < length ? end + 2 : length;
    if (item[text] == '\r') {
        ++text;
    }
    if (item[text] == '\n') {
        ++text;
    }
    AddWindowText(item + text);
    DrawSpeakerPlate();
}

void CGameMain::AddWindowText(const char* text) {
    app_.GetMessageText().AddText(windows_[current_window_].layout, text, kMaxCells);
}

int CGameMain::RevealPage(SMessageWindow& window) {
    return app_.GetMessageText().RevealAll(window.layout);
}
