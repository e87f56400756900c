#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quellhorn::Core::Currency {

// What something costs: an amount of one currency, named by its id. Part of design-time records
// (the upgrade levels) and made at run time by the shops.
struct Price {
    // The id of the currency charged; an unknown id means the default currency.
    std::string currencyId;
    // The amount charged, in whole units of that currency.
    int32_t amount = 0;

    Price() = default;
    // A price of `priceAmount` units of the currency `priceCurrencyId`.
    Price(std::string priceCurrencyId, int32_t priceAmount)
        : currencyId(std::move(priceCurrencyId)), amount(priceAmount) {}

    // The id of the currency charged.
    const std::string& CurrencyId() const { return currencyId; }
    // The amount charged.
    int32_t Amount() const { return amount; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("currencyId", currencyId);
        visitor.Field("amount", amount);
    }
};

} // namespace Quellhorn::Core::Currency
