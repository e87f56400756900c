#pragma once

#include "engine/Templates.h"
#include "meta/windows/ListWindowBehavior.h"

#include <memory>

namespace Quellhorn::Core::Upgrades {
struct UpgradesDatabase;
}

namespace Quellhorn::Meta::Windows {

// The lobby's upgrades window: every permanent upgrade of the catalogue as an entry that buys its
// next level.
class UpgradesWindowBehavior : public ListWindowBehavior {
public:
    // Design-time: the upgrade catalogue and the template of one entry (an `UpgradeItemBehavior`
    // at its root).
    std::shared_ptr<const Core::Upgrades::UpgradesDatabase> database;
    Engine::Template itemTemplate;

protected:
    void BuildItems() override;
};

} // namespace Quellhorn::Meta::Windows
