/*
 * Exercises HUD and menu widgets one at a time by building each by hand on a bare engine, stepping
 * frames and reading back its label text or icon. The fixture starts the engine, loads the default
 * sprites, creates the session and relic managers and binds one run record to the session. Tests
 * then change that record or the session directly, and the HUD widgets are expected to follow on a
 * later step. The daily preview is the exception: it has to fill its label when it is activated.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/hud/ComboHudBehavior.h"
#include "meta/hud/DifficultyBadgeHudBehavior.h"
#include "meta/hud/RelicHudBehavior.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/RunModifierUtility.h"
#include "meta/windows/DailyModifierPreviewBehavior.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn;

namespace {

Engine::Label& MakeLabel(const char* name) {
    return Engine::RectTransform::Create(name).gameObject().AddComponent<Engine::Label>();
}

// The run's session and relic managers on a bare engine, with a run record of their own.
class RunWidgetsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Engine::SpriteLibrary::LoadDefaultSheet();
        session = &Engine::GameObject::Create("Session").AddComponent<Meta::Session::GameSessionManager>();
        relics = &Engine::GameObject::Create("Relics").AddComponent<Meta::Relics::RelicsManager>();
        run = std::make_shared<Meta::Records::RunSessionSave>();
        // The test keeps its own shared pointer to the record, so it can change the run's state
        // without going through the session.
        session->BindSaves(run, nullptr, nullptr, nullptr, nullptr);
    }
    // Both managers belong to their game objects, so these pointers do not keep them alive. The
    // badge test destroys the session's object and must not use `session` after that.
    Meta::Session::GameSessionManager* session = nullptr;
    Meta::Relics::RelicsManager* relics = nullptr;
    std::shared_ptr<Meta::Records::RunSessionSave> run;
};

TEST_F(RunWidgetsTest, TheComboCountStaysEmptyUntilTheFirstComboAndIsWrittenOnlyOnChange) {
    Engine::Label& label = MakeLabel("Combo");
    label.gameObject().AddComponent<Meta::Hud::ComboHudBehavior>().comboLabel = &label;
    label.SetText("design-time text");
    // The first row must clear the design-time text. The second repeats count 0 after the label
    // was overwritten by hand, so a widget that wrote its text every frame would erase "left
    // alone" and fail.
    const std::pair<int, const char*> frames[] = {
        {0, ""}, {0, "left alone"}, {1, "Combos: 1"}, {3, "Combos: 3"}};
    for (auto [count, expected] : frames) {
        run->SetComboBurstCount(count);
        if (std::string(expected) == "left alone")
            label.SetText("left alone");
        Step();
        EXPECT_EQ(label.text(), expected) << count;
    }
}

TEST_F(RunWidgetsTest, TheBadgeNamesTheModeAndTier) {
    Engine::Label& label = MakeLabel("Badge");
    label.gameObject().AddComponent<Meta::Hud::DifficultyBadgeHudBehavior>().badgeLabel = &label;
    session->ConfigureEndless(Meta::Session::DifficultyTier::Hard);
    Step();
    EXPECT_EQ(label.text(), "Endless \u00B7 Hard");
    // Switching mode replaces the tier as well: the Hard set for the endless run must not linger
    // in the badge.
    session->ConfigureDailyChallenge(true);
    Step();
    EXPECT_EQ(label.text(), "DailyChallenge \u00B7 Normal");
    // With the session gone, the badge has two steps to go blank instead of keeping the last mode
    // it showed.
    Engine::Destroy(session->gameObject());
    Step();
    Step();
    EXPECT_EQ(label.text(), "");
}

TEST_F(RunWidgetsTest, RelicSlotsShowHeldRelicsAndAnUnknownIdByItsName) {
    auto& root = Engine::RectTransform::Create("Relics HUD");
    auto& hud = root.gameObject().AddComponent<Meta::Hud::RelicHudBehavior>();
    const Engine::Sprite* empty = Engine::SpriteLibrary::Find("panel");
    hud.emptySlotSprite = empty;
    // Three slots for two relics, so the last one shows how an empty slot looks beside filled
    // ones.
    for (int i = 0; i < 3; ++i) {
        hud.slotIcons.emplace_back(
            &Engine::RectTransform::Create("Icon", root).gameObject().AddComponent<Engine::UiImage>());
        hud.slotLabels.emplace_back(&MakeLabel("Name"));
    }
    ASSERT_TRUE(run->TryAddRelic("glass_soul", 3));
    ASSERT_TRUE(run->TryAddRelic("relic_from_an_older_build", 3));
    Step();
    EXPECT_EQ(hud.slotLabels[0]->text(), "Glass Soul");
    EXPECT_EQ(hud.slotLabels[1]->text(), "relic_from_an_older_build");
    EXPECT_EQ(hud.slotLabels[2]->text(), "");
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(hud.slotIcons[i]->sprite(), nullptr);
        EXPECT_EQ(hud.slotIcons[i]->color().a, 1) << i;
    }
    // An empty slot is dimmed to 0.35 alpha, while the held relics above are fully opaque.
    EXPECT_FLOAT_EQ(hud.slotIcons[2]->color().a, 0.35f);

    // Paused, the slots are not looked at again.
    ASSERT_TRUE(run->TryAddRelic("lucky_coin", 3));
    Engine::Time::SetTimeScale(0);
    // Thirty paused steps are twice the fifteen that suffice once time runs again, so the blank
    // label cannot be put down to too few frames.
    Steps(30);
    EXPECT_EQ(hud.slotLabels[2]->text(), "");
    Engine::Time::SetTimeScale(1);
    Steps(15);
    EXPECT_EQ(hud.slotLabels[2]->text(), "Lucky Coin");
}

TEST_F(RunWidgetsTest, TheDailyPreviewNamesTodaysThreeModifiers) {
    Engine::Label& label = MakeLabel("Daily");
    // The object is inactive while the component is added, so `modifiersLabel` is set before the
    // component first goes live. No step follows the activation, so that alone must write the
    // text.
    label.gameObject().SetActive(false);
    label.gameObject().AddComponent<Meta::Windows::DailyModifierPreviewBehavior>().modifiersLabel = &label;
    label.gameObject().SetActive(true);
    const auto modifiers = Meta::Session::RunModifierUtility::GetDailyModifiers(
        Meta::Session::RunModifierUtility::GetUtcDailySeed());
    ASSERT_EQ(modifiers.size(), 3u);
    EXPECT_EQ(label.text(), "Today: " + modifiers[0].DisplayName + " \u00B7 " + modifiers[1].DisplayName +
                                " \u00B7 " + modifiers[2].DisplayName);
}

} // namespace
