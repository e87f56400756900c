/*
 * Reads and writes through the same calls: the template travels as its name, and only reading
 * turns that name back into a template.
 */
#include "core/pool/PoolData.h"

namespace Quellhorn::Core::Pool {

void PoolData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("name", name);
    std::string templateName = templateObject.name();
    visitor.Field("templateObject", templateName);
    if (visitor.IsReading())
        templateObject = templateName.empty() ? Engine::Template() : Engine::Template::Named(templateName);
    visitor.Field("size", size);
}

} // namespace Quellhorn::Core::Pool
