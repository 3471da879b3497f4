// The application's one instance of each transition class, and the requests of the game
// turned into their starts.
#pragma once

#include "effects/update_blind.h"
#include "effects/update_circle.h"
#include "effects/update_cross.h"
#include "effects/update_image_blind.h"
#include "effects/update_image_cross.h"
#include "effects/update_image_cross_direction.h"
#include "effects/update_mask_cross.h"
#include "effects/update_noise.h"
#include "effects/update_pattern.h"
#include "effects/update_water.h"
#include "script/scene_transitions.h"

class CTransitionSet : public script::SceneTransitions {
  public:
    // Transitions of a width x height screen.
    CTransitionSet(int width, int height);

    bool Start(const script::TransitionRequest& request) override;

    CUpdateBlind& GetBlind() { return blind_; }
    CUpdateCross& GetCross() { return cross_; }
    CUpdateMaskCross& GetMaskCross() { return mask_cross_; }
    CUpdateCircle& GetCircle() { return circle_; }
    CUpdateNoise& GetNoise() { return noise_; }
    CUpdatePattern& GetPattern() { return pattern_; }
    CUpdateWater& GetWater() { return water_; }
    CUpdateImageBlind& GetImageBlind() { return image_blind_; }
    CUpdateImageCross& GetImageCross() { return image_cross_; }
    CUpdateImageCross_Direction& GetImageCrossDirection() { return image_cross_direction_; }

  private:
    // In the application's order of members.
    CUpdateBlind blind_;
    CUpdateCross cross_;
    CUpdateMaskCross mask_cross_;
    CUpdateCircle circle_;
    CUpdateNoise noise_;
    CUpdatePattern pattern_;
    CUpdateWater water_;
    CUpdateImageBlind image_blind_;
    CUpdateImageCross image_cross_;
    CUpdateImageCross_Direction image_cross_direction_;
};
