#pragma once

#include "core/save/ISave.h"

#include <cstdint>

namespace Quellhorn::Meta::Records {

// The save record "QH Tutorial": whether the first-run tutorial is done and the step it reached.
class TutorialSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Tutorial";

    // Stored.
    bool completed = false;
    int32_t lastStepIndex = 0;

    bool Completed() const { return completed; }
    void SetCompleted(bool value) { completed = value; }
    int32_t LastStepIndex() const { return lastStepIndex; }
    void SetLastStepIndex(int32_t value) { lastStepIndex = value; }

    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("completed", completed);
        visitor.Field("lastStepIndex", lastStepIndex);
    }
};

} // namespace Quellhorn::Meta::Records
