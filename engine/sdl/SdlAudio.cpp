/*
 * Connects an AudioMixer to the default sound device. SDL calls Pull on its audio thread, and the
 * mixer renders straight into the device's buffer; the output object handed to the mixer closes
 * the device when destroyed.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

namespace Quellhorn::Engine {

namespace {

// The open device; closing it waits for the device thread to leave the mixer.
class SdlAudioOutput : public AudioMixer::Output {
public:
    explicit SdlAudioOutput(SDL_AudioDeviceID id) : device(id) {}
    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    SDL_AudioDeviceID device;
};

void Pull(void* mixer, Uint8* stream, int length) {
    // SDL counts bytes and the mixer stereo frames of two floats: 8192 bytes are 1024 frames.
    static_cast<AudioMixer*>(mixer)->Render(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(2 * sizeof(float)));
}

} // namespace

bool OpenSdlAudio(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound device: {}; the game runs silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::mixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Pull;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        Log::Warning("No sound device could be opened: {}; the game runs silent", SDL_GetError());
        // Undoes the successful start above, since no output object exists to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A device opens paused, so Pull is not called until the mixer has its output.
    mixer.AttachOutput(std::make_unique<SdlAudioOutput>(device));
    SDL_PauseAudioDevice(device, 0);
    return true;
}

} // namespace Quellhorn::Engine
