/*
 * Builds a run's hero as a tree of objects and registers the character views. At engine start one
 * hook turns the record's views into templates and another sets the sorting layers that the
 * sprites made here are put on. `BuildPlayer` later loads the record again and hangs the aim
 * point, touch area, health bar, revive sprites and particle under an inactive root, pointing the
 * hero's references at them as it goes. Waking the root comes last, since the hero needs its
 * references wired before it is first active.
 */
#include "run/player/PlayerSetup.h"

#include "engine/DataRecords.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/characters/CharactersDatabase.h"
#include "run/player/CharacterBehavior.h"
#include "run/player/HealthbarBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerEnemyCollisionHelper.h"

#include <filesystem>

namespace Quellhorn::Core {

namespace {

// Sorting orders: the dimming and the glow under the hero (drawn above the field, below the hero
// while it is defeated), then the health bar above everything of the hero's.
constexpr int REVIVE_BACKGROUND_ORDER = PlayerBehavior::DEFEAT_SORTING_ORDER - 2;
// With the defeated hero at 102 the dimming gets 100 and this glow 101, so the glow shows over the
// dimming and both stay behind the hero.
constexpr int REVIVE_BOTTOM_ORDER = PlayerBehavior::DEFEAT_SORTING_ORDER - 1;
// 103 here and 104 for the fill, so the fill covers its background.
constexpr int HEALTHBAR_BACKGROUND_ORDER = PlayerBehavior::DEFEAT_SORTING_ORDER + 1;
constexpr int HEALTHBAR_FILL_ORDER = PlayerBehavior::DEFEAT_SORTING_ORDER + 2;

// The views are registered at every engine start, so every program that can build a hero has them.
Engine::StartupHook registerViews{Engine::StartupPhase::ProcessStart,
                                  [] { PlayerSetupData::RegisterViews(PlayerSetupData::Load()); }};
// The game's sorting layers: the field and everything on it, then the hero above them.
Engine::StartupHook sortingLayers{Engine::StartupPhase::ProcessStart, [] {
                                      Engine::SortingLayers::Set({"Default", PlayerBehavior::SORTING_LAYER});
                                  }};

// The sprite `name`, or the fallback sprite while the art for it is missing.
const Engine::Sprite* SpriteOrFallback(const std::string& name) {
    // The sheet is loaded before the lookup so that its sprites can be found by name.
    Engine::SpriteLibrary::LoadDefaultSheet();
    if (const Engine::Sprite* found = Engine::Sprite::Find(name))
        return found;
    // This lookup can come up empty too, which is why `BuildPlayer` tests the fill's sprite before
    // reading its size.
    return Engine::Sprite::Find(PlayerSetupData::FALLBACK_SPRITE);
}

Engine::SpriteRenderer& AddSprite(Engine::GameObject& object, const std::string& sprite, int order) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(SpriteOrFallback(sprite));
    renderer.SetSortingLayerName(PlayerBehavior::SORTING_LAYER);
    renderer.SetSortingOrder(order);
    return renderer;
}

// Fills the root of one template instance. The body and the aim point are made before the animator
// is looked at, so a view without an animator still has its still sprite, hit colour and aim
// point.
void BuildView(const CharacterViewData& view, Engine::GameObject& root) {
    auto& character = root.AddComponent<CharacterBehavior>();
    character.hitColor = view.hitColor;
    // The animations scale and turn the body; the facing flips the view above it, so neither
    // undoes the other.
    Engine::GameObject& body = Engine::GameObject::Create("Body", root.transform());
    character.playerSpriteRenderer = &AddSprite(body, view.sprite, 0);
    Engine::GameObject& center = Engine::GameObject::Create("Center", root.transform());
    center.transform().SetLocalPosition(view.center);
    character.centerTransform = &center;
    // An empty name has to leave here: joined to the data folder it would give the folder itself,
    // which exists, so the check below would let it through.
    if (view.animator.empty())
        return;
    const std::filesystem::path file = Engine::DataRecords::Folder() / view.animator;
    if (!std::filesystem::exists(file)) {
        Engine::Log::Warning("The view '{}' has no animator yet: '{}' is missing", view.name, view.animator);
        return;
    }
    auto& animator = body.AddComponent<Engine::Animator>();
    animator.SetController(Engine::AnimatorController::Load(file.string()));
    character.animator = &animator;
}

// Makes a revive sprite in its resting state, inactive and at alpha 0, so nothing of it shows
// until a defeat activates it and fades it in.
Engine::SpriteRenderer& AddReviveSprite(Engine::Transform& parent, const char* name,
                                        const std::string& sprite, int order) {
    Engine::GameObject& object = Engine::GameObject::Create(name, parent);
    auto& renderer = AddSprite(object, sprite, order);
    renderer.SetColor({1, 1, 1, 0});
    object.SetActive(false);
    return renderer;
}

} // namespace

