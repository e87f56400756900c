/*
 * Builds the level-up window, the chest window and the two rows of owned abilities in code and
 * hands back pointers to their behaviors. BuildAbilitiesScreen makes one canvas for the windows
 * and one for the rows, while the helpers above it make single parts and wire them into the
 * component that drives them. Cards, slots, scrolling icons and coins are not made up front: their
 * behaviors get a function that makes one on demand. The windows and rows start inactive, so
 * nothing shows until they are activated.
 */
#include "abilities/ui/AbilitiesScreenBuilder.h"

#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "abilities/ui/AbilitiesPanelFitter.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "abilities/ui/AbilityIndicatorBehavior.h"
#include "abilities/ui/ChestAbilityBehavior.h"
#include "abilities/ui/ChestCoinsParticleBehavior.h"
#include "abilities/ui/ChestLineBehavior.h"
#include "abilities/ui/ChestPictureBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/input/HighlightableButtonUI.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "run/ui/ScreenLayout.h"

namespace Quellhorn::Core::Abilities::UI {

namespace {

using Core::UI::AddPanelImage;
using Core::UI::Centered;
using Core::UI::CenteredLabel;

// The window sits under the result windows, so a defeat's screen shows over an open choice. The
// rows sit under both windows (which draw over them where they meet) and over the run screen's
// dimming, which both windows show behind themselves. All stay below the loading screen and focus
// arrows.
constexpr int WINDOW_SORTING_ORDER = 195;
constexpr int ROWS_SORTING_ORDER = 190;
// The full height: 160 above the cards, three cards of 300, two gaps of 30 and 200 below for the
// actions make 1320. AbilitiesPanelFitter computes the height from its own fields, so a change
// here alone is overwritten once it runs.
constexpr Engine::Vector2 PANEL_SIZE{960, 1320};
constexpr Engine::Vector2 CARD_SIZE{880, 300};
constexpr float CARD_SPACING = 30;
constexpr Engine::Vector2 ACTION_SIZE{400, 120};
constexpr float ICON_SIZE = 200;
constexpr float SLOT_SIZE = 110;
// The rows sit under the top bar, clear of the centred windows.
constexpr float ROWS_TOP = 240;
constexpr int CHEST_LINES = 5;
constexpr Engine::Vector2 CHEST_PANEL_SIZE{960, 1500};
constexpr Engine::Vector2 CHEST_LINE_SIZE{880, 160};
// The reel's icons: canvas units apart, and canvas units per second.
constexpr float CHEST_ICON_SPACING = 190;
constexpr float CHEST_ICON_SPEED = 1500;

const Engine::Color DIMMING = Engine::Color::FromBytes(0, 0, 0, 150);
const Engine::Color PANEL_TEXT = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color CARD_FACE = Engine::Color::FromBytes(0xf1, 0xfa, 0xee);
const Engine::Color BUTTON_FACE = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color SLOT_FACE = Engine::Color::FromBytes(40, 34, 60, 220);
const Engine::Color SHINE = Engine::Color::FromBytes(255, 255, 255, 90);

Engine::Label& MakeLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                         Engine::Vector2 offset, float fontSize, const char* text, Engine::Color color) {
    Engine::Label& label = CenteredLabel(name, parent, size, offset, fontSize);
    label.SetWrapping(true);
    label.SetText(text);
    label.SetColor(color);
    return label;
}

// Pictures let the pointer through, so a press on a card's icon or shine reaches the button face
// beneath instead of stopping at the picture.
Engine::UiImage& MakeImage(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset) {
    auto& image = Centered(name, parent, size, offset).gameObject().AddComponent<Engine::UiImage>();
    image.SetRaycastTarget(false);
    return image;
}

// A button face on the panel sprite that takes part in keyboard and gamepad focus.
Engine::Button& MakeFace(Engine::RectTransform& rect, Engine::Color color) {
    Engine::UiImage& face = AddPanelImage(rect, color);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    rect.gameObject().AddComponent<Input::HighlightableButtonUI>();
    return button;
}

// One card: the icon on its background at the left, the title, badge and description at the
// right, the evolution hint in the corner and the shine stripe over all of it.
AbilityCardBehavior& MakeCard(Engine::RectTransform& holder) {
    Engine::RectTransform& rect = Centered("Ability Card", holder, CARD_SIZE, {0, 0});
    Engine::Button& button = MakeFace(rect, CARD_FACE);
    const float left = -CARD_SIZE.x / 2 + ICON_SIZE / 2 + 40;

    // The component comes before its parts because the badge and the evolution block take their
    // first tints from its color fields.
    auto& card = rect.gameObject().AddComponent<AbilityCardBehavior>();
    card.button = &button;
    card.iconBackgroundImage =
        &MakeImage("Icon Background", rect, {ICON_SIZE + 20, ICON_SIZE + 20}, {left, 0});
    card.iconBackgroundImage->SetSprite(Engine::SpriteLibrary::Find("panel"));
    card.iconBackgroundImage->SetType(Engine::ImageType::Sliced);
    card.abilityIcon = &MakeImage("Icon", rect, {ICON_SIZE, ICON_SIZE}, {left, 0});

    // The middle of the 560 wide description: from the icon's middle at -300, + 100 + 40 + 280 =
    // 120, so the text runs from -160 to 400, 40 clear of both the icon and the card's right edge.
    // The title is 380 wide around 30, so it shares that left edge and ends at 220, short of the
    // badge at 265.
    const float textX = left + ICON_SIZE / 2 + 40 + 280;
    // The title leaves room for the badge at the card's top right.
    card.titleText = &MakeLabel("Title", rect, {380, 70}, {textX - 90, 95}, 48, "", PANEL_TEXT);
    card.descriptionText = &MakeLabel("Description", rect, {560, 150}, {textX, -40}, 36, "", PANEL_TEXT);

    Engine::RectTransform& badge = Centered("Level Badge", rect, {160, 64}, {CARD_SIZE.x / 2 - 95, 110});
    card.levelBackgroundImage = &AddPanelImage(badge, card.levelBackgroundColor);
    card.levelBackgroundImage->SetRaycastTarget(false);
    card.levelText = &MakeLabel("Level", badge, {160, 64}, {0, 0}, 36, "", Engine::Color::White());

    Engine::RectTransform& evolution = Centered("Evolution", rect, {90, 90}, {CARD_SIZE.x / 2 - 70, -95});
    AddPanelImage(evolution, card.iconBackgroundEvoColor).SetRaycastTarget(false);
    card.evolutionIcon = &MakeImage("Evolution Icon", evolution, {70, 70}, {0, 0});
    card.evolutionBlock = &evolution.gameObject();
    // Hidden from the start. The card component holds the whole block as well as the icon, so
    // background and icon can be switched together.
    evolution.gameObject().SetActive(false);

    // The stripe rests beyond the card's edges; the mask shows it only while it crosses the card.
    rect.gameObject().AddComponent<Engine::RectMask>();
    Engine::UiImage& shine = MakeImage("Shine", rect, {60, CARD_SIZE.y}, {-CARD_SIZE.x / 2 - 60, 0});
    shine.SetColor(SHINE);
    card.shineRect = &shine.rectTransform();
    return card;
}

// `name` is both the object's name and the text first shown. `label` is an out parameter: it
// refers to the caller's pointer, which this call replaces.
Engine::Button& MakeAction(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                           Engine::Label*& label) {
    Engine::RectTransform& rect = Centered(name, parent, ACTION_SIZE, offset);
    Engine::Button& button = MakeFace(rect, BUTTON_FACE);
    label = &MakeLabel("Text", rect, ACTION_SIZE, {0, 0}, 44, name, Engine::Color::White());
    return button;
}

AbilityIndicatorBehavior& MakeSlot(Engine::RectTransform& row) {
    Engine::RectTransform& rect = Engine::RectTransform::Create("Ability Slot", row);
    rect.SetSizeDelta({SLOT_SIZE, SLOT_SIZE});
    AddPanelImage(rect, SLOT_FACE).SetRaycastTarget(false);
    auto& slot = rect.gameObject().AddComponent<AbilityIndicatorBehavior>();
    slot.iconImage = &MakeImage("Icon", rect, {SLOT_SIZE - 20, SLOT_SIZE - 20}, {0, 0});
    // The level sits in the lower right corner, centred at (33, -35) from the slot's middle, and
    // is made after the icon so that it draws over it.
    slot.levelText = &MakeLabel("Level", rect, {50, 44}, {SLOT_SIZE / 2 - 22, -SLOT_SIZE / 2 + 20}, 32, "",
                                Engine::Color::White());
    return slot;
}

AbilitiesIndicatorsListBehavior& MakeRow(const char* name, Engine::RectTransform& root, float top,
                                         bool active) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(name, root);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    // With both anchors on the top edge these are margins: 24 in from the left and right, and from
    // `top` to `top` + 110 below the top edge. For 240 the row lies 240 to 350 down, and it
    // stretches with the canvas width.
    rect.SetOffsets({24, -top - SLOT_SIZE}, {-24, -top});
    rect.gameObject().SetActive(false);
    auto& layout = rect.gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    layout.SetSpacing(12);
    // The layout places the slots but leaves their 110 by 110 size as MakeSlot set it.
    layout.SetControlChildSize(false, false);
    layout.SetChildAlignment(Engine::ChildAlignment::MiddleLeft);
    auto& group = rect.gameObject().AddComponent<Engine::CanvasGroup>();
    // The row only displays, so its group ignores the pointer and presses pass to whatever lies
    // behind it.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    // OnCreate reads the kind, the slot template and the group, so all three have to be set by the
    // time it runs; without the template Init would make no slots.
    auto& row = rect.gameObject().AddComponent<AbilitiesIndicatorsListBehavior>();
    row.isActiveaAbilities = active;
    row.slotTemplate = &MakeSlot;
    row.canvasGroup = &group;
    return row;
}

