#include "meta/windows/UpgradesWindowBehavior.h"

#include "core/upgrades/UpgradesDatabase.h"
#include "core/upgrades/UpgradesManager.h"
#include "meta/windows/ListItemUtility.h"
#include "meta/windows/UpgradeItemBehavior.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

void UpgradesWindowBehavior::BuildItems() {
    if (!database)
        return;
    const Core::Upgrades::UpgradesManager* upgrades = Core::GameController::UpgradesManager();
    for (const Core::Upgrades::UpgradeData& upgrade : database->upgrades) {
        auto* item = MakeListItem<UpgradeItemBehavior>(itemTemplate, itemsParent.Get());
        if (!item)
            return;
        // A level of -1 means none owned, so the next to buy is the saved level + 1.
        const int owned = upgrades ? upgrades->GetUpgradeLevel(upgrade.upgradeType) + 1 : 0;
        item->Init(upgrade, owned);
        AddItem(*item);
    }
}

} // namespace Quellhorn::Meta::Windows
