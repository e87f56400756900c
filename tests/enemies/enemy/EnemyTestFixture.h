#pragma once

#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/stage/StageController.h"
#include "run/ui/TextIndicatorBehavior.h"
#include "run/ui/WorldSpaceTextManager.h"
#include "tests/run/player/PlayerTestFixture.h"

#include <string>
#include <vector>

namespace Quellhorn::Testing {

// A hero at the origin under a camera, the run's damage numbers reachable through a stage
// controller that never wires a run, and enemies built like the catalogue's. Real time starts
// past the per-enemy intervals, whose stamps begin at 0.
class EnemyTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Engine::GameObject::Create("Main Camera").AddComponent<Engine::Camera>().SetOrthographicSize(5);
        MakePlayer();
        Engine::RectTransform& canvas = Engine::RectTransform::Create("Canvas");
        canvas.gameObject().AddComponent<Engine::Canvas>();
        Engine::GameObject& holder = Engine::GameObject::Create("Numbers");
        holder.SetActive(false);
        numbers = &holder.AddComponent<Core::UI::WorldSpaceTextManager>();
        numbers->Configure(Core::UI::WorldSpaceTextSettings{});
        numbers->canvasRect = &canvas;
        holder.SetActive(true);
        auto& controller =
            Engine::GameObject::Create("Stage Controller").AddComponent<Core::StageController>();
        // Disabled before its start, so it stays the locator without wiring a run.
        controller.SetEnabled(false);
        controller.worldSpaceTextManager = numbers;
        Step(0.3);
    }

    // An enemy of `hp` health points (at stage scale 1) and `speed` at `at`, playing.
    Core::Enemy::EnemyBehavior& MakeEnemy(Engine::Vector2 at, float hp = 10, float speed = 0) {
        data.templateName = "Test Enemy";
        data.build.sprite = "slime";
        data.build.hp = hp;
        data.build.speed = speed;
        Engine::GameObject& root = Engine::GameObject::Create("Enemy");
        root.SetActive(false);
        Core::Enemy::BuildEnemy(data, dissolve, root);
        root.transform().SetPosition(at);
        root.SetActive(true);
        auto& enemy = *root.GetComponent<Core::Enemy::EnemyBehavior>();
        enemy.SetData(&data);
        enemy.Play();
        return enemy;
    }

    // The texts of the numbers shown so far and still alive, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Core::UI::IndicatorData& shown : numbers->Indicators())
            texts.push_back(shown.indicator->textComponent->text());
        return texts;
    }

    Core::Enemy::EnemyData data;
    Core::Enemy::DissolveSettings dissolve;
    Core::UI::WorldSpaceTextManager* numbers = nullptr;
};

} // namespace Quellhorn::Testing
