/*
 * Runs the card pick frame by frame from DrawFrame: UpdateSelection first settles which card is
 * selected or taken, then the names and cards are drawn, then a click may open the question.
 * UpdateSelection reads the answer in a later frame, with asked_ linking the two. order_ maps a
 * position on the table to a slot number; selected_, previous_ and the picture arrays work with
 * positions, so slot lookups go through order_.
 */
#include "screens/tarot.h"

#include <cstdio>

#include "core/hit_test.h"
#include "core/mouse.h"
#include "core/random.h"
#include "script/game_main.h"

namespace {

constexpr int kOpaque = 255;
constexpr char kBackground[] = "sys_trtbg.bmp";
constexpr char kCardBack[] = "tarot_r99.bmp";
constexpr char kBlankPicture[] = "tarot_s99.bmp";

struct SCardPos {
    int x;
    int y;
};
constexpr SCardPos kCardPositions[CTarot::kCards] = {{614, 44},  {637, 224}, {548, 391},
                                                     {348, 424}, {291, 224}, {396, 61}};
constexpr SCardPos kLargePicture = {12, 172};
constexpr SCardPos kNamePicture = {200, 0};

// The surface drawn at (x, y) at its own size: at full opacity through its alpha plane, else
// with the opacity laid over it.
void DrawFaded(CDirectDrawSurface* target, CDirectDrawSurface& picture, SCardPos at, int opacity) {
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    if (opacity >= kOpaque) {
        target->Blt(at.x, at.y, w, h, &picture, 0, 0, 2);
    } else {
        target->BitBltAlpha(at.x, at.y, w, h, &picture, 0, 0, opacity);
    }
}

}  // namespace

CTarot::CTarot(script::GameServices& game, script::YesNoBox& yes_no)
    : CFullPageScreen(game, "CTarot", "CTarot::【コンフィグ】", kLeave), yes_no_(yes_no) {
    SetHandler(1, &CTarot::RunPage);
}

void CTarot::Shuffle(int32_t (&order)[kCards]) {
    for (int32_t& slot : order) {
        slot = -1;
    }
    for (int i = 0; i < kCards; ++i) {
        int r = core::Random() % kCards;
        // Positions already taken are drawn again. At most five are filled at this point, so a
        // free one is left. If slot 0 draws position 3, order[3] becomes 0.
        while (order[r] != -1) {
            r = core::Random() % kCards;
        }
        order[r] = i;
    }
}

int CTarot::Open(CGameTask* owner, Callback callback) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    game_.LoadSurface(kBackground, &background_, nullptr);
    game_.LoadSurface(kCardBack, &card_back_, nullptr);
    // LoadCards reads order_, so the shuffle has to come first.
    Shuffle(order_);
    LoadCards();
    selected_ = -1;
    previous_ = -1;
    name_fade_ = 0;
    picture_fade_ = 0;
    asked_ = false;
    return 1;
}

void CTarot::LoadCards() {
    CGameMain& main = game_.GetGameMain();
    for (int k = 0; k < kCards; ++k) {
        const STarotSlot* slot = main.GetTarotSlot(order_[k]);
        name_pictures_[k].Release();
        if (slot == nullptr || slot->value <= 0) {
            game_.LoadSurface(kCardBack, &faces_[k], nullptr);
            game_.LoadSurface(kBlankPicture, &large_pictures_[k], nullptr);
        } else {
            char name[32];
            std::snprintf(name, sizeof name, "tarot_r%02d.bmp", slot->value);
            game_.LoadSurface(name, &faces_[k], nullptr);
            std::snprintf(name, sizeof name, "tarot_s%02d.bmp", slot->value);
            game_.LoadSurface(name, &large_pictures_[k], nullptr);
            // The text is used as a file name. The precision keeps the read inside slot->text even
            // if it has no closing zero, and the extra byte leaves room for the terminator.
            char text[sizeof slot->text + 1] = {};
            std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof slot->text),
                          slot->text);
            game_.LoadSurface(text, &name_pictures_[k], nullptr);
        }
        // The large picture covers what lies under it wholly.
        CDirectDrawSurface& large = large_pictures_[k];
        // DrawFaded blits through the alpha plane at full opacity, so the plane is rebuilt here as
        // 255 throughout; a picture without pixels is left alone.
        if (large.HasPixels()) {
            large.GetAlphaMap().Destroy();
            large.GetAlphaMap().Create(large.GetWidth(), large.GetHeight());
            large.GetAlphaMap().Fill(kOpaque);
        }
    }
}

