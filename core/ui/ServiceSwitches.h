#pragma once

namespace Quellhorn::Core::UI {

class ToggleBehavior;

// The rules of the sound, music and vibration switches that the pause window and the lobby's
// settings window both show: a switch reads its service's state, and flipping it sets the sound
// or music volume to 1 or 0, or the vibration switch, which the services save in their records.

// Sets each given switch (any may be null) from the services' state without writing it back.
void ShowServiceSwitches(ToggleBehavior* sound, ToggleBehavior* music, ToggleBehavior* vibration);
// What flipping each switch does.
void ApplySoundSwitch(bool on);
void ApplyMusicSwitch(bool on);
void ApplyVibrationSwitch(bool on);

} // namespace Quellhorn::Core::UI
