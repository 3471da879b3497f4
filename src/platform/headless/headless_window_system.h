// A window system without a display, for tests and CI: windows only keep their size,
// position and visibility, input is scripted by the test, and message boxes are recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

class HeadlessWindow final : public Window {
  public:
    HeadlessWindow(WindowSystem& system, const WindowDescription& description);
    ~HeadlessWindow() override;

    void Show(int show_command) override;
    void SetClientSize(int width, int height) override;
    Size GetClientSize() const override { return size_; }
    void Center() override;
    Point GetPosition() const override { return position_; }
    void SetPosition(int x, int y) override { position_ = {x, y}; }
    bool IsShown() const override { return shown_; }
    void SetTitle(std::string_view title_sjis) override { title_ = title_sjis; }
    const std::string& GetTitle() const { return title_; }

  protected:
    void CloseNative() override {}

  private:
    std::string title_;
    Point position_;
    Size size_;
    bool shown_ = false;
};

struct RecordedMessageBox {
    std::string text_sjis;
    std::string caption_sjis;
    uint32_t flags = 0;
};

class HeadlessWindowSystem final : public WindowSystem {
  public:
    explicit HeadlessWindowSystem(Size screen = {1920, 1080}) : screen_(screen) {}

    std::unique_ptr<Window> CreateWindow(const WindowDescription& description) override;
    int ShowMessageBox(Window* owner, std::string_view text_sjis, std::string_view caption_sjis,
                       uint32_t flags) override;
    Size GetScreenSize() const override { return screen_; }
    void* LoadArrowCursor() override { return &arrow_; }
    void SetCursor(void* cursor) override {
        if (cursor != nullptr) {
            cursor_ = cursor;
        }
    }
    // The pointer made current last; null before any.
    void* CurrentCursor() const { return cursor_; }

    // Scripted input: queued exactly as the real backend queues its events.
    void Input(const WindowMessage& message) { PostInput(message); }
    // The next CreateWindow calls fail while set.
    void SetCreateFails(bool fails) { create_fails_ = fails; }
    // The answer of the following message boxes (IDOK unless set).
    void SetMessageBoxAnswer(int answer) { message_box_answer_ = answer; }
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return message_boxes_; }

  protected:
    void PollEvents() override {}

  private:
    Size screen_;
    bool create_fails_ = false;
    int message_box_answer_ = 1;
    std::vector<RecordedMessageBox> message_boxes_;
    char arrow_ = 0;  // its address is the arrow pointer's handle
    void* cursor_ = nullptr;
};

}  // namespace platform
