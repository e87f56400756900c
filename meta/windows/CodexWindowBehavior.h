#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Records {
class CodexSave;
}

namespace Quellhorn::Meta::Windows {

// The codex window: the relics and evolutions the player has discovered across runs, and whether
// an element combo was ever set off, as one text.
class CodexWindowBehavior : public Engine::Component {
public:
    // Design-time: the text; may be absent.
    Engine::Ref<Engine::Label> bodyText;
    // The record "QH Codex", fetched at creation; null without a save service.
    std::shared_ptr<Records::CodexSave> codexSave;

    // Shows the window with what is discovered now.
    void Open();
    // Hides the window.
    void Close();
    // Writes the discoveries into the text.
    void Refresh();

    void OnCreate() override;
};

} // namespace Quellhorn::Meta::Windows
