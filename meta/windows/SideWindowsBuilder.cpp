/*
 * Builds the lobby's full-screen side windows in code, along with the templates for the entries
 * and talent nodes shown in them. Small helpers make the repeated parts, and each window builder
 * places them by offsets from the centre, then hands them to a behaviour component that does the
 * work. The templates are registered by name at process start, and the window builders look them
 * up by the same names. Every window is returned hidden. Some clicks are connected here, namely
 * the close buttons of the talent and codex windows; the settings buttons are connected by that
 * window's Init.
 */
#include "meta/windows/SideWindowsBuilder.h"

#include "abilities/AbilitiesDatabase.h"
#include "core/input/HighlightableButtonUI.h"
#include "core/ui/CustomScrollView.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "core/ui/ToggleBehavior.h"
#include "core/upgrades/UpgradesDatabase.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/windows/CharacterItemBehavior.h"
#include "meta/windows/CharactersWindowBehavior.h"
#include "meta/windows/CodexWindowBehavior.h"
#include "meta/windows/LegalTextWindowBehavior.h"
#include "meta/windows/SettingsWindowBehavior.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"
#include "meta/windows/UpgradeItemBehavior.h"
#include "meta/windows/UpgradesWindowBehavior.h"
#include "run/characters/CharactersDatabase.h"
#include "run/ui/RunWindowsBuilder.h"
#include "run/ui/ScreenLayout.h"

#include <memory>

