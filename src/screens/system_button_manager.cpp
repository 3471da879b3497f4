/*
 * Draws a bar of buttons from a loaded table and turns a press and release on the same button into
 * an action. LoadDefinition fills the table and its pictures, and Open gives the surface to draw
 * on. OnMessage records presses and releases in press_state_ and pressed_, OnUpdate checks the
 * button under the mouse at release and calls do_action_, and OnDraw moves a dragged button, draws
 * the bar and advances press_state_. OnUpdate has to run before OnDraw in a frame, or a release
 * would be cleared before it is acted on.
 */
#include "screens/system_button_manager.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "core/hit_test.h"
#include "core/key_config.h"
#include "core/mouse.h"
#include "core/sjis_text.h"
#include "core/task_list.h"
#include "platform/window_messages.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/variable_manager.h"

namespace {

constexpr char kCaptionSheet[] = "frame_bgm.png";
constexpr char kMusicVariable[] = "bgm_no";
constexpr char kAutoButton[] = "オート";
constexpr char kSkipButton[] = "スキップ";
constexpr char kMusicButton[] = "ＢＧＭ";
// Button 8 and its children are left out of the bar; button 20 is hit but never drawn.
constexpr int kLeftOutButton = 8;
constexpr int kUndrawnButton = 20;
constexpr int kOverlayState = 4;
constexpr int kDragStates = 4;

struct SMusicCaption {
    int32_t src_y;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The music titles in "frame_bgm.png", by the value of "bgm_no" from 1.
constexpr SMusicCaption kMusicCaptions[] = {
    {0, 731, 554, 195, 19},   {19, 870, 554, 57, 18},   {37, 858, 554, 69, 18},
    {55, 797, 554, 130, 18},  {73, 801, 554, 126, 18},  {91, 774, 554, 152, 18},
    {109, 785, 554, 142, 19}, {128, 802, 554, 126, 19}, {147, 804, 554, 125, 19},
    {166, 843, 554, 84, 18},  {184, 830, 554, 97, 19},  {203, 820, 554, 107, 18},
    {221, 788, 554, 139, 19}, {240, 815, 554, 112, 19}, {259, 833, 554, 94, 18},
    {277, 888, 554, 39, 18},  {295, 875, 554, 53, 18},  {313, 830, 554, 97, 18},
    {331, 880, 554, 47, 18},  {349, 841, 552, 86, 20},  {369, 878, 559, 49, 13},
    {382, 849, 554, 78, 19},  {401, 906, 553, 20, 20},  {421, 810, 554, 116, 19},
    {440, 808, 554, 119, 19}, {459, 807, 554, 120, 19}, {478, 856, 553, 71, 20},
    {498, 731, 552, 196, 21},
};
constexpr int kMusicCaptionCount = static_cast<int>(std::size(kMusicCaptions));

bool NameIs(const SSystemButton& button, const char* name) {
    // The bound is the size of the name field, so a name that fills it without a terminator is not
    // read past its end.
    return std::strncmp(button.name, name, sizeof button.name) == 0;
}

}  // namespace

CSystemButtonManager::CSystemButtonManager(script::GameServices& game, CVariableManager& variables,
                                           CKidokuManager& read_marks,
                                           std::function<int(int, int)> do_action,
                                           std::function<int()> load_table)
    : game_(game),
      variables_(variables),
      read_marks_(read_marks),
      do_action_(std::move(do_action)),
      load_table_(std::move(load_table)) {
    SetName("CSystemButtonManager");
    SetHandlerName("CSystemButtonManager::【システムボタンを管理】");
    SetHandler(0, &CSystemButtonManager::OnUpdate);
    SetHandler(1, &CSystemButtonManager::OnDraw);
}

CSystemButtonManager::~CSystemButtonManager() {
    FreeTable();
}

int CSystemButtonManager::LoadDefinition(const char* data, int size) {
    if (data == nullptr || size <= 0) {
        return 0;
    }
    FreeTable();
    // The pending name and the pressed index belong to the table just freed and must not be
    // applied to the new one.
    pending_action_[0] = '\0';
    pressed_ = -1;
    game_.LoadSurface(kCaptionSheet, &caption_sheet_, nullptr);
    const int parsed = screens::ParseSystemButtonTable(data, size, table_);
    for (const std::string& name : table_.pictures) {
        // A picture without a name still gets an empty surface, so that the picture numbers in the
        // blocks keep matching the positions in pictures_.
        pictures_.push_back(std::make_unique<CDirectDrawSurface>());
        if (!name.empty()) {
            game_.LoadSurface(name.c_str(), pictures_.back().get(), nullptr);
        }
    }
    return parsed;
}

void CSystemButtonManager::FreeTable() {
    pictures_.clear();
    table_ = screens::SSystemButtonTable{};
    caption_sheet_.Release();
}

int CSystemButtonManager::Open(CDirectDrawSurface* target) {
    target_ = target;
    Start(kPriority);
    return 1;
}

int CSystemButtonManager::Stop() {
    Finish();
    // The table goes with the task, so after a later Open the bar has no buttons until
    // LoadDefinition has run again.
    FreeTable();
    return 1;
}

// An index outside the table gives null. Callers rely on this for a pressed_ of -1 and for a
// button without a parent.
const SSystemButton* CSystemButtonManager::GetButton(int n) const {
    return n >= 0 && n < GetButtonCount() ? &table_.buttons[static_cast<size_t>(n)] : nullptr;
}

int CSystemButtonManager::SetButtonVisible(int k, int value) {
    if (k < 0 || k >= table_.top_level_count) {
        return 0;
    }
    // k counts the top-level buttons and is turned into a table index here. Children need no
    // change of their own, because IsShown reads the parent's flag.
    table_.buttons[static_cast<size_t>(table_.top_level[k])].visible = value;
    return 1;
}

int CSystemButtonManager::GetButtonVisible(int k) const {
    return k >= 0 && k < table_.top_level_count ? GetButton(table_.top_level[k])->visible : 0;
}

int CSystemButtonManager::SetInfoTexts(const char* first, const char* second) {
    core::CopyText(first != nullptr ? first : "", info_texts_[0], kInfoTextSize);
    core::CopyText(second != nullptr ? second : "", info_texts_[1], kInfoTextSize);
    return 1;
}

// A child's position is relative to its parent's block of the same state: a child at 10, 5 under a
// parent at 700, 500 lies at 710, 505. Only one level is added, so a parent's own parent would not
// count.
void CSystemButtonManager::ButtonPosition(int n, int s, int* x, int* y) const {
    const SSystemButton& button = *GetButton(n);
    *x = button.blocks[s].x;
    *y = button.blocks[s].y;
    if (const SSystemButton* parent = GetButton(button.parent)) {
        *x += parent->blocks[s].x;
        *y += parent->blocks[s].y;
    }
}

bool CSystemButtonManager::IsShown(int n) const {
    const SSystemButton& button = *GetButton(n);
    const SSystemButton* parent = GetButton(button.parent);
    // The parent's flag replaces the child's own rather than combining with it. Only the value 1
    // shows a button; 0 and 2 both hide it.
    return (parent != nullptr ? parent->visible : button.visible) == 1;
}

bool CSystemButtonManager::IsLeftOut(int n) const {
    return n == kLeftOutButton || GetButton(n)->parent == kLeftOutButton;
}

// Returns the clickable button under the mouse, or -1. While the yes/no box is open it finds none,
// which also stops hover looks and new presses on the bar.
int CSystemButtonManager::HitTestMouse() const {
    if (game_.GetGameMain().IsYesNoOpen()) {
        return -1;
    }
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    // The search runs against the drawing order, so where buttons 3 and 5 overlap, 5, which is
    // drawn on top, is the one hit.
    for (int n = GetButtonCount() - 1; n >= 0; --n) {
        if (IsLeftOut(n) || !IsShown(n) || !GetButton(n)->clickable) {
            continue;
        }
        int x = 0;
        int y = 0;
        // The rectangle of state 0 is used whatever the button looks like, so the clickable area
        // does not change with its state.
        ButtonPosition(n, 0, &x, &y);
        const SSystemButtonBlock& block = GetButton(n)->blocks[0];
        if (core::PointInRect(mx, my, x, y, block.width, block.height)) {
            return n;
        }
    }
    return -1;
}

int CSystemButtonManager::ButtonState(int n) const {
    const SSystemButton& button = *GetButton(n);
    // The states are 0 at rest, 1 under the mouse, 2 held down and 3 unavailable. The named
    // buttons below may replace the result, and the later test wins: auto mode switched on gives
    // 2, but during a choice it ends as 3.
    int state = 3;
    if (button.clickable) {
        state = 0;
        if (n == HitTestMouse()) {
            const bool held = press_state_ == kPressDown || press_state_ == kPressHeld;
            state = n == pressed_ && held ? 2 : 1;
        }
    }
    CGameMain& game = game_.GetGameMain();
    const bool choosing = game.IsChoosing() || game.IsMaskSelecting();
    if (NameIs(button, kAutoButton)) {
        if (auto_indicator_ == 1) {
            state = 2;
        }
        if (choosing) {
            state = 3;
        }
    } else if (NameIs(button, kSkipButton)) {
        if (skip_indicator_ == 1) {
            state = 2;
        }
        // Skipping is unavailable during a choice, and on an unread message unless skipping unread
        // text is switched on. This overrides the lit look of state 2.
        if ((!read_marks_.IsMessageRead() && game.GetSkipUnread() == 0) || choosing) {
            state = 3;
        }
    } else if (NameIs(button, kMusicButton)) {
        if (game.GetMasterMute()) {
            state = 3;
        }
    }
    return state;
}

// ---- input

int CSystemButtonManager::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                                    intptr_t lparam) {
    using namespace platform;
    switch (message) {
        case WM_KEYDOWN:
            if (wparam == VK_RETURN) {
                // The button is taken at the press, as for the left button, so that a key
                // pressed and released within one frame still acts.
                pressed_ = HitTestMouse();
                press_state_ = kPressDown;
            }
            break;
        case WM_KEYUP:
            if (wparam == VK_RETURN) {
                press_state_ = kPressReleased;
            }
            break;
        case WM_LBUTTONDOWN:
            pressed_ = HitTestMouse();
            press_state_ = kPressDown;
            // A press on a button is used up here; one beside the bar goes on to the base class.
            if (pressed_ >= 0) {
                return 1;
            }
            break;
        case WM_LBUTTONUP:
            press_state_ = kPressReleased;
            // pressed_ still holds the button of the press, so its release is used up too, even
            // when the mouse has since left the button.
            if (pressed_ >= 0) {
                return 1;
            }
            break;
        default:
            break;
    }
    return CGameTask::OnMessage(window, message, wparam, lparam);
}

