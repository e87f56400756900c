#pragma once

#include "core/currency/CurrencyId.h"
#include "core/currency/CurrencySave.h"
#include "core/ui/ScalingLabelBehavior.h"

#include <memory>
#include <string>

namespace Quellhorn::Core::Currency {

// The label that shows one currency's amount (bank or in-run) with the currency's icon and
// follows every change of it. It finds its record when it starts; an unknown id is logged and
// the label is left as designed.
class CurrencyScreenIncicatorBehavior : public UI::ScalingLabelBehavior {
public:
    // Design-time: the currency shown; when empty, `currencyID` names it.
    CurrencyId currency;
    // Design-time: the unique identificator of the currency that is attached to this ui. There must
    // be an entry with the same id in the Currencies Database.
    std::string currencyID;
    // Design-time: show the amount collected in the current run instead of the bank amount.
    bool useTempGameplayCurrency = false;

    // Finds the record, shows its amount and icon and follows its changes.
    void OnStart() override;
    // Stops following the record.
    void OnDestroy() override;

    // The record shown; none until started, or when the id is unknown.
    const std::shared_ptr<CurrencySave>& Currency() const { return record; }

protected:
    virtual void OnAmountChanged(int amount);
    // Shows the record's amount.
    virtual void UpdateIndicator();

private:
    std::shared_ptr<CurrencySave> record;
};

} // namespace Quellhorn::Core::Currency
