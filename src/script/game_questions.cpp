// CGameMain: the questions the game asks through the yes/no box (return to the title, quick
// save) and the acting on their answers. Each question has its own pending flag, and only
// the asker whose flag is set takes the box's answer.
#include "script/game_main.h"
#include "script/save_file.h"
#include "script/yes_no_box.h"

namespace {

constexpr int kReturnQuestion = 2;
constexpr int kReturnFromReplayQuestion = 3;
constexpr int kQuickSaveQuestion = 7;
constexpr int kReplaySceneMode = 2;

}  // namespace

int CGameMain::AskReturnToTitle() {
    if (layer_effects_running_ != 0 || yes_no_box_ == nullptr) {
        return 0;
    }
    const int type = scene_mode_ == kReplaySceneMode ? kReturnFromReplayQuestion : kReturnQuestion;
    // A refused question (another one is open) is not pending: its answer is the other's.
    if (yes_no_box_->Ask(type) == 0) {
        return 0;
    }
    return_to_title_pending_ = 1;
    return 1;
}

int CGameMain::AskQuickSave() {
    if (yes_no_box_ == nullptr || yes_no_box_->Ask(kQuickSaveQuestion) == 0) {
        return 0;
    }
    quick_save_pending_ = 1;
    return 1;
}

int CGameMain::TakeAnswer(int32_t& pending) {
    if (pending == 0 || yes_no_box_ == nullptr || yes_no_box_->IsShown() != 0) {
        return 0;
    }
    pending = 0;
    return yes_no_box_->TakeAnswer();
}

int CGameMain::ServeReturnToTitle() {
    if (TakeAnswer(return_to_title_pending_) != script::YesNoBox::kYes) {
        return 0;
    }
    ReturnToTitle();
    return 1;
}

void CGameMain::ServeQuickSave() {
    if (TakeAnswer(quick_save_pending_) == script::YesNoBox::kYes && scene_mode_ == 0) {
        SaveGame(script::kQuickSaveName);
    }
}

void CGameMain::ForgetQuestions() {
    return_to_title_pending_ = 0;
    quick_save_pending_ = 0;
}