// One reel line of the chest window: a tinted strip that clips the icons scrolling across it from
// beyond its right edge to beyond its left, the reward's icon and title hidden until it stops, and
// the spark that flashes then.
Core::UI::Chest::ChestLineBehavior& MakeChestLine(Engine::RectTransform& panel, float y) {
    Engine::RectTransform& rect = Centered("Chest Line", panel, CHEST_LINE_SIZE, {0, y});
    Engine::UiImage& strip = AddPanelImage(rect, CARD_FACE);
    strip.SetRaycastTarget(false);
    rect.gameObject().AddComponent<Engine::RectMask>();
    auto& line = rect.gameObject().AddComponent<Core::UI::Chest::ChestLineBehavior>();
    line.lineRect = &rect;
    line.lineImage = &strip;
    // The icon size is 160 - 40 = 120. Start and end lie at 560 and -560, a full icon beyond the
    // strip's edges at 440 and -440, so an icon centred there is 60 outside the mask and appears
    // or leaves unseen.
    const float iconSize = CHEST_LINE_SIZE.y - 40;
    line.lineStartPosition = &Centered("Line Start", rect, {0, 0}, {CHEST_LINE_SIZE.x / 2 + iconSize, 0});
    line.lineEndPositon = &Centered("Line End", rect, {0, 0}, {-CHEST_LINE_SIZE.x / 2 - iconSize, 0});
    line.abilitiesSpacing = CHEST_ICON_SPACING;
    line.abilitiesSpeed = CHEST_ICON_SPEED;
    // The size is captured by value because the stored function outlives this call.
    line.iconTemplate = [iconSize](Engine::RectTransform& parent) -> Engine::UiImage& {
        return MakeImage("Scrolling Icon", parent, {iconSize, iconSize}, {0, 0});
    };

    Engine::RectTransform& preview = Centered("Preview", rect, CHEST_LINE_SIZE, {0, 0});
    auto& reward = preview.gameObject().AddComponent<Core::UI::Chest::ChestAbilityBehavior>();
    reward.abilityIcon =
        &MakeImage("Icon", preview, {iconSize, iconSize}, {-CHEST_LINE_SIZE.x / 2 + iconSize / 2 + 30, 0});
    reward.abilityDescription = &MakeLabel("Title", preview, {CHEST_LINE_SIZE.x - iconSize - 80, iconSize},
                                           {iconSize / 2 + 20, 0}, 44, "", PANEL_TEXT);
    preview.gameObject().SetActive(false);
    line.abilityPreview = &reward;

    // At 480 by 320 the spark is taller than the strip, but as a child of the masked strip it
    // shows only within the strip's 880 by 160.
    Engine::UiImage& spark = MakeImage("Spark", rect, {CHEST_LINE_SIZE.y * 3, CHEST_LINE_SIZE.y * 2}, {0, 0});
    spark.SetSprite(Engine::SpriteLibrary::Find("spark"));
    spark.gameObject().SetActive(false);
    line.sparkObject = &spark.gameObject();
    rect.gameObject().SetActive(false);
    return line;
}