namespace Quellhorn::Meta::Windows {

namespace {

using Core::UI::AddPanelImage;
using Core::UI::Centered;
using Core::UI::CenteredLabel;

const Engine::Color BACKDROP = Engine::Color::FromBytes(24, 20, 36);
const Engine::Color ENTRY = Engine::Color::FromBytes(60, 54, 80);
const Engine::Color BUTTON_FACE = Engine::Color::FromBytes(0x2a, 0x9d, 0x8f);
const Engine::Color BACK_FACE = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color STAT_TEXT = Engine::Color::FromBytes(200, 196, 220);

// Each name is used twice, to register a builder and to look its template up. Keeping them as
// constants stops the two from drifting apart.
constexpr const char* CHARACTER_ITEM = "Character Item";
constexpr const char* UPGRADE_ITEM = "Upgrade Item";
constexpr const char* TALENT_NODE = "Talent Node Button";
constexpr Engine::Vector2 TALENT_NODE_SIZE{760, 140};
// Two cells and one gap have to fit the scroll area's width: 470 + 37 + 470 = 977 of 1000. A wider
// cell or gap has only 23 units to spare.
constexpr Engine::Vector2 CHARACTER_CELL{470, 600};
constexpr Engine::Vector2 UPGRADE_CELL{470, 440};
constexpr Engine::Vector2 ITEM_BUTTON{400, 120};
// With its centre at y = 20 the area spans 740 down to -700. That keeps it clear of the title,
// whose box ends at 750, and of the back button, which starts at -760.
constexpr Engine::Vector2 SCROLL_SIZE{1000, 1440};
// Equal to ListWindowBehavior::SCROLL_PADDING, so the extra distance moved for an entry matches
// the gap between rows. The two constants are separate, so a change to one has to be repeated in
// the other.
constexpr float CELL_GAP = 37;

Engine::UiImage& MakeImage(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset) {
    auto& image = Centered(name, parent, size, offset).gameObject().AddComponent<Engine::UiImage>();
    // Icons don't take pointer hits, so a press on the icon inside a button's price still reaches
    // the button.
    image.SetRaycastTarget(false);
    return image;
}

// A button on the panel sprite that takes part in keyboard and gamepad focus.
Engine::Button& MakeButton(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset, Engine::Color color) {
    Engine::RectTransform& rect = Centered(name, parent, size, offset);
    // The face comes first because the button needs it as its target graphic. The button has no
    // text; callers add a label or a price to its rect.
    Engine::UiImage& face = AddPanelImage(rect, color);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    rect.gameObject().AddComponent<Core::Input::HighlightableButtonUI>();
    return button;
}

// The price on a button: the currency's icon and the amount, centred.
Core::UI::ScalingLabelBehavior& MakeCost(Engine::RectTransform& parent) {
    // The rect has no size of its own: it only marks the button's centre, and the icon and amount
    // are placed as offsets from it.
    Engine::RectTransform& rect = Centered("Cost", parent, {0, 0}, {0, 0});
    auto& cost = rect.gameObject().AddComponent<Core::UI::ScalingLabelBehavior>();
    cost.icon = &MakeImage("Icon", rect, {72, 72}, {-50, 0});
    Engine::Label& label = CenteredLabel("Amount", rect, {200, 90}, {62, 0}, 52);
    // Left alignment holds the first digit in place beside the icon, however many digits the
    // amount has.
    label.SetAlignment(Engine::LabelAlignment::Left);
    cost.label = &label;
    cost.aligment = Core::UI::AligmentType::Center;
    return cost;
}

// Builds one hero card on the empty object that the template system passes in. The root gets its
// rect first, since the children need it as their parent. Texts and icons that depend on the hero
// stay blank here and are handed to the item behaviour, while fixed captions are set on the spot
// and not kept.
void BuildCharacterItem(Engine::GameObject& root) {
    // The sheet is loaded before anything below looks a sprite up by name.
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(CHARACTER_CELL);
    AddPanelImage(rect, ENTRY).SetRaycastTarget(false);
    auto& item = root.AddComponent<CharacterItemBehavior>();
    item.rect = &rect;
    item.iconImage = &MakeImage("Icon", rect, {220, 220}, {0, 150});
    item.titleLabel = &CenteredLabel("Title", rect, {440, 80}, {0, 10}, 56);
    // Health and damage form two columns 200 wide, centred at -100 and 100, so they meet at the
    // card's middle without overlapping. Each caption uses the same x as its value.
    Engine::Label& hp = CenteredLabel("HP", rect, {200, 60}, {-100, -70}, 40);
    hp.SetColor(STAT_TEXT);
    Engine::Label& damage = CenteredLabel("Damage", rect, {200, 60}, {100, -70}, 40);
    damage.SetColor(STAT_TEXT);
    CenteredLabel("HP Caption", rect, {200, 40}, {-100, -115}, 28).SetText("HEALTH");
    CenteredLabel("Damage Caption", rect, {200, 40}, {100, -115}, 28).SetText("DAMAGE");
    item.hpText = &hp;
    item.damageText = &damage;
    // The badge sits in the card's upper right corner. It spans x from 110 to 220, starting
    // exactly where the 220 wide hero icon ends and stopping 15 units short of the card's edge at
    // 235. The item gets the badge's object as well as the icon, so it can hide the frame and the
    // icon together.
    Engine::RectTransform& ability = Centered("Starting Ability", rect, {110, 110}, {165, 215});
    AddPanelImage(ability, BACK_FACE).SetRaycastTarget(false);
    item.startingAbilityObject = &ability.gameObject();
    item.startingAbilityImage = &MakeImage("Ability Icon", ability, {90, 90}, {0, 0});
    Engine::Button& button = MakeButton("Button", rect, ITEM_BUTTON, {0, -215}, BUTTON_FACE);
    item.upgradeButton = &button;
    // The text and the price share the button's centre, so they would overlap if both were shown
    // at once.
    item.buttonText = &CenteredLabel("Text", button.rectTransform(), ITEM_BUTTON, {0, 0}, 48);
    item.costLabel = &MakeCost(button.rectTransform());
    // Three faces are kept, since a hero can also be the selected one; an upgrade card has only
    // the enabled and disabled faces.
    item.enabledButtonSprite = Engine::SpriteLibrary::Find("panel");
    item.disabledButtonSprite = Engine::SpriteLibrary::Find("healthbar_background");
    item.selectedButtonSprite = Engine::SpriteLibrary::Find("healthbar_fill");
}

// Follows the same steps as the hero card in a shorter cell: no stats or ability badge, but a
// level line. That line spans -25 to -85, and the button's top edge is at -85 as well, so neither
// can grow without moving the other.
void BuildUpgradeItem(Engine::GameObject& root) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(UPGRADE_CELL);
    AddPanelImage(rect, ENTRY).SetRaycastTarget(false);
    auto& item = root.AddComponent<UpgradeItemBehavior>();
    item.rect = &rect;
    item.iconImage = &MakeImage("Icon", rect, {150, 150}, {0, 120});
    item.titleLabel = &CenteredLabel("Title", rect, {440, 70}, {0, 10}, 52);
    Engine::Label& level = CenteredLabel("Level", rect, {440, 60}, {0, -55}, 40);
    level.SetColor(STAT_TEXT);
    item.levelLabel = &level;
    Engine::Button& button = MakeButton("Button", rect, ITEM_BUTTON, {0, -145}, BUTTON_FACE);
    item.upgradeButton = &button;
    item.costLabel = &MakeCost(button.rectTransform());
    Engine::Label& bought = CenteredLabel("Upgraded", button.rectTransform(), ITEM_BUTTON, {0, 0}, 48);
    bought.SetText("BOUGHT");
    // The item receives the label's object rather than the label, because the text is fixed here
    // and only its visibility is left to change.
    item.upgradedLabel = &bought.gameObject();
    item.enabledButtonSprite = Engine::SpriteLibrary::Find("panel");
    item.disabledButtonSprite = Engine::SpriteLibrary::Find("healthbar_background");
}

// A talent's button: the button face with its label, laid out by the node list.
void BuildTalentNode(Engine::GameObject& root) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    // The root itself is the button, so MakeButton, which creates a child rect, doesn't fit here.
    // No offset is set, because the layout group places the nodes. The label starts without text.
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(TALENT_NODE_SIZE);
    Engine::UiImage& face = AddPanelImage(rect, BUTTON_FACE);
    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    root.AddComponent<Core::Input::HighlightableButtonUI>();
    CenteredLabel("Text", rect, TALENT_NODE_SIZE, {0, 0}, 48);
}

