// The real window system: SDL windows, with SDL's events turned into window messages.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/window.h"

struct SDL_Cursor;
struct SDL_Window;
union SDL_Event;

namespace platform {

class SdlWindowSystem;

class SdlWindow final : public Window {
  public:
    SdlWindow(SdlWindowSystem& system, SDL_Window* window, Size client);
    ~SdlWindow() override;

    void Show(int show_command) override;
    void SetClientSize(int width, int height) override;
    Size GetClientSize() const override { return logical_; }
    void Center() override;
    Point GetPosition() const override;
    void SetPosition(int x, int y) override;
    bool IsShown() const override;
    void SetTitle(std::string_view title_sjis) override;
    void* NativeHandle() const override { return window_; }

    // A point in the window's pixels as a point of the client area of GetClientSize().
    Point ToClient(int x, int y) const;
    // Called once just before the SDL window goes away, so what draws into it (the display's
    // renderer) is released first and nothing draws into a window that is gone.
    void SetBeforeClose(std::function<void()> before_close);

  protected:
    void CloseNative() override;

  private:
    friend class SdlWindowSystem;
    SdlWindowSystem& sdl_;
    SDL_Window* window_;
    Size logical_;
    std::function<void()> before_close_;
};

class SdlWindowSystem final : public WindowSystem {
  public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;

    std::unique_ptr<Window> CreateWindow(const WindowDescription& description) override;
    // Also an error line of the developer log (stderr, shown whatever SORVELT_LOG says), so
    // the text survives where no box can be shown.
    int ShowMessageBox(Window* owner, std::string_view text_sjis, std::string_view caption_sjis,
                       uint32_t flags) override;
    Size GetScreenSize() const override;
    void* LoadArrowCursor() override;
    void SetCursor(void* cursor) override;

  protected:
    void PollEvents() override;

  private:
    friend class SdlWindow;
    void CloseEveryWindow();
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event, SdlWindow& window);
    void TranslateMouse(const SDL_Event& event, SdlWindow& window);
    void TranslateKey(const SDL_Event& event, SdlWindow& window);
    uintptr_t MouseKeyState() const;

    bool video_ready_ = false;
    ::SDL_Cursor* arrow_ = nullptr;
    std::map<uint32_t, SdlWindow*> windows_;  // by SDL window id
    uintptr_t buttons_ = 0;                   // MK_ bits of the buttons held
};

}  // namespace platform
