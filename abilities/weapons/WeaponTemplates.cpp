/*
 * Turns the weapons' data record into named engine templates. Register hands the engine one
 * builder per projectile, slash and weapon; a builder adds the components and copies the record's
 * values into them when it is run on a root object. Weapons refer to their shots, slashes and
 * waves by template name, and that name is looked up inside the weapon's builder. Builders own
 * copies of their data, because the record they came from may be gone by the time they run.
 */
#include "abilities/weapons/WeaponTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/weapons/SwordSlashBehavior.h"
#include "abilities/weapons/SwordWeaponAbilityBehavior.h"
#include "abilities/weapons/WandWeaponAbilityBehavior.h"
#include "abilities/weapons/WeaponSupport.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core::Abilities {

namespace {

// The pools each weapon keeps for itself: names and starting sizes.
constexpr const char* WAND_POOL = "Wand Projectiule";
constexpr const char* SCEPTER_POOL = "Scepter Projectile";
// Each weapon has pool names of its own, and the blade has two, so its slashes and its waves are
// pooled apart.
constexpr const char* SWORD_POOL = "Sword Slash";
constexpr int SWORD_POOL_SIZE = 50;
constexpr const char* BLADE_SLASH_POOL = "Blade Slash";
constexpr int BLADE_SLASH_POOL_SIZE = 6;
constexpr const char* BLADE_WAVE_POOL = "Blade Wave";
constexpr int BLADE_WAVE_POOL_SIZE = 12;

// Collider and movement go on the root in every case; the renderer is added last and only when
// there is a sprite to draw.
void BuildProjectile(const WeaponProjectileTemplateData& data, Engine::GameObject& root) {
    root.SetLayer(WeaponSupport::ATTACK_LAYER);
    auto& collider = root.AddComponent<Engine::CircleCollider2D>();
    collider.SetRadius(data.colliderRadius);
    collider.SetIsTrigger(true);
    auto& projectile = root.AddComponent<SimplePlayerProjectileBehavior>();
    projectile.SetSpeed(data.speed);
    projectile.SetLifetime(data.lifetime);
    projectile.SetSelfDestructOnHit(data.selfDestructOnHit);
    // Leaves the projectile without a renderer; `rotatingPart` has no effect then, since the part
    // exists only to hold the sprite.
    if (data.sprite.empty())
        return;
    Engine::SpriteLibrary::LoadDefaultSheet();
    // The sprite sits on the root unless a rotating part is asked for; then a child carries it and
    // can turn while the root, which holds the trigger, does not.
    Engine::GameObject* holder = &root;
    if (data.rotatingPart) {
        holder = &Engine::GameObject::Create("Front");
        holder->transform().SetParent(&root.transform(), false);
        projectile.SetRotatingPart(holder);
    }
    auto& renderer = holder->AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(data.sprite);
    renderer.SetSortingOrder(data.sortingOrder);
    projectile.SetSpriteRenderer(&renderer);
}

void BuildSlash(const SlashTemplateData& data, Engine::GameObject& root) {
    root.SetLayer(WeaponSupport::ATTACK_LAYER);
    auto& collider = root.AddComponent<Engine::BoxCollider2D>();
    collider.SetSize(data.colliderSize);
    // A box is centred on its offset, so half the width moves its near edge to the origin: a width
    // of 1.2 gives an offset of 0.6 and a reach from 0 to 1.2.
    collider.SetOffset({data.colliderSize.x / 2, 0});
    collider.SetIsTrigger(true);
    auto& slash = root.AddComponent<SwordSlashBehavior>();
    // The slash keeps a plain pointer to the collider, which lives on the same object.
    slash.slashCollider = &collider;
    slash.duration = data.duration;
    if (data.sprite.empty())
        return;
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(data.sprite);
    renderer.SetSortingOrder(data.sortingOrder);
}

// Shared by the wand and the scepter, which differ only in component type and pool name; `wave`
// and `directions` of the data are not read. `pool` is captured as a bare pointer, so it must
// outlive the builder, as the constants above do.
template <class Weapon> void RegisterShooter(const WeaponAbilityTemplateData& data, const char* pool) {
    AbilityTemplateKinds::Note<Weapon>(data.name);
    Engine::Template::Register(data.name, [data, pool](Engine::GameObject& root) {
        auto& weapon = root.AddComponent<Weapon>();
        weapon.projectileTemplate = Engine::Template::Named(data.attack);
        weapon.poolName = pool;
    });
}

} // namespace

void WeaponProjectileTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("speed", speed);
    visitor.Field("lifetime", lifetime, Engine::Limit::Seconds);
    visitor.Field("selfDestructOnHit", selfDestructOnHit);
    visitor.Field("rotatingPart", rotatingPart);
}

// The key `colliderSize` is also spelled out in the error text of Register; rename both together.
void SlashTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderSize", colliderSize);
    visitor.Field("duration", duration, Engine::Limit::Seconds);
}

void WeaponAbilityTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("attack", attack);
    visitor.Field("wave", wave);
    visitor.Field("directions", directions);
}

void WeaponTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("projectiles", projectiles);
    visitor.Field("slashes", slashes);
    visitor.Field("wand", wand);
    visitor.Field("scepter", scepter);
    visitor.Field("sword", sword);
    visitor.Field("blade", blade);
}

// Projectiles and slashes go first, then the four weapons. A refused slash does not stop the rest,
// and a weapon whose `attack` names it is still registered.
int WeaponTemplates::Register(const WeaponTemplates& record, std::string_view source) {
    int refused = 0;
    for (const WeaponProjectileTemplateData& projectile : record.projectiles)
        Engine::Template::Register(
            projectile.name, [projectile](Engine::GameObject& root) { BuildProjectile(projectile, root); });
    for (size_t i = 0; i < record.slashes.size(); ++i) {
        const SlashTemplateData& slash = record.slashes[i];
        // Written as a negated `> 0` so that NaN is refused along with 0 and negative sizes; `<=
        // 0` would let NaN through. A size of (1.2, 0) is refused for its second part.
        if (!(slash.colliderSize.x > 0) || !(slash.colliderSize.y > 0)) {
            Engine::Log::Error(
                "{}: slashes[{}].colliderSize: a slash must reach forward and have a width; '{}' is "
                "not made",
                source, i, slash.name);
            ++refused;
            continue;
        }
        Engine::Template::Register(slash.name,
                                   [slash](Engine::GameObject& root) { BuildSlash(slash, root); });
    }

    RegisterShooter<WandWeaponAbilityBehavior>(record.wand, WAND_POOL);
    RegisterShooter<ScepterWeaponAvilityBehavior>(record.scepter, SCEPTER_POOL);
    // A local copy, so that the builder below can capture the weapon's data alone, by value,
    // instead of a reference into `record`.
    const WeaponAbilityTemplateData sword = record.sword;
    AbilityTemplateKinds::Note<SwordWeaponAbilityBehavior>(sword.name);
    Engine::Template::Register(sword.name, [sword](Engine::GameObject& root) {
        auto& weapon = root.AddComponent<SwordWeaponAbilityBehavior>();
        weapon.slashTemplate = Engine::Template::Named(sword.attack);
        weapon.slashPoolName = SWORD_POOL;
        weapon.slashPoolSize = SWORD_POOL_SIZE;
        weapon.shashDirections = sword.directions;
    });
    const WeaponAbilityTemplateData blade = record.blade;
    AbilityTemplateKinds::Note<SacredBladeAbilityBehavior>(blade.name);
    // Same steps as the sword, plus a second template and pool for the wave that goes with the
    // slashes.
    Engine::Template::Register(blade.name, [blade](Engine::GameObject& root) {
        auto& weapon = root.AddComponent<SacredBladeAbilityBehavior>();
        weapon.slashTemplate = Engine::Template::Named(blade.attack);
        weapon.slashPoolName = BLADE_SLASH_POOL;
        weapon.slashPoolSize = BLADE_SLASH_POOL_SIZE;
        weapon.shashDirections = blade.directions;
        weapon.waveTemplate = Engine::Template::Named(blade.wave);
        weapon.wavePoolName = BLADE_WAVE_POOL;
        weapon.wavePoolSize = BLADE_WAVE_POOL_SIZE;
    });
    return refused;
}

void WeaponTemplates::BuildProjectile(const WeaponProjectileTemplateData& data, Engine::GameObject& root) {
    // The qualifier is needed: a bare `BuildProjectile` would find this member first and call
    // itself without end.
    Abilities::BuildProjectile(data, root);
}

int WeaponTemplates::RegisterDefault() {
    // Lives only for this call, which is why the builders capture copies.
    WeaponTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core::Abilities
