/*
 * Turns one data record into engine templates for four projectiles and the four abilities that
 * launch them. A startup hook calls RegisterDefault, which loads the record and hands it to
 * Register. Projectile templates are stored as builders that run later, each time the engine needs
 * an object, and BuildProjectile then assembles collider, sprite and particles from the data. An
 * ability is tied to its projectile by the template name in the record, while its pool name comes
 * from the constants here.
 */
#include "abilities/orbits/OrbitTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/orbits/OrbitAbilityBehaviors.h"
#include "abilities/strikes/StrikeTemplates.h"
#include "abilities/thrown/ThrownTemplates.h"
#include "abilities/weapons/WeaponSupport.h"
#include "engine/Component.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core::Abilities {

namespace {

// The pools each ability keeps for itself.
constexpr const char* SHOOTING_STAR_POOL = "Shooting Star Ability Projectile";
constexpr const char* VOID_STAR_POOL = "Void Star Ability Projectile";
constexpr const char* SUN_RAY_POOL = "Sun Ray Ability Projectile";
constexpr const char* ECLIPSE_RAY_POOL = "Eclipse Ray Ability Projectile";

// Restarts a projectile's particles whenever it comes out of its pool.
class PlayWhileOut : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> particles;

    // The reference stays empty until BuildProjectile sets it just after adding the component, so
    // an enable before that does nothing.
    void OnEnable() override {
        if (Engine::ParticleSystem* system = particles.Get())
            system->Play();
    }
};

// Builds the projectile on `root` and returns its component. The trigger, sprite and particles are
// each left out when their data is zero or empty. Sprite and particles go on child objects, but
// PlayWhileOut sits on the root, the object that is switched on and off with the pool. `source`
// and `key` are passed on to the particle loading.
template <class T>
T& BuildProjectile(const OrbitProjectileTemplateData& data, Engine::GameObject& root,
                   const std::string& source, const std::string& key) {
    root.SetLayer(WeaponSupport::ATTACK_LAYER);
    if (data.colliderRadius > 0) {
        auto& collider = root.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(data.colliderRadius);
        collider.SetIsTrigger(true);
    }
    T& projectile = root.AddComponent<T>();
    if (!data.sprite.empty()) {
        Engine::SpriteLibrary::LoadDefaultSheet();
        Engine::GameObject& look = Engine::GameObject::Create("Look");
        look.transform().SetParent(&root.transform(), false);
        auto& renderer = look.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(data.sprite);
        renderer.SetSortingOrder(data.sortingOrder);
    }
    if (!data.particle.empty()) {
        Engine::GameObject& glow = Engine::GameObject::Create("Particles");
        glow.transform().SetParent(&root.transform(), false);
        auto& system = glow.AddComponent<Engine::ParticleSystem>();
        StrikeTemplates::LoadParticles(system, data.particle, source, key);
        root.AddComponent<PlayWhileOut>().particles = &system;
    }
    return projectile;
}

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { OrbitTemplates::RegisterDefault(); }};

} // namespace

// These strings are the keys of the stored record, so renaming one here means renaming it in the
// data as well.
void OrbitProjectileTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("particle", particle);
}

void OrbitAbilityTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("projectile", projectile);
}

// The keys differ by little: `shootingStar` and `voidStar` are projectiles, while the plural
// `shootingStars` and `voidStars` are the abilities that use them.
void OrbitTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("shootingStar", shootingStar);
    visitor.Field("voidStar", voidStar);
    visitor.Field("sunRay", sunRay);
    visitor.Field("eclipseRay", eclipseRay);
    visitor.Field("shootingStars", shootingStars);
    visitor.Field("voidStars", voidStars);
    visitor.Field("solarMagnifier", solarMagnifier);
    visitor.Field("lunarProjector", lunarProjector);
}

std::vector<std::string> OrbitTemplates::AbilityNames() const {
    return {shootingStars.name, voidStars.name, solarMagnifier.name, lunarProjector.name};
}

std::vector<std::pair<std::string, std::string>> OrbitTemplates::Sprites() const {
    return {{"shootingStar.sprite", shootingStar.sprite},
            {"voidStar.sprite", voidStar.sprite},
            {"sunRay.sprite", sunRay.sprite},
            {"eclipseRay.sprite", eclipseRay.sprite}};
}

// Each key is the path through the two Visit methods, record field then projectile field, and
// matches the key Register gives to the same projectile's builder.
std::vector<std::pair<std::string, std::string>> OrbitTemplates::Particles() const {
    return {{"shootingStar.particle", shootingStar.particle},
            {"voidStar.particle", voidStar.particle},
            {"sunRay.particle", sunRay.particle},
            {"eclipseRay.particle", eclipseRay.particle}};
}

void OrbitTemplates::Register(const OrbitTemplates& record, std::string_view source) {
    const std::string file(source);
    // The component type appears in no parameter and cannot be deduced, which is why the calls
    // below spell out `operator()` with it.
    const auto projectile = [&file]<class T>(const OrbitProjectileTemplateData& data, const char* key) {
        // The builder copies the data and file name because it can run after the record is gone;
        // RegisterDefault's record is a local. `key` is copied only as a pointer, so it must point
        // to text that lasts as long as the program, as the literals below do.
        Engine::Template::Register(data.name, [data, file, key](Engine::GameObject& root) {
            BuildProjectile<T>(data, root, file, key);
        });
    };
    projectile.operator()<ShootingStarProjectile>(record.shootingStar, "shootingStar.particle");
    // Void stars use the same component as shooting stars and differ from them here only in their
    // data.
    projectile.operator()<ShootingStarProjectile>(record.voidStar, "voidStar.particle");
    projectile.operator()<SunRayProjectileBehavior>(record.sunRay, "sunRay.particle");
    projectile.operator()<EclipseRayProjectileBehavior>(record.eclipseRay, "eclipseRay.particle");

    RegisterThrowingAbility<ShootingStarsAbilityBehavior>(
        record.shootingStars.name, record.shootingStars.projectile, SHOOTING_STAR_POOL);
    RegisterThrowingAbility<VoidStarAbilityBehavior>(record.voidStars.name, record.voidStars.projectile,
                                                     VOID_STAR_POOL);
    RegisterThrowingAbility<SolarMagnifierAbilityBehavior>(record.solarMagnifier.name,
                                                           record.solarMagnifier.projectile, SUN_RAY_POOL);
    RegisterThrowingAbility<LunarProjectorAbilityBehavior>(
        record.lunarProjector.name, record.lunarProjector.projectile, ECLIPSE_RAY_POOL);
}

void OrbitTemplates::RegisterDefault() {
    OrbitTemplates record;
    Engine::DataRecords::Load(FILE, record);
    Register(record, FILE);
}

} // namespace Quellhorn::Core::Abilities
