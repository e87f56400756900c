#pragma once

#include "core/currency/Price.h"
#include "run/stage/StageUnlockCondition.h"

#include <string>
#include <vector>

namespace Quellhorn::Core {

// Met when every listed stage is completed: an empty list is met, a listed id that names no stage
// of the database is not.
class AllStagesCompletedCondition : public StageUnlockCondition {
public:
    static constexpr UnlockConditionAttribute ATTRIBUTE{"All Stages Completed", 0};
    // The ids of the stages that must all be completed.
    std::vector<std::string> stages;
    // The kind's fixed name.
    std::string name = "All Stages Completed";

    bool IsMet(const StagesDatabase& database, int stageIndex, StageSave& save) const override;
    std::string_view TypeName() const override { return "AllStagesCompletedCondition"; }
    UnlockConditionAttribute Attribute() const override { return ATTRIBUTE; }
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("stages", stages); }
};

// Met when at least one listed stage is completed: an empty list is never met, and a listed id
// that names no stage of the database counts as not completed.
class AnyStageCompletedCondition : public StageUnlockCondition {
public:
    static constexpr UnlockConditionAttribute ATTRIBUTE{"One Of Stages Completed", 0};
    // The ids of the stages of which one must be completed.
    std::vector<std::string> stages;
    // The kind's fixed name.
    std::string name = "One Of Stages Completed";

    bool IsMet(const StagesDatabase& database, int stageIndex, StageSave& save) const override;
    std::string_view TypeName() const override { return "AnyStageCompletedCondition"; }
    UnlockConditionAttribute Attribute() const override { return ATTRIBUTE; }
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("stages", stages); }
};

// Always met: the stage is open from the start.
class AlwaysUnlockedCondition : public StageUnlockCondition {
public:
    static constexpr UnlockConditionAttribute ATTRIBUTE{"Always Unlocked", 0};

    bool IsMet(const StagesDatabase&, int, StageSave&) const override { return true; }
    std::string_view TypeName() const override { return "AlwaysUnlockedCondition"; }
    UnlockConditionAttribute Attribute() const override { return ATTRIBUTE; }
};

// Met for the first stage of the database, and for any other when the stage before it in play
// order is completed.
class PreviousStageCompletedCondition : public StageUnlockCondition {
public:
    static constexpr UnlockConditionAttribute ATTRIBUTE{"Previous Stage Completed", 0};
    // The kind's fixed name.
    std::string name = "Previous Stage Completed";

    bool IsMet(const StagesDatabase& database, int stageIndex, StageSave& save) const override;
    std::string_view TypeName() const override { return "PreviousStageCompletedCondition"; }
    UnlockConditionAttribute Attribute() const override { return ATTRIBUTE; }
};

// Never met by itself: the stage opens when the lobby sells it for `price` and unlocks it.
class PurchasedCondition : public StageUnlockCondition {
public:
    static constexpr UnlockConditionAttribute ATTRIBUTE{"Purchased", 0};
    // What the stage costs.
    Currency::Price price;

    bool IsMet(const StagesDatabase&, int, StageSave&) const override { return false; }
    std::string_view TypeName() const override { return "PurchasedCondition"; }
    UnlockConditionAttribute Attribute() const override { return ATTRIBUTE; }
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("price", price); }
};

} // namespace Quellhorn::Core
