// The sound device. For now it only stands in the main window's handler list.
#pragma once

#include <cstdint>

#include "core/message_handler.h"

class CSoundManager : public CMessageHandler {
  public:
    CSoundManager();
    ~CSoundManager() override;

    // Opens the device for the window: 0 on success.
    int Init(WindowHandle window);
    int OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
};
