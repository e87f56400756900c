#pragma once

#include "engine/Json.h"

#include <string>

namespace Quellhorn::Core::Currency {

// One currency as the designers define it in the currency database: the id its amounts are saved
// under, the name players read and the picture that labels its amounts. Design-time data, copied
// into each amount record so the record never depends on the database staying alive.
struct CurrencyData {
    // The unique id; also the save record name of the bank amount.
    std::string id;
    // The name shown to players.
    std::string name;
    // The name of the sprite shown beside amounts.
    std::string icon;

    // The unique id.
    const std::string& ID() const { return id; }
    // The name shown to players.
    const std::string& Name() const { return name; }
    // The name of the sprite shown beside amounts.
    const std::string& Icon() const { return icon; }

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("id", id);
        visitor.Field("name", name);
        visitor.Field("icon", icon);
    }
};

} // namespace Quellhorn::Core::Currency
