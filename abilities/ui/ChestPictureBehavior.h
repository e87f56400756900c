#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>
#include <string>

namespace Quellhorn::Engine {
class UiImage;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::UI::Chest {

// The chest picture of the chest window, driven by the triggers "Open" (the lid springs open with
// a pop of the picture) and "Force Open" (open at once, for a skipped reveal); `Close` shuts it
// for the next chest. Its pop runs in real time, as everything in the window does.
class ChestPictureBehavior : public Engine::Component {
public:
    // Real seconds of the opening pop.
    static constexpr float OPEN_DURATION = 0.35f;
    // The hashes of the two triggers.
    static int OpenTrigger();
    static int ForceOpenTrigger();

    // Design-time: the picture, and its closed and opened sprites.
    Engine::Ref<Engine::UiImage> image;
    std::string closedSprite = "chest";
    std::string openedSprite = "chest_open";

    // Fires the trigger whose name hashes to `hash`; an unknown one does nothing.
    void SetTrigger(int hash);
    // Shows the closed chest at its own size.
    void Close();
    // True once the picture shows the opened chest.
    bool IsOpened() const { return opened; }

    // Stops the pop.
    void OnDestroy() override;

private:
    void ShowSprite(const std::string& name);

    std::shared_ptr<Easing::IEasingCoroutine> pop;
    bool opened = false;
};

} // namespace Quellhorn::Core::UI::Chest
