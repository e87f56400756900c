#pragma once

#include "core/currency/CurrenciesManager.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/characters/CharactersDatabase.h"
#include "run/drops/DropDatabase.h"
#include "run/drops/DropManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SavedServiceTest.h"

#include <memory>

namespace Quellhorn::Testing {

// A run reduced to what drops and experience need: the save, currencies, recording audio and a
// still input, the tween host, the hero, an experience manager on a table of 5, 10 and 20 points,
// a drop manager on the shipped drop kinds and the stage controller wiring them on the shipped
// first stage. Tests may change the drop kinds in `ConfigureDrops` before the run starts.
class RunFixture : public SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        Engine::Time::SetTimeScale(1);
        Engine::GameObject& services = Engine::GameObject::Create("Services");
        audio = &services.AddComponent<RecordingAudio>();
        input = &services.AddComponent<ScriptedInput>();
        Core::GameController::SetAudioManager(audio);
        Core::GameController::SetInputManager(input);
        currencies = &AddService<Core::Currency::CurrenciesManager>("Currencies", [](auto& manager) {
            manager.database = Core::Currency::CurrenciesDatabase::Load();
        });
        Engine::GameObject::Create("Easing Host").AddComponent<Core::Easing::EasingManager>();
        hero = &Core::CreatePlayer(Core::CharactersDatabase::Load());

        auto table = std::make_shared<Core::ExperienceData>();
        for (float xp : {5.0f, 10.0f, 20.0f})
            table->levels.push_back({1, xp});
        experience = &AddService<Core::ExperienceManager>(
            "Experience", [&](Core::ExperienceManager& manager) { manager.experienceData = table; });
        database = Core::Drop::DropDatabase::Load();
        ConfigureDrops(database);
        drops = &AddService<Core::DropManager>("Drops", [&](Core::DropManager& manager) {
            manager.database = std::make_shared<const Core::Drop::DropDatabase>(database);
        });
        auto* director = &Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();
        auto stages = std::make_shared<const Core::StagesDatabase>(Core::StagesDatabase::Load());
        AddService<Core::StageController>("Stage Controller", [&](Core::StageController& controller) {
            controller.database = stages;
            controller.director = director;
            controller.experienceManager = experience;
            controller.dropManager = drops;
        });
        Step();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        SavedServiceTest::TearDown();
    }

    virtual void ConfigureDrops(Core::Drop::DropDatabase&) {}

    // The hero's aim point, where drops fly to and the magnet radius is measured from.
    Engine::Vector3 Center() const {
        Engine::Vector2 center = Core::PlayerBehavior::CenterPosition();
        return {center.x, center.y, 0};
    }

    // Keeps the stand-in sprite warnings out of the test output.
    Engine::LogCapture log;
    RecordingAudio* audio = nullptr;
    ScriptedInput* input = nullptr;
    Core::Currency::CurrenciesManager* currencies = nullptr;
    Core::PlayerBehavior* hero = nullptr;
    Core::ExperienceManager* experience = nullptr;
    Core::Drop::DropDatabase database;
    Core::DropManager* drops = nullptr;
};

} // namespace Quellhorn::Testing
