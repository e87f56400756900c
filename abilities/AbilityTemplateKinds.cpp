/*
 * Keeps one process-wide table from template name to record kind, where setting a name again
 * replaces its kind.
 */
#include "abilities/AbilityTemplateKinds.h"

#include <functional>
#include <map>

namespace Quellhorn::Core::Abilities {

namespace {

std::map<std::string, std::string, std::less<>>& Kinds() {
    // Built on first use, so registrations from other source files can run before this file's own
    // statics.
    static std::map<std::string, std::string, std::less<>> kinds;
    return kinds;
}

} // namespace

void AbilityTemplateKinds::Set(const std::string& templateName, std::string_view kindName) {
    Kinds()[templateName] = std::string(kindName);
}

std::string_view AbilityTemplateKinds::Of(std::string_view templateName) {
    auto found = Kinds().find(templateName);
    return found == Kinds().end() ? std::string_view() : std::string_view(found->second);
}

} // namespace Quellhorn::Core::Abilities
