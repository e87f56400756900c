/*
 * Turns coins into whole currency units while a file-wide remainder collects the fractions between
 * them. Each finite total updates the remainder, even when no whole unit is ready to deposit.
 */
#include "run/drops/CoinDropBehavior.h"

#include "core/currency/CurrenciesManager.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quellhorn::Core::Drop {

namespace {

float remainder = 0;

Engine::StartupHook clearRemainder{Engine::StartupPhase::ProcessStart, [] { remainder = 0; }};

} // namespace

float CoinDropBehavior::Remainder() {
    return remainder;
}

void CoinDropBehavior::SetRemainder(float value) {
    remainder = value;
}

void CoinDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    gameObject().SetActive(false);
    const PlayerBehavior* hero = PlayerBehavior::Player();
    // In double, so the fraction carried over stays exact over thousands of coins.
    const double total = double(hero ? hero->GoldMultiplier() : 1.0f) * amount + remainder;
    // Leaves before the remainder changes, as an infinite or NaN carry would spoil every later
    // coin.
    if (!std::isfinite(total))
        return;
    // With amount 1 and a multiplier of 0.4, the carry goes 0.4, 0.8, then a total of 1.2 deposits
    // 1 and keeps 0.2.
    const double whole = std::floor(total);
    remainder = static_cast<float>(total - whole);
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    const auto deposited =
        static_cast<int32_t>(std::clamp(whole, 0.0, double(std::numeric_limits<int32_t>::max())));
    Currency::CurrenciesManager* currencies = Currency::CurrenciesManager::Instance();
    if (!currencies || deposited == 0)
        return;
    auto record = currencies->GetCurrency(currencyId, true);
    if (!record)
        record = currencies->GetDefaultCurrency(true);
    if (record)
        record->Deposit(deposited);
}

} // namespace Quellhorn::Core::Drop
