/*
 * Builds the main menu's screen in code: small helpers make single buttons, images and amounts,
 * and BuildMainMenuScreen hangs them under one canvas root. The root is switched off as soon as it
 * exists and on again at the very end, so the behaviours find their references filled when they
 * wake. Widgets reach LobbyWindowBehavior through its public fields, and the lobby and three side
 * windows reach MainMenuScreenBehavior the same way. Offsets count from the parent's centre, with
 * y pointing up, unless anchors are set by hand.
 */
#include "meta/lobby/LobbyBuilder.h"

#include "core/currency/CurrencyScreenIncicatorBehavior.h"
#include "core/input/HighlightableButtonUI.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/lobby/LobbyInfoPopup.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/MainMenuScreenBehavior.h"
#include "meta/lobby/StagePreviewBehavior.h"
#include "meta/windows/CharactersWindowBehavior.h"
#include "meta/windows/CodexWindowBehavior.h"
#include "meta/windows/ModeWindowsBuilder.h"
#include "meta/windows/SettingsWindowBehavior.h"
#include "meta/windows/SideWindowsBuilder.h"
#include "meta/windows/TalentTreeWindowBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"
#include "meta/windows/UpgradesWindowBehavior.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/ScreenLayout.h"

#include <memory>

namespace Quellhorn::Meta::Lobby {

namespace {

using Core::UI::AddPanelImage;
using Core::UI::Centered;
using Core::UI::CenteredLabel;

const Engine::Color BACKDROP = Engine::Color::FromBytes(24, 20, 36);
const Engine::Color CARD = Engine::Color::FromBytes(60, 54, 80);
const Engine::Color BUTTON_FACE = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color PLAY_FACE = Engine::Color::FromBytes(0x2a, 0x9d, 0x8f);
// An alpha of 150 out of 255 is about 59 percent black, so the stage's picture stays visible under
// the lock.
const Engine::Color LOCK_SHADE = Engine::Color::FromBytes(0, 0, 0, 150);
const Engine::Color DIMMING = Engine::Color::FromBytes(0, 0, 0, 170);
const Engine::Color PANEL_TEXT = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color GOLD_TEXT = Engine::Color::FromBytes(255, 210, 63);

constexpr Engine::Vector2 CARD_SIZE{760, 960};
// The card covers y from -320 to 640 (160 minus and plus half of 960). The play button's top edge
// is at -455, which leaves 135 units between them.
constexpr Engine::Vector2 CARD_OFFSET{0, 160};
constexpr Engine::Vector2 ICON_SIZE{440, 440};
// Where the stage's props stand on its picture, from the picture's centre.
constexpr Engine::Vector2 PROP_SPOTS[] = {{-120, 100}, {115, 40}, {-30, -120}};
constexpr Engine::Vector2 ARROW_SIZE{110, 220};
constexpr Engine::Vector2 PLAY_SIZE{600, 170};
constexpr Engine::Vector2 PLAY_OFFSET{0, -540};
constexpr Engine::Vector2 POPUP_SIZE{860, 620};
constexpr Engine::Vector2 SIDE_BUTTON_SIZE{300, 130};
// Wider than the button by 30 units, which is the gap between neighbours in the row.
constexpr float SIDE_BUTTON_STEP = 330;
constexpr float SIDE_BUTTON_Y = -760;
constexpr Engine::Vector2 SMALL_BUTTON_SIZE{300, 100};
// The two small buttons stand at minus and plus this step, so their centres are 330 apart and
// their width of 300 leaves a gap of 30.
constexpr float SMALL_BUTTON_STEP = 165;
// The small row's top edge is at -850, 25 units under the side buttons' bottom edge at -825; a
// taller button in either row needs this value moved too.
constexpr float SMALL_BUTTON_Y = -900;
// Two of these at x -190 and 190 leave 40 units between them and end 70 units inside the popup's
// edges.
constexpr Engine::Vector2 POPUP_BUTTON_SIZE{340, 130};

// A button on the panel sprite in `color` that takes part in keyboard and gamepad focus, with
// `text` on its face.
Engine::Button& MakeButton(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset, Engine::Color color, const char* text, float fontSize) {
    Engine::RectTransform& rect = Centered(name, parent, size, offset);
    // The face and the button share one object; LobbyWindowBehavior::SetPlayButtonEnabled relies
    // on that when it looks for the image on the button's own object.
    Engine::UiImage& face = AddPanelImage(rect, color);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    rect.gameObject().AddComponent<Core::Input::HighlightableButtonUI>();
    // The label is a child named "Text". BuildMainMenuScreen finds the play button's caption by
    // this name, so the two must change together.
    CenteredLabel("Text", rect, size, {0, 0}, fontSize).SetText(text);
    return button;
}

// A picture found by sprite name that lets pointer presses through, so it can lie on a button, as
// the price's icon does, without taking its clicks.
Engine::UiImage& MakeImage(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset, const char* sprite) {
    auto& image = Centered(name, parent, size, offset).gameObject().AddComponent<Engine::UiImage>();
    image.SetSprite(Engine::SpriteLibrary::Find(sprite));
    image.SetRaycastTarget(false);
    return image;
}

// An amount with an icon on its left, laid out on `parent`'s centre point by `aligment`.
template <class T>
T& MakeAmount(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset, float fontSize,
              Core::UI::AligmentType aligment) {
    // The row hangs on a point of no size: as built here the icon covers x -86 to -14 and the
    // label 2 to 122, with 16 units between them.
    Engine::RectTransform& rect = Centered(name, parent, {0, 0}, offset);
    // T has to be a component with fields named icon, label and aligment, or the template does not
    // compile.
    auto& amount = rect.gameObject().AddComponent<T>();
    amount.icon = &MakeImage("Icon", rect, {72, 72}, {-50, 0}, "coin");
    Engine::Label& label = CenteredLabel("Amount", rect, {120, 90}, {62, 0}, fontSize);
    label.SetAlignment(Engine::LabelAlignment::Left);
    amount.label = &label;
    amount.aligment = aligment;
    return amount;
}

// The bubble with a stage's unlock description, hidden, above the stage's icon.
LobbyInfoPopup& BuildInfoPopup(Engine::RectTransform& card, Engine::Button& infoButton) {
    Engine::RectTransform& rect = Centered("Info Popup", card, {620, 200}, {0, 120});
    AddPanelImage(rect, Engine::Color::White()).SetRaycastTarget(false);
    Engine::Label& text = CenteredLabel("Description", rect, {560, 120}, {0, 0}, 44);
    text.SetWrapping(true);
    text.SetColor(PANEL_TEXT);
    // One line, as designed: the bubble measures its margin around it when it first opens.
    text.SetText("Complete the previous stage");
    // The text stretches with the bubble, 30 units in at the sides and 20 at top and bottom: 560
    // by 160 inside the designed 620 by 200. When Show changes the bubble's height, the label
    // follows by itself.
    text.rectTransform().SetAnchors({0, 0}, {1, 1});
    text.rectTransform().SetOffsets({30, 20}, {-30, -20});
    auto& popup = rect.gameObject().AddComponent<LobbyInfoPopup>();
    popup.descriptionRect = &rect;
    popup.descriptionText = &text;
    popup.infoButton = &infoButton;
    return popup;
}

// The offer to continue an interrupted run: a dimming over the lobby and a popup with its two
// buttons; both inactive until the lobby shows them.
void BuildContinueOffer(Engine::RectTransform& root, LobbyWindowBehavior& lobby) {
    Engine::RectTransform& dim = Engine::RectTransform::Create("Continue Background", root);
    dim.Stretch();
    auto& background = dim.gameObject().AddComponent<Engine::UiImage>();
    background.SetColor(DIMMING);
    // LobbyWindowBehavior::IsContinueOfferShown reads this object's active state, so the dimming
    // also serves as the mark that the offer is up.
    dim.gameObject().SetActive(false);

    Engine::RectTransform& popup = Centered("Continue Popup", root, POPUP_SIZE, {0, 0});
    AddPanelImage(popup, Engine::Color::White());
    Engine::Label& title = CenteredLabel("Title", popup, {POPUP_SIZE.x - 80, 120}, {0, 200}, 72);
    title.SetText("Run interrupted");
    title.SetColor(PANEL_TEXT);
    Engine::Label& text = CenteredLabel("Text", popup, {POPUP_SIZE.x - 100, 160}, {0, 40}, 48);
    text.SetWrapping(true);
    text.SetText("Continue where you left off?");
    text.SetColor(PANEL_TEXT);
    Engine::Button& confirm =
        MakeButton("Confirm", popup, POPUP_BUTTON_SIZE, {-190, -190}, PLAY_FACE, "Continue", 48);
    Engine::Button& cancel =
        MakeButton("Cancel", popup, POPUP_BUTTON_SIZE, {190, -190}, BUTTON_FACE, "New run", 48);
    // The focus stays on the offer: the lobby's buttons lie under the dimming.
    Engine::Navigation toCancel;
    // Explicit mode follows just the links given: right from Confirm reaches Cancel, and the other
    // directions lead nowhere.
    toCancel.mode = Engine::NavigationMode::Explicit;
    toCancel.selectOnRight = &cancel;
    confirm.SetNavigation(toCancel);
    Engine::Navigation toConfirm;
    toConfirm.mode = Engine::NavigationMode::Explicit;
    toConfirm.selectOnLeft = &confirm;
    cancel.SetNavigation(toConfirm);
    popup.gameObject().SetActive(false);

    // The lobby shows, fades and slides the offer through these references. Its OnCreate connects
    // only the buttons it finds set, so they must be in place before the root is activated.
    lobby.continueBackgroundImage = &background;
    lobby.contituePopupRect = &popup;
    lobby.confirmButton = &confirm;
    lobby.cancelButton = &cancel;
}

} // namespace

// The order matters in several places: sprites before widgets, the lobby behaviour before the
// widgets stored in it, the info button before its bubble, the lobby before the screen that refers
// to it. New widgets belong between the two SetActive calls on the root.
MainMenuScreenBehavior& BuildMainMenuScreen() {
    // The widgets below look their sprites up by name, so the sheet has to be loaded first.
    Engine::SpriteLibrary::LoadDefaultSheet();
    Engine::RectTransform& root = Core::UI::ScreenCanvas("Main Menu Screen");
    root.gameObject().SetActive(false);
    root.gameObject().AddComponent<Engine::Canvas>();

    Engine::RectTransform& backdrop = Engine::RectTransform::Create("Background", root);
    backdrop.Stretch();
    auto& backdropImage = backdrop.gameObject().AddComponent<Engine::UiImage>();
    backdropImage.SetColor(BACKDROP);
    backdropImage.SetRaycastTarget(false);

    Engine::RectTransform& window = Engine::RectTransform::Create("Lobby Window", root);
    window.Stretch();
    auto& lobby = window.gameObject().AddComponent<LobbyWindowBehavior>();
    // One read-only copy, shared with the stage preview below, so both work from the same list.
    lobby.stagesDatabase = std::make_shared<const Core::StagesDatabase>(Core::StagesDatabase::Load());

    CenteredLabel("Title", window, {900, 140}, {0, 800}, 110).SetText("QUELLHORN");

    // The bank's gold, top right, so the player sees what a priced stage leaves.
    Engine::RectTransform& goldCorner = Engine::RectTransform::Create("Gold", window);
    // Anchors and pivot sit on the window's top right corner and the size is zero, so the position
    // is a plain inset from that corner, 60 left and 70 down, whatever the screen's size.
    goldCorner.SetAnchors({1, 1}, {1, 1});
    goldCorner.SetPivot({1, 1});
    goldCorner.SetSizeDelta({0, 0});
    goldCorner.SetAnchoredPosition({-60, -70});
    auto& gold = MakeAmount<Core::Currency::CurrencyScreenIncicatorBehavior>(
        "Gold Amount", goldCorner, {0, 0}, 56, Core::UI::AligmentType::Right);
    gold.currencyID = "gold";
    gold.label->SetColor(GOLD_TEXT);

    Engine::RectTransform& card = Centered("Stage Card", window, CARD_SIZE, CARD_OFFSET);
    AddPanelImage(card, CARD).SetRaycastTarget(false);
    // The number and the name are filled in by LobbyWindowBehavior::InitStage. A width of 700
    // leaves 30 units free on each side of the card.
    lobby.stageNumberLabel = &CenteredLabel("Stage Number", card, {CARD_SIZE.x - 60, 70}, {0, 400}, 48);
    lobby.stageLabel = &CenteredLabel("Stage Name", card, {CARD_SIZE.x - 60, 100}, {0, 320}, 72);
    // The sprite is only a starting value; InitStage replaces it with the selected stage's icon.
    lobby.stageIcon = &MakeImage("Stage Icon", card, ICON_SIZE, {0, 0}, "meadow_tile");
    // The icon is the stage's ground, with a few of its props on it.
    auto& preview = lobby.stageIcon->gameObject().AddComponent<StagePreviewBehavior>();
    preview.stagesDatabase = lobby.stagesDatabase;
    preview.fieldTemplates =
        Engine::DataRecords::Load<Core::StageFieldTemplates>(Core::StageFieldTemplates::FILE);
    preview.ground = lobby.stageIcon.Get();
    // The props are children of the icon, so they move and hide with it. At x -120 a prop 60 wide
    // reaches -150, inside the icon's edge at -220.
    for (Engine::Vector2 at : PROP_SPOTS)
        preview.props.emplace_back(
            &MakeImage("Prop", lobby.stageIcon->rectTransform(), {60, 50}, at, "meadow_rock"));
    // The lock darkens the icon and carries the padlock in front of it.
    auto& lock = Centered("Lock", card, ICON_SIZE, {0, 0}).gameObject().AddComponent<Engine::UiImage>();
    // The lock is a sibling of the icon with the same size and place, so the lobby can switch it
    // without touching the icon. The padlock is its child and goes with it.
    lock.SetColor(LOCK_SHADE);
    lock.SetRaycastTarget(false);
    MakeImage("Padlock", lock.rectTransform(), {220, 220}, {0, 0}, "lock");
    lobby.lockImage = &lock;
    Engine::Label& attempts = CenteredLabel("Attempts", card, {CARD_SIZE.x - 60, 70}, {0, -300}, 44);
    lobby.attemptsText = &attempts;

    // Centred at (210, -210), 10 units in from the icon's lower right corner, so the button sticks
    // out 45 units past the picture's edges.
    Engine::Button& info = MakeButton("Info Button", card, {110, 110},
                                      {ICON_SIZE.x / 2 - 10, -ICON_SIZE.y / 2 + 10}, BUTTON_FACE, "?", 64);
    lobby.infoButton = &info;

    // The arrows' inner edges lie 400 units from the middle and the card's edges 380, which leaves
    // 20 free on either side.
    lobby.leftButton =
        &MakeButton("Left Button", window, ARROW_SIZE, {-455, CARD_OFFSET.y}, BUTTON_FACE, "<", 80);
    lobby.rightButton =
        &MakeButton("Right Button", window, ARROW_SIZE, {455, CARD_OFFSET.y}, BUTTON_FACE, ">", 80);

    Engine::Button& play = MakeButton("Play Button", window, PLAY_SIZE, PLAY_OFFSET, PLAY_FACE, "", 72);
    // The lobby keeps the caption's object, not just its label, because it switches the caption
    // off while a price takes its place.
    Engine::GameObject& playCaption = play.transform().Find("Text")->gameObject();
    playCaption.GetComponent<Engine::Label>()->SetText("Play");
    lobby.playButton = &play;
    lobby.playText = &playCaption;
    lobby.playButtonEnabledSprite = Engine::SpriteLibrary::Find("panel");
    lobby.playButtonDisabledSprite = Engine::SpriteLibrary::Find("healthbar_background");
    // The price lies on the caption's spot, and the lobby shows one of the two at a time. Its
    // active state also decides whether a press on the play button buys the stage or starts it, so
    // it begins inactive.
    auto& price = MakeAmount<Core::UI::ScalingLabelBehavior>("Price", play.rectTransform(), {0, 0}, 64,
                                                             Core::UI::AligmentType::Center);
    price.gameObject().SetActive(false);
    lobby.purchaseLabel = &price;

    // The side windows' buttons, in a row under the play button.
    lobby.charactersButton = &MakeButton("Characters Button", window, SIDE_BUTTON_SIZE,
                                         {-SIDE_BUTTON_STEP, SIDE_BUTTON_Y}, BUTTON_FACE, "Heroes", 52);
    lobby.upgradesButton = &MakeButton("Upgrades Button", window, SIDE_BUTTON_SIZE, {0, SIDE_BUTTON_Y},
                                       BUTTON_FACE, "Upgrades", 52);
    // Settings sits in the top left corner, out of the way of the moves between stage and play.
    lobby.settingsButton =
        &MakeButton("Settings Button", window, {240, 100}, {-400, 880}, BUTTON_FACE, "Settings", 40);

    lobby.infoPopup = &BuildInfoPopup(card, info);
    lobby.infoPopup->gameObject().SetActive(false);
    BuildContinueOffer(root, lobby);

    auto& screen = root.gameObject().AddComponent<MainMenuScreenBehavior>();
    screen.lobbyWindow = &lobby;
    // The screen gets these three windows as fields, while the talent tree and the codex below are
    // opened straight from their buttons.
    screen.charactersWindow = &Windows::BuildCharactersWindow(root);
    screen.upgradesWindow = &Windows::BuildUpgradesWindow(root);
    screen.settingsWindow = &Windows::BuildSettingsWindow(root);

    // The talent tree and the codex open over the lobby from their own buttons.
    Engine::Ref<Windows::TalentTreeWindowBehavior> talents = &Windows::BuildTalentTreeWindow(root);
    Engine::Ref<Windows::CodexWindowBehavior> codex = &Windows::BuildCodexWindow(root);
    MakeButton("Talents Button", window, SMALL_BUTTON_SIZE, {-SMALL_BUTTON_STEP, SMALL_BUTTON_Y}, BUTTON_FACE,
               "Talents", 44)
        .onClick.Add(talents, [talents] {
            // The handler holds a reference that reads null once the window is destroyed, so a
            // late click does nothing.
            if (Windows::TalentTreeWindowBehavior* shown = talents.Get())
                shown->Open();
        });
    MakeButton("Codex Button", window, SMALL_BUTTON_SIZE, {SMALL_BUTTON_STEP, SMALL_BUTTON_Y}, BUTTON_FACE,
               "Codex", 44)
        .onClick.Add(codex, [codex] {
            if (Windows::CodexWindowBehavior* shown = codex.Get())
                shown->Open();
        });
    // The preview is a child of the lobby window and hides with it; the difficulty window below
    // hangs on the root.
    Windows::BuildDailyModifierPreview(window);
    Windows::BuildDifficultyWindow(root);
    // Hidden until the start-up offers it.
    Windows::BuildTutorialOverlay(root);
    // Has to stay last. Switched on earlier, LobbyWindowBehavior::OnCreate would find empty button
    // references and leave those buttons without handlers.
    root.gameObject().SetActive(true);
    return screen;
}

} // namespace Quellhorn::Meta::Lobby
