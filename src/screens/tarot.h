// The tarot pick: the six tarot slots the script filled, as six cards laid face down in a
// random order. A card whose slot has a value turns face up under the mouse, its large
// picture and its name fading in; a click asks whether to take it, and a yes jumps the game
// to that slot's target. The pick cannot be left without taking a card.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"
#include "screens/full_page_screen.h"
#include "script/game_records.h"
#include "script/game_screen.h"
#include "script/yes_no_box.h"

class CTarot : public CFullPageScreen, public script::GameScreen {
  public:
    static constexpr int kCards = kTarotSlots;
    static constexpr int kQuestion = 9;
    static constexpr int kNameFadeStep = 15;
    static constexpr int kPictureFadeStep = 10;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 3;

    CTarot(script::GameServices& game, script::YesNoBox& yes_no);

    // Refused (0) while the pick is open; shuffles the slots onto the six positions.
    int Open(CGameTask* owner, Callback callback) override;
    void Abort() override { CFullPageScreen::Abort(); }

    // Fills order[0..5] with the slots 0..5, each at one position, drawn with the process's
    // random generator.
    static void Shuffle(int32_t (&order)[kCards]);

    int GetSelected() const { return selected_; }
    int GetPrevious() const { return previous_; }
    int GetNameFade() const { return name_fade_; }
    int GetPictureFade() const { return picture_fade_; }
    int GetSlotAt(int position) const { return order_[position]; }

  private:
    void LoadCards();
    // The first position whose card lies under the mouse and can be picked; -1 for none.
    int CardUnderMouse() const;
    // Follows the mouse, or takes the card when the answer to this pick's question is yes.
    // False when no card is selected afterwards.
    bool UpdateSelection();
    void DrawNames(CDirectDrawSurface* target);
    void DrawCards(CDirectDrawSurface* target);
    void DrawFrame(CDirectDrawSurface* target) override;
    void ReleaseSurfaces() override;
    // A right click neither leaves the pick nor reaches anything under it.
    int OnRightRelease() override { return 1; }

    script::YesNoBox& yes_no_;
    CDirectDrawSurface background_;
    CDirectDrawSurface card_back_;
    CDirectDrawSurface faces_[kCards];
    CDirectDrawSurface large_pictures_[kCards];
    CDirectDrawSurface name_pictures_[kCards];
    int32_t selected_ = -1;
    int32_t previous_ = -1;
    int32_t name_fade_ = 0;
    int32_t picture_fade_ = 0;
    int32_t order_[kCards] = {};
    // The question on the box is this pick's own: only its answer can take a card.
    bool asked_ = false;
};
