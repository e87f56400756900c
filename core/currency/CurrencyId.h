#pragma once

#include "engine/Json.h"

#include <string>
#include <utility>

namespace Quellhorn::Core::Currency {

// A design-time reference to a currency by its id, as a widget or a price names it. Converts to
// and from the plain text of the id.
struct CurrencyId {
    // The id of the currency; empty when none is chosen.
    std::string value;

    CurrencyId() = default;
    // A reference to the currency with id `id`.
    CurrencyId(std::string id) : value(std::move(id)) {}
    // The id as text.
    operator const std::string&() const { return value; }

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("value", value); }
};

} // namespace Quellhorn::Core::Currency