Core::UI::Chest::ChestWindowBehavior& BuildChestWindow(Engine::RectTransform& root) {
    Engine::RectTransform& windowObject = Engine::RectTransform::Create("Chest Window", root);
    windowObject.gameObject().SetActive(false);
    windowObject.Stretch();
    // The dimming is the skip button, and it catches the pointer for everything behind the window.
    Engine::RectTransform& background = Engine::RectTransform::Create("Background Button", windowObject);
    background.Stretch();
    Engine::UiImage& dimming = background.gameObject().AddComponent<Engine::UiImage>();
    dimming.SetColor(DIMMING);
    auto& skip = background.gameObject().AddComponent<Engine::Button>();
    skip.SetTargetGraphic(&dimming);

    Engine::RectTransform& panel = Centered("Panel", windowObject, CHEST_PANEL_SIZE, {0, 0});
    // With raycasts off, a press on the bare panel falls through to the background button and
    // skips too.
    AddPanelImage(panel, Engine::Color::White()).SetRaycastTarget(false);
    auto& window = windowObject.gameObject().AddComponent<Core::UI::Chest::ChestWindowBehavior>();
    window.windowRect = &panel;
    window.backgroundButton = &skip;
    MakeLabel("Heading", panel, {CHEST_PANEL_SIZE.x - 80, 100}, {0, CHEST_PANEL_SIZE.y / 2 - 70}, 76,
              "Chest!", PANEL_TEXT);

    // The panel reaches 750 above its middle, so the picture is centred at 540. The coins use the
    // same point below, which keeps their source on the picture if it moves.
    const Engine::Vector2 pictureAt{0, CHEST_PANEL_SIZE.y / 2 - 210};
    Engine::UiImage& pictureImage = MakeImage("Chest Picture", panel, {200, 188}, pictureAt);
    pictureImage.SetSprite(Engine::SpriteLibrary::Find("chest"));
    auto& picture = pictureImage.gameObject().AddComponent<Core::UI::Chest::ChestPictureBehavior>();
    picture.image = &pictureImage;
    window.chestAnimator = &picture;

    // Down from the picture's middle: half its height (94), a gap of 40 and half a line (80) give
    // 540 - 94 - 40 - 80 = 326. The lines follow 180 apart, at 326, 146, -34, -214 and -394, so
    // the last ends at -474, above the coins label that starts at -500. A sixth line, at -574,
    // would run into that label.
    const float firstLineY = pictureAt.y - 94 - 40 - CHEST_LINE_SIZE.y / 2;
    for (int i = 0; i < CHEST_LINES; ++i)
        window.lines.emplace_back(
            &MakeChestLine(panel, firstLineY - static_cast<float>(i) * (CHEST_LINE_SIZE.y + 20)));
    window.coinsLabel = &MakeLabel("Coins", panel, {CHEST_PANEL_SIZE.x - 80, 90},
                                   {0, -CHEST_PANEL_SIZE.y / 2 + 205}, 64, "0", PANEL_TEXT);
    // Tier by tier the lines turn from silver through green to gold, and their stops climb in pitch.
    window.colorsTier1 = {Engine::Color::FromBytes(0xe3, 0xe8, 0xef)};
    window.colorsTier2 = {Engine::Color::FromBytes(0xc8, 0xf0, 0xc8),
                          Engine::Color::FromBytes(0xa8, 0xe6, 0xb4),
                          Engine::Color::FromBytes(0x8c, 0xdc, 0xa0)};
    window.colorsTier3 = {
        Engine::Color::FromBytes(0xff, 0xf1, 0xb8), Engine::Color::FromBytes(0xff, 0xe6, 0x94),
        Engine::Color::FromBytes(0xff, 0xda, 0x70), Engine::Color::FromBytes(0xff, 0xcc, 0x4d),
        Engine::Color::FromBytes(0xff, 0xbd, 0x2e)};
    // Each list is as long as its tier's color list: 1, 3 and 5 entries. Keep the pairs in step
    // when changing one.
    window.pitchTier1 = {1};
    window.pitchTier2 = {1, 1.12f, 1.25f};
    window.pitchTier3 = {1, 1.12f, 1.25f, 1.4f, 1.6f};

    // The coins spring from the chest picture, over the lines.
    Engine::RectTransform& coinsRect = Centered("Coins Particle", panel, {0, 0}, pictureAt);
    auto& coins = coinsRect.gameObject().AddComponent<Core::UI::Chest::ChestCoinsParticleBehavior>();
    coins.shownPosition = pictureAt;
    coins.coinTemplate = [](Engine::RectTransform& parent) -> Engine::UiImage& {
        Engine::UiImage& coin = MakeImage("Coin", parent, {56, 56}, {0, 0});
        coin.SetSprite(Engine::SpriteLibrary::Find("coin"));
        return coin;
    };
    coinsRect.gameObject().SetActive(false);
    window.coinsParticle = &coins;

    Engine::RectTransform& take = Centered("Take", panel, ACTION_SIZE, {0, -CHEST_PANEL_SIZE.y / 2 + 90});
    window.takeButton = &MakeFace(take, BUTTON_FACE);
    window.takeButtonCanvasGroup = &take.gameObject().AddComponent<Engine::CanvasGroup>();
    MakeLabel("Text", take, ACTION_SIZE, {0, 0}, 44, "Take", Engine::Color::White());
    take.gameObject().SetActive(false);
    return window;
}

} // namespace

