/*
 * Exercises currency amounts from one save record up to the label that shows them. A table of
 * cases drives a bare CurrencySave, the database tests cover lookup and the stored JSON, and the
 * fixtures run a manager whose records live in the save service. An id has two records there, a
 * bank amount and a run amount, which ApplyGameplayAmounts merges into the bank and
 * EraseGameplayAmounts drops. The fixtures step the engine after adding a manager so that it has
 * started before a test asks it for records. A test that restarts the engine has to make a new
 * manager before going on.
 */
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencyId.h"
#include "core/currency/CurrencySave.h"
#include "core/currency/CurrencyScreenIncicatorBehavior.h"
#include "core/currency/Price.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Currency;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// What one operation on an amount of `start` should leave.
struct AmountCase {
    const char* name;
    int32_t start;
    // A plain function pointer, so the lambdas in the table can't capture; an outcome travels back
    // through `result`, which void operations leave untouched.
    void (*operation)(CurrencySave&, bool& result);
    bool result;
    int32_t amount;
    // Amounts the listener should receive, in order. An empty list means the operation must not
    // notify at all.
    std::vector<int32_t> events;
};

TEST(CurrencySaveTest, OperationsChangeTheAmountAndTellTheListeners) {
    // Withdraw and TryWithdraw differ when asked for 50 out of 30: the first stops at 0 and
    // reports it, the second returns false, keeps 30 and reports nothing. Deposit clamps in the
    // same way at the top, so 10 plus Max gives Max instead of wrapping round to a negative
    // amount.
    const AmountCase cases[] = {
        {"deposit", 30, [](CurrencySave& s, bool&) { s.Deposit(20); }, true, 50, {50}},
        {"deposit past the 32-bit range stops at its end",
         10,
         [](CurrencySave& s, bool&) { s.Deposit(Max); },
         true,
         Max,
         {Max}},
        {"withdraw", 30, [](CurrencySave& s, bool&) { s.Withdraw(10); }, true, 20, {20}},
        {"withdraw more than held leaves 0",
         30,
         [](CurrencySave& s, bool&) { s.Withdraw(50); },
         true,
         0,
         {0}},
        {"try-withdraw more than held",
         30,
         [](CurrencySave& s, bool& r) { r = s.TryWithdraw(50); },
         false,
         30,
         {}},
        {"try-withdraw all", 30, [](CurrencySave& s, bool& r) { r = s.TryWithdraw(30); }, true, 0, {0}},
        {"can afford exactly", 30, [](CurrencySave& s, bool& r) { r = s.CanAfford(30); }, true, 30, {}},
        {"cannot afford one more", 30, [](CurrencySave& s, bool& r) { r = s.CanAfford(31); }, false, 30, {}},
        {"clear tells nobody", 30, [](CurrencySave& s, bool&) { s.Clear(); }, true, 0, {}},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencySave save;
        // The starting deposit comes before the listener is added, so its own event stays out of
        // the recorded list.
        save.Deposit(c.start);
        std::vector<int32_t> events;
        save.onAmountChanged.Add([&events](int32_t amount) { events.push_back(amount); });
        // Starts as true because the rows for void operations expect true; a row that expects
        // false has to get it from the call itself.
        bool result = true;
        c.operation(save, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(save.Amount(), c.amount);
        EXPECT_EQ(events, c.events);
    }
}

TEST(CurrenciesDatabaseTest, LooksCurrenciesUpByIdAndIndex) {
    // The third entry repeats the id "gold" to show that a lookup by id returns the first match.
    // With three entries the valid indices are 0 to 2, so 3 and -1 both give null.
    CurrenciesDatabase database{{{"gold", "Gold", "coin"}, {"gems", "Gems", "gem"}, {"gold", "Other", ""}}};
    ASSERT_NE(database.GetCurrency("gold"), nullptr);
    EXPECT_EQ(database.GetCurrency("gold")->Name(), "Gold");
    EXPECT_EQ(database.GetCurrency("silver"), nullptr);
    EXPECT_EQ(database.GetCurrency(1)->ID(), "gems");
    EXPECT_EQ(database.GetCurrency(3), nullptr);
    EXPECT_EQ(database.GetCurrency(-1), nullptr);
}

TEST(CurrenciesDatabaseTest, IdsAndPricesKeepTheirStoredKeys) {
    CurrencyId id;
    ASSERT_TRUE(Engine::Json::FromText("{\"value\":\"gems\"}", id));
    // Binding to a string reference needs CurrencyId to convert implicitly, and the
    // copy-initialisation from std::string below needs the conversion the other way. Making either
    // one explicit stops this test from compiling.
    const std::string& text = id;
    EXPECT_EQ(text, "gems");
    CurrencyId fromText = std::string("gold");
    EXPECT_EQ(Engine::Json::ToText(fromText), "{\"value\":\"gold\"}");
    Price price("gems", 40);
    EXPECT_EQ(price.CurrencyId(), "gems");
    EXPECT_EQ(price.Amount(), 40);
    // Comparing the whole text fixes key names and their order. A renamed key would no longer
    // match records that were already written.
    EXPECT_EQ(Engine::Json::ToText(price), "{\"currencyId\":\"gems\",\"amount\":40}");
}

TEST(CurrenciesDatabaseTest, TheShippedDatabaseReadsCleanlyWithGoldFirst) {
    // Must exist before Load runs, or errors logged while reading would not be counted.
    LogCapture capture;
    CurrenciesDatabase database = CurrenciesDatabase::Load();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // Stops the test on an empty database, where the null result for index 0 would be dereferenced
    // below.
    ASSERT_GE(database.Count(), 1);
    EXPECT_EQ(database.GetCurrency(0)->ID(), "gold");
}

// A save service and a currencies manager of gold and gems, started.
class CurrenciesManagerTest : public Testing::SavedServiceTest {
protected:
    // The base set-up runs first because MakeManager relies on the services and engine it
    // prepares.
    void SetUp() override {
        SavedServiceTest::SetUp();
        manager = &MakeManager();
    }

    // Also used after a Restart, to build a new manager with the same two currencies. The database
    // is filled in the callback so that it is in place when the following step starts the manager.
    CurrenciesManager& MakeManager() {
        CurrenciesManager& made = AddService<CurrenciesManager>("Currencies", [](CurrenciesManager& m) {
            m.database.currencies = {{"gold", "Gold", "coin"}, {"gems", "Gems", "gem"}};
        });
        Step();
        return made;
    }

    // Dereferences the lookup directly, so pass only ids from the fixture's database; an unknown
    // id such as "silver" gives null.
    CurrencySave& Bank(const char* id) { return *manager->GetCurrency(id, false); }
    CurrencySave& Run(const char* id) { return *manager->GetCurrency(id, true); }

    // Restart does not refresh this pointer. A test that restarts must assign it again before it
    // calls Bank or Run.
    CurrenciesManager* manager = nullptr;
};

TEST_F(CurrenciesManagerTest, AmountsAreTheSaveRecordsOfTheIdAndOfTheIdWithTheGameplaySuffix) {
    // These compare pointers: the manager must hand out the very object kept by the save service,
    // not a copy with an equal amount.
    EXPECT_EQ(manager->GetCurrency("gold", false), saves->GetSave<CurrencySave>("gold"));
    EXPECT_EQ(manager->GetCurrency("gold", true), saves->GetSave<CurrencySave>("gold:___GAMEPLAY___"));
    EXPECT_EQ(manager->GetCurrency("gems", true), saves->GetSave<CurrencySave>("gems:___GAMEPLAY___"));
    EXPECT_EQ(Bank("gems").Id(), "gems");
    EXPECT_EQ(Run("gold").Data().Icon(), "coin");
    EXPECT_EQ(manager->GetCurrency("silver", false), nullptr);
    EXPECT_EQ(manager->GetDefaultCurrency(true), manager->GetCurrency("gold", true));

    // Run records are stored under the suffixed key, yet Id() still gives the plain database id.
    // The list follows database order, gold before gems.
    std::vector<std::shared_ptr<CurrencySave>> all = manager->GetAllCurrencies(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Id(), "gold");
    EXPECT_EQ(all[1]->Id(), "gems");
}

TEST_F(CurrenciesManagerTest, BothAmountsSurviveARestart) {
    Bank("gold").Deposit(300);
    Run("gold").Deposit(120);
    // The record stores the amount alone; name and icon are not written with it.
    EXPECT_EQ(Engine::Json::ToText(Bank("gold")), "{\"amount\":300}");

    Restart();
    // The new manager has to find the amounts through the save service, since nothing is carried
    // over from the old one in memory.
    manager = &MakeManager();
    EXPECT_EQ(Bank("gold").Amount(), 300);
    EXPECT_EQ(Run("gold").Amount(), 120);
    EXPECT_EQ(Bank("gems").Amount(), 0);
}

TEST_F(CurrenciesManagerTest, ApplyMovesRunAmountsToTheBankWithOneBankEventEach) {
    Bank("gold").Deposit(300);
    Run("gold").Deposit(120);
    Run("gems").Deposit(7);
    std::vector<std::string> events;
    // The listeners capture `id` by value because the loop variable is gone by the time they are
    // called; `events` outlives the calls and is captured by reference.
    for (const char* id : {"gold", "gems"}) {
        Bank(id).onAmountChanged.Add(
            [&events, id](int32_t n) { events.push_back(std::string(id) + " " + std::to_string(n)); });
        Run(id).onAmountChanged.Add(
            [&events, id](int32_t n) { events.push_back(std::string(id) + " run " + std::to_string(n)); });
    }

    // Gold goes from 300 to 420 with the run's 120 added, and gems from 0 to 7.
    manager->ApplyGameplayAmounts();
    EXPECT_EQ(Bank("gold").Amount(), 420);
    EXPECT_EQ(Bank("gems").Amount(), 7);
    EXPECT_EQ(Run("gold").Amount(), 0);
    EXPECT_EQ(Run("gems").Amount(), 0);
    // A " run " entry here would mean that emptying the run amounts had notified listeners. The
    // bank events come in database order.
    EXPECT_EQ(events, (std::vector<std::string>{"gold 420", "gems 7"}));
}

TEST_F(CurrenciesManagerTest, EraseClearsRunAmountsSilentlyAndLeavesTheBank) {
    Bank("gold").Deposit(300);
    Run("gold").Deposit(120);
    int events = 0;
    // Added after the deposit, so the count covers the erase alone.
    Run("gold").onAmountChanged.Add([&events](int32_t) { ++events; });

    manager->EraseGameplayAmounts();
    EXPECT_EQ(Run("gold").Amount(), 0);
    EXPECT_EQ(Bank("gold").Amount(), 300);
    EXPECT_EQ(events, 0);
}

TEST_F(CurrenciesManagerTest, ASecondManagerRemovesItselfAndLeavesTheRecordsAlone) {
    Run("gold").Deposit(5);
    CurrenciesManager& second = AddService<CurrenciesManager>("Currencies 2", [](CurrenciesManager& m) {
        m.database.currencies = {{"gold", "Changed", ""}};
    });
    // Both handles turn false once their object is destroyed. After the step, `second` may refer
    // to a dead component, so the test looks at these handles instead.
    Engine::Ref<CurrenciesManager> secondRef(&second);
    Engine::GameObject& secondObject = second.gameObject();
    Engine::Ref<Engine::GameObject> objectRef(&secondObject);
    Step();
    // The extra manager removes its own component but leaves the game object that carried it,
    // which may hold other components.
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(CurrenciesManager::Instance(), manager);
    // The second database named gold "Changed"; the old name and the amount of 5 show that it
    // never reached the existing records.
    EXPECT_EQ(Run("gold").Data().Name(), "Gold");
    EXPECT_EQ(Run("gold").Amount(), 5);
    // The shell's own call to Init on the live manager changes nothing.
    manager->Init();
    // Gives a removal wrongly requested by Init a frame to take effect before the instance is
    // compared.
    Step();
    EXPECT_EQ(CurrenciesManager::Instance(), manager);
}

TEST_F(CurrenciesManagerTest, AnIdListedTwiceIsLoggedAndCountedOnce) {
    // Drops the manager made by SetUp. Otherwise the one added below would be a second manager and
    // would remove itself.
    Restart();
    LogCapture capture;
    manager = &AddService<CurrenciesManager>("Currencies", [](CurrenciesManager& m) {
        m.database.currencies = {{"gold", "Gold", ""}, {"gold", "Gold again", ""}};
    });
    Step();
    // The duplicate is reported when the manager starts, and the first entry wins: one record
    // remains, named "Gold" and not "Gold again".
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"gold\" is listed twice"));
    EXPECT_EQ(manager->GetAllCurrencies(false).size(), 1u);
    EXPECT_EQ(Bank("gold").Data().Name(), "Gold");
}

} // namespace

