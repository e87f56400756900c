#pragma once

namespace Quellhorn::Engine {

class AudioMixer;

// Opens the default sound device (32-bit float stereo at the mixer's rate; SDL converts when the
// device wants another format) and hands the mixer to it. When no device can be opened this
// logs once and returns false; the mixer then keeps time with the clock, silent.
bool OpenSdlAudio(AudioMixer& mixer);

} // namespace Quellhorn::Engine