AbilitiesScreen BuildAbilitiesScreen() {
    Engine::RectTransform& root = Core::UI::ScreenCanvas("Abilities Window Canvas");
    root.gameObject().AddComponent<Engine::Canvas>().SetSortingOrder(WINDOW_SORTING_ORDER);
    Engine::RectTransform& rowsRoot = Core::UI::ScreenCanvas("Abilities Rows Canvas");
    rowsRoot.gameObject().AddComponent<Engine::Canvas>().SetSortingOrder(ROWS_SORTING_ORDER);

    AbilitiesScreen screen;
    Engine::RectTransform& windowRect = Engine::RectTransform::Create("Abilities Window", root);
    windowRect.gameObject().SetActive(false);
    windowRect.Stretch();
    // A clear sheet catches the pointer, so nothing behind the window can be pressed; the run
    // screen's dimming darkens the field under the rows.
    windowRect.gameObject().AddComponent<Engine::UiImage>().SetColor(Engine::Color::Clear());

    Engine::RectTransform& panel = Centered("Panel", windowRect, PANEL_SIZE, {0, -200});
    AddPanelImage(panel, Engine::Color::White());
    auto& window = windowRect.gameObject().AddComponent<AbilitiesWindowBehavior>();
    window.panelRect = &panel;
    // The heading and the cards hang from the panel's top edge and the buttons from its bottom
    // edge, so the panel can take the height of what it shows.
    auto hangFromTop = [](Engine::RectTransform& rect, float below) {
        // Anchor and pivot both at the top middle make `below` the distance from the panel's top
        // edge to the rect's own top edge, and it stays so when the fitter changes the panel's
        // height.
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetAnchoredPosition({0, -below});
    };
    const Engine::Vector2 headingSize{PANEL_SIZE.x - 80, 110};
    Engine::Label& levelUpHeading =
        MakeLabel("Level Up Heading", panel, headingSize, {0, 0}, 80, "Level Up!", PANEL_TEXT);
    hangFromTop(levelUpHeading.rectTransform(), 35);
    window.levelUpTextObject = &levelUpHeading.gameObject();
    Engine::Label& weaponHeading =
        MakeLabel("Weapon Heading", panel, headingSize, {0, 0}, 72, "Choose your weapon", PANEL_TEXT);
    hangFromTop(weaponHeading.rectTransform(), 35);
    window.weaponSelectTextObject = &weaponHeading.gameObject();

    // The fitter comes first because the holder is hung at its `top`. Card height and spacing are
    // copied to it as well, so HeightFor measures the same layout that the group below produces.
    auto& fitter = panel.gameObject().AddComponent<AbilitiesPanelFitter>();
    Engine::RectTransform& holder =
        Centered("Abilities Holder", panel, {CARD_SIZE.x, 3 * CARD_SIZE.y + 2 * CARD_SPACING}, {0, 0});
    hangFromTop(holder, fitter.top);
    fitter.cardsHolder = &holder;
    fitter.cardHeight = CARD_SIZE.y;
    fitter.spacing = CARD_SPACING;
    auto& layout = holder.gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetSpacing(CARD_SPACING);
    layout.SetControlChildSize(false, false);
    // The holder keeps its height of 960 for three cards, so two cards must start at its upper
    // edge; centred ones would leave a gap under the heading and overrun the shortened panel.
    layout.SetChildAlignment(Engine::ChildAlignment::UpperCenter);
    window.abilitiesHolder = &holder;
    window.cardTemplate = &MakeCard;

    // Both MakeAction calls write this one pointer, so each result is stored before the next call.
    Engine::Label* label = nullptr;
    window.rerollButton = &MakeAction("Reroll", panel, {-ACTION_SIZE.x / 2 - 20, 0}, label);
    window.rerollLabel = label;
    window.banishButton = &MakeAction("Banish", panel, {ACTION_SIZE.x / 2 + 20, 0}, label);
    window.banishLabel = label;
    // MakeAction places the buttons about the panel's middle, at -220 and 220; here they move to
    // its bottom edge, keeping x. Listing them in the fitter is what makes it reserve 200 below
    // the cards instead of 40 while either is active.
    for (Engine::Button* action : {window.rerollButton.Get(), window.banishButton.Get()}) {
        Engine::RectTransform& rect = action->rectTransform();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetAnchoredPosition({rect.anchoredPosition().x, 100});
        fitter.actions.emplace_back(&rect);
    }
    screen.window = &window;

    screen.chestWindow = &BuildChestWindow(root);

    screen.activeRow = &MakeRow("Active Abilities", rowsRoot, ROWS_TOP, true);
    // The passive row starts 16 below the active one: 240 + 110 + 16 = 366.
    screen.passiveRow = &MakeRow("Passive Abilities", rowsRoot, ROWS_TOP + SLOT_SIZE + 16, false);
    return screen;
}

} // namespace Quellhorn::Core::Abilities::UI
