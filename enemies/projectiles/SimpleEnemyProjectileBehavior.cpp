/*
 * Moves a pooled enemy shot in a straight line and ends its flight by time, by leaving the view or
 * by touching the hero. Init starts a flight from the current LifeTime, OnUpdate advances it, and
 * every ending goes through Disable, which resets the shot for its next user.
 */
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TrailRenderer.h"
#include "run/camera/CameraManager.h"
#include "run/player/PlayerEnemyCollisionHelper.h"

namespace Quellhorn::Core::Enemy {

// Sets all 32 layer pairs, including the shots' own layer, so shots do not meet each other. Each
// shot's OnCreate repeats this with the same result.
void ConfineEnemyProjectileLayer() {
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    for (int layer = 0; layer < 32; ++layer)
        world.SetLayersCollide(SimpleEnemyProjectileBehavior::LAYER, layer,
                               layer == SimpleEnemyProjectileBehavior::PLAYER_LAYER);
}

void SimpleEnemyProjectileBehavior::OnCreate() {
    LifeTime = lifetime;
    Speed = speed;
    ConfineEnemyProjectileLayer();
}

void SimpleEnemyProjectileBehavior::Init(Engine::Vector2 position, Engine::Vector2 flight) {
    transform().SetPosition(Engine::Vector3(position));
    direction = Engine::Vector3(flight);
    IsActive = true;
    // Fixed once per flight: a start at 10 s with a LifeTime of 4 ends after 14 s. Changing
    // LifeTime later does not move it.
    endTime = Engine::Time::time() + LifeTime;
}

void SimpleEnemyProjectileBehavior::OnUpdate() {
    if (!IsActive)
        return;
    if (Engine::Time::time() > endTime || IsGoneFromView()) {
        Disable();
        return;
    }
    if (Speed > 0)
        transform().SetPosition(transform().position() + direction * (Engine::Time::deltaTime() * Speed));
}

bool SimpleEnemyProjectileBehavior::IsGoneFromView() const {
    // Without a live camera rig the view is unknown: the lifetime alone ends the flight.
    if (!CameraManager::instance())
        return false;
    const Engine::Vector3 at = transform().position();
    const Engine::Vector2 point{at.x, at.y};
    const bool outside = point.x < CameraManager::LeftBound() - VIEW_MARGIN ||
                         point.x > CameraManager::RightBound() + VIEW_MARGIN ||
                         point.y < CameraManager::BottomBound() - VIEW_MARGIN ||
                         point.y > CameraManager::TopBound() + VIEW_MARGIN;
    if (!outside)
        return false;
    // A shot fired from beyond the edge toward the hero is still on its way in.
    const Engine::Vector2 away = point - CameraManager::Position();
    // With the camera at (0, 0), a shot at (10, 0) flying along (-1, 0) gives -10 and goes on,
    // while one flying along (1, 0) gives 10 and ends.
    return Engine::Vector2::Dot(away, Direction()) > 0;
}

void SimpleEnemyProjectileBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    // Other things share the hero's layer (drops, the hero's own shots): only its trigger counts.
    if (!other.gameObject().GetComponent<PlayerEnemyCollisionHelper>())
        return;
    if (hideOnHit)
        SuccessfulHit();
}

void SimpleEnemyProjectileBehavior::SuccessfulHit() {
    Disable();
}

void SimpleEnemyProjectileBehavior::Disable() {
    Speed = speed;
    LifeTime = lifetime;
    if (Engine::TrailRenderer* line = trail.Get())
        line->Clear();
    // Deactivation comes before the event, so a listener that reuses the shot at once does not
    // have it switched off again afterwards.
    gameObject().SetActive(false);
    onFinished(*this);
}

} // namespace Quellhorn::Core::Enemy
