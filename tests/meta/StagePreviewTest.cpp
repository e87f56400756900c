/*
 * Walks through the lobby's stages by changing the selected stage in the save, and compares the
 * preview picture with the sprites that stage's own field data names. Names become sprites through
 * the same template records that are loaded from file here, so the expected pictures follow the
 * shipped data instead of being written into the test.
 */
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/StagePreviewBehavior.h"
#include "run/field/StageFieldTemplates.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/GameBuildTest.h"

#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn;

namespace {

class StagePreviewTest : public Testing::GameBuildTest {};

// The sprite of the template named `name` in `list`, or null.
template <class List> const Engine::Sprite* SpriteOf(const List& list, const std::string& name) {
    // The first entry with the name wins. Null means that no template has it, which the test rules
    // out for the ground tile before using the result.
    for (const auto& entry : list)
        if (entry.name == name)
            return Engine::SpriteLibrary::Find(entry.sprite);
    return nullptr;
}

} // namespace

// Stepping through the lobby's stages, the card's picture shows each stage's own ground tile and,
// for a stage with props, its own props on it; a stage without props shows bare ground.
TEST_F(StagePreviewTest, TheStageCardShowsTheStagesOwnGroundAndProps) {
    engine->StepFrames(5, 1.0 / 60);
    auto* lobby = Engine::FindObjectOfType<Meta::Lobby::LobbyWindowBehavior>();
    ASSERT_NE(lobby, nullptr);
    auto* preview = lobby->stageIcon->gameObject().GetComponent<Meta::Lobby::StagePreviewBehavior>();
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->props.empty());
    const Core::StageFieldTemplates templates =
        Engine::DataRecords::Load<Core::StageFieldTemplates>(Core::StageFieldTemplates::FILE);
    const Core::StagesDatabase& stages = *lobby->stagesDatabase;
    ASSERT_GE(stages.StagesCount(), 3);

    // These record that both kinds of stage came up. Without them the loop would still pass if
    // every shipped stage had props, or none did.
    bool sawProps = false, sawBare = false;
    for (int index = 0; index < stages.StagesCount(); ++index) {
        const Core::StageData& stage = *stages.GetStage(index);
        SCOPED_TRACE(stage.DisplayName());
        // Only the saved selection changes; the single step after it is all the preview gets to
        // follow.
        StageRecord()->SetSelectedStageId(index);
        engine->Step(1.0 / 60);
        // The ground is expected to come from the first chunk in the stage's list, whatever others
        // follow.
        const Engine::Sprite* tile = SpriteOf(templates.tiles, stage.StageFieldData().GetChunks().front());
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(preview->ground->sprite(), nullptr);
        EXPECT_EQ(*preview->ground->sprite(), Engine::UiSprite::Of(tile));
        EXPECT_EQ(preview->ground->type(), Engine::ImageType::Tiled);

        // A stage needs both the spawn flag and at least one prop entry. The second condition also
        // makes the `front()` call below valid.
        const bool hasProps = stage.SpawnProp() && !stage.StageFieldData().propChances.empty();
        sawProps = sawProps || hasProps;
        sawBare = sawBare || !hasProps;
        // Each prop image shows the stage's first prop entry, and all of them are switched off for
        // a bare stage.
        for (const auto& prop : preview->props) {
            EXPECT_EQ(prop->gameObject().activeSelf(), hasProps);
            if (hasProps) {
                EXPECT_EQ(*prop->sprite(),
                          Engine::UiSprite::Of(
                              SpriteOf(templates.props, stage.StageFieldData().propChances.front().prop)));
            }
        }
    }
    EXPECT_TRUE(sawProps && sawBare) << "the shipped stages have both kinds";
}
