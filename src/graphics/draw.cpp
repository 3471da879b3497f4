#include "graphics/draw.h"

CDraw::CDraw() {
    SetName("CDraw::Flip");
    SetHandler(0, &CDraw::Flip);
}

CDraw::~CDraw() = default;

int CDraw::Init(WindowHandle, int, int, int, uint32_t, int, int) {
    // Display device, primary surface, back buffer and the screen's handlers go here.
    frame_rate_.SetRate(30);
    return 1;
}

int CDraw::Flip() {
    // Presenting the back buffer's dirty rectangle goes here.
    frame_rate_.WaitFrame();
    return 0;
}
