#pragma once

#include "core/currency/CurrencyData.h"
#include "engine/Json.h"

#include <string_view>
#include <vector>

namespace Quellhorn::Core::Currency {

// The design-time list of the game's currencies, read from data/currencies.json. Its order is the
// order in which amounts are listed and moved to the bank; its first entry is the default
// currency, the one prices fall back to when they name an unknown id.
struct CurrenciesDatabase {
    // The file of the shipped database, relative to the data folder.
    static constexpr const char* DATA_PATH = "currencies.json";

    // Every currency, the default one first.
    std::vector<CurrencyData> currencies;

    // The shipped database; a broken file is logged and gives what could be read.
    static CurrenciesDatabase Load();

    // The number of currencies.
    int Count() const { return static_cast<int>(currencies.size()); }
    // The first currency whose id is `id`, or null.
    const CurrencyData* GetCurrency(std::string_view id) const;
    // The currency at `index`, or null when the index is outside the list.
    const CurrencyData* GetCurrency(int index) const;

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("currencies", currencies); }
};

} // namespace Quellhorn::Core::Currency