int CSystemButtonManager::OnUpdate() {
    if (press_state_ == kPressDown) {
        // The button is looked up again at the update, and the mouse position becomes the starting
        // point from which Drag measures.
        pressed_ = HitTestMouse();
        GetMousePos(&drag_x_, &drag_y_);
    }
    if (press_state_ == kPressReleased) {
        // Moving off the button before the release cancels the press. Press and release both on
        // empty ground give -1 twice and match as well, hence the test for pressed_ >= 0 below.
        if (HitTestMouse() == pressed_) {
            if (pending_action_[0] != '\0') {
                pending_action_[0] = '\0';
            } else if (pressed_ >= 0 && !game_.GetGameMain().IsYesNoOpen()) {
                std::memcpy(pending_action_, GetButton(pressed_)->name, sizeof pending_action_);
            }
        }
        // press_state_ stays released until OnDraw, so this reset keeps another update before then
        // from acting a second time.
        pressed_ = -1;
    }
    if (pending_action_[0] != '\0') {
        char name[sizeof pending_action_];
        // The name is copied and the members are cleared before the call, so nothing is left
        // pending if the action comes back into this object.
        std::memcpy(name, pending_action_, sizeof name);
        pending_action_[0] = '\0';
        pressed_ = -1;
        do_action_(CKeyConfig::ActionFromName(name), 0);
    }
    return 0;
}

