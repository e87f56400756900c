/*
 * Converts the safe area from pixels to anchor fractions of the screen height and applies them to
 * each listed screen. It runs once, at creation.
 */
#include "core/ui/SafeAreaManager.h"

#include "engine/Math.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::UI {

void SafeAreaManager::OnCreate() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (width <= 0 || height <= 0)
        return;
    const Engine::Rect safe = Engine::SafeArea::rect();
    const auto screenHeight = static_cast<float>(height);
    // With a height of 2000 and a safe area from 100 to 1900, the anchors become 0.05 and 0.95.
    const Engine::Vector2 anchorMin{0, safe.y / screenHeight};
    const Engine::Vector2 anchorMax{1, (safe.y + safe.height) / screenHeight};
    for (float value : {anchorMin.y, anchorMax.y})
        if (std::isnan(value) || value < 0)
            return;
    // Drops empty references first, because the loop below dereferences each entry unchecked.
    std::erase_if(screens, [](const Engine::Ref<Engine::RectTransform>& screen) { return !screen; });
    for (const Engine::Ref<Engine::RectTransform>& screen : screens)
        screen->SetAnchors(anchorMin, anchorMax);
}

} // namespace Quellhorn::Core::UI
