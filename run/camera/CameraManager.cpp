/*
 * Keeps a camera on its target and answers, through static functions, where the view's edges are
 * and which points lie inside or outside them. OnCreate publishes the manager as the current one,
 * and the static queries read its camera live, so they follow every move and resize. The bigger
 * side is the exception: it is cached and refreshed by OnCreate and SetSize. Without a live camera
 * the centre and the half sizes are zero, which puts all four bounds at 0.
 */
#include "run/camera/CameraManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StartupHooks.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/stage/StageData.h"

#include <algorithm>

namespace Quellhorn::Core {

using Engine::Vector2;
using Engine::Vector3;

namespace {

Engine::Ref<CameraManager> current;
float biggerSide = 0;

// Clears both statics at process start, so that nothing from an earlier start is left in them. It
// is defined after them because its handler uses them.
Engine::StartupHook clearCamera{Engine::StartupPhase::ProcessStart, [] {
                                    current.Reset();
                                    biggerSide = 0;
                                }};

// The live manager's camera, or null when there is no manager or it lost its camera.
const Engine::Camera* LiveCamera() {
    CameraManager* manager = current.Get();
    return manager ? manager->GetCamera() : nullptr;
}

// Whether `coordinate` lies strictly past `edge` going `outward` (+1 or -1), and by how much (0
// when it does not).
bool PastEdge(float coordinate, float edge, float outward, float& distance) {
    // Multiplying by `outward` lets one test serve both directions: for a left edge at -5 and a
    // point at -7, (-7 + 5) * -1 gives 2 past the edge.
    float past = (coordinate - edge) * outward;
    distance = past > 0 ? past : 0.0f;
    return past > 0;
}

} // namespace

CameraManager* CameraManager::instance() {
    return current.Get();
}

float CameraManager::BiggerSide() {
    return biggerSide;
}

// The orthographic size is half the view's height, so a size of 5 shows 10 units from top to
// bottom.
float CameraManager::HalfHeight() {
    const Engine::Camera* camera = LiveCamera();
    return camera ? camera->orthographicSize() : 0.0f;
}

float CameraManager::HalfWidth() {
    const Engine::Camera* camera = LiveCamera();
    return camera ? camera->orthographicSize() * camera->aspect() : 0.0f;
}

Vector2 CameraManager::Position() {
    const Engine::Camera* camera = LiveCamera();
    return camera ? Vector2(camera->transform().position()) : Vector2::Zero();
}

float CameraManager::LeftBound() {
    return Position().x - HalfWidth();
}

float CameraManager::RightBound() {
    return Position().x + HalfWidth();
}

float CameraManager::TopBound() {
    return Position().y + HalfHeight();
}

float CameraManager::BottomBound() {
    return Position().y - HalfHeight();
}

// A point exactly on the edge counts as inside, as it does in the overloads that report a
// distance.
bool CameraManager::IsPointOutsideCameraRight(Vector2 point) {
    return point.x > RightBound();
}

bool CameraManager::IsPointOutsideCameraRight(Vector2 point, float& distance) {
    return PastEdge(point.x, RightBound(), 1, distance);
}

bool CameraManager::IsPointOutsideCameraLeft(Vector2 point, float& distance) {
    return PastEdge(point.x, LeftBound(), -1, distance);
}

bool CameraManager::IsPointOutsideCameraTop(Vector2 point, float& distance) {
    return PastEdge(point.y, TopBound(), 1, distance);
}

bool CameraManager::IsPointOutsideCameraBottom(Vector2 point, float& distance) {
    return PastEdge(point.y, BottomBound(), -1, distance);
}

// `padding` should stay below both half sizes, or the lower end of a range passes its upper end.
Vector2 CameraManager::GetPointInsideCamera(float padding) {
    // The draw order (x, then y) is part of what a seed reproduces.
    float x = Engine::Random::Range(LeftBound() + padding, RightBound() - padding);
    float y = Engine::Random::Range(BottomBound() + padding, TopBound() - padding);
    return {x, y};
}

// Picks a point on the outline of the view grown by `padding` on all sides. With the centre at 0,
// half sizes 10 and 5 and a padding of 1, a side point has x at -11 or 11 and y between -6 and 6.
// Without a camera the aspect counts as 1 and the outline shrinks to the padding around the
// origin.
Vector2 CameraManager::GetRandomPointOutsideCamera(float padding) {
    const Engine::Camera* camera = LiveCamera();
    float aspect = camera ? camera->aspect() : 1.0f;
    Vector2 centre = Position();
    float halfWidth = HalfWidth();
    float halfHeight = HalfHeight();

    // Both draws are taken before either is used, so every point costs the same draws whatever
    // edge it lands on.
    float pickPair = Engine::Random::Value();
    float pickSide = Engine::Random::Value();
    // The side edges are 1 tall for every `aspect` wide of the top and bottom ones.
    if (pickPair > aspect / (aspect + 1)) {
        float x = pickSide > 0.5f ? centre.x - halfWidth - padding : centre.x + halfWidth + padding;
        float y = Engine::Random::Range(centre.y - halfHeight - padding, centre.y + halfHeight + padding);
        return {x, y};
    }
    float y = pickSide > 0.5f ? centre.y + halfHeight + padding : centre.y - halfHeight - padding;
    float x = Engine::Random::Range(centre.x - halfWidth - padding, centre.x + halfWidth + padding);
    return {x, y};
}

// Leaves the follow offset alone, as that is measured only in OnCreate.
void CameraManager::SetTarget(Engine::GameObject* value) {
    target = value;
}

void CameraManager::SetSpotlightRenderer(Engine::SpriteRenderer* value) {
    spotlightRenderer = value;
}

void CameraManager::SetSpotlightShadowRenderer(Engine::SpriteRenderer* value) {
    spotlightShadowRenderer = value;
}

void CameraManager::OnCreate() {
    current = this;
    mainCamera = gameObject().GetComponent<Engine::Camera>();
    if (!mainCamera)
        Engine::Log::Error("CameraManager on \"{}\" has no camera on its object", gameObject().name());
    // The starting distance to the target becomes the fixed offset, including any depth between
    // the two, so the camera doesn't jump onto the target's own position.
    if (target)
        followOffset = transform().position() - target->transform().position();
    // Both depend on the camera found above, so they come after the lookup.
    FitShadow();
    RefreshBiggerSide();
}

// Follows in the late update, after the ordinary updates have moved the target, so that the view
// doesn't trail a frame behind.
void CameraManager::OnLateUpdate() {
    if (target)
        transform().SetPosition(target->transform().position() + followOffset);
}

void CameraManager::Init(const StageData& stage) {
    if (spotlightRenderer)
        spotlightRenderer->SetColor(stage.SpotlightColor());
    if (spotlightShadowRenderer)
        spotlightShadowRenderer->SetColor(stage.SpotlightShadowColor());
}

// Resizing has to go through here: the shadow and the cached bigger side are not recomputed when
// the camera's size is set directly.
void CameraManager::SetSize(float size) {
    if (mainCamera)
        mainCamera->SetOrthographicSize(size);
    FitShadow();
    RefreshBiggerSide();
}

const Engine::Camera* CameraManager::GetCamera() const {
    return mainCamera.Get();
}

// Stretches the shadow over the whole view: a size of 5 at an aspect of 2 gives 20 by 10.
void CameraManager::FitShadow() {
    if (spotlightShadowRenderer && mainCamera)
        spotlightShadowRenderer->SetSize(
            {2 * mainCamera->orthographicSize() * mainCamera->aspect(), 2 * mainCamera->orthographicSize()});
}

// Caches the full length of the longer side, so size 5 at aspect 2 gives 20, and at aspect 0.5 the
// height wins with 10. Without a camera the previous value stays.
void CameraManager::RefreshBiggerSide() {
    // Sizes are read from this manager's own camera, which need not be the published instance.
    if (mainCamera)
        biggerSide = 2 * std::max(mainCamera->orthographicSize() * mainCamera->aspect(),
                                  mainCamera->orthographicSize());
}

} // namespace Quellhorn::Core
