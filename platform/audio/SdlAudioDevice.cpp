#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <span>

namespace platform {
namespace {

// About 23 ms a buffer: short enough that a coin sounds as it is collected, long enough for a
// browser's audio thread.
constexpr Uint16 BUFFER_SAMPLES = 1024;

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID device) : device_(device) {}
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void AfterFrame(Mixer&, float) override {}  // SDL's thread pulls the mix

    static void Fill(void* mixer, Uint8* stream, int bytes) {
        static_cast<Mixer*>(mixer)->Mix(
            std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
    }

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio ({0}); the game runs silent", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = BUFFER_SAMPLES;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts our mono floats to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        Log::Info("No audio device ({0}); the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioDevice>(device);
}

}  // namespace platform
