/*
 * Reads the drop list, checks it and turns its template records into registered builders. Load
 * validates before it returns, and the start-up hook registers the templates of a database it then
 * discards, so the builders own copies of their records. When a builder runs, Build gives the new
 * object a sprite, the behaviour of its kind and the settings shared by all drops. DropTypeName
 * doubles as the test for a known kind: Validate rejects a record whose type gives an empty name.
 */
#include "run/drops/DropDatabase.h"

#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/drops/BombDropBehavior.h"
#include "run/drops/ChestDropBehavior.h"
#include "run/drops/CoinDropBehavior.h"
#include "run/drops/FoodDropBehavior.h"
#include "run/drops/GemBehavior.h"
#include "run/drops/MagnetDropBehavior.h"

#include <algorithm>
#include <memory>

namespace Quellhorn::Core::Drop {

namespace {

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { DropDatabase::Load().RegisterTemplates(); }};

bool IsGem(DropType type) {
    return type == DropType::SmallGem || type == DropType::MediumGem || type == DropType::BigGem ||
           type == DropType::LargeGem;
}

// The behaviour a template of `kind` is built with.
DropBehavior& AddBehavior(const DropTemplateData& data, Engine::GameObject& root) {
    switch (data.kind) {
    case DropType::Coin: {
        auto& coin = root.AddComponent<CoinDropBehavior>();
        coin.amount = data.amount;
        coin.currencyId = data.currencyId;
        return coin;
    }
    case DropType::Food: {
        auto& food = root.AddComponent<FoodDropBehavior>();
        food.hp = data.hp;
        return food;
    }
    case DropType::Bomb: {
        auto& bomb = root.AddComponent<BombDropBehavior>();
        bomb.damageMultiplier = data.damageMultiplier;
        return bomb;
    }
    case DropType::Magnet:
        return root.AddComponent<MagnetDropBehavior>();
    case DropType::Chest:
        return root.AddComponent<ChestDropBehavior>();
    // The four gem kinds land here and get the same behaviour, with the xp of their own record. An
    // unknown kind would become a gem too, but Validate removes those before Load hands out the
    // database.
    default: {
        auto& gem = root.AddComponent<GemBehavior>();
        gem.xp = data.xp;
        return gem;
    }
    }
}

// The sprite of a drop: its own, or, while its drawing is missing, the gem's or the coin's with a
// warning given once per template.
std::string_view SpriteOf(const DropTemplateData& data, bool& warned) {
    // Requested before the lookup so that Find can see the sprites of the default sheet.
    Engine::SpriteLibrary::LoadDefaultSheet();
    if (Engine::Sprite::Find(data.sprite))
        return data.sprite;
    const std::string_view standIn = IsGem(data.kind) ? "gem" : "coin";
    if (!warned) {
        Engine::Log::Warning("{}: templates '{}': the sprite '{}' is missing; '{}' is drawn instead",
                             DropDatabase::FILE, data.name, data.sprite, standIn);
        warned = true;
    }
    return standIn;
}

void Build(const DropTemplateData& data, bool& warned, Engine::GameObject& root) {
    auto& renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(SpriteOf(data, warned));
    renderer.SetSortingOrder(data.sortingOrder);
    DropBehavior& drop = AddBehavior(data, root);
    drop.pickUpSoundName = data.pickUpSoundName;
    // A negative delay becomes 0, and so does NaN, because std::max keeps its first argument when
    // the comparison is false.
    drop.particleDisableDelay = std::max(0.0f, data.particleDisableDelay);
    // With no name the member stays empty, and DropBehavior::Init then makes no effect pool from
    // this copy.
    if (!data.pickUpParticle.empty())
        drop.pickUpParticle = Engine::Template::Named(data.pickUpParticle);
}

} // namespace

std::string_view DropTypeName(DropType type) {
    switch (type) {
    case DropType::SmallGem:
        return "SmallGem";
    case DropType::MediumGem:
        return "MediumGem";
    case DropType::BigGem:
        return "BigGem";
    case DropType::LargeGem:
        return "LargeGem";
    case DropType::Magnet:
        return "Magnet";
    case DropType::Bomb:
        return "Bomb";
    case DropType::Food:
        return "Food";
    case DropType::Coin:
        return "Coin";
    case DropType::Chest:
        return "Chest";
    }
    return {};
}

// The pointer leads into the gems array, so it holds only while the database lives and the array
// is unchanged; Validate replaces the array.
const DropData* DropDatabase::GetGemData(int index) const {
    return index >= 0 && index < GemsCount() ? &gems[static_cast<size_t>(index)] : nullptr;
}

// When two records share a type, the first one in the list is returned.
const DropData* DropDatabase::GetGemData(DropType type) const {
    for (const DropData& data : gems)
        if (data.dropType == type)
            return &data;
    return nullptr;
}

// Templates are filtered first, because the gems are then checked against the kept ones: a drop
// whose only template has an unknown kind is refused as well. Both lists keep their order, and
// logged indices are positions before the filtering.
void DropDatabase::Validate(std::string_view file) {
    std::vector<DropTemplateData> kept;
    for (size_t i = 0; i < templates.size(); ++i) {
        if (DropTypeName(templates[i].kind).empty()) {
            Engine::Log::Error("{}: templates[{}].kind: {} names no kind of drop; '{}' is not made", file, i,
                               static_cast<int32_t>(templates[i].kind), templates[i].name);
            continue;
        }
        kept.push_back(templates[i]);
    }
    templates = std::move(kept);

    std::vector<DropData> valid;
    for (size_t i = 0; i < gems.size(); ++i) {
        DropData data = gems[i];
        const bool hasTemplate =
            std::any_of(templates.begin(), templates.end(),
                        [&](const DropTemplateData& t) { return t.name == data.dropTemplate; });
        if (DropTypeName(data.dropType).empty()) {
            Engine::Log::Error("{}: gems[{}].dropType: {} names no kind of drop", file, i,
                               static_cast<int32_t>(data.dropType));
            continue;
        }
        if (!hasTemplate) {
            Engine::Log::Error("{}: gems[{}].dropTemplate: no template '{}' in the file; {} is never dropped",
                               file, i, data.dropTemplate, DropTypeName(data.dropType));
            continue;
        }
        // Negated to catch NaN too, which DropData::DropCooldown would pass through, since it only
        // replaces values below 0. Unlike the two cases above, the record is corrected and kept.
        if (!(data.dropCooldown >= 0)) {
            Engine::Log::Error("{}: gems[{}].dropCooldown: {} is below 0; {} drops without a cooldown", file,
                               i, data.dropCooldown, DropTypeName(data.dropType));
            data.dropCooldown = 0;
        }
        valid.push_back(data);
    }
    gems = std::move(valid);
}

void DropDatabase::RegisterTemplates() const {
    for (const DropTemplateData& data : templates) {
        // One flag per template, shared by every copy of the builder, so the missing-sprite
        // warning comes once however many objects are built. A plain bool captured by value would
        // be separate in each copy of the lambda.
        auto warned = std::make_shared<bool>(false);
        Engine::Template::Register(data.name,
                                   [data, warned](Engine::GameObject& root) { Build(data, *warned, root); });
    }
}

DropDatabase DropDatabase::Load(std::string_view file) {
    DropDatabase database;
    Engine::DataRecords::Load(file, database);
    database.Validate(file);
    return database;
}

} // namespace Quellhorn::Core::Drop
