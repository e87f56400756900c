/*
 * Gives concrete fields their shared groundwork: prop pools made from the stage look, tile pools
 * with room for props, the camera's rectangle and a position to treat as the player's. Init comes
 * first, because SpawnProp pairs pool i with entry i of data.propChances and MakeTilePool sums
 * that same list. The root and the player are references that may come back null, so they are
 * tested at each use.
 */
#include "run/field/AbstractFieldBehavior.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "run/field/StageChunkBehavior.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core {

AbstractFieldBehavior::AbstractFieldBehavior(Engine::GameObject& fieldRoot) : root(&fieldRoot) {}

bool AbstractFieldBehavior::Init(const StageFieldData& stageFieldData, bool withProps) {
    data = stageFieldData;
    spawnProp = withProps;
    // Cleared ahead of the early return, so a second Init without props keeps no pools of the
    // previous look.
    propPools.clear();
    if (!spawnProp)
        return true;
    for (const StagePropData& entry : data.propChances) {
        if (!Engine::Template::Exists(entry.prop)) {
            Engine::Log::Error("The stage field can't strew props: there is no prop template '{}'",
                               entry.prop);
            // Drops the pools already made for earlier entries, so a refused look leaves no
            // partial set behind.
            propPools.clear();
            return false;
        }
        propPools.push_back(std::make_unique<Pool::PoolComponent<PropBehavior>>(
            Engine::Template::Named(entry.prop), entry.maxAmount * 9, RootTransform()));
    }
    return true;
}

void AbstractFieldBehavior::SpawnProp(StageChunkBehavior& chunk) {
    if (!spawnProp)
        return;
    for (size_t i = 0; i < propPools.size(); ++i) {
        const StagePropData& entry = data.propChances[i];
        // The chance is a percentage: 25 passes on draws below 0.25. The strict comparison makes a
        // chance of 0 fail even on a draw of 0.
        if (!(entry.chance > Engine::Random::Value() * 100))
            continue;
        // With maxAmount 4, a share of 0.5 gives 1 + 3 * 0.5 = 2.5, which rounds to 2 props.
        const float share = std::clamp(Engine::Random::Value(), 0.0f, 1.0f);
        // Ties round to even (1.5 -> 2, 2.5 -> 2) under the default rounding mode.
        const int count = static_cast<int>(std::nearbyint(1 + (entry.maxAmount - 1) * share));
        for (int k = 0; k < count; ++k)
            if (PropBehavior* item = propPools[i]->GetEntity())
                chunk.AddProp(*item);
    }
}

void AbstractFieldBehavior::SetPlayer(Engine::GameObject* standing) {
    player = standing;
}

std::unique_ptr<Pool::PoolComponent<StageChunkBehavior>>
AbstractFieldBehavior::MakeTilePool(const Engine::Template& source, int startingSize) const {
    auto tiles = std::make_unique<Pool::PoolComponent<StageChunkBehavior>>(source, startingSize, RootTransform());
    // The worst case is every kind passing its roll at full count: kinds of 3 and 5 reserve 8. A
    // negative maxAmount counts as 0, since casting it to size_t would wrap to a huge number.
    size_t mostProps = 0;
    if (spawnProp)
        for (const StagePropData& entry : data.propChances)
            mostProps += static_cast<size_t>(std::max(entry.maxAmount, 0));
    if (mostProps > 0)
        tiles->SetPrepare([mostProps](StageChunkBehavior& tile) { tile.prop.reserve(mostProps); });
    return tiles;
}

Engine::Transform* AbstractFieldBehavior::RootTransform() const {
    Engine::GameObject* holder = root.Get();
    return holder ? &holder->transform() : nullptr;
}

// An orthographic size is half the view's height, so a size of 5 with an aspect of 1.6 gives half
// extents of 8 by 5. On false the view is left untouched.
bool AbstractFieldBehavior::ReadView(FieldView& view) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera)
        return false;
    const Engine::Vector3 at = camera->transform().position();
    view.centre = {at.x, at.y};
    view.halfHeight = camera->orthographicSize();
    view.halfWidth = view.halfHeight * camera->aspect();
    return true;
}

Engine::Vector2 AbstractFieldBehavior::PlayerPosition() const {
    if (const Engine::GameObject* standing = player.Get()) {
        const Engine::Vector3 at = standing->transform().position();
        return {at.x, at.y};
    }
    if (const Engine::Camera* camera = Engine::Camera::main()) {
        const Engine::Vector3 at = camera->transform().position();
        return {at.x, at.y};
    }
    return Engine::Vector2::Zero();
}

} // namespace Quellhorn::Core
