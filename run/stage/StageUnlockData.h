#pragma once

#include "run/stage/StageUnlockCondition.h"
#include "run/stage/UnlockConditions.h"

#include <string>
#include <vector>

namespace Quellhorn::Core {

// How a stage is opened: the text the lobby shows while it is locked and the rules of which any
// one opens it, each entry keeping its own kind.
struct StageUnlockData {
    // Shown by the lobby for a locked stage; may span several lines.
    std::string unlockDescription;
    // The rules, in order.
    std::vector<StageUnlockConditionSlot> unlockConditions;

    // The first purchase rule among the conditions, or null. Valid while this record lives.
    const PurchasedCondition* GetPurchaseUnlockCondition() const {
        for (const StageUnlockConditionSlot& slot : unlockConditions)
            if (auto* purchase = dynamic_cast<const PurchasedCondition*>(slot.condition.get()))
                return purchase;
        return nullptr;
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("unlockDescription", unlockDescription);
        visitor.Field("unlockConditions", unlockConditions);
    }
};

} // namespace Quellhorn::Core
