#pragma once

#include <string>
#include <string_view>

namespace Quellhorn::Core::Abilities {

// Which kind of ability record the component of each registered ability template takes, so the
// catalogue can refuse a record whose template carries another ability's component (it would be
// owned, saved and listed, and never work). Templates register their kind beside themselves at
// process start; a template that registered none is not judged here.
class AbilityTemplateKinds {
public:
    // Notes that `templateName` makes the component of `Behavior`.
    template <class Behavior> static void Note(const std::string& templateName) {
        Set(templateName, Behavior::DataType::KIND);
    }
    // Notes that `templateName` makes a component taking records of `kindName`.
    static void Set(const std::string& templateName, std::string_view kindName);
    // The record kind the template's component takes, or empty when the template noted none.
    static std::string_view Of(std::string_view templateName);
};

} // namespace Quellhorn::Core::Abilities
