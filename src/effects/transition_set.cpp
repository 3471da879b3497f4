/*
 * Holds one object of each transition, all built for the same screen size, and starts the one a
 * request names. Start only sorts the request's fields into that transition's argument order and
 * passes its answer back; checking the surfaces and running the frames is left to the transition.
 * Kinds that differ by a single flag share an object, and so share its state.
 */
#include "effects/transition_set.h"

CTransitionSet::CTransitionSet(int width, int height)
    : blind_(width, height),
      cross_(width, height),
      mask_cross_(width, height),
      circle_(width, height),
      noise_(width, height),
      pattern_(width, height),
      water_(width, height),
      image_blind_(width, height),
      image_cross_(width, height),
      image_cross_direction_(width, height) {}

bool CTransitionSet::Start(const script::TransitionRequest& r) {
    using script::TransitionKind;
    switch (r.kind) {
        case TransitionKind::kCross:
            return cross_.Start(r.duration, r.target, r.old_picture, r.new_picture, nullptr,
                                r.owner, r.callback);
        // One object serves both directions; the flag is 1 for the reversed one.
        case TransitionKind::kMaskCross:
        case TransitionKind::kMaskCrossReversed:
            return mask_cross_.Start(r.duration, r.plane, r.target, r.old_picture, r.new_picture,
                                     r.kind == TransitionKind::kMaskCrossReversed ? 1 : 0, r.owner,
                                     r.callback);
        // The wipe and the circle are one transition too, told apart by a flag of 0 or 1.
        case TransitionKind::kWipe:
        case TransitionKind::kCircle:
            return circle_.Start(r.duration, r.kind == TransitionKind::kCircle ? 1 : 0, r.target,
                                 r.old_picture, r.new_picture, r.owner, r.callback);
        // The two zeros are fixed here, so a request cannot change them.
        case TransitionKind::kBlind:
            return blind_.Start(r.duration, 0, 0, r.target, r.old_picture, r.new_picture, r.work,
                                r.owner, r.callback);
        case TransitionKind::kWater:
            return water_.Start(r.duration, r.target, r.old_picture, r.new_picture, r.work, r.owner,
                                r.callback);
        case TransitionKind::kNoise:
            return noise_.Start(r.duration, r.target, r.old_picture, r.new_picture, r.work, nullptr,
                                r.owner, r.callback);
        case TransitionKind::kImageCross:
            return image_cross_.Start(r.duration, r.plane, r.target, r.old_picture, r.new_picture,
                                      r.owner, r.callback);
        // The only kind that reads the request's side.
        case TransitionKind::kImageCrossFromSide:
            return image_cross_direction_.Start(r.duration, r.plane, r.target, r.old_picture,
                                                r.new_picture, r.side, r.owner, r.callback);
        case TransitionKind::kImageBlind:
            return image_blind_.Start(r.duration, r.plane, r.target, r.old_picture, r.new_picture,
                                      r.owner, r.callback);
        // The only kind that is not handed the old picture, and the only one that reads the frame
        // count and the cell size.
        case TransitionKind::kPattern:
            return pattern_.Start(r.duration, r.frames, r.cell_width, r.cell_height, r.target,
                                  r.new_picture, r.work, r.owner, r.callback);
    }
    // Reached only by a kind without a case above: nothing has been started, so the callback was
    // not passed on to any transition.
    return false;
}