// The quoted names tie each member to its stored value, so renaming one cuts it off from existing
// records. The four delays carry a limit that matches the 0 to 1 range the hero states for them.
void PlayerSetupData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("views", views);
    visitor.Field("colliderRadius", colliderRadius);
    visitor.Field("healthbarOffset", healthbarOffset);
    visitor.Field("centerOffset", centerOffset);
    visitor.Field("reviveBackgroundSize", reviveBackgroundSize);
    visitor.Field("reviveBackgroundAlpha", reviveBackgroundAlpha);
    visitor.Field("reviveBackgroundSpawnDelay", reviveBackgroundSpawnDelay, Engine::Limit::Fraction);
    visitor.Field("reviveBackgroundHideDelay", reviveBackgroundHideDelay, Engine::Limit::Fraction);
    visitor.Field("reviveBottomAlpha", reviveBottomAlpha);
    visitor.Field("reviveBottomSpawnDelay", reviveBottomSpawnDelay, Engine::Limit::Fraction);
    visitor.Field("reviveBottomHideDelay", reviveBottomHideDelay, Engine::Limit::Fraction);
    visitor.Field("fenceOffset", fenceOffset);
    visitor.Field("reviveParticle", reviveParticle);
}

PlayerSetupData PlayerSetupData::Load() {
    return Engine::DataRecords::Load<PlayerSetupData>(FILE);
}

int PlayerSetupData::RegisterViews(const PlayerSetupData& record) {
    // Each builder captures its own copy of the view, because it runs long after this call and the
    // record may be gone by then; the start-up hook passes a temporary.
    for (const CharacterViewData& view : record.views)
        Engine::Template::Register(view.name, [view](Engine::GameObject& root) { BuildView(view, root); });
    return static_cast<int>(record.views.size());
}

