/*
 * Turns one data record into the templates of the thrown projectiles and of the abilities that
 * throw them. A startup hook loads the record and passes it to Register, which stores a build
 * function for each projectile and then registers each ability with its projectile and pool name.
 * A build function later equips the root object it is given with a layer, a trigger circle and a
 * projectile behaviour, and puts the sprite on a child, so the picture can spin while the root
 * does not.
 */
#include "abilities/thrown/ThrownTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/thrown/ThrownAbilityBehaviors.h"
#include "abilities/weapons/WeaponSupport.h"
#include "engine/Component.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core::Abilities {

namespace {

// The pools each thrown ability keeps for itself.
constexpr const char* BOOMERANG_POOL = "Boomerang Ability Projectile";
constexpr const char* RECOILER_POOL = "Recoiler Ability Projectile";
constexpr const char* FLYING_DAGGER_POOL = "Flying Dagger Ability Projectile";
constexpr const char* TWIN_DAGGER_POOL = "Twin Dagger Ability Projectile";

// Turns the drawn part of a projectile as it flies, in game time, so a boomerang or a blade
// reads as spinning while its root (the part that carries the trigger and the body) keeps its
// rotation.
class SpinBehavior : public Engine::Component {
public:
    // Degrees per second, counter-clockwise when positive.
    float degreesPerSecond = 0;

    // Turns by this frame's share.

    void OnUpdate() override {
        // Each frame multiplies a small turn onto the current rotation, so the steps add up: 360
        // degrees per second over a frame of 0.02 seconds turns the look by 7.2 degrees.
        transform().SetLocalRotation(
            transform().localRotation() *
            Engine::Quaternion::AroundZ(degreesPerSecond * Engine::Time::deltaTime()));
    }
};

// Gives the root a child that carries the sprite. An empty sprite name adds no child, and the
// projectile then flies and hits without a picture.
void AddLook(const ThrownProjectileTemplateData& data, Engine::GameObject& root) {
    if (data.sprite.empty())
        return;
    Engine::SpriteLibrary::LoadDefaultSheet();
    Engine::GameObject& look = Engine::GameObject::Create("Look");
    look.transform().SetParent(&root.transform(), false);
    auto& renderer = look.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(data.sprite);
    renderer.SetSortingOrder(data.sortingOrder);
    // A spin of 0 adds no component, so a look that stays still costs no update each frame.
    if (data.spin != 0)
        look.AddComponent<SpinBehavior>().degreesPerSecond = data.spin;
}

// Builds the parts the boomerang, the recoiler and the flying dagger have in common, and returns
// the new behaviour so that the caller can fill in what only its kind has, such as the flight
// curve or the body.
template <class T> T& BuildThrown(const ThrownProjectileTemplateData& data, Engine::GameObject& root) {
    root.SetLayer(WeaponSupport::ATTACK_LAYER);
    auto& collider = root.AddComponent<Engine::CircleCollider2D>();
    collider.SetRadius(data.colliderRadius);
    // As a trigger the circle reports overlaps without a physical collision, which lets a
    // projectile pass through the enemies it hits.
    collider.SetIsTrigger(true);
    T& projectile = root.AddComponent<T>();
    AddLook(data, root);
    return projectile;
}

// Constructing this static object is what enrols the registration for process start. The refused
// count is dropped here, so the logged error is the only sign of a refused boomerang.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { ThrownTemplates::RegisterDefault(); }};

} // namespace

// One field list serves three kinds of projectile, though Register uses the curve only for the
// boomerang, and gravity and drag only for the flying dagger. The quoted names are the keys of the
// stored record, so changing one, even the spelling of trajectiory, means changing the data with
// it.
void ThrownProjectileTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("trajectiory", trajectiory);
    visitor.Field("gravityScale", gravityScale);
    visitor.Field("drag", drag);
    visitor.Field("spin", spin);
}

void ThrownAbilityTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("projectile", projectile);
}

void ThrownTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("boomerangProjectile", boomerangProjectile);
    visitor.Field("recoilerProjectile", recoilerProjectile);
    visitor.Field("flyingDaggerProjectile", flyingDaggerProjectile);
    visitor.Field("twinDaggerProjectile", twinDaggerProjectile);
    visitor.Field("boomerang", boomerang);
    visitor.Field("recoiler", recoiler);
    visitor.Field("flyingDagger", flyingDagger);
    visitor.Field("twinDagger", twinDagger);
}

std::vector<std::string> ThrownTemplates::AbilityNames() const {
    return {boomerang.name, recoiler.name, flyingDagger.name, twinDagger.name};
}

// Returns how many templates were refused: 0, or 1 when the boomerang has no curve. The source is
// used only to name the record's origin in the error.
int ThrownTemplates::Register(const ThrownTemplates& record, std::string_view source) {
    int refused = 0;
    // The build functions outlive this call and capture these copies by value. A reference into
    // the record would dangle, since RegisterDefault passes a local one.
    const ThrownProjectileTemplateData boomerang = record.boomerangProjectile;
    // The curve is what brings the boomerang back, so one without keys is refused; registration
    // then goes on with the other projectiles.
    if (boomerang.trajectiory.keys().empty()) {
        Engine::Log::Error(
            "{}: boomerangProjectile.trajectiory: a boomerang needs a flight curve; '{}' is not made", source,
            boomerang.name);
        ++refused;
    } else {
        Engine::Template::Register(boomerang.name, [boomerang](Engine::GameObject& root) {
            BuildThrown<BoomerangProjectileBehavior>(boomerang, root).trajectiory = boomerang.trajectiory;
        });
    }
    const ThrownProjectileTemplateData recoiler = record.recoilerProjectile;
    Engine::Template::Register(recoiler.name, [recoiler](Engine::GameObject& root) {
        BuildThrown<RecoilerProjectileBehavior>(recoiler, root);
    });
    const ThrownProjectileTemplateData dagger = record.flyingDaggerProjectile;
    Engine::Template::Register(dagger.name, [dagger](Engine::GameObject& root) {
        // The body is added first so that the behaviour can be given a reference to it. Spawn
        // pushes the dagger through that reference and, without it, would apply no impulse.
        auto& body = root.AddComponent<Engine::Rigidbody2D>();
        body.SetGravityScale(dagger.gravityScale);
        body.SetDrag(dagger.drag);
        BuildThrown<FlyingDaggerProjectileBehavior>(dagger, root).rigidBody =
            Engine::Ref<Engine::Rigidbody2D>(&body);
    });
    // This record is of the weapons' own type, so the weapons' builder makes the twin dagger
    // instead of BuildThrown.
    const WeaponProjectileTemplateData twin = record.twinDaggerProjectile;
    Engine::Template::Register(
        twin.name, [twin](Engine::GameObject& root) { WeaponTemplates::BuildProjectile(twin, root); });

    RegisterThrowingAbility<BoomerangAbilityBehavior>(record.boomerang.name, record.boomerang.projectile,
                                                      BOOMERANG_POOL);
    RegisterThrowingAbility<RecoilerAbilityBehavior>(record.recoiler.name, record.recoiler.projectile,
                                                     RECOILER_POOL);
    RegisterThrowingAbility<FlyingDaggerAbilityBehavior>(record.flyingDagger.name,
                                                         record.flyingDagger.projectile, FLYING_DAGGER_POOL);
    RegisterThrowingAbility<TwinDaggerAbilityBehavior>(record.twinDagger.name, record.twinDagger.projectile,
                                                       TWIN_DAGGER_POOL);
    return refused;
}

// FILE serves twice, as the place to load from and as the source named in an error.
int ThrownTemplates::RegisterDefault() {
    ThrownTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core::Abilities
