#pragma once

#include "engine/Json.h"

#include <string>
#include <utility>

namespace Quellhorn::Core {

// The string id of a stage or a character, the key by which saves remember them. Design records
// hold it as a small record so that an editor can lock it once it is in use; the lock is an
// editor matter and is not stored. Converts to and from the plain text of the id.
struct Id {
    // The id itself; stable once stored in a save.
    std::string value;
    // Editor only: whether the id may still be changed. Not stored.
    bool canEdit = false;

    Id() = default;
    // An id of `id`, locked for editing.
    Id(std::string id) : value(std::move(id)) {}
    // The id as text.
    operator const std::string&() const { return value; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("value", value); }
};

} // namespace Quellhorn::Core