// `root` must still be inactive on entry, as `CreatePlayerAs` leaves it; otherwise the hero could
// wake with references that are not wired yet.
void BuildPlayer(Engine::GameObject& root, PlayerBehavior& player, const CharactersDatabase& database) {
    const PlayerSetupData setup = PlayerSetupData::Load();
    Engine::Transform& hero = root.transform();
    player.charactersDatabase = database;
    player.fenceOffset = setup.fenceOffset;

    Engine::GameObject& center = Engine::GameObject::Create("Center Point", hero);
    // This point serves as the hero's aim only while its character view has no centre of its own.
    center.transform().SetLocalPosition(setup.centerOffset);
    player.centerPoint = &center;

    Engine::GameObject& touch = Engine::GameObject::Create("Enemy Collision", hero);
    // A kinematic body moves with the hero and is never pulled by gravity.
    touch.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto& collider = touch.AddComponent<Engine::CircleCollider2D>();
    // As a trigger the circle reports overlaps without pushing anything, and the helper beside it
    // passes them on to the hero.
    collider.SetIsTrigger(true);
    collider.SetRadius(setup.colliderRadius);
    auto& helper = touch.AddComponent<PlayerEnemyCollisionHelper>();
    helper.player = &player;
    player.collisionHelper = &helper;

    Engine::GameObject& bar = Engine::GameObject::Create("Healthbar", hero);
    bar.transform().SetLocalPosition(setup.healthbarOffset);
    auto& healthbar = bar.AddComponent<HealthbarBehavior>();
    Engine::GameObject& background = Engine::GameObject::Create("Background", bar.transform());
    healthbar.backgroundImage = &AddSprite(background, "healthbar_background", HEALTHBAR_BACKGROUND_ORDER);
    // The fill hangs under the mask, so narrowing the mask narrows the fill from its right end.
    Engine::GameObject& mask = Engine::GameObject::Create("Mask", bar.transform());
    Engine::GameObject& fill = Engine::GameObject::Create("Fill", mask.transform());
    Engine::SpriteRenderer& fillSprite = AddSprite(fill, "healthbar_fill", HEALTHBAR_FILL_ORDER);
    healthbar.fillImage = &fillSprite;
    healthbar.maskTransform = &mask;
    // Half the fill sprite's width in world units: a fill 1.2 wide gives 0.6. Without a sprite
    // there is no width to read, so it is 0.
    healthbar.maskMaxPosition = fillSprite.sprite() ? fillSprite.sprite()->size().x / 2 : 0;
    healthbar.maskMaxScale = 1;
    player.healthbar = &healthbar;

    Engine::SpriteRenderer& dimming =
        AddReviveSprite(hero, "Revive Background", "revive_background", REVIVE_BACKGROUND_ORDER);
    // Replaces the white tint from `AddReviveSprite` with black, still at alpha 0, so the fade
    // darkens the field.
    dimming.SetColor({0, 0, 0, 0});
    // The sliced mode makes the sprite take the size set next instead of its own, so a setting of
    // 60 covers a 60 by 60 square.
    dimming.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    dimming.SetSize({setup.reviveBackgroundSize, setup.reviveBackgroundSize});
    player.reviveBackgroundSpriteRenderer = &dimming;
    player.reviveBackgroundAlpha = setup.reviveBackgroundAlpha;
    player.reviveBackgroundSpawnDelay = setup.reviveBackgroundSpawnDelay;
    player.reviveBackgroundHideDelay = setup.reviveBackgroundHideDelay;
    player.reviveBottomSpriteRenderer =
        &AddReviveSprite(hero, "Revive Bottom", "revive_bottom", REVIVE_BOTTOM_ORDER);
    player.reviveBottomAlpha = setup.reviveBottomAlpha;
    player.reviveBottomSpawnDelay = setup.reviveBottomSpawnDelay;
    player.reviveBottomHideDelay = setup.reviveBottomHideDelay;

    Engine::GameObject& sparkle = Engine::GameObject::Create("Revive Particle", hero);
    auto& particle = sparkle.AddComponent<Engine::ParticleSystem>();
    particle.SetSortingLayerName(PlayerBehavior::SORTING_LAYER);
    Engine::ParticleSettings settings;
    // The whole tree is woken at the end of this method, so an effect that played on awake would
    // go off when the hero appears. Both flags are set before the load, which is handed the same
    // settings, and they stand unchanged when the file is missing.
    settings.playOnAwake = false;
    settings.loop = false;
    const std::filesystem::path file = Engine::DataRecords::Folder() / setup.reviveParticle;
    if (std::filesystem::exists(file))
        Engine::ParticleSettings::Load(file.string(), settings);
    else
        Engine::Log::Warning("The revive particle '{}' is missing; the revive plays without it",
                             setup.reviveParticle);
    particle.SetSettings(settings);
    // Wired even when the effect's file is missing, so the reference is filled either way.
    player.reviveParticle = &particle;

    // Has to stay the last step: everything above relies on the tree being inactive while it is
    // put together.
    root.SetActive(true);
}

PlayerBehavior& CreatePlayer(const CharactersDatabase& database) {
    return CreatePlayerAs<PlayerBehavior>(database);
}

} // namespace Quellhorn::Core
