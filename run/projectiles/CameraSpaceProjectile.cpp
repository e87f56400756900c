/*
 * Moves a projectile each frame and bounces it off the edges of the camera view and, when there is
 * one, of the stage field. The horizontal axis is handled first, then the vertical one in the same
 * way: find the crossed edge, turn the direction inward, step back by the overshoot.
 */
#include "run/projectiles/CameraSpaceProjectile.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/camera/CameraManager.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/projectiles/IStageFieldEdges.h"

#include <cmath>

namespace Quellhorn::Core {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Without a field these four helpers answer false and leave `distance` alone, so only the camera's
// edges count.
bool OutsideFieldRight(const IStageFieldEdges* field, Vector2 point, float& distance) {
    return field && field->IsPointOutsideFieldRight(point, distance);
}
bool OutsideFieldLeft(const IStageFieldEdges* field, Vector2 point, float& distance) {
    return field && field->IsPointOutsideFieldLeft(point, distance);
}
bool OutsideFieldTop(const IStageFieldEdges* field, Vector2 point, float& distance) {
    return field && field->IsPointOutsideFieldTop(point, distance);
}
bool OutsideFieldBottom(const IStageFieldEdges* field, Vector2 point, float& distance) {
    return field && field->IsPointOutsideFieldBottom(point, distance);
}

} // namespace

void CameraSpaceProjectile::OnUpdate() {
    Engine::Transform& place = transform();
    // The direction is not normalised, so its length scales the speed: (3, 4, 0) at speed 2 covers
    // 10 units per second before the multiplier.
    place.Translate(direction * (Engine::Time::deltaTime() * speed *
                                 IPlayerProjectileStats::CurrentProjectileSpeedMultiplier()));

    Engine::Rect bounds = GetBounds();
    Vector2 min = bounds.Min();
    Vector2 max = bounds.Max();
    const IStageFieldEdges* field = IStageFieldEdges::Current();

    // The tests stop at the first true one; the distance kept is the last one written.
    float distance = 0;
    float inward = 0;
    if (CameraManager::IsPointOutsideCameraRight(max, distance) || OutsideFieldRight(field, max, distance)) {
        // Turns only when heading out; a projectile still outside but already on its way in would
        // otherwise be flipped outward again.
        if (direction.x > 0)
            direction.x = -direction.x;
        inward = -1;
    } else if (CameraManager::IsPointOutsideCameraLeft(min, distance) ||
               OutsideFieldLeft(field, min, distance)) {
        if (direction.x < 0)
            direction.x = -direction.x;
        inward = 1;
    }
    // The step back follows the direction after the turn. With no motion on the axis no step along
    // it gets back, so the projectile is set straight back onto the edge instead.
    if (distance > 0) {
        // Dividing by the axis component makes the step cover exactly the overshoot: 0.2 past the
        // right edge with direction (-1, 0.5) after the turn moves it by (-0.2, 0.1).
        if (direction.x != 0)
            place.Translate(direction * std::abs(distance / direction.x));
        else
            place.Translate(Vector3(inward * distance, 0, 0));
    }

    // Cleared so that a horizontal overshoot is not applied again as a vertical one.
    distance = 0;
    inward = 0;
    if (CameraManager::IsPointOutsideCameraTop(max, distance) || OutsideFieldTop(field, max, distance)) {
        if (direction.y > 0)
            direction.y = -direction.y;
        inward = -1;
    } else if (CameraManager::IsPointOutsideCameraBottom(min, distance) ||
               OutsideFieldBottom(field, min, distance)) {
        if (direction.y < 0)
            direction.y = -direction.y;
        inward = 1;
    }
    if (distance > 0) {
        if (direction.y != 0)
            place.Translate(direction * std::abs(distance / direction.y));
        else
            place.Translate(Vector3(0, inward * distance, 0));
    }
}

} // namespace Quellhorn::Core
