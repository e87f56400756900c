/*
 * Compares the aspect ratio with one half and sets the canvas scaler to match height or width
 * accordingly, once at creation.
 */
#include "core/ui/ScalerHelper.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace Quellhorn::Core::UI {

bool ScalerHelper::IsWideScreen() {
    if (Engine::Camera* camera = Engine::Camera::main())
        return camera->aspect() > 0.5f;
    // The casts matter: 1080 by 1920 gives 0.5625, but integer division would give 0.
    return static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height()) > 0.5f;
}

void ScalerHelper::OnCreate() {
    auto* scaler = gameObject().GetComponent<Engine::CanvasScaler>();
    if (!scaler)
        scaler = &gameObject().AddComponent<Engine::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(IsWideScreen() ? 1.0f : 0.0f);
}

} // namespace Quellhorn::Core::UI
