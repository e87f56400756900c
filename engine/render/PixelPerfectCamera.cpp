/*
 * Hands the orthographic size computed from the reference height and pixels per unit to the
 * object's Camera, if it has one: 960 / (2 * 96) = 5.
 */
#include "engine/render/PixelPerfectCamera.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Quellhorn::Engine {

void PixelPerfectCamera::SetReferenceResolution(int width, int height) {
    referenceWidth = width < 1 ? 1 : width;
    referenceHeight = height < 1 ? 1 : height;
    Apply();
}

void PixelPerfectCamera::Apply() {
    if (Camera* camera = gameObject().GetComponent<Camera>())
        camera->SetOrthographicSize(orthographicSize());
}

} // namespace Quellhorn::Engine
