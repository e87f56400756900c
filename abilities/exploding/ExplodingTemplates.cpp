/*
 * Turns the stored record of the fireball and the meteor into engine templates: a projectile and a
 * throwing ability for each. A startup hook loads the record and passes it to Register, which
 * reads each burst's particle settings once and captures them, with the projectile's data, in a
 * builder that assembles a root object. The builders share two helpers that hang the drawn part
 * and the burst under that root as children. The abilities are registered after the projectiles,
 * each with its own pool name.
 */
#include "abilities/exploding/ExplodingTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/exploding/ExplodingAbilityBehaviors.h"
#include "abilities/weapons/WeaponSupport.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <filesystem>
#include <optional>

namespace Quellhorn::Core::Abilities {

namespace {

// The pools each exploding ability keeps for itself.
constexpr const char* FIREBALL_POOL = "Fireball Ability Projectile";
constexpr const char* METEOR_POOL = "Meteor Ability Projectile";

// The sprite sits on a child, so the tilt turns only the drawn part and leaves the root's rotation
// alone. The child is made even without a sprite, so the result is never null.
Engine::GameObject* AddVisuals(const ExplodingProjectileTemplateData& data, Engine::GameObject& root) {
    Engine::GameObject& visuals = Engine::GameObject::Create("Visuals");
    visuals.transform().SetParent(&root.transform(), false);
    visuals.transform().SetLocalRotation(Engine::Quaternion::AroundZ(data.tilt));
    if (!data.sprite.empty()) {
        Engine::SpriteLibrary::LoadDefaultSheet();
        auto& renderer = visuals.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(data.sprite);
        renderer.SetSortingOrder(data.sortingOrder);
    }
    return &visuals;
}

// The burst's particle settings, read once for every copy; none when the record names none or
// its file is missing.
std::optional<Engine::ParticleSettings> LoadExplosion(const ExplodingProjectileTemplateData& data,
                                                      std::string_view source, const char* key) {
    if (data.explosionParticle.empty())
        return std::nullopt;
    const std::filesystem::path file = Engine::DataRecords::Folder() / data.explosionParticle;
    // A missing file costs only the particles: the template is still registered, with an empty
    // burst.
    if (!std::filesystem::exists(file)) {
        Engine::Log::Error("{}: {}.explosionParticle: the file '{}' is missing; it bursts without particles",
                           source, key, data.explosionParticle);
        return std::nullopt;
    }
    Engine::ParticleSettings settings;
    Engine::ParticleSettings::Load(file.string(), settings);
    // Both override what the file holds: the burst must wait until it is played, and then run
    // once.
    settings.playOnAwake = false;
    settings.loop = false;
    return settings;
}

// Null without settings, which leaves the projectile's explosionParticle null. Otherwise each call
// makes its own particle system from the shared settings.
Engine::ParticleSystem* AddExplosion(const std::optional<Engine::ParticleSettings>& settings,
                                     Engine::GameObject& root) {
    if (!settings)
        return nullptr;
    Engine::GameObject& holder = Engine::GameObject::Create("Explosion");
    holder.transform().SetParent(&root.transform(), false);
    auto& particle = holder.AddComponent<Engine::ParticleSystem>();
    particle.SetSettings(*settings);
    return &particle;
}

// The returned count is dropped here, so at startup a refused template shows only in the log.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { ExplodingTemplates::RegisterDefault(); }};

} // namespace

void ExplodingProjectileTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("explosionParticle", explosionParticle);
    visitor.Field("tilt", tilt);
    visitor.Field("speed", speed);
}

// The two projectile keys are also written out in Register's messages; change them together, or an
// error will point at the wrong key.
void ExplodingTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("fireballProjectile", fireballProjectile);
    visitor.Field("meteorProjectile", meteorProjectile);
    visitor.Field("fireball", fireball);
    visitor.Field("meteor", meteor);
}

std::vector<std::string> ExplodingTemplates::AbilityNames() const {
    return {fireball.name, meteor.name};
}

// The result is 0 or 1, as only the meteor can be refused. A missing particle file is logged but
// not counted.
int ExplodingTemplates::Register(const ExplodingTemplates& record, std::string_view source) {
    int refused = 0;
    // Copied because the builder captures it by value and must not depend on `record`, which in
    // RegisterDefault is a local.
    const ExplodingProjectileTemplateData fireball = record.fireballProjectile;
    const std::optional<Engine::ParticleSettings> burst =
        LoadExplosion(fireball, source, "fireballProjectile");
    Engine::Template::Register(fireball.name, [fireball, burst](Engine::GameObject& root) {
        root.SetLayer(WeaponSupport::ATTACK_LAYER);
        auto& collider = root.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(fireball.colliderRadius);
        collider.SetIsTrigger(true);
        auto& projectile = root.AddComponent<FireballProjectileBehavior>();
        projectile.fireballCollider = &collider;
        projectile.visuals = AddVisuals(fireball, root);
        projectile.explosionParticle = AddExplosion(burst, root);
    });
    const ExplodingProjectileTemplateData meteor = record.meteorProjectile;
    // The negated test also refuses NaN, which `speed <= 0` would let through.
    if (!(meteor.speed > 0)) {
        Engine::Log::Error("{}: meteorProjectile.speed: must be above 0; '{}' is not made", source,
                           meteor.name);
        ++refused;
    } else {
        // Read only after the speed has passed, so a refused meteor logs nothing about its
        // particles.
        const std::optional<Engine::ParticleSettings> impact =
            LoadExplosion(meteor, source, "meteorProjectile");
        // Unlike the fireball, the meteor gets no layer or collider here, so its colliderRadius
        // has no effect in this builder.
        Engine::Template::Register(meteor.name, [meteor, impact](Engine::GameObject& root) {
            auto& projectile = root.AddComponent<MeteorProjectileBehavior>();
            projectile.speed = meteor.speed;
            projectile.visuals = AddVisuals(meteor, root);
            projectile.explosionParticle = AddExplosion(impact, root);
        });
    }
    // The projectile comes from the ability's own entry, not from the names registered above, so
    // the data must keep the two in agreement.
    RegisterThrowingAbility<FireballAbilityBehavior>(record.fireball.name, record.fireball.projectile,
                                                     FIREBALL_POOL);
    RegisterThrowingAbility<MeteorAbilityBehavior>(record.meteor.name, record.meteor.projectile, METEOR_POOL);
    return refused;
}

int ExplodingTemplates::RegisterDefault() {
    ExplodingTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core::Abilities
