/*
 * Opens the talent tree and the codex from the main menu and checks that their text follows the
 * save records behind them. The tests change a record directly and then call Refresh, whereas
 * unlocking through a node's button makes the tree update itself. Both windows have to be opened
 * before their save pointers are used.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "meta/records/CodexSave.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/windows/CodexWindowBehavior.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "run/shell/GameController.h"
#include "tests/support/GameScenesTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn;
using Meta::Windows::CodexWindowBehavior;
using Meta::Windows::TalentTreeWindowBehavior;

namespace {

// The real main menu's talent tree and codex, on a fresh save.
class TalentAndCodexWindowsTest : public Testing::GameScenesTest {
protected:
    // The node buttons the tree shows now, in order.
    static std::vector<Engine::Button*> NodeButtons(const TalentTreeWindowBehavior& tree) {
        // The pointers are good only until the tree rebuilds its nodes, so a caller has to collect
        // them again after an unlock.
        std::vector<Engine::Button*> buttons;
        for (Engine::Transform* child : tree.nodesContainer->transform().children())
            if (child->gameObject().activeSelf())
                buttons.push_back(child->gameObject().GetComponent<Engine::Button>());
        return buttons;
    }
    static std::string Text(const Engine::Button& button) {
        return button.gameObject().GetComponentInChildren<Engine::Label>()->text();
    }
};

TEST_F(TalentAndCodexWindowsTest, FourPointsUnlockTheExtraRerollButNotTheExpandedMind) {
    auto* tree = Engine::FindObjectOfType<TalentTreeWindowBehavior>(true);
    ASSERT_NE(tree, nullptr);
    tree->Open();
    ASSERT_NE(tree->talentSave, nullptr) << "fetched when the window is first made live";
    tree->talentSave->AddPoints(4);
    // The points went straight into the record, so the window is told to read it again before its
    // label is checked.
    tree->Refresh();
    EXPECT_EQ(tree->pointsLabel->text(), "Talent Points: 4");
    std::vector<Engine::Button*> nodes = NodeButtons(*tree);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(Text(*nodes[0]), "Extra Reroll (3 pts)");
    EXPECT_EQ(Text(*nodes[1]), "Expanded Mind (5 pts)");
    EXPECT_EQ(Text(*nodes[2]), "Golden Instinct (8 pts)");

    // Four points less the cost of three leave one, and the label must follow without a call to
    // Refresh.
    nodes[0]->onClick();
    EXPECT_EQ(tree->talentSave->TalentPoints(), 1);
    EXPECT_TRUE(tree->talentSave->IsUnlocked(Meta::Records::TalentTreeIds::ExtraReroll));
    EXPECT_EQ(tree->pointsLabel->text(), "Talent Points: 1");
    // The step lets the replaced buttons go before the children are counted again; otherwise old
    // and new ones could be mixed.
    Step();
    nodes = NodeButtons(*tree);
    ASSERT_EQ(nodes.size(), 3u) << "the old buttons went with the rebuild";
    EXPECT_EQ(Text(*nodes[0]), "Extra Reroll (Unlocked)");
    EXPECT_FALSE(nodes[0]->interactable());
    EXPECT_TRUE(nodes[1]->interactable()) << "still locked, so still offered";
    // One point is left against a price of five, so the click is accepted by the button but the
    // unlock must fail.
    nodes[1]->onClick();
    EXPECT_FALSE(tree->talentSave->IsUnlocked(Meta::Records::TalentTreeIds::ExpandedMind));
    EXPECT_EQ(tree->talentSave->TalentPoints(), 1) << "a failed unlock costs nothing";
    tree->Close();
    EXPECT_FALSE(tree->gameObject().activeSelf());
}

TEST_F(TalentAndCodexWindowsTest, TheCodexListsWhatWasDiscovered) {
    auto* codex = Engine::FindObjectOfType<CodexWindowBehavior>(true);
    ASSERT_NE(codex, nullptr);
    codex->Open();
    EXPECT_EQ(codex->bodyText->text(),
              "Discovered:\n(none yet)\n\nEvolutions:\n(none yet)\n\nFirst combo discovered: No");
    // The relics are added out of alphabetical order, so the expected text below shows that the
    // codex keeps the order of discovery.
    codex->codexSave->DiscoverRelic("time_shard");
    codex->codexSave->DiscoverRelic("glass_soul");
    codex->codexSave->DiscoverEvolution("meteor");
    codex->codexSave->MarkFirstCombo();
    codex->Refresh();
    EXPECT_EQ(codex->bodyText->text(),
              "Discovered:\ntime_shard, glass_soul\n\nEvolutions:\nmeteor\n\nFirst combo discovered: Yes");
    // Dropping the window's record stands for a codex whose save is not there yet: it must show a
    // waiting text instead of empty lists.
    codex->codexSave.reset();
    codex->Refresh();
    EXPECT_EQ(codex->bodyText->text(), "Codex data loading...");
}

} // namespace
