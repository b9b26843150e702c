// SdlAudioDevice: the speakers, through SDL's audio (which in a browser is the page's audio). SDL
// calls the mixer on its own thread; nothing of ours starts a thread. The device is closed
// (SDL waits for a running callback) before it goes, so the mixer is never called after.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>

namespace platform {

// Null, after one info line, when there is no audio device (a machine without sound): the game
// then runs silent on the null device.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer);

}  // namespace platform
