#pragma once

#include "engine/Json.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quellhorn::Core {

struct StagesDatabase;
class StageSave;

// Marks a kind of unlock condition for the stage editor's menu: the entry's text and its place.
struct UnlockConditionAttribute {
    // The text of the menu entry.
    const char* menuName;
    // The place in the menu; lower first.
    int order;
};

// One rule that can open a locked stage. A stage lists any number of them, each of its own kind,
// and the lobby opens the stage when one of them is met. Kinds are stored under their class name
// in the stage records, with their own fields beside it.
class StageUnlockCondition {
public:
    virtual ~StageUnlockCondition() = default;

    // True when the rule holds for the stage at `stageIndex` of `database`. Asking the save about
    // a stage adds that stage's entry to it.
    virtual bool IsMet(const StagesDatabase& database, int stageIndex, StageSave& save) const = 0;
    // The class name the kind is stored under.
    virtual std::string_view TypeName() const = 0;
    // The kind's menu entry.
    virtual UnlockConditionAttribute Attribute() const = 0;
    // Lists the kind's own stored fields (none by default).
    virtual void Visit(Engine::RecordVisitor&) {}

    // A new condition of the kind stored as `typeName`, or null when no kind has that name.
    static std::shared_ptr<StageUnlockCondition> Make(std::string_view typeName);
};

// One entry of a stage's list of conditions as it is stored: the kind's class name under "type"
// and the kind's fields beside it. An entry of an unknown kind is logged when read and stays
// empty; an empty entry is never met.
struct StageUnlockConditionSlot {
    // The condition, or null for an entry of an unknown kind.
    std::shared_ptr<StageUnlockCondition> condition;

    // Lists the stored fields: the kind first, then the kind's own.
    void Visit(Engine::RecordVisitor& visitor);
};

} // namespace Quellhorn::Core