// ---- drawing

void CSystemButtonManager::Drag() {
    const SSystemButton* pressed = GetButton(pressed_);
    // The frame of the press itself does not drag; OnDraw sets the held state after drawing it.
    if (press_state_ != kPressHeld || pressed == nullptr || !pressed->movable) {
        return;
    }
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    SSystemButton& button = table_.buttons[static_cast<size_t>(pressed_)];
    // All four ordinary states move together, so the button keeps its place when its look changes.
    // With a last point of 100, 100 and the mouse at 105, 98, each block moves by 5 and -2.
    for (int s = 0; s < kDragStates; ++s) {
        button.blocks[s].x += mx - drag_x_;
        button.blocks[s].y += my - drag_y_;
    }
    // The last point moves along with the mouse; otherwise the same distance would be added again
    // in the next frame.
    drag_x_ = mx;
    drag_y_ = my;
}

void CSystemButtonManager::DrawBlock(CDirectDrawSurface* target, int n, int state,
                                     int position_state) {
    // The picture comes from one state and the position from another: DrawBar draws the ordinary
    // looks at the place of state 0, but the overlay at its own. A block whose picture number is
    // out of range draws nothing.
    const SSystemButtonBlock& block = GetButton(n)->blocks[state];
    if (block.picture < 0 || block.picture >= GetPictureCount()) {
        return;
    }
    int x = 0;
    int y = 0;
    ButtonPosition(n, position_state, &x, &y);
    target->Blt(x, y, block.width, block.height,
                pictures_[static_cast<size_t>(block.picture)].get(), block.src_x, block.src_y, 2);
}