// Only the builder functions are recorded at this point; no objects or sprites are made until a
// template is built. The names have to be registered before a window builder asks for them.
Engine::StartupHook registerItems{Engine::StartupPhase::ProcessStart, [] {
                                      Engine::Template::Register(CHARACTER_ITEM, &BuildCharacterItem);
                                      Engine::Template::Register(UPGRADE_ITEM, &BuildUpgradeItem);
                                      Engine::Template::Register(TALENT_NODE, &BuildTalentNode);
                                  }};

// The parts both windows share: the hidden window over `root` with its backdrop and title, the
// scroll area with its two-column content laid out in cells of `cell`, and the back button.
template <class W>
W& BuildListWindow(Engine::RectTransform& root, const char* name, const char* title, Engine::Vector2 cell) {
    // W has to offer itemsParent, scrollView and backButton, as the classes derived from
    // ListWindowBehavior do. The data and the entry template are not set here: the caller adds
    // them, and must do so before Init, which builds the entries.
    Engine::RectTransform& window = Engine::RectTransform::Create(name, root);
    window.Stretch();
    // Hidden before its parts are added, so a half-built window is never shown.
    window.gameObject().SetActive(false);
    auto& backdrop = window.gameObject().AddComponent<Engine::UiImage>();
    backdrop.SetColor(BACKDROP);
    CenteredLabel("Title", window, {900, 140}, {0, 820}, 96).SetText(title);

    Engine::RectTransform& area = Centered("Scroll View", window, SCROLL_SIZE, {0, 20});
    area.gameObject().AddComponent<Engine::RectMask>();
    auto& scroll = area.gameObject().AddComponent<Core::UI::CustomScrollView>();
    // Only vertical scrolling is on; the content is exactly as wide as the area, so there is
    // nothing to reach sideways.
    scroll.SetAxes(false, true);
    scroll.SetMovementType(Engine::MovementType::Unrestricted);
    Engine::RectTransform& content = Engine::RectTransform::Create("Items", area);
    // Anchor and pivot both lie on the top edge, so the first row stays at the top and a taller
    // content grows downwards. Three rows of upgrades need 3 * 440 + 2 * 37 = 1394 units and fit
    // in the 1440 high area; a fourth brings them to 1871 and needs scrolling.
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({SCROLL_SIZE.x, SCROLL_SIZE.y});
    auto& grid = content.gameObject().AddComponent<Engine::GridLayoutGroup>();
    grid.SetCellSize(cell);
    grid.SetSpacing({CELL_GAP, CELL_GAP});
    grid.SetConstraint(Engine::GridConstraint::FixedColumnCount);
    // ResetNavigation also assumes two columns when it lays the moves between entries, so the
    // count can't be changed here alone.
    grid.SetConstraintCount(2);
    scroll.SetContent(&content);

    Engine::Button& back = MakeButton("Back Button", window, {420, 140}, {0, -830}, BACK_FACE);
    CenteredLabel("Text", back.rectTransform(), {420, 140}, {0, 0}, 56).SetText("Back");

    auto& behavior = window.gameObject().AddComponent<W>();
    behavior.itemsParent = &content;
    behavior.scrollView = &scroll;
    behavior.backButton = &back;
    return behavior;
}

} // namespace