// Builds indicators on top of the running gold and gems manager, so their labels can be compared
// with real bank and run amounts.
class CurrencyIndicatorTest : public CurrenciesManagerTest {
protected:
    // An indicator of `id` whose label starts blank; started on the next frame.
    CurrencyScreenIncicatorBehavior& MakeIndicator(const std::string& id, bool gameplay,
                                                   bool byHiddenId = false) {
        return AddService<CurrencyScreenIncicatorBehavior>(
            "Indicator", [&](CurrencyScreenIncicatorBehavior& i) {
                i.label = &Engine::GameObject::Create("Amount", i.transform()).AddComponent<Engine::Label>();
                (byHiddenId ? i.currencyID : i.currency.value) = id;
                i.useTempGameplayCurrency = gameplay;
            });
    }
};

TEST_F(CurrencyIndicatorTest, ShowsTheChosenAmountAndFollowsItsChanges) {
    Bank("gold").Deposit(300);
    Run("gold").Deposit(12);
    CurrencyScreenIncicatorBehavior& bank = MakeIndicator("gold", false);
    CurrencyScreenIncicatorBehavior& run = MakeIndicator("gold", true, true);
    Step();
    EXPECT_EQ(bank.label->text(), "300");
    EXPECT_EQ(run.label->text(), "12") << "the hidden id names the currency when the reference is empty";
    Run("gold").Deposit(8);
    EXPECT_EQ(run.label->text(), "20");
    EXPECT_EQ(bank.label->text(), "300");
    // Moves the run's 20 into the bank, which shows 320 through its change event. The run amount
    // is cleared without an event, so that label stays at its old text.
    manager->ApplyGameplayAmounts();
    EXPECT_EQ(bank.label->text(), "320");
    EXPECT_EQ(run.label->text(), "20") << "clearing the run amount tells nobody";

    Engine::Destroy(bank.gameObject());
    // Lets the destruction take effect before the deposit. A subscription that outlived the
    // indicator would then be called on a dead object.
    Step();
    Bank("gold").Deposit(1); // must not reach the destroyed indicator
}

TEST_F(CurrencyIndicatorTest, AnUnknownCurrencyIsLoggedAndLeavesTheLabelAlone) {
    LogCapture capture;
    CurrencyScreenIncicatorBehavior& indicator = MakeIndicator("silver", false);
    // Set before the first step, so the text would be lost if starting with an unknown currency
    // wrote anything to the label.
    indicator.label->SetText("designed");
    Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Could not find silver in currencies database"));
    EXPECT_EQ(indicator.label->text(), "designed");
    EXPECT_EQ(indicator.Currency(), nullptr);
}
