/*
 * Turns the enemies catalogue into engine templates and assembles an enemy object whenever one of
 * those templates is run. At process start a hook loads the catalogue and registers one builder
 * per entry. Each builder calls `BuildEnemy`, which picks the plain or the ranged behaviour and
 * passes that choice to the overload that does the assembly. That overload makes the physics parts
 * on the root, then the sprite and shadow as children, and adds the behaviour last so it can be
 * given pointers to them all.
 */
#include "enemies/enemy/EnemyTemplates.h"

#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/RangedEnemyBehavior.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <filesystem>

namespace Quellhorn::Core::Enemy {

namespace {

// Enemies draw above the field and under the hero; their shadows just under them.
constexpr int ENEMY_SORTING_ORDER = 10;
constexpr int SHADOW_SORTING_ORDER = 9;

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { RegisterEnemyTemplates(EnemiesDatabase::Load()); }};

// The sheet is loaded before either lookup. An empty sprite name skips the first lookup and takes
// the same path as an unknown one: a warning, then the fallback.
const Engine::Sprite* SpriteOrFallback(const EnemyData& data) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    if (!data.build.sprite.empty())
        if (const Engine::Sprite* found = Engine::Sprite::Find(data.build.sprite))
            return found;
    Engine::Log::Warning("The enemy '{}' has no sprite '{}' yet; it is drawn as '{}'", data.templateName,
                         data.build.sprite, FALLBACK_ENEMY_SPRITE);
    return Engine::Sprite::Find(FALLBACK_ENEMY_SPRITE);
}

// Null means the kind has no animator: silently when none is named, with a warning when the named
// file is missing. Both checks come before the component is added, so `body` never keeps an
// animator without a controller.
Engine::Animator* AddAnimator(const EnemyData& data, Engine::GameObject& body) {
    if (data.build.animator.empty())
        return nullptr;
    const std::filesystem::path file = Engine::DataRecords::Folder() / data.build.animator;
    if (!std::filesystem::exists(file)) {
        Engine::Log::Warning("The enemy '{}' has no animator yet: '{}' is missing", data.templateName,
                             data.build.animator);
        return nullptr;
    }
    auto& animator = body.AddComponent<Engine::Animator>();
    animator.SetController(Engine::AnimatorController::Load(file.string()));
    return &animator;
}

} // namespace

void BuildEnemy(const EnemyData& data, const DissolveSettings& dissolve, Engine::GameObject& root) {
    // Capturing `data` by reference is enough, because the other overload calls the function
    // before it returns.
    BuildEnemy(data, dissolve, root, [&data](Engine::GameObject& object) -> EnemyBehavior& {
        // The shooting is handed over at construction: a ranged enemy makes its shot pool at creation.
        if (data.build.ranged)
            return object.AddComponent<RangedEnemyBehavior>(data.build.rangedAttack);
        return object.AddComponent<EnemyBehavior>();
    });
}

void BuildEnemy(const EnemyData& data, const DissolveSettings& dissolve, Engine::GameObject& root,
                const std::function<EnemyBehavior&(Engine::GameObject& root)>& addBehaviour) {
    root.SetLayer(EnemyBehavior::LAYER);
    // A kinematic body moves with its transform and is never pulled by gravity.
    auto& body = root.AddComponent<Engine::Rigidbody2D>();
    body.SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto& collider = root.AddComponent<Engine::CircleCollider2D>();
    // As a trigger the circle reports overlaps, which `EnemyBehavior::OnTriggerEnter` handles,
    // instead of pushing bodies apart.
    collider.SetIsTrigger(true);
    collider.SetRadius(data.build.colliderRadius);

    // The sprite hangs under the root, so the animator's curves and the root's facing flip and
    // scale punch never undo each other.
    Engine::GameObject& view = Engine::GameObject::Create("Sprite", root.transform());
    view.SetLayer(EnemyBehavior::LAYER);
    auto& sprite = view.AddComponent<Engine::SpriteRenderer>();
    sprite.SetSprite(SpriteOrFallback(data));
    sprite.SetSortingOrder(ENEMY_SORTING_ORDER);
    Engine::Animator* animator = AddAnimator(data, view);

    Engine::SpriteRenderer* shadow = nullptr;
    if (!data.build.shadowSprite.empty()) {
        Engine::GameObject& under = Engine::GameObject::Create("Shadow", root.transform());
        shadow = &under.AddComponent<Engine::SpriteRenderer>();
        shadow->SetSprite(data.build.shadowSprite);
        shadow->SetSortingOrder(SHADOW_SORTING_ORDER);
    }

    // Values that `addBehaviour` sets on the fields assigned below are overwritten by the kind's
    // own.
    EnemyBehavior& enemy = addBehaviour(root);
    // The test reads the data, not the behaviour's class, so a custom behaviour with ranged data
    // gets the handler too. It sits on the child that holds the animator, not on the root.
    if (data.build.ranged && animator)
        view.AddComponent<RangedEnemyEventsHandler>();
    enemy.speed = data.build.speed;
    enemy.damage = data.build.damage;
    enemy.hp = data.build.hp;
    enemy.canBeKickedBack = data.build.canBeKickedBack;
    enemy.shouldFadeIn = data.build.shouldFadeIn;
    enemy.hitScaleAmount = data.build.hitScaleAmount;
    enemy.hitColor = data.build.hitColor;
    enemy.dissolveSettings = dissolve;
    enemy.rb = &body;
    enemy.enemyCollider = &collider;
    enemy.spriteRenderer = &sprite;
    enemy.shadowSprite = shadow;
    enemy.animator = animator;
}

int RegisterEnemyTemplates(const EnemiesDatabase& database) {
    int registered = 0;
    for (const auto& [type, data] : database.GetEnemyDataDictionary()) {
        // The builder keeps its own copies of the entry and the dissolve settings, so it does not
        // depend on `database` staying alive, and later changes there do not reach it.
        Engine::Template::Register(data->templateName,
                                   [entry = *data, dissolve = database.dissolveSettings](
                                       Engine::GameObject& root) { BuildEnemy(entry, dissolve, root); });
        ++registered;
    }
    return registered;
}

} // namespace Quellhorn::Core::Enemy