CharactersWindowBehavior& BuildCharactersWindow(Engine::RectTransform& root) {
    auto& window =
        BuildListWindow<CharactersWindowBehavior>(root, "Characters Window", "HEROES", CHARACTER_CELL);
    // The databases are loaded at each build and held as shared pointers to const, so whoever
    // shares them can read but not alter them.
    window.database = std::make_shared<const Core::CharactersDatabase>(Core::CharactersDatabase::Load());
    window.abilitiesDatabase = std::make_shared<const Core::Abilities::AbilitiesDatabase>(
        Core::Abilities::AbilitiesDatabase::Load());
    window.itemTemplate = Engine::Template::Named(CHARACTER_ITEM);
    return window;
}

UpgradesWindowBehavior& BuildUpgradesWindow(Engine::RectTransform& root) {
    // The same frame as the heroes window with a lower cell; upgrades need just one database.
    auto& window = BuildListWindow<UpgradesWindowBehavior>(root, "Upgrades Window", "UPGRADES", UPGRADE_CELL);
    window.database =
        std::make_shared<const Core::Upgrades::UpgradesDatabase>(Core::Upgrades::UpgradesDatabase::Load());
    window.itemTemplate = Engine::Template::Named(UPGRADE_ITEM);
    return window;
}

namespace {

// A button with `text` on its face.
Engine::Button& MakeTextButton(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                               Engine::Vector2 offset, Engine::Color color, const char* text) {
    // The label is not returned, so this suits buttons whose text never changes. Buttons with
    // changing text or a price use MakeButton and add their own parts.
    Engine::Button& button = MakeButton(name, parent, size, offset, color);
    CenteredLabel("Text", button.rectTransform(), size, {0, 0}, 52).SetText(text);
    return button;
}

// The legal text window: a white panel with the text in a scroll area and a back button under it.
LegalTextWindowBehavior& BuildLegalTextWindow(Engine::RectTransform& root) {
    // Built with an empty body: the title and text arrive through LegalTextWindowBehavior::Open,
    // so one window serves both legal texts. Its back button is connected when
    // SettingsWindowBehavior::Init calls this window's Init.
    Engine::RectTransform& window = Engine::RectTransform::Create("Legal Text Window", root);
    window.Stretch();
    window.gameObject().SetActive(false);
    window.gameObject().AddComponent<Engine::UiImage>().SetColor(BACKDROP);
    Engine::RectTransform& panel = Centered("Panel", window, {960, 1500}, {0, 80});
    AddPanelImage(panel, Engine::Color::White()).SetRaycastTarget(false);
    Engine::RectTransform& area = Centered("Scroll View", panel, {880, 1420}, {0, 0});
    area.gameObject().AddComponent<Engine::RectMask>();
    auto& scroll = area.gameObject().AddComponent<Core::UI::CustomScrollView>();
    scroll.SetAxes(false, true);
    Engine::RectTransform& content = Engine::RectTransform::Create("Content", area);
    // The content is anchored to the full width of the area's top edge. With offsets of 0 at the
    // sides and top and -1400 at the bottom, it is as wide as the area and 1400 high, and it hangs
    // down from the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetOffsets({0, -1400}, {0, 0});
    scroll.SetContent(&content);
    Engine::Label& body = CenteredLabel("Body", content, {860, 1400}, {0, 0}, 40);
    // Stretching ties the text box to the content, so resizing the content resizes the text box
    // with it.
    body.rectTransform().Stretch();
    body.SetWrapping(true);
    body.SetRichText(true);
    body.SetAlignment(Engine::LabelAlignment::Left);
    body.SetColor(Engine::Color::FromBytes(0x26, 0x46, 0x53));
    auto& legal = window.gameObject().AddComponent<LegalTextWindowBehavior>();
    legal.bodyText = &body;
    legal.scrollRect = &scroll;
    legal.backButton = &MakeTextButton("Back Button", window, {420, 140}, {0, -830}, BACK_FACE, "Back");
    return legal;
}

} // namespace

