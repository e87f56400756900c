/*
 * Resolves a currency id to its save record, shows the amount and icon once, then redraws from the
 * record whenever it announces a change. A failed lookup leaves the record empty, and both
 * subscribing and unsubscribing depend on it being found.
 */
#include "core/currency/CurrencyScreenIncicatorBehavior.h"

#include "core/currency/CurrenciesManager.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"

namespace Quellhorn::Core::Currency {

void CurrencyScreenIncicatorBehavior::OnStart() {
    const std::string& id = currency.value.empty() ? currencyID : currency.value;
    CurrenciesManager* manager = CurrenciesManager::Instance();
    record = manager ? manager->GetCurrency(id, useTempGameplayCurrency) : nullptr;
    if (!record) {
        Engine::Log::Error("Could not find {} in currencies database", id);
        return;
    }
    UpdateIndicator();
    SetIcon(Engine::Sprite::Find(record->Data().Icon()));
    record->onAmountChanged.Add(this, &CurrencyScreenIncicatorBehavior::OnAmountChanged);
}

void CurrencyScreenIncicatorBehavior::OnDestroy() {
    if (record)
        record->onAmountChanged.Remove(this, &CurrencyScreenIncicatorBehavior::OnAmountChanged);
}

// The passed amount is ignored, because UpdateIndicator reads the current one from the record.
void CurrencyScreenIncicatorBehavior::OnAmountChanged(int) {
    UpdateIndicator();
}

void CurrencyScreenIncicatorBehavior::UpdateIndicator() {
    SetAmount(record->Amount());
}

} // namespace Quellhorn::Core::Currency
