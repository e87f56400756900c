/*
 * Turns one data record into named engine templates for the four strike and mine abilities and for
 * the effects, mines, balls and spikes they use. A startup hook loads the record and passes it to
 * Register, which stores one builder per name; a builder fills the root object it is given.
 * Ability builders find their effect, mine and projectile templates by name, so the names in the
 * record tie the pieces together. Effects and mines share the sprite and particle helpers, while
 * balls and spikes go through the weapon templates' builder.
 */
#include "abilities/strikes/StrikeTemplates.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/strikes/StrikeAbilityBehaviors.h"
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

namespace Quellhorn::Core::Abilities {

namespace {

// The pools each ability keeps for itself.
constexpr const char* LIGHTNING_POOL = "Lightning ability particle";
// Holds the ring's strike effect, apart from the amulet's pool; the balls themselves use the next
// name.
constexpr const char* BALL_LIGHTNING_EFFECT_POOL = "Ball Lightning ability particle";
constexpr const char* BALL_LIGHTNING_POOL = "Ball Lightning Secondary Projectile";
constexpr const char* RUNE_POOL = "Magic Rune Ability";
constexpr const char* TRAP_POOL = "Spiky Trap Mine";
constexpr const char* SPIKE_POOL = "Spiky Trap Mine Spike";

// Returns null when the record names no sprite, and then adds no child. BuildEffect can ignore
// that, but BuildMine has to supply a substitute.
Engine::GameObject* AddSprite(const StrikeLookTemplateData& data, Engine::GameObject& root,
                              const char* name) {
    if (data.sprite.empty())
        return nullptr;
    Engine::SpriteLibrary::LoadDefaultSheet();
    Engine::GameObject& look = Engine::GameObject::Create(name);
    look.transform().SetParent(&root.transform(), false);
    auto& renderer = look.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(data.sprite);
    renderer.SetSortingOrder(data.sortingOrder);
    return &look;
}

// The particle system sits on the root itself here, whereas a mine keeps its own on a child. The
// sprite child is optional, so the returned pointer is dropped.
void BuildEffect(const StrikeLookTemplateData& data, Engine::GameObject& root, std::string_view source,
                 std::string_view key) {
    StrikeTemplates::LoadParticles(root.AddComponent<Engine::ParticleSystem>(), data.particle, source, key);
    AddSprite(data, root, "Look");
}

// Works for any component with the fields mineTriggerCollider, mineVisuals and explosionParticle;
// the rune's and the trap's mines differ here just in that type. No radius is set on the collider,
// since the record has none: the trigger radius belongs to the ability's level.
template <class Mine>
Mine& BuildMine(const StrikeLookTemplateData& data, Engine::GameObject& root, std::string_view source,
                std::string_view key) {
    root.SetLayer(WeaponSupport::ATTACK_LAYER);
    auto& trigger = root.AddComponent<Engine::CircleCollider2D>();
    trigger.SetIsTrigger(true);
    // Armed only after it is laid.
    trigger.SetEnabled(false);
    Mine& mine = root.AddComponent<Mine>();
    mine.mineTriggerCollider = &trigger;
    Engine::GameObject* visuals = AddSprite(data, root, "Visuals");
    // Without a sprite an empty child of the same name stands in, so mineVisuals points to an
    // object either way.
    if (!visuals) {
        visuals = &Engine::GameObject::Create("Visuals");
        visuals->transform().SetParent(&root.transform(), false);
    }
    mine.mineVisuals = visuals;
    // The explosion hangs from the root beside the visuals, not under them, so hiding or scaling
    // the visuals object does not carry over to it.
    Engine::GameObject& explosion = Engine::GameObject::Create("Explosion");
    explosion.transform().SetParent(&root.transform(), false);
    auto& particle = explosion.AddComponent<Engine::ParticleSystem>();
    StrikeTemplates::LoadParticles(particle, data.particle, source, key);
    mine.explosionParticle = &particle;
    return mine;
}

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { StrikeTemplates::RegisterDefault(); }};

} // namespace

void StrikeLookTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("sprite", sprite);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("particle", particle);
}

void StrikeAbilityTemplateData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("look", look);
    visitor.Field("projectile", projectile);
}

// These keys, joined by a dot to the inner ones, form the paths that Sprites, Particles and the
// builders' error keys spell out by hand, such as "runeMine.particle". Renaming one means changing
// those strings too.
void StrikeTemplates::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("lightningEffect", lightningEffect);
    visitor.Field("ballLightningEffect", ballLightningEffect);
    visitor.Field("ballLightning", ballLightning);
    visitor.Field("runeMine", runeMine);
    visitor.Field("trapMine", trapMine);
    visitor.Field("trapSpike", trapSpike);
    visitor.Field("lightningAmulet", lightningAmulet);
    visitor.Field("thunderRing", thunderRing);
    visitor.Field("magicRune", magicRune);
    visitor.Field("spikyTrap", spikyTrap);
}

std::vector<std::string> StrikeTemplates::AbilityNames() const {
    return {lightningAmulet.name, thunderRing.name, magicRune.name, spikyTrap.name};
}

// Entries with an empty sprite are listed as well, so a caller has to allow for empty values.
std::vector<std::pair<std::string, std::string>> StrikeTemplates::Sprites() const {
    return {{"lightningEffect.sprite", lightningEffect.sprite},
            {"ballLightningEffect.sprite", ballLightningEffect.sprite},
            {"ballLightning.sprite", ballLightning.sprite},
            {"runeMine.sprite", runeMine.sprite},
            {"trapMine.sprite", trapMine.sprite},
            {"trapSpike.sprite", trapSpike.sprite}};
}

