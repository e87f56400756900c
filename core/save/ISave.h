#pragma once

#include "engine/Json.h"

#include <memory>

namespace Quellhorn::Core::Save {

// A save record: a plain class whose stored fields, listed by Visit in declaration order, are its
// JSON keys. The default constructor's values are the record's defaults. Records are shared by
// reference: whoever asks for one keeps the same object for the whole process and changes it in
// place; the next save stores its state at that moment.
class ISave {
public:
    virtual ~ISave() = default;
    // Called just before the record is turned into JSON: a record that keeps working state outside
    // its stored fields (a map, a cache) copies it into them here.
    virtual void Flush() {}
    // Lists the stored fields, in declaration order, for the JSON writer and reader.
    virtual void Visit(Engine::RecordVisitor& visitor) = 0;
};

// Makes a record of one type with its defaults; how a cell learns the type it decodes into.
using RecordFactory = std::shared_ptr<ISave> (*)();

// The factory of record type T.
template <class T> std::shared_ptr<ISave> MakeRecord() {
    static_assert(std::is_base_of_v<ISave, T>, "save records implement ISave");
    return std::make_shared<T>();
}

} // namespace Quellhorn::Core::Save