SettingsWindowBehavior& BuildSettingsWindow(Engine::RectTransform& root) {
    Engine::RectTransform& window = Engine::RectTransform::Create("Settings Window", root);
    window.Stretch();
    window.gameObject().SetActive(false);
    window.gameObject().AddComponent<Engine::UiImage>().SetColor(BACKDROP);
    CenteredLabel("Title", window, {900, 140}, {0, 820}, 96).SetText("SETTINGS");
    Engine::RectTransform& panel = Centered("Panel", window, {860, 420}, {0, 380});
    AddPanelImage(panel, Engine::Color::White()).SetRaycastTarget(false);

    // The behaviour gets its parts here, but nothing is connected yet: Init adds the click
    // handlers and hides the exit button, and the switches take their state a frame after start.
    auto& settings = window.gameObject().AddComponent<SettingsWindowBehavior>();
    settings.soundToggle = &Core::UI::MakeSwitch("Sound", panel, {-240, 30}, "Sound");
    settings.musicToggle = &Core::UI::MakeSwitch("Music", panel, {0, 30}, "Music");
    settings.vibrationToggle = &Core::UI::MakeSwitch("Vibration", panel, {240, 30}, "Vibration");
    // The three buttons are 130 high and 160 apart, at y = -20, -180 and -340, which leaves 30
    // units between them. Exit is the lowest, so hiding it leaves no hole between the other two.
    settings.privacyButton =
        &MakeTextButton("Privacy Button", window, {600, 130}, {0, -20}, BACK_FACE, "Privacy Policy");
    settings.termsButton =
        &MakeTextButton("Terms Button", window, {600, 130}, {0, -180}, BACK_FACE, "Terms of Use");
    settings.exitButton =
        &MakeTextButton("Exit Button", window, {600, 130}, {0, -340}, BACK_FACE, "Exit Game");
    settings.backButton = &MakeTextButton("Back Button", window, {420, 140}, {0, -830}, BACK_FACE, "Back");
    // The legal window is a sibling under the root, not a child of the settings window, so each
    // can be shown or hidden without changing the other's active state.
    settings.legalTextWindow = &BuildLegalTextWindow(root);
    return settings;
}

namespace {

// A hidden full-screen overlay over `root` with the backdrop and a title, and a close button at the
// bottom that hides it again; `closeButton` gets the button.
Engine::RectTransform& MakeOverlay(Engine::RectTransform& root, const char* name, const char* title,
                                   Engine::Button*& closeButton) {
    Engine::RectTransform& window = Engine::RectTransform::Create(name, root);
    window.Stretch();
    window.gameObject().SetActive(false);
    window.gameObject().AddComponent<Engine::UiImage>().SetColor(BACKDROP);
    CenteredLabel("Title", window, {900, 140}, {0, 820}, 96).SetText(title);
    // The button does nothing until the caller connects it, because the behaviour that has to
    // close is not known here.
    closeButton = &MakeTextButton("Close Button", window, {420, 140}, {0, -830}, BACK_FACE, "Back");
    return window;
}

} // namespace

