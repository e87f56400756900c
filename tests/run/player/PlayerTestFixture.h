#pragma once

#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/shell/GameController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServices.h"

#include <string>

namespace Quellhorn::Testing {

// A started headless engine with a tween host and recording audio, vibration and input services,
// and a character list of one hero of 100 HP and 2 damage shown by the wanderer's view. Tests make
// the hero with `MakePlayer` once they have set up what it should find at creation.
class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Engine::GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        Engine::GameObject& services = Engine::GameObject::Create("Services");
        audio = &services.AddComponent<RecordingAudio>();
        vibration = &services.AddComponent<RecordingVibration>();
        input = &services.AddComponent<ScriptedInput>();
        Core::GameController::SetAudioManager(audio);
        Core::GameController::SetVibrationManager(vibration);
        Core::GameController::SetInputManager(input);
        database.characterDatas.push_back(Character("hero", 100, 2));
    }

public:
    static Core::CharacterDataSO Character(const std::string& id, float baseHP, float baseDamage) {
        Core::CharacterDataSO character;
        character.id.value = id;
        character.viewTemplate = "Wanderer View";
        character.baseHP = baseHP;
        character.baseDamage = baseDamage;
        return character;
    }

protected:
    template <class T = Core::PlayerBehavior> T& MakePlayer() {
        T& made = Core::CreatePlayerAs<T>(database);
        player = &made;
        return made;
    }

    // Keeps the fallback to the first character (no save service here) out of the test output.
    Engine::LogCapture log;
    Core::CharactersDatabase database;
    Core::PlayerBehavior* player = nullptr;
    RecordingAudio* audio = nullptr;
    RecordingVibration* vibration = nullptr;
    ScriptedInput* input = nullptr;
};

} // namespace Quellhorn::Testing
