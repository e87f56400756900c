#include "run/ui/ExperienceUI.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quellhorn::Core {

void ExperienceUI::SetProgress(float progress) {
    if (!rectMask)
        return;
    // A share past the bar (points beyond a level not yet raised) or not a number shows the
    // nearest end rather than a mask turned inside out.
    const float shown = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    Engine::RectTransform* rect = rectMask->gameObject().GetComponent<Engine::RectTransform>();
    const float width = rect ? rect->rect().width : 0;
    Engine::Insets padding = rectMask->padding();
    padding.right = (1 - shown) * width;
    rectMask->SetPadding(padding);
}

void ExperienceUI::SetLevelText(int levelNumber) {
    if (levelText)
        levelText->SetText("LVL " + std::to_string(levelNumber));
}

} // namespace Quellhorn::Core