TalentTreeWindowBehavior& BuildTalentTreeWindow(Engine::RectTransform& root) {
    // Set by MakeOverlay before it returns, so it can be dereferenced below.
    Engine::Button* close = nullptr;
    Engine::RectTransform& window = MakeOverlay(root, "Talent Tree Window", "TALENTS", close);
    Engine::Label& points = CenteredLabel("Points", window, {900, 90}, {0, 660}, 56);
    // The list is as wide as one node. At the template's height of 140 with a spacing of 40, four
    // nodes take 4 * 140 + 3 * 40 = 680 of its 700 units.
    Engine::RectTransform& list = Centered("Nodes", window, {TALENT_NODE_SIZE.x, 700}, {0, 200});
    auto& layout = list.gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetSpacing(40);
    auto& talents = window.gameObject().AddComponent<TalentTreeWindowBehavior>();
    talents.pointsLabel = &points;
    talents.nodesContainer = &list;
    talents.nodeButtonTemplate = Engine::Template::Named(TALENT_NODE);
    // The click handler checks this Ref at each press, so it does nothing once the behaviour is
    // gone. Closing goes through the behaviour's Close instead of just hiding the object, so any
    // work done there is not skipped.
    Engine::Ref<TalentTreeWindowBehavior> self = &talents;
    close->onClick.Add(self, [self] {
        if (TalentTreeWindowBehavior* shown = self.Get())
            shown->Close();
    });
    return talents;
}

CodexWindowBehavior& BuildCodexWindow(Engine::RectTransform& root) {
    Engine::Button* close = nullptr;
    Engine::RectTransform& window = MakeOverlay(root, "Codex Window", "CODEX", close);
    // The text box spans 690 down to -610, between the title above and the close button below. It
    // has no scroll area, so the text has to fit this box.
    Engine::Label& body = CenteredLabel("Body", window, {900, 1300}, {0, 40}, 48);
    body.SetWrapping(true);
    auto& codex = window.gameObject().AddComponent<CodexWindowBehavior>();
    codex.bodyText = &body;
    Engine::Ref<CodexWindowBehavior> self = &codex;
    close->onClick.Add(self, [self] {
        if (CodexWindowBehavior* shown = self.Get())
            shown->Close();
    });
    return codex;
}

TutorialOverlayBehavior& BuildTutorialOverlay(Engine::RectTransform& root) {
    // MakeOverlay is not used because this overlay has no title or close button and leaves the
    // lobby visible: its backdrop has an alpha of 170 out of 255, about two thirds opaque.
    Engine::RectTransform& overlay = Engine::RectTransform::Create("Tutorial Overlay", root);
    overlay.Stretch();
    overlay.gameObject().SetActive(false);
    overlay.gameObject().AddComponent<Engine::UiImage>().SetColor(Engine::Color::FromBytes(0, 0, 0, 170));
    auto& group = overlay.gameObject().AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& panel = Centered("Panel", overlay, {860, 620}, {0, 0});
    AddPanelImage(panel, Engine::Color::White());
    Engine::Label& body = CenteredLabel("Body", panel, {760, 360}, {0, 90}, 52);
    body.SetWrapping(true);
    body.SetColor(Engine::Color::FromBytes(0x26, 0x46, 0x53));
    auto& tutorial = overlay.gameObject().AddComponent<TutorialOverlayBehavior>();
    tutorial.canvasGroup = &group;
    tutorial.bodyText = &body;
    // Both buttons are 340 wide and centred at -190 and 190, which leaves 40 units between them.
    // They are only handed over here, without click handlers.
    tutorial.skipButton = &MakeTextButton("Skip Button", panel, {340, 130}, {-190, -200}, BACK_FACE, "Skip");
    tutorial.nextButton = &MakeTextButton("Next Button", panel, {340, 130}, {190, -200}, BUTTON_FACE, "Next");
    return tutorial;
}

} // namespace Quellhorn::Meta::Windows
