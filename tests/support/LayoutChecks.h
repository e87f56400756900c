#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace Quellhorn::Testing {

// Lays the canvases out and expects every shown button under `root`, and every shown label named
// in `labels`, to lie wholly inside a window of `width` x `height` pixels, with at least `buttons`
// buttons shown.
inline void ExpectShownButtonsInside(Engine::GameObject& root, int width, int height, int buttons,
                                     std::initializer_list<const char*> labels = {}) {
    Engine::Canvas::ForceUpdateCanvases();
    auto inside = [&](const Engine::RectTransform& rect) {
        const Engine::Rect r = rect.screenRect();
        EXPECT_GT(r.width, 0) << rect.gameObject().name();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
                    r.y + r.height <= height + 0.5f)
            << rect.gameObject().name() << " at " << r.x << ", " << r.y << " size " << r.width << " x "
            << r.height << " in a window of " << width << " x " << height;
    };
    int shown = 0;
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>()) {
        if (!button->gameObject().activeInHierarchy())
            continue;
        ++shown;
        inside(button->rectTransform());
    }
    EXPECT_GE(shown, buttons);
    for (Engine::Label* label : root.GetComponentsInChildren<Engine::Label>())
        for (const char* wanted : labels)
            if (label->gameObject().name() == wanted && label->gameObject().activeInHierarchy())
                inside(label->rectTransform());
}

} // namespace Quellhorn::Testing
