#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "meta/session/DifficultyTier.h"

#include <functional>
#include <string>

namespace Quellhorn::Engine {
class Button;
class CanvasGroup;
class Label;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Windows {

// The lobby's difficulty window: four tier buttons and a preview of what the selected tier does
// to enemies, rewards and boss talent points. Picking a tier selects it for the next campaign or
// endless run and closes the window; the closed callback fires once.
class DifficultyModalWindowBehavior : public Engine::Component {
public:
    // Design-time parts; each may be absent.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> easyButton;
    Engine::Ref<Engine::Button> normalButton;
    Engine::Ref<Engine::Button> hardButton;
    Engine::Ref<Engine::Button> nightmareButton;
    Engine::Ref<Engine::Label> previewLabel;
    // Called once when the window closes, then cleared.
    std::function<void()> onClosed;

    // The preview of `tier`: its label, enemy factors, reward factor and boss talent points.
    static std::string PreviewText(Session::DifficultyTier tier);

    void OnCreate() override;
    // Shows the window on the selected tier; `closed` fires when it closes.
    void Open(std::function<void()> closed);
    void Close();
    // Selects `tier`, shows it and closes.
    void Select(Session::DifficultyTier tier);
    void RefreshPreview(Session::DifficultyTier tier);
};

} // namespace Quellhorn::Meta::Windows
