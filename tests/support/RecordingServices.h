#pragma once

#include "core/audio/AudioDatabase.h"
#include "core/audio/IAudioManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/vibration/IVibrationManager.h"
#include "engine/Component.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

// An audio service that plays nothing and records the hash of every one-shot asked for. It is not
// a scene component, so the shell refuses it as a service; `RecordingAudio` is the one to register.
class RecordingAudioService : public Core::Audio::IAudioManager {
public:
    std::vector<int32_t> sounds;

    // How many times the sound with `hash` was asked for.
    int Count(int32_t hash) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), hash)); }

    const Core::Audio::AudioDatabase& AudioDatabase() const override { return database; }
    float SoundVolume() const override { return 1; }
    void SetSoundVolume(float) override {}
    float MusicVolume() const override { return 1; }
    void SetMusicVolume(float) override {}
    Engine::AudioSource* PlaySound(const std::shared_ptr<Engine::AudioClip>&, float, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlaySound(int32_t hash, float, float) override {
        sounds.push_back(hash);
        return nullptr;
    }
    Engine::AudioSource* PlaySound(const Core::Audio::AudioClipData&, float, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const Core::Audio::AudioClipData&) override { return nullptr; }
    Engine::AudioSource* PlayMusic(int32_t) override { return nullptr; }

private:
    Core::Audio::AudioDatabase database;
};

// The recording audio service as a scene component.
class RecordingAudio : public Engine::Component, public RecordingAudioService {};

// A vibration service that records every rumble by its kind: "light", "medium", "strong" or
// "custom".
class RecordingVibration : public Engine::Component, public Core::Vibration::IVibrationManager {
public:
    std::vector<std::string> calls;

    int Count(const std::string& kind) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), kind));
    }

    void Vibrate(float, float) override { calls.push_back("custom"); }
    bool IsVibrationEnabled() const override { return true; }
    void SetIsVibrationEnabled(bool) override {}
    void LightVibration() override { calls.push_back("light"); }
    void MediumVibration() override { calls.push_back("medium"); }
    void StrongVibration() override { calls.push_back("strong"); }
};

// An input service whose movement is whatever the test sets.
class ScriptedInput : public Engine::Component, public Core::Input::IInputManager {
public:
    Engine::Vector2 movement;

    Core::Input::InputType ActiveInput() const override { return Core::Input::InputType{}; }
    Core::Input::InputAsset& InputAsset() override {
        // Made on first use: reading the action set is slow and logs, and most tests never ask.
        if (!asset)
            asset = std::make_unique<Core::Input::InputAsset>();
        return *asset;
    }
    Engine::Vector2 MovementValue() const override { return movement; }
    Core::Input::JoystickBehavior* Joystick() const override { return nullptr; }
    Core::Input::HighlightsParentBehavior* Highlights() const override { return nullptr; }
    Engine::Event<Core::Input::InputType, Core::Input::InputType>& onInputChanged() override {
        return changed;
    }
    void RegisterJoystick(Core::Input::JoystickBehavior*) override {}
    void RemoveJoystick(Core::Input::JoystickBehavior*) override {}

private:
    std::unique_ptr<Core::Input::InputAsset> asset;
    Engine::Event<Core::Input::InputType, Core::Input::InputType> changed;
};

} // namespace Quellhorn::Testing
