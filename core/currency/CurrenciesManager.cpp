/*
 * Pairs each currency of the database with two save records, one for the bank and one for the
 * current run. OnStart fills both maps and `order` together, and the other methods walk `order` or
 * look up a single id. Until then, or without a save service, the maps are empty: lookups give
 * null and the bulk methods do nothing.
 */
#include "core/currency/CurrenciesManager.h"

#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::Core::Currency {

namespace {

Engine::Ref<CurrenciesManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

std::shared_ptr<CurrencySave> Find(const std::unordered_map<std::string, std::shared_ptr<CurrencySave>>& set,
                                   std::string_view id) {
    // The map is keyed by std::string, so the view is copied into one for the lookup.
    auto found = set.find(std::string(id));
    return found == set.end() ? nullptr : found->second;
}

} // namespace

CurrenciesManager* CurrenciesManager::Instance() {
    return instance.Get();
}

std::string CurrenciesManager::RecordName(std::string_view id, bool gameplay) {
    std::string name(id);
    if (gameplay)
        name += GAMEPLAY_SUFFIX;
    return name;
}

void CurrenciesManager::Init() {
    // This test must come before the next one: Init runs from the shell and again on waking, and
    // the live manager would otherwise destroy itself on the second call.
    if (instance.Get() == this)
        return;
    if (instance) {
        Engine::Destroy(*this);
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
}

void CurrenciesManager::OnCreate() {
    Init();
}

void CurrenciesManager::OnStart() {
    // A second manager is removed only at the end of the frame; it must not touch the records.
    if (instance.Get() != this)
        return;
    Save::ISaveManager* saves = ServiceLocator::SaveManager();
    if (!saves) {
        Engine::Log::Error("No save service: the currencies have no amounts");
        return;
    }
    for (const CurrencyData& data : database.currencies) {
        if (currencies.contains(data.id)) {
            Engine::Log::Error("The currency id \"{}\" is listed twice in the currencies database; the later "
                               "entry is ignored",
                               data.id);
            continue;
        }
        std::shared_ptr<CurrencySave> bank = saves->GetSave<CurrencySave>(RecordName(data.id, false));
        std::shared_ptr<CurrencySave> run = saves->GetSave<CurrencySave>(RecordName(data.id, true));
        // A currency enters `order` only when both records exist. That keeps every id in `order`
        // present in both maps, so the at() calls below do not throw.
        if (!bank || !run)
            continue;
        bank->Init(data);
        run->Init(data);
        order.push_back(data.id);
        currencies.emplace(data.id, std::move(bank));
        gameplayCurrencies.emplace(data.id, std::move(run));
    }
}

std::shared_ptr<CurrencySave> CurrenciesManager::GetCurrency(std::string_view id, bool gameplay) const {
    return Find(gameplay ? gameplayCurrencies : currencies, id);
}

std::shared_ptr<CurrencySave> CurrenciesManager::GetDefaultCurrency(bool gameplay) const {
    // Only the first entry is tried: if it got no records the result is null, not the second
    // currency.
    const CurrencyData* first = database.GetCurrency(0);
    return first ? GetCurrency(first->id, gameplay) : nullptr;
}

void CurrenciesManager::ApplyGameplayAmounts() {
    for (const std::string& id : order) {
        CurrencySave& run = *gameplayCurrencies.at(id);
        // A bank of 100 and a run of 25 become 125 and 0. The bank's listeners are called before
        // the run is cleared, so they still see 25 there. Deposit stops at the 32-bit maximum, and
        // what does not fit is lost with the clearing.
        currencies.at(id)->Deposit(run.Amount());
        run.Clear();
    }
}

void CurrenciesManager::EraseGameplayAmounts() {
    for (const std::string& id : order)
        gameplayCurrencies.at(id)->Clear();
}

std::vector<std::shared_ptr<CurrencySave>> CurrenciesManager::GetAllCurrencies(bool gameplay) const {
    // The list is new but its records are the shared ones, so a deposit made through it changes
    // the real amount.
    const auto& set = gameplay ? gameplayCurrencies : currencies;
    std::vector<std::shared_ptr<CurrencySave>> records;
    records.reserve(order.size());
    for (const std::string& id : order)
        records.push_back(set.at(id));
    return records;
}

} // namespace Quellhorn::Core::Currency