std::vector<std::pair<std::string, std::string>> StrikeTemplates::Particles() const {
    return {{"lightningEffect.particle", lightningEffect.particle},
            {"ballLightningEffect.particle", ballLightningEffect.particle},
            {"runeMine.particle", runeMine.particle},
            {"trapMine.particle", trapMine.particle}};
}

void StrikeTemplates::LoadParticles(Engine::ParticleSystem& system, const std::string& file,
                                    std::string_view source, std::string_view key) {
    Engine::ParticleSettings settings;
    // An empty name is a valid choice and logs nothing; the system then gets default settings.
    if (!file.empty()) {
        const std::filesystem::path path = Engine::DataRecords::Folder() / file;
        // A missing file and a failed load end in the same message. With FILE as the source, a bad
        // trap file logs "abilities_strikes.json: trapMine.particle: the particle file ...".
        if (!std::filesystem::exists(path) || !Engine::ParticleSettings::Load(path.string(), settings))
            Engine::Log::Error(
                "{}: {}: the particle file \"{}\" can't be read; the effect shows no particles", source, key,
                file);
    }
    // Set after loading, so that a value from the file can't make the effect start by itself.
    settings.playOnAwake = false;
    system.SetSettings(settings);
}

// Each builder captures its own copy of its part of the record, because the record may be gone
// when the builder runs: RegisterDefault passes a local one. The source is copied into a string
// for the same reason, as a view does not own its text.
void StrikeTemplates::Register(const StrikeTemplates& record, std::string_view source) {
    const std::string file(source);
    const StrikeLookTemplateData lightning = record.lightningEffect;
    Engine::Template::Register(lightning.name, [lightning, file](Engine::GameObject& root) {
        BuildEffect(lightning, root, file, "lightningEffect.particle");
    });
    const StrikeLookTemplateData ballEffect = record.ballLightningEffect;
    Engine::Template::Register(ballEffect.name, [ballEffect, file](Engine::GameObject& root) {
        BuildEffect(ballEffect, root, file, "ballLightningEffect.particle");
    });
    const WeaponProjectileTemplateData ball = record.ballLightning;
    // The projectile builder takes no source or key, so the file name is not captured here.
    Engine::Template::Register(
        ball.name, [ball](Engine::GameObject& root) { WeaponTemplates::BuildProjectile(ball, root); });
    const WeaponProjectileTemplateData spike = record.trapSpike;
    Engine::Template::Register(
        spike.name, [spike](Engine::GameObject& root) { WeaponTemplates::BuildProjectile(spike, root); });
    const StrikeLookTemplateData rune = record.runeMine;
    Engine::Template::Register(rune.name, [rune, file](Engine::GameObject& root) {
        BuildMine<MagicRuneMineBehavior>(rune, root, file, "runeMine.particle");
    });
    const StrikeLookTemplateData trap = record.trapMine;
    Engine::Template::Register(trap.name, [trap, file](Engine::GameObject& root) {
        BuildMine<SpikyTrapBehavior>(trap, root, file, "trapMine.particle");
    });

    const StrikeAbilityTemplateData amulet = record.lightningAmulet;
    // The type noted under this name is the one the builder below adds; the two must change
    // together, as in the three ability blocks that follow.
    AbilityTemplateKinds::Note<LightningAmuletAbilityBehavior>(amulet.name);
    Engine::Template::Register(amulet.name, [amulet](Engine::GameObject& root) {
        auto& ability = root.AddComponent<LightningAmuletAbilityBehavior>();
        // Looked up when the ability is built, not while registering, so the order of the Register
        // calls does not matter. The amulet, like the rune, leaves the record's projectile unread.
        ability.lightningTemplate = Engine::Template::Named(amulet.look);
        ability.lightningPoolName = LIGHTNING_POOL;
    });
    const StrikeAbilityTemplateData ring = record.thunderRing;
    AbilityTemplateKinds::Note<ThunderRingAbilityBehavior>(ring.name);
    Engine::Template::Register(ring.name, [ring](Engine::GameObject& root) {
        auto& ability = root.AddComponent<ThunderRingAbilityBehavior>();
        // For the ring, look is the strike's effect and projectile is the ball it releases, each
        // with its own pool.
        ability.lightningTemplate = Engine::Template::Named(ring.look);
        ability.lightningPoolName = BALL_LIGHTNING_EFFECT_POOL;
        ability.ballTemplate = Engine::Template::Named(ring.projectile);
        ability.ballPoolName = BALL_LIGHTNING_POOL;
    });
    const StrikeAbilityTemplateData runes = record.magicRune;
    AbilityTemplateKinds::Note<MagicRuneAbilityBehavior>(runes.name);
    Engine::Template::Register(runes.name, [runes](Engine::GameObject& root) {
        auto& ability = root.AddComponent<MagicRuneAbilityBehavior>();
        ability.mineTemplate = Engine::Template::Named(runes.look);
        ability.minePoolName = RUNE_POOL;
    });
    const StrikeAbilityTemplateData traps = record.spikyTrap;
    AbilityTemplateKinds::Note<SpikyTrapAbilityBehavior>(traps.name);
    Engine::Template::Register(traps.name, [traps](Engine::GameObject& root) {
        auto& ability = root.AddComponent<SpikyTrapAbilityBehavior>();
        ability.trapTemplate = Engine::Template::Named(traps.look);
        ability.trapPoolName = TRAP_POOL;
        // Despite the field's name, this holds the spike's template, taken from the record's
        // projectile entry.
        ability.spikeBehavior = Engine::Template::Named(traps.projectile);
        ability.spikePoolName = SPIKE_POOL;
    });
}

void StrikeTemplates::RegisterDefault() {
    StrikeTemplates record;
    Engine::DataRecords::Load(FILE, record);
    Register(record, FILE);
}

} // namespace Quellhorn::Core::Abilities
