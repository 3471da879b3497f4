// The sound viewer: the sound channels, with one channel of its own for test play.
#pragma once

#include "sound/sound_process.h"
#include "viewers/debug_viewer.h"

class CViewerSound : public CDebugViewer {
  public:
    CViewerSound() : CDebugViewer("CViewerSound", "CViewerSound::【サウンドビュア】") {}

    CSoundProcess& GetTestChannel() { return test_channel_; }

  private:
    CSoundProcess test_channel_;
};
