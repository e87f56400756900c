/*
 * Lays a closed field of one tile at the origin, framed by up to eight border pieces, and answers
 * position queries from four limits. Init derives those limits from the placed tile's bounds and
 * the look's margins, and the later queries compare against them without asking the tile again.
 * The border pieces are scenery only: they take no part in any test. Clear destroys the tile and
 * the pieces and sets the limits back to zero.
 */
#include "run/field/RectFieldBehavior.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageChunkBehavior.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Quellhorn::Core {

bool RectFieldBehavior::Init(const StageFieldData& stageFieldData, bool withProps) {
    if (!AbstractFieldBehavior::Init(stageFieldData, withProps))
        return false;
    const std::vector<std::string> tiles = data.GetChunks();
    const std::string& tileName =
        tiles[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(tiles.size())))];
    // Only the template drawn at random is checked, so a missing one elsewhere in the list goes
    // unnoticed until it is drawn.
    if (!Engine::Template::Exists(tileName)) {
        Engine::Log::Error("The closed field can't be laid: there is no tile template '{}'", tileName);
        return false;
    }
    Engine::GameObject* made = Engine::InstantiateLocal(Engine::Template::Named(tileName), RootTransform());
    StageChunkBehavior* tile = made ? made->GetComponent<StageChunkBehavior>() : nullptr;
    if (!tile) {
        Engine::Log::Error("The closed field can't be laid: template '{}' makes no tile", tileName);
        // The template can yield an object without a tile component; that object is destroyed here
        // because nothing else keeps hold of it.
        if (made)
            Engine::Destroy(*made);
        return false;
    }
    tile->transform().SetPosition({0, 0, 0});
    tile->transform().SetRotation(Engine::Quaternion::Identity());
    tile->transform().SetLocalScale({1, 1, 1});
    chunk = tile;
    // The tile never moves, so its limits are read once.
    left = tile->LeftBound() - data.leftMargin;
    right = tile->RightBound() + data.rightMargin;
    bottom = tile->BottomBound() - data.bottomMargin;
    top = tile->TopBound() + data.topMargin;
    // Negative margins pull the walls inwards and can make them cross: bounds of -10 and 10 with
    // margins of -11 give a left limit of 1 and a right limit of -1. Equal limits still pass.
    if (LeftLimit() > RightLimit() || BottomLimit() > TopLimit()) {
        Engine::Log::Error("The closed field can't be laid: its margins make its walls cross");
        return false;
    }

    const Engine::Vector2 size = tile->Size();
    const float w = size.x, h = size.y;
    struct Piece {
        const std::string& name;
        Engine::Vector3 position;
    };
    // Each piece sits one full tile size away from the origin, giving a three by three layout with
    // the tile in the middle. For a tile 20 wide and 12 high, the top piece is at (0, 12) and the
    // bottom left one at (-20, -12).
    const Piece pieces[] = {{data.top, {0, h, 0}},          {data.bottom, {0, -h, 0}},
                            {data.left, {-w, 0, 0}},        {data.right, {w, 0, 0}},
                            {data.topLeft, {-w, h, 0}},     {data.topRight, {w, h, 0}},
                            {data.bottomLeft, {-w, -h, 0}}, {data.bottomRight, {w, -h, 0}}};
    for (const Piece& piece : pieces) {
        // An empty name means the look has no piece there, so it is passed over without an error.
        if (piece.name.empty())
            continue;
        if (!Engine::Template::Exists(piece.name)) {
            // A missing piece only leaves a gap in the frame; the limits don't depend on it.
            Engine::Log::Error("The closed field has no piece template '{}'; that piece is left out",
                               piece.name);
            continue;
        }
        if (Engine::GameObject* border =
                Engine::InstantiateLocal(Engine::Template::Named(piece.name), RootTransform())) {
            border->transform().SetPosition(piece.position);
            borders.emplace_back(border);
        }
    }
    SpawnProp(*tile);
    return true;
}

void RectFieldBehavior::Clear() {
    if (StageChunkBehavior* tile = chunk.Get())
        Engine::Destroy(tile->gameObject());
    chunk.Reset();
    left = right = bottom = top = 0;
    // The pieces are held by Ref, so one that is already gone reads as null and is skipped.
    for (const Engine::Ref<Engine::GameObject>& border : borders)
        if (Engine::GameObject* piece = border.Get())
            Engine::Destroy(*piece);
    borders.clear();
}

bool RectFieldBehavior::ValidatePosition(Engine::Vector2 point) const {
    // The limits themselves count as inside, which matches the strict comparisons in the
    // IsPointOutside methods.
    return LeftLimit() <= point.x && point.x <= RightLimit() && BottomLimit() <= point.y &&
           point.y <= TopLimit();
}

