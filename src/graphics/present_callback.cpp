/*
 * Holds the single present callback in a function-local static, so it is constructed before its
 * first use from anywhere.
 */
#include "graphics/present_callback.h"

#include <utility>

namespace graphics {

namespace {
std::function<void()>& Callback() {
    static std::function<void()> present;
    return present;
}
}  // namespace

void SetPresentCallback(std::function<void()> present) {
    Callback() = std::move(present);
}

void PresentScreen() {
    if (Callback()) {
        Callback()();
    }
}

}  // namespace graphics
