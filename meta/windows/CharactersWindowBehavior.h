#pragma once

#include "engine/Templates.h"
#include "meta/windows/ListWindowBehavior.h"

#include <memory>

namespace Quellhorn::Core {
struct CharactersDatabase;
namespace Abilities {
struct AbilitiesDatabase;
}
} // namespace Quellhorn::Core

namespace Quellhorn::Meta::Windows {

// The lobby's characters window: every character of the catalogue as an entry that buys or
// selects it. At `Init` it makes sure a character the catalogue knows is selected (a fresh save,
// or one whose character is gone, gets the first one, bought and selected).
class CharactersWindowBehavior : public ListWindowBehavior {
public:
    // Design-time: the character catalogue, the ability catalogue for the starting abilities'
    // icons, and the template of one entry (a `CharacterItemBehavior` at its root).
    std::shared_ptr<const Core::CharactersDatabase> database;
    std::shared_ptr<const Core::Abilities::AbilitiesDatabase> abilitiesDatabase;
    Engine::Template itemTemplate;

protected:
    void BuildItems() override;
};

} // namespace Quellhorn::Meta::Windows