namespace {

// `centre` on one axis, pushed so that `extent` either side of it lies in [low, high], or at 0
// when it sticks out on both sides.
float PushInside(float centre, float extent, float low, float high) {
    // With limits -10 and 10 and an extent of 5, a centre of 8 reaches 13 and is pushed back to 5,
    // while a centre of 3 stays. A range at least twice the extent wide can't set both flags.
    const bool outLow = centre - extent<low, outHigh = centre + extent> high;
    if (outLow && outHigh)
        return 0;
    if (outLow)
        return low + extent;
    if (outHigh)
        return high - extent;
    return centre;
}

} // namespace

Engine::Vector2 RectFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, Engine::Vector2 offset) {
    const Engine::Vector2 start = PlayerPosition() + offset;
    Engine::Vector2 extent;
    // The extent is half the fence's size on each axis: the radius both ways for a ring, half the
    // width and height for a rectangle. A fence of another kind has no known extent, so its
    // position is returned without being pushed inside. The fence itself is never resized.
    if (const auto* ring = dynamic_cast<const CircleFenceBehavior*>(&fence))
        extent = {ring->Radius, ring->Radius};
    else if (const auto* box = dynamic_cast<const RectFenceBehavior*>(&fence))
        extent = {box->Width * 0.5f, box->Height * 0.5f};
    else
        return start;
    return {PushInside(start.x, extent.x, left, right), PushInside(start.y, extent.y, bottom, top)};
}

void RectFieldBehavior::RemovePropFromBossFence(const BossFenceBehavior& fence) {
    if (StageChunkBehavior* tile = chunk.Get())
        tile->RemovePropFromBossFence(fence);
}

Engine::Vector2 RectFieldBehavior::GetRandomPositionOnBorder() {
    // The tile lies at the origin, so the limits are the edges about it.
    switch (EdgeFor(Engine::Random::Value())) {
    case Edge::Left:
        return {left, Engine::Random::Range(bottom, top)};
    case Edge::Right:
        return {right, Engine::Random::Range(bottom, top)};
    case Edge::Bottom:
        return {Engine::Random::Range(left, right), bottom};
    // The top edge leaves the switch for the return below it, so every path yields a point.
    case Edge::Top:
        break;
    }
    return {Engine::Random::Range(left, right), top};
}

Engine::Vector2 RectFieldBehavior::GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                                        float offset) {
    const Engine::Vector2 step = end - start;
    // With no step neither axis would set `t`, and multiplying its infinite start value by zero
    // would give NaN.
    if (step == Engine::Vector2::Zero())
        return start;
    // The first wall, moved inwards by the offset, that the ray meets on each axis it moves along.
    float t = std::numeric_limits<float>::infinity();
    // An axis without movement is skipped, which avoids dividing by zero. With limits of 10 and 6,
    // an offset of 1 and a move from (0, 0) to (2, 1), x gives 9 / 2 = 4.5 and y gives 5 / 1 = 5;
    // the smaller wins and the result is (9, 4.5). `t` isn't capped at 1, so the point may lie
    // past `end`.
    if (step.x != 0)
        t = std::min(t, ((step.x > 0 ? RightLimit() - offset : LeftLimit() + offset) - start.x) / step.x);
    if (step.y != 0)
        t = std::min(t, ((step.y > 0 ? TopLimit() - offset : BottomLimit() + offset) - start.y) / step.y);
    // A negative `t` means `start` is already beyond a moved wall and heading further out: from x
    // = 9.5 towards a wall moved to 9, a step of 1 gives -0.5.
    if (t < 0)
        return start;
    return start + step * t;
}

bool RectFieldBehavior::IsPointOutsideRight(Engine::Vector2 point, float& distance) const {
    // `distance` is written on both outcomes, so a caller never reads a stale value. A point on
    // the limit is not outside and gets 0.
    distance = point.x > RightLimit() ? point.x - RightLimit() : 0;
    return point.x > RightLimit();
}

bool RectFieldBehavior::IsPointOutsideLeft(Engine::Vector2 point, float& distance) const {
    // The subtraction is turned round for the low sides so that the distance stays positive: a
    // limit of -10 and a point at -12 give 2.
    distance = point.x < LeftLimit() ? LeftLimit() - point.x : 0;
    return point.x < LeftLimit();
}

bool RectFieldBehavior::IsPointOutsideTop(Engine::Vector2 point, float& distance) const {
    distance = point.y > TopLimit() ? point.y - TopLimit() : 0;
    return point.y > TopLimit();
}

bool RectFieldBehavior::IsPointOutsideBottom(Engine::Vector2 point, float& distance) const {
    distance = point.y < BottomLimit() ? BottomLimit() - point.y : 0;
    return point.y < BottomLimit();
}

} // namespace Quellhorn::Core
