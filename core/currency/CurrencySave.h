#pragma once

#include "core/currency/CurrencyData.h"
#include "core/save/ISave.h"
#include "engine/Event.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Currency {

// One saved amount of one currency: the bank amount kept between runs, or the amount collected in
// the current run. It is a save record (stored as {"amount": n}) that lives in the save database
// for the whole process; the currencies manager tells it which currency it counts. Every change
// but Clear tells the listeners the new amount, so labels follow it. A change that would leave the
// 32-bit range stops at its end instead of wrapping around.
class CurrencySave : public Save::ISave {
public:
    // Called with the new amount after every deposit and withdrawal.
    Engine::Event<int32_t> onAmountChanged;

    // The amount held, in whole units.
    int32_t Amount() const { return amount; }
    // The currency counted; empty until Init.
    const CurrencyData& Data() const { return data; }
    // The id of the currency counted.
    const std::string& Id() const { return data.id; }

    // Nothing to copy: the amount is the stored field itself.
    void Flush() override {}
    // Tells the record which currency it counts.
    virtual void Init(const CurrencyData& currency);
    // Sets the amount to 0 without telling the listeners.
    virtual void Clear();

    // Adds `n` and tells the listeners.
    void Deposit(int32_t n);
    // Takes `n`, leaving at least 0, and tells the listeners.
    void Withdraw(int32_t n);
    // Takes `n` and tells the listeners when at least `n` is held; otherwise false and no change.
    bool TryWithdraw(int32_t n);
    // True when at least `n` is held.
    bool CanAfford(int32_t n) const { return amount >= n; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("amount", amount); }

private:
    void SetAmount(int64_t value);

    int32_t amount = 0;
    CurrencyData data;
};

} // namespace Quellhorn::Core::Currency
