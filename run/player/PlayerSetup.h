#pragma once

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core {

struct CharactersDatabase;
class PlayerBehavior;

// The look of one character in a run: the template name the character records give, its sprite
// (the first idle frame), its animator controller and the colour of its hit flash.
struct CharacterViewData {
    // The template's name, as `CharacterData::ViewTemplate` gives it.
    std::string name;
    // The sprite shown before the animator's first frame; "hero" is used while it is missing.
    std::string sprite;
    // The animator controller's file, relative to the data folder; may be empty.
    std::string animator;
    // The peak colour of the hit flash.
    Engine::Color hitColor{1, 1, 1, 0.8f};
    // The hero's aim point within the view, local units.
    Engine::Vector2 center{0, 0.3f};

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("sprite", sprite);
        visitor.Field("animator", animator);
        visitor.Field("hitColor", hitColor);
        visitor.Field("center", center);
    }
};

// The hero's build in a run scene: the character views, registered as engine templates at every
// engine start (by a start-up hook here), and the tuning of the hero's object tree that the hero's
// own stats leave open: its touch radius, where its health bar and aim point sit, the revive
// sprites and their fades and the fence inset. Read from `FILE` in the data folder.
struct PlayerSetupData {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "player.json";
    // The sprite used wherever a named sprite is missing.
    static constexpr const char* FALLBACK_SPRITE = "hero";

    // The character views.
    std::vector<CharacterViewData> views;
    // The radius of the hero's trigger, world units.
    float colliderRadius = 0.3f;
    // The health bar's place relative to the hero, world units.
    Engine::Vector2 healthbarOffset{0, -0.45f};
    // The aim point's place relative to the hero, world units.
    Engine::Vector2 centerOffset{0, 0.3f};
    // The side of the square dimming drawn at a defeat, world units.
    float reviveBackgroundSize = 60;
    // Alphas (0 to 1) and real-second delays of the two revive sprites' fades.
    float reviveBackgroundAlpha = 0.8f;
    float reviveBackgroundSpawnDelay = 0;
    float reviveBackgroundHideDelay = 0;
    float reviveBottomAlpha = 1;
    float reviveBottomSpawnDelay = 0.2f;
    float reviveBottomHideDelay = 0;
    // World units kept between the hero and a boss fence.
    float fenceOffset = 0.3f;
    // The revive particle effect's file, relative to the data folder.
    std::string reviveParticle = "particles/revive.json";

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The shipped record; a broken file is logged and gives what could be read.
    static PlayerSetupData Load();
    // Registers one engine template per view of `record`; returns how many were registered.
    static int RegisterViews(const PlayerSetupData& record);
};

// Gives the inactive hero object `root`, which holds `player`, its aim point, touch area, health
// bar, revive sprites and revive particle, wires every design-time reference of `player` with
// `database` as its character list, then wakes the tree.
void BuildPlayer(Engine::GameObject& root, PlayerBehavior& player, const CharactersDatabase& database);

// Builds the hero of a run as a root "Player" of the active scene, with `T` (PlayerBehavior or a
// class derived from it) as its behaviour, and wakes it. The hero lives until its scene ends.
template <class T> T& CreatePlayerAs(const CharactersDatabase& database) {
    Engine::GameObject& root = Engine::GameObject::Create("Player");
    root.SetActive(false);
    T& player = root.AddComponent<T>();
    BuildPlayer(root, player, database);
    return player;
}

// The run scene's way to make its hero.
PlayerBehavior& CreatePlayer(const CharactersDatabase& database);

} // namespace Quellhorn::Core
