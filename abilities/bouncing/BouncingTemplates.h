#pragma once

#include "abilities/thrown/ThrownTemplates.h"
#include "engine/Json.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The ability object of a rolling boulder: its name, the boulder's picture and touch circle,
// whether a touch pushes back, and where the boulder stands in the object before it rolls.
struct BoulderTemplateData {
    // The ability template's name, as the ability records give it.
    std::string name;
    std::string sprite;
    int32_t sortingOrder = 21;
    // Radius of the trigger, local units (the boulder's scale grows it).
    float colliderRadius = 0.5f;
    bool kickBack = true;
    Engine::Vector2 startPosition;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One shard projectile: its picture and its box trigger, pointing up.
struct ShardTemplateData {
    // The template's name.
    std::string name;
    std::string sprite;
    int32_t sortingOrder = 22;
    // The trigger's size and offset, local units.
    Engine::Vector2 colliderSize{0.16f, 0.5f};
    Engine::Vector2 colliderOffset;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The ability object of an aura: its name and its field's picture (one world unit across).
struct AuraTemplateData {
    // The ability template's name, as the ability records give it.
    std::string name;
    std::string sprite;
    int32_t sortingOrder = 4;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The bouncing abilities' and auras' templates, registered with the engine at every start from
// `FILE`: the six ability objects and the shards two of them pool. The pool names stay in code.
struct BouncingTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_bouncing.json";

    BoulderTemplateData rollingStone;
    BoulderTemplateData maceBall;
    ShardTemplateData iceShardProjectile;
    ShardTemplateData silverStakeProjectile;
    ThrownAbilityTemplateData iceShard;
    ThrownAbilityTemplateData silverStakes;
    AuraTemplateData guardianEye;
    AuraTemplateData timeGazer;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The names of the six ability objects.
    std::vector<std::string> AbilityNames() const;
    // The sprites the record names, each with its key.
    std::vector<std::pair<std::string, std::string>> Sprites() const;
    // Registers every template of `record`.
    static void Register(const BouncingTemplates& record);
    // Registers the shipped record's templates.
    static void RegisterDefault();
};

} // namespace Quellhorn::Core::Abilities