void CSystemButtonManager::DrawMusicCaption(CDirectDrawSurface* target) {
    CGameMain& game = game_.GetGameMain();
    const SWindowStyle* first_window = game.GetWindowStyle(0);
    // The caption goes away together with the text windows.
    if ((first_window != nullptr && first_window->hidden) || game.AreWindowsHidden()) {
        return;
    }
    const int32_t music = variables_.GetValue(kMusicVariable);
    if (music < 1 || music > kMusicCaptionCount) {
        return;
    }
    // The variable counts from 1 and the table from 0: a value of 3 takes the entry with source
    // row 37, drawn 69 by 18 at 858, 554.
    const SMusicCaption& caption = kMusicCaptions[music - 1];
    target->Blt(caption.x, caption.y, caption.width, caption.height, &caption_sheet_, 0,
                caption.src_y, 2);
}

int CSystemButtonManager::OnDraw() {
    if (game_.GetGameMain().GetSceneMode() == 1 || target_ == nullptr) {
        return 0;
    }
    Drag();
    DrawBar(target_);
    // Released and down each last until a frame has been drawn, then become up and held.
    if (press_state_ == kPressReleased) {
        press_state_ = kPressUp;
    } else if (press_state_ == kPressDown) {
        press_state_ = kPressHeld;
    }
    return 0;
}

void CSystemButtonManager::DrawBar(CDirectDrawSurface* target) {
    if (game_.GetGameMain().GetSceneMode() == 1 || target == nullptr) {
        return;
    }
    const int hit = HitTestMouse();
    for (int n = 0; n < GetButtonCount(); ++n) {
        if (IsLeftOut(n) || !IsShown(n) || n == kUndrawnButton) {
            continue;
        }
        DrawBlock(target, n, ButtonState(n), 0);
    }
    // The overlay is drawn after the loop so that it lies over neighbouring buttons. For button
    // 20, skipped above, it is the only picture drawn.
    if (hit >= 0) {
        DrawBlock(target, hit, kOverlayState, kOverlayState);
    }
    DrawMusicCaption(target);
}
