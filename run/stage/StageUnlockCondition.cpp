/*
 * Turns stored unlock rules into objects and decides when the rules that depend on other stages
 * are met. A slot's Visit takes the kind's name, has Make look it up in the table of kinds, then
 * lets the condition visit its own fields. The IsMet methods find stages through the database and
 * ask the save whether they are completed.
 */
#include "run/stage/StageUnlockCondition.h"

#include "engine/Log.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "run/stage/UnlockConditions.h"

namespace Quellhorn::Core {

namespace {

template <class T> std::shared_ptr<StageUnlockCondition> MakeKind() {
    return std::make_shared<T>();
}

struct Kind {
    std::string_view typeName;
    std::shared_ptr<StageUnlockCondition> (*make)();
};

// Each name must equal the TypeName of the class beside it: the slot stores TypeName and Make
// searches for it here, so a differing name would not be found on the next read.
constexpr Kind KINDS[] = {
    {"AllStagesCompletedCondition", &MakeKind<AllStagesCompletedCondition>},
    {"AnyStageCompletedCondition", &MakeKind<AnyStageCompletedCondition>},
    {"AlwaysUnlockedCondition", &MakeKind<AlwaysUnlockedCondition>},
    {"PreviousStageCompletedCondition", &MakeKind<PreviousStageCompletedCondition>},
    {"PurchasedCondition", &MakeKind<PurchasedCondition>},
};

} // namespace

std::shared_ptr<StageUnlockCondition> StageUnlockCondition::Make(std::string_view typeName) {
    for (const Kind& kind : KINDS)
        if (kind.typeName == typeName)
            return kind.make();
    return nullptr;
}

void StageUnlockConditionSlot::Visit(Engine::RecordVisitor& visitor) {
    std::string type = condition ? std::string(condition->TypeName()) : std::string();
    visitor.Field("type", type);
    // When reading, a condition already of the stored kind is kept and visited again; one of
    // another kind is replaced.
    if (visitor.IsReading() && (!condition || condition->TypeName() != type)) {
        condition = StageUnlockCondition::Make(type);
        if (!condition)
            Engine::Log::Error("Unknown stage unlock condition type \"{}\"; the condition is never met",
                               type);
    }
    if (condition)
        condition->Visit(visitor);
}

bool AllStagesCompletedCondition::IsMet(const StagesDatabase& database, int, StageSave& save) const {
    for (const std::string& id : stages) {
        const StageData* stage = database.FindStage(id);
        // The first failure ends the search, so stages listed after it get no save entry from this
        // call.
        if (!stage || !save.IsStageCompleted(*stage))
            return false;
    }
    return true;
}

bool AnyStageCompletedCondition::IsMet(const StagesDatabase& database, int, StageSave& save) const {
    for (const std::string& id : stages) {
        const StageData* stage = database.FindStage(id);
        if (stage && save.IsStageCompleted(*stage))
            return true;
    }
    return false;
}

bool PreviousStageCompletedCondition::IsMet(const StagesDatabase& database, int stageIndex,
                                            StageSave& save) const {
    // Index 0 has no stage before it and is met without asking the save; index 2 asks about stage
    // 1.
    if (stageIndex == 0)
        return true;
    const StageData* previous = database.GetStage(stageIndex - 1);
    return previous && save.IsStageCompleted(*previous);
}

} // namespace Quellhorn::Core
