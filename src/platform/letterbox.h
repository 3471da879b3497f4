// Placing the game's fixed-size picture in a window of any size: the largest area of the
// picture's aspect ratio, centred, with bars on the two other sides. The display draws into
// that area and the window maps mouse positions back through it, so both use this rule.
#pragma once

#include "platform/window.h"

namespace platform {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The area of `window` that shows a picture of `logical` size.
Rect LetterboxRect(Size window, Size logical);
// A point in window pixels as a point of the logical picture (outside points map outside).
Point WindowToLogical(Point point, Size window, Size logical);

}  // namespace platform
