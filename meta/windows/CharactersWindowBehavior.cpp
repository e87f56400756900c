/*
 * Fills the characters window with one entry per catalogue character, in catalogue order, after
 * making sure that the record's selection is one the catalogue knows.
 */
#include "meta/windows/CharactersWindowBehavior.h"

#include "abilities/AbilitiesDatabase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "meta/windows/CharacterItemBehavior.h"
#include "meta/windows/ListItemUtility.h"
#include "run/characters/CharactersDatabase.h"
#include "run/characters/CharactersSave.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

void CharactersWindowBehavior::BuildItems() {
    if (!database)
        return;
    std::shared_ptr<Core::CharactersSave> record;
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        record = saves->GetSave<Core::CharactersSave>(Core::CharactersSave::SAVE_NAME);
    // This repair comes before the entries are made, so their first draw already shows the right
    // one as selected. With an empty catalogue there is no first character, and the record stays
    // as it is.
    if (record && !database->GetCharacterData(record->SelectedCharacterId())) {
        if (std::optional<Core::CharacterData> first = database->GetCharacterData(0)) {
            if (!record->HasCharacterBeenBought(first->Id()))
                record->AddBoughtCharacter(first->Id());
            record->SetSelectedCharacterId(first->Id());
        }
    }
    for (int i = 0; i < database->CharactersCount(); ++i) {
        auto* item = MakeListItem<CharacterItemBehavior>(itemTemplate, itemsParent.Get());
        // The entries share one template, so a failure ends the loop; those already added stay in
        // the list.
        if (!item)
            return;
        item->Init(*database->GetCharacterData(i), abilitiesDatabase.get());
        AddItem(*item);
    }
}

} // namespace Quellhorn::Meta::Windows
