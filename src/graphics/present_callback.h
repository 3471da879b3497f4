// How a paint request reaches the screen: the application that owns the screen sets the
// callback that presents it while it runs, so a surface asked to repaint needs no knowledge
// of the application.
#pragma once

#include <functional>

namespace graphics {

// An empty callback (the default) presents nothing.
void SetPresentCallback(std::function<void()> present);
// Presents the screen through the callback, when one is set.
void PresentScreen();

}  // namespace graphics
