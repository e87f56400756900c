/*
 * Loads the currency list and searches it by id or position. The pointers returned lead into the
 * list itself, so they hold only while it is unchanged.
 */
#include "core/currency/CurrenciesDatabase.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core::Currency {

CurrenciesDatabase CurrenciesDatabase::Load() {
    return Engine::DataRecords::Load<CurrenciesDatabase>(DATA_PATH);
}

const CurrencyData* CurrenciesDatabase::GetCurrency(std::string_view id) const {
    for (const CurrencyData& currency : currencies)
        if (currency.id == id)
            return &currency;
    return nullptr;
}

const CurrencyData* CurrenciesDatabase::GetCurrency(int index) const {
    // Covers the empty list too: index 0 then gives null, which GetDefaultCurrency of the manager
    // relies on.
    if (index < 0 || index >= Count())
        return nullptr;
    return &currencies[static_cast<size_t>(index)];
}

} // namespace Quellhorn::Core::Currency
