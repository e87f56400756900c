#pragma once

#include "core/currency/CurrenciesDatabase.h"
#include "core/currency/CurrencySave.h"
#include "engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quellhorn::Core::Currency {

// The owner of every currency amount: for each currency of its database, the bank record (saved
// under the currency's id, kept between runs) and the in-run record (saved under the id followed
// by ":___GAMEPLAY___", collected during the current run). It fetches both from the save service
// in its start step, which runs before every other component's, moves the in-run amounts into the
// bank when the player returns to the menu and erases them when a fresh run loads. One instance
// lives for the whole process, kept across scene loads; a second one removes itself.
class CurrenciesManager : public Engine::Component {
public:
    // Starts before the other components, so they find the records in their own start steps.
    static constexpr int ExecutionOrder = -5;
    // Appended to a currency's id to name the save record of its in-run amount.
    static constexpr const char* GAMEPLAY_SUFFIX = ":___GAMEPLAY___";

    // Design-time: the currencies, in order, the default one first.
    CurrenciesDatabase database;

    // The live manager, or null.
    static CurrenciesManager* Instance();
    // The save record name of a currency's bank amount (`gameplay` false) or in-run amount.
    static std::string RecordName(std::string_view id, bool gameplay);

    // Becomes the one manager and keeps its object across scene loads, or removes this component
    // when another manager lives. Called by the shell; also done on waking; a repeat does nothing.
    void Init();
    // The bank record (or with `gameplay` the in-run record) of currency `id`, or null.
    std::shared_ptr<CurrencySave> GetCurrency(std::string_view id, bool gameplay) const;
    // The record of the database's first currency from the chosen set, or null without currencies.
    std::shared_ptr<CurrencySave> GetDefaultCurrency(bool gameplay) const;
    // Moves each in-run amount into its bank record (telling the bank's listeners), in database
    // order, and clears the in-run records without telling theirs.
    void ApplyGameplayAmounts();
    // Clears every in-run record without telling its listeners.
    void EraseGameplayAmounts();
    // A new list of the records of the chosen set, in database order.
    std::vector<std::shared_ptr<CurrencySave>> GetAllCurrencies(bool gameplay) const;

    // Calls Init.
    void OnCreate() override;
    // Fetches and initialises both records of every currency.
    void OnStart() override;

private:
    // The ids of the currencies with records, in database order.
    std::vector<std::string> order;
    std::unordered_map<std::string, std::shared_ptr<CurrencySave>> currencies;
    std::unordered_map<std::string, std::shared_ptr<CurrencySave>> gameplayCurrencies;
};

} // namespace Quellhorn::Core::Currency
