#pragma once

#include "abilities/AbilityData.h"
#include "abilities/IAbilityBehavior.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <memory>

namespace Quellhorn::Core::Abilities {

// The base of every ability component, typed by its data class TData (a GenericAbilityData of
// TLevel) and its level class. It holds the record and the current level, applies the first level
// in Init and every later one when the record raises its upgrade event. The record outlives the
// component, so the component lets go of the event when it is destroyed. Abilities override
// SetAbilityLevel to apply a level (calling this one first) and Clear to stop their work.
template <class TData, class TLevel>
class AbilityBehavior : public Engine::Component, public IAbilityBehavior {
public:
    // The record class the component plays.
    using DataType = TData;

    Core::AbilityType GetAbilityType() const override { return data ? data->type : Core::AbilityType{}; }
    AbilityData* GetAbilityData() const override { return data.get(); }

    // Stores the record, applies `level`, then follows the record's upgrades.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override {
        SetData(std::dynamic_pointer_cast<TData>(abilityData));
        if (!data) {
            Engine::Log::Error("Ability object '{}' was given the record of another ability; it does nothing",
                               gameObject().name());
            return;
        }
        SetAbilityLevel(level);
        data->onAbilityUpgraded.Add(this, &AbilityBehavior::OnAbilityUpgraded);
    }
    // Stores the record.
    virtual void SetData(std::shared_ptr<TData> abilityData) { data = std::move(abilityData); }
    // Stores `level` and its level record; a level outside the table is held to its ends.
    virtual void SetAbilityLevel(int level) {
        const int top = data->LevelsCount() - 1;
        const int held = std::clamp(level, 0, top);
        if (held != level)
            Engine::Log::Warning("Ability {} has no level {}; it plays level {}",
                                 static_cast<int32_t>(data->type), level, held);
        this->levelId = held;
        abilityLevel = &data->GetLevel(held);
    }
    // Applies a level raised through the record.
    virtual void OnAbilityUpgraded(int level) { SetAbilityLevel(level); }
    // Destroys the ability's object.
    void Clear() override { Engine::Destroy(gameObject()); }

    // Lets go of the record's upgrade event.
    void OnDestroy() override {
        if (data)
            data->onAbilityUpgraded.Remove(this, &AbilityBehavior::OnAbilityUpgraded);
    }

    // The record, shared with the catalogue; null before Init.
    const std::shared_ptr<TData>& Data() const { return data; }

    // The current level's record, owned by Data; null before Init.
    const TLevel* abilityLevel = nullptr;
    // The current 0-based level.
    int levelId = -1;

private:
    std::shared_ptr<TData> data;
};

} // namespace Quellhorn::Core::Abilities