void CTarot::ReleaseSurfaces() {
    background_.Release();
    card_back_.Release();
    for (int k = 0; k < kCards; ++k) {
        faces_[k].Release();
        large_pictures_[k].Release();
        name_pictures_[k].Release();
    }
}

int CTarot::CardUnderMouse() const {
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    CGameMain& main = game_.GetGameMain();
    for (int k = 0; k < kCards; ++k) {
        const STarotSlot* slot = main.GetTarotSlot(order_[k]);
        const CDirectDrawSurface& face = faces_[k];
        if (slot != nullptr && slot->value > 0 &&
            core::PointInRect(x, y, kCardPositions[k].x, kCardPositions[k].y, face.GetWidth(),
                              face.GetHeight())) {
            return k;
        }
    }
    return -1;
}

bool CTarot::UpdateSelection() {
    // While the question is up the selection stays frozen, so the card it asks about cannot change
    // as the mouse moves to the answer.
    if (IsYesNoShown()) {
        return selected_ >= 0;
    }
    int under = CardUnderMouse();
    if (asked_) {
        // Only the answer to this pick's own question takes a card, and only the card that
        // was asked about.
        asked_ = false;
        if (yes_no_.TakeAnswer() == script::YesNoBox::kYes && selected_ >= 0) {
            state_ = kLeave;
            game_.GetGameMain().JumpTarotSlot(order_[selected_]);
            // Treated as no card under the mouse, so the taken card is deselected and a click in
            // this frame cannot ask again.
            under = -1;
        }
    }
    if (under >= 0 && under != selected_) {
        // Moving straight from card 2 to card 4 leaves previous_ at 2, and its name fades out;
        // coming from the bare table it is -1 and just the new name fades in.
        previous_ = selected_;
        selected_ = under;
        name_fade_ = 0;
        picture_fade_ = 0;
    }
    if (under < 0) {
        previous_ = selected_;
        selected_ = -1;
        name_fade_ = 0;
        picture_fade_ = 0;
        return false;
    }
    return true;
}

void CTarot::DrawNames(CDirectDrawSurface* target) {
    // The fade advances once a drawn frame: 15, 30 and so on, reaching 255 at the 17th. At 60 the
    // old name is drawn with 195.
    name_fade_ += kNameFadeStep;
    if (name_fade_ < kOpaque) {
        DrawFaded(target, name_pictures_[selected_], kNamePicture, name_fade_);
        if (previous_ >= 0) {
            DrawFaded(target, name_pictures_[previous_], kNamePicture, kOpaque - name_fade_);
        }
        return;
    }
    name_fade_ = kOpaque;
    DrawFaded(target, name_pictures_[selected_], kNamePicture, kOpaque);
}

void CTarot::DrawCards(CDirectDrawSurface* target) {
    for (int k = 0; k < kCards; ++k) {
        CDirectDrawSurface* card = &card_back_;
        if (k == selected_) {
            picture_fade_ += kPictureFadeStep;
            if (picture_fade_ >= kOpaque) {
                picture_fade_ = kOpaque;
            }
            DrawFaded(target, large_pictures_[k], kLargePicture, picture_fade_);
            card = &faces_[k];
        }
        DrawFaded(target, *card, kCardPositions[k], kOpaque);
    }
}

void CTarot::DrawFrame(CDirectDrawSurface* target) {
    CopyScreen(target, &background_);
    if (UpdateSelection()) {
        DrawNames(target);
    }
    DrawCards(target);
    if (clicked_ && selected_ >= 0 && selected_ == CardUnderMouse() &&
        yes_no_.Ask(kQuestion) == 1) {
        asked_ = true;
    }
    // Cleared whether used or not, so a click on the bare table does not act on a card reached
    // later.
    clicked_ = 0;
}
