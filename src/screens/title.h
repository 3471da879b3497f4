// The title screen: the brand and notice pictures, the opening pictures on the first opening
// of a run, then the title picture with its menu. The main page starts a new game, loads,
// opens the configuration, opens the extra page or quits; the extra page opens the extra
// modes and starts the another-character scenarios once each is unlocked.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/direct_draw_surface.h"
#include "screens/full_page_screen.h"
#include "screens/layout_row.h"
#include "script/game_services.h"

class CConfig;
class CModeCg;
class CModeScene;
class CModeSound;
class CSaveLoad;
class CTimeWait;
class CVariableManager;

class CTitle : public CFullPageScreen {
  public:
    static constexpr int kRowBound = 17;  // rows 1..16 of "system4.lib"

    // `request_quit` asks the quit question (the application's quit state 1).
    CTitle(script::GameServices& game, CVariableManager& variables, CTimeWait& wait,
           std::function<void()> request_quit);

    // The extra modes the extra page opens.
    void SetExtraModes(CModeCg* gallery, CModeScene* replay, CModeSound* music) {
        gallery_ = gallery;
        replay_ = replay;
        music_ = music;
    }

    // The load screen and the configuration the main page opens.
    void SetPlayerScreens(CSaveLoad* load, CConfig* config) {
        load_ = load;
        config_ = config;
    }

    // Type 0 the full opening; 1 and 3 the menu; 2 the menu on its extra page.
    void Open(int type);

    int IsExtraPage() const { return extra_page_; }
    // Opening pictures shown in this run of the program, 0 to 3.
    static int GetOpeningPicturesShown();
    static void ResetOpeningPicturesShown();

    int OnUpdate();
    int OnDraw();
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

  private:
    void Fade(uint32_t ms);
    void ShowPicture(const char* name, uint32_t ms);
    void Wait(uint32_t ms);
    void RunState();
    void ActOnHover();
    // Null starts "main.txt"; a save file starts the game it holds. The title's music stops,
    // and with `stop_room_music` the music room's too.
    void StartScenario(const char* script, const char* save_file, bool stop_room_music);
    void OpenExtraMode(int item);
    // The game from the file the load screen was left with: true when it started.
    bool StartChosenSave();
    void TestHover();
    void KeyItem(bool down);
    void DrawScreen(CDirectDrawSurface* target, bool with_menu);
    bool IsExtraUnlocked() const;
    bool IsAnotherUnlocked(int k) const;

    CVariableManager& variables_;
    CTimeWait& wait_;
    std::function<void()> request_quit_;
    CModeCg* gallery_ = nullptr;
    CModeScene* replay_ = nullptr;
    CModeSound* music_ = nullptr;
    CSaveLoad* load_ = nullptr;
    CConfig* config_ = nullptr;

    int32_t right_clicked_ = 0;
    SLayoutRow layout_[kRowBound] = {};
    CDirectDrawSurface fade_target_;
    CDirectDrawSurface fade_snapshot_;
    CDirectDrawSurface picture_;
    CDirectDrawSurface parts_;
    int32_t extra_page_ = 0;
    int32_t moved_ = 0;
};
