// What the game asks of the screen transitions, which live in the effects layer above it:
// one request naming the transition and everything it borrows, answered by whether it runs.
#pragma once

#include <cstdint>

#include "core/game_task.h"

class CAlphaMap;
class CDirectDrawSurface;

namespace script {

enum class TransitionKind {
    kCross,
    kMaskCross,
    kMaskCrossReversed,
    kWipe,    // the ring wipe ("Waip")
    kCircle,  // the angle wipe, one and a half times the duration
    kBlind,
    kWater,
    kNoise,
    kImageCross,
    kImageCrossFromSide,
    kImageBlind,
    kPattern,
};

struct TransitionRequest {
    TransitionKind kind = TransitionKind::kCross;
    uint32_t duration = 0;
    CDirectDrawSurface* target = nullptr;
    CDirectDrawSurface* old_picture = nullptr;
    CDirectDrawSurface* new_picture = nullptr;
    // Work surface of the blind, the water and the noise; the pattern strip of "Pattern".
    CDirectDrawSurface* work = nullptr;
    // Mask, rule or gradient plane, screen-sized.
    const CAlphaMap* plane = nullptr;
    int side = 0;  // kImageCrossFromSide: 0 left, 1 top, 2 right, 3 bottom
    int frames = 0;
    int cell_width = 0;
    int cell_height = 0;
    CGameTask* owner = nullptr;
    CGameTask::Callback callback = nullptr;
};

class SceneTransitions {
  public:
    // True when the transition runs: it draws into the target from the next pass 1 and calls
    // the owner back exactly once. False when it could not start (the reason is logged): no
    // callback will come, so the owner goes on by itself.
    virtual bool Start(const TransitionRequest& request) = 0;

  protected:
    ~SceneTransitions() = default;
};

}  // namespace script
