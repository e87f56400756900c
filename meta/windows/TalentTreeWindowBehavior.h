#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Templates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Engine {
class Label;
class RectTransform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Records {
class TalentTreeSave;
}

namespace Quellhorn::Meta::Windows {

// One talent of the tree: what it is called, what it does and what it costs in talent points.
struct TalentNodeDefinition {
    std::string Id;
    std::string Title;
    std::string Description;
    int32_t Cost = 0;
};

// The talent tree window: the talent points won from bosses and one button per talent, which
// unlocks it for its cost. Unlocked talents stay unlocked and apply to every later run.
class TalentTreeWindowBehavior : public Engine::Component {
public:
    // Design-time: the points label, the parent of the node buttons and the node button template
    // (a button with a label child); all may be absent.
    Engine::Ref<Engine::Label> pointsLabel;
    Engine::Ref<Engine::RectTransform> nodesContainer;
    Engine::Template nodeButtonTemplate;

    // The record "QH Talent Tree", fetched at creation; null without a save service.
    std::shared_ptr<Records::TalentTreeSave> talentSave;
    // The talents, in order.
    std::vector<TalentNodeDefinition> nodes;

    TalentTreeWindowBehavior();

    // Shows the window with the current points and talents.
    void Open();
    // Hides the window.
    void Close();
    // Redraws the points and rebuilds one button per talent.
    void Refresh();
    // Unlocks `node` when it is locked and the points suffice, saving at once.
    void TryUnlockNode(const TalentNodeDefinition& node);

    void OnCreate() override;
};

} // namespace Quellhorn::Meta::Windows
