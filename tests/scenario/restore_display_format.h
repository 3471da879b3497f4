// The process-wide display keeps the pixel format of the last window opened on it after the
// application that opened it is gone. A test that runs the program's start-up puts the format
// back as it found it when it ends, so that the tests after it in the same process, which open
// no display, create their surfaces in the format they expect.
#pragma once

#include "graphics/direct_draw_manager.h"

namespace testing_support {

class RestoreDisplayFormat {
  public:
    RestoreDisplayFormat() : format_(GetDirectDrawManager().GetPixelFormatCode()) {}
    ~RestoreDisplayFormat() { GetDirectDrawManager().SetPixelFormatCode(format_); }
    RestoreDisplayFormat(const RestoreDisplayFormat&) = delete;
    RestoreDisplayFormat& operator=(const RestoreDisplayFormat&) = delete;

  private:
    SurfaceFormat format_;
};

}  // namespace testing_support
