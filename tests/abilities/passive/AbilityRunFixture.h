/*
 * Builds the scene that ability tests run in: a camera, the hero, a freshly loaded ability
 * database and a manager working on it. Tests change levels through Data, then call Add, and the
 * manager plays the changed records because both hold the same database.
 */
#pragma once

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "tests/run/player/PlayerTestFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quellhorn::Testing {

// The hero at the origin under a camera and an ability manager over the shipped catalogue, whose
// records' levels a test may edit before adding the ability.
class AbilityRunTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Engine::GameObject& rig = Engine::GameObject::Create("Main Camera");
        rig.SetActive(false);
        rig.AddComponent<Engine::Camera>().SetAspect(1);
        rig.AddComponent<Core::CameraManager>();
        rig.SetActive(true);
        MakePlayer();
        database =
            std::make_shared<Core::Abilities::AbilitiesDatabase>(Core::Abilities::AbilitiesDatabase::Load());
        // The object stays inactive until the manager has its database, so the manager does not
        // wake without one.
        Engine::GameObject& object = Engine::GameObject::Create("Abilities");
        object.SetActive(false);
        manager = &object.AddComponent<Core::Abilities::AbilityManager>();
        manager->abilitiesDatabase = database;
        object.SetActive(true);
    }

    // T must be the record's real class; a wrong one throws std::bad_cast.
    template <class T> T& Data(Core::AbilityType type) {
        return dynamic_cast<T&>(*database->GetAbility(type));
    }
    template <class T> T& Add(Core::AbilityType type, int level = 0) {
        Core::IAbilityBehavior* made = manager->AddAbility(*database->GetAbility(type), level);
        EXPECT_NE(made, nullptr);
        return dynamic_cast<T&>(*made);
    }

    // Loaded anew for each test, so edits do not leak into the next.
    std::shared_ptr<Core::Abilities::AbilitiesDatabase> database;
    Core::Abilities::AbilityManager* manager = nullptr;
};

} // namespace Quellhorn::Testing
