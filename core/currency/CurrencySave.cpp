#include "core/currency/CurrencySave.h"

#include <algorithm>
#include <limits>

namespace Quellhorn::Core::Currency {

void CurrencySave::Init(const CurrencyData& currency) {
    data = currency;
}

void CurrencySave::Clear() {
    amount = 0;
}

void CurrencySave::Deposit(int32_t n) {
    SetAmount(int64_t{amount} + n);
    onAmountChanged(amount);
}

void CurrencySave::Withdraw(int32_t n) {
    SetAmount(std::max<int64_t>(int64_t{amount} - n, 0));
    onAmountChanged(amount);
}

bool CurrencySave::TryWithdraw(int32_t n) {
    if (amount < n)
        return false;
    SetAmount(int64_t{amount} - n);
    onAmountChanged(amount);
    return true;
}

void CurrencySave::SetAmount(int64_t value) {
    // Worked out in 64 bits so that a large deposit saturates instead of wrapping to a debt.
    amount = static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace Quellhorn::Core::Currency
