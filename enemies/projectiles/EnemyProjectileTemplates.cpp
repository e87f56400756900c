/*
 * Turns the catalogue of enemy shots into engine templates at process start. Load reads the
 * records and drops unusable ones, then registration stores a builder for each remaining entry
 * under its name. Run on a root object, the builder adds the body, trigger, sprites and flight
 * behaviour that the pools of ranged enemies hand out.
 */
#include "enemies/projectiles/EnemyProjectileTemplates.h"

#include "enemies/projectiles/EnemyMaskProjectile.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// RangedEnemyBehavior::OnCreate asks whether its shot template exists, so registration has to come
// before any shooter is created.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart, [] {
                                          RegisterEnemyProjectileTemplates(EnemyProjectilesDatabase::Load());
                                      }};

// Gives null for an empty sprite name and creates no child then. EnemyMaskProjectile skips empty
// parts when it turns them.
Engine::GameObject* AddSprite(const char* name, const std::string& sprite, int sortingOrder,
                              Engine::GameObject& root) {
    if (sprite.empty())
        return nullptr;
    Engine::GameObject& part = Engine::GameObject::Create(name, root.transform());
    auto& renderer = part.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(sortingOrder);
    return &part;
}

void BuildProjectile(const EnemyProjectileTemplateData& data, Engine::GameObject& root) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    root.SetLayer(SimpleEnemyProjectileBehavior::LAYER);
    // A kinematic body moves with its transform and is never pulled by gravity.
    root.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto& collider = root.AddComponent<Engine::CircleCollider2D>();
    collider.SetIsTrigger(true);
    collider.SetRadius(data.colliderRadius);
    // The shadow is drawn one step below the shot: with the default order of 12 it gets 11.
    Engine::GameObject* shadow = AddSprite("Shadow", data.shadowSprite, data.sortingOrder - 1, root);
    Engine::GameObject* visuals = AddSprite("Visuals", data.sprite, data.sortingOrder, root);
    SimpleEnemyProjectileBehavior* shot = nullptr;
    // Exactly one flight behaviour is added. EnemyMaskProjectile derives from the simple one, so
    // the shared tuning below is written through the base pointer in both cases.
    if (data.turnsAlongFlight) {
        auto& turning = root.AddComponent<EnemyMaskProjectile>();
        turning.visuals = visuals;
        turning.shadow = shadow;
        shot = &turning;
    } else {
        shot = &root.AddComponent<SimpleEnemyProjectileBehavior>();
    }
    // These are the design values that Disable returns to after each flight, not the per-flight
    // Speed and LifeTime.
    shot->speed = data.speed;
    shot->lifetime = data.lifetime;
    shot->hideOnHit = data.hideOnHit;
}

} // namespace

void EnemyProjectileTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("shadowSprite", shadowSprite);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("speed", speed);
    visitor.Field("lifetime", lifetime, Engine::Limit::Seconds);
    visitor.Field("hideOnHit", hideOnHit);
    visitor.Field("turnsAlongFlight", turnsAlongFlight);
    visitor.Field("sortingOrder", sortingOrder);
}

void EnemyProjectilesDatabase::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("projectiles", projectiles);
}

EnemyProjectilesDatabase EnemyProjectilesDatabase::Load(std::string_view path) {
    EnemyProjectilesDatabase database = Engine::DataRecords::Load<EnemyProjectilesDatabase>(path);
    // Counts refused entries too, so a logged index matches the position in the catalogue: if
    // entry 1 is dropped, the next is still reported as 2.
    size_t index = 0;
    std::erase_if(database.projectiles, [&](const EnemyProjectileTemplateData& data) {
        const char* fault = nullptr;
        // The first fault found is the one logged. A speed of 0 is accepted and gives a shot that
        // stays in place until its lifetime ends. The negated comparisons also catch NaN.
        if (data.name.empty())
            fault = "it has no name";
        else if (!std::isfinite(data.speed) || data.speed < 0)
            fault = "its speed is not a usable number";
        // A shot without a lifetime would end in the frame after its launch.
        else if (!(data.lifetime > 0) || !std::isfinite(data.lifetime))
            fault = "its lifetime is not above 0";
        else if (!(data.colliderRadius > 0))
            fault = "its collider radius is not above 0";
        if (fault)
            Engine::Log::Error("{}: projectiles[{}] ('{}') is refused: {}", path, index, data.name, fault);
        ++index;
        return fault != nullptr;
    });
    return database;
}

// Each builder captures its own copy of the record, because it can run long after the database is
// gone: the start-up hook passes a temporary. The result counts entries, so two with the same name
// count twice.
int RegisterEnemyProjectileTemplates(const EnemyProjectilesDatabase& database) {
    for (const EnemyProjectileTemplateData& data : database.projectiles)
        Engine::Template::Register(data.name,
                                   [data](Engine::GameObject& root) { BuildProjectile(data, root); });
    return static_cast<int>(database.projectiles.size());
}

} // namespace Quellhorn::Core::Enemy
