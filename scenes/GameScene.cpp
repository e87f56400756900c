#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "abilities/ui/AbilitiesScreenBuilder.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/easing/EasingManager.h"
#include "core/input/JoystickBehavior.h"
#include "core/pool/PoolsManager.h"
#include "core/ui/BackgroundTintUI.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/hud/RunWidgetsBuilder.h"
#include "run/camera/CameraManager.h"
#include "run/characters/CharactersDatabase.h"
#include "run/drops/DropDatabase.h"
#include "run/drops/DropManager.h"
#include "run/experience/ExperienceData.h"
#include "run/experience/ExperienceManager.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/stage/StageController.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/BossfightHealthbarBehavior.h"
#include "run/ui/ExperienceUI.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/RunWindowTurns.h"
#include "run/ui/RunWindowsBuilder.h"
#include "run/ui/ScreenLayout.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"
#include "run/ui/UITimer.h"
#include "run/ui/WorldSpaceTextManager.h"
#include "scenes/GameScenes.h"

#include <memory>
#include <vector>

namespace Quellhorn::Core {

namespace {

// A white label of one line, centred at `offset`.
Engine::Label& MakeLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                         float fontSize) {
    return UI::CenteredLabel(name, parent, {900, 90}, offset, fontSize);
}

// Half the run view's height in world units: about ten hero heights top to bottom.
constexpr float RUN_VIEW_HALF_HEIGHT = 5;
// Where the run camera sits relative to the hero.
constexpr Engine::Vector3 CAMERA_OFFSET{0, 0, -10};
// Drawing order of the camera's light on the ground and of the shadow around it: the light over
// the tiles and props, the shadow (in the hero's layer) over the hero and the enemies but under a
// defeat's dimming.
constexpr int SPOTLIGHT_ORDER = -800;
constexpr int SPOTLIGHT_SHADOW_ORDER = 50;
// Warning circles made up front: a boss's arrival and a few of its marked attacks at once.
constexpr int WARNING_CIRCLE_POOL_SIZE = 4;

Engine::SpriteRenderer& MakeSprite(const char* name, Engine::Transform& parent, const char* sprite,
                                   int order) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&parent, false);
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

// The run's camera following `hero`, with the spotlight and its shadow as children.
CameraManager& BuildRunCamera(Engine::GameObject& hero) {
    Engine::GameObject& object = Engine::GameObject::Create("Main Camera");
    object.SetActive(false);
    object.transform().SetPosition(hero.transform().position() + CAMERA_OFFSET);
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(RUN_VIEW_HALF_HEIGHT);
    camera.SetBackgroundColor(Engine::Color::FromBytes(24, 20, 36));
    Engine::SpriteRenderer& light = MakeSprite("Spotlight", object.transform(), "spotlight", SPOTLIGHT_ORDER);
    light.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    light.SetSize({2 * RUN_VIEW_HALF_HEIGHT, 2 * RUN_VIEW_HALF_HEIGHT});
    Engine::SpriteRenderer& shadow =
        MakeSprite("Spotlight Shadow", object.transform(), "spotlight_shadow", SPOTLIGHT_SHADOW_ORDER);
    shadow.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    shadow.SetSortingLayerName(PlayerBehavior::SORTING_LAYER);
    auto& manager = object.AddComponent<CameraManager>();
    manager.SetTarget(&hero);
    manager.SetSpotlightRenderer(&light);
    manager.SetSpotlightShadowRenderer(&shadow);
    object.SetActive(true);
    return manager;
}

// A rectangle along the top edge of `parent`, `height` canvas units tall, `top` units below it.
Engine::RectTransform& TopStrip(const char* name, Engine::RectTransform& parent, float height, float top,
                                float sideInset) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(name, parent);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetOffsets({sideInset, -top - height}, {-sideInset, -top});
    return rect;
}

Engine::UiImage& MakePanel(Engine::RectTransform& rect, Engine::Color color) {
    Engine::UiImage& image = UI::AddPanelImage(rect, color);
    image.SetRaycastTarget(false);
    return image;
}

// Canvas units of the top bar, the on-screen stick's ring and handle, and the height of the ring's
// resting place above the bottom edge.
constexpr float TOP_BAR_HEIGHT = 220;
constexpr float JOYSTICK_RING_SIZE = 300;
constexpr float JOYSTICK_HANDLE_SIZE = 140;
constexpr float JOYSTICK_REST_HEIGHT = 360;
// How dark the dimming behind the pause and level-up windows gets, and its fade in real seconds.
constexpr float TINT_ALPHA = 0.65f;
constexpr float TINT_DURATION = 0.2f;

// The floating stick: an invisible area over the field below the top bar that takes every press,
// with the ring and its handle resting low in the middle until a press brings them under the
// finger.
Input::JoystickBehavior& BuildJoystick(Engine::RectTransform& root, Engine::Canvas& canvas) {
    Engine::RectTransform& area = Engine::RectTransform::Create("Joystick", root);
    area.Stretch(0, 0, 0, TOP_BAR_HEIGHT);
    area.gameObject().AddComponent<Engine::UiImage>().SetAlpha(0);
    auto& group = area.gameObject().AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform& ring = Engine::RectTransform::Create("Background", area);
    ring.SetAnchors({0.5f, 0}, {0.5f, 0});
    ring.SetSizeDelta({JOYSTICK_RING_SIZE, JOYSTICK_RING_SIZE});
    ring.SetAnchoredPosition({0, JOYSTICK_REST_HEIGHT});
    auto& ringImage = ring.gameObject().AddComponent<Engine::UiImage>();
    ringImage.SetSprite(Engine::SpriteLibrary::Find("joystick_ring"));
    ringImage.SetRaycastTarget(false);
    Engine::RectTransform& handle = Engine::RectTransform::Create("Handle", ring);
    handle.SetSizeDelta({JOYSTICK_HANDLE_SIZE, JOYSTICK_HANDLE_SIZE});
    auto& handleImage = handle.gameObject().AddComponent<Engine::UiImage>();
    handleImage.SetSprite(Engine::SpriteLibrary::Find("joystick_handle"));
    handleImage.SetRaycastTarget(false);

    auto& stick = area.gameObject().AddComponent<Input::JoystickBehavior>();
    stick.canvas = &canvas;
    stick.canvasGroup = &group;
    stick.backgroundImage = &ringImage;
    stick.handleImage = &handleImage;
    return stick;
}

// The in-run screen: the top bar with the experience bar, the level and the stage time, the pause
// button, the boss warning banner and the place of the boss health bar, over the field, and the
// on-screen stick under all of them.
GameScreenBehavior& BuildGameScreen(ExperienceUI*& experienceUI, UI::ScalingLabelBehavior*& killsLabel) {
    Engine::RectTransform& root = UI::ScreenCanvas("Game Screen");
    root.gameObject().SetActive(false);
    auto& canvas = root.gameObject().AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(10);
    Input::JoystickBehavior& joystick = BuildJoystick(root, canvas);

    Engine::RectTransform& top = TopStrip("Top UI", root, TOP_BAR_HEIGHT, 0, 0);
    auto& topGroup = top.gameObject().AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform& bar = TopStrip("Experience Bar", top, 56, 24, 24);
    MakePanel(bar, Engine::Color::FromBytes(40, 34, 60));
    Engine::RectTransform& maskRect = Engine::RectTransform::Create("Fill Mask", bar);
    maskRect.Stretch(6, 6, 6, 6);
    auto& mask = maskRect.gameObject().AddComponent<Engine::RectMask>();
    Engine::RectTransform& fill = Engine::RectTransform::Create("Fill", maskRect);
    fill.Stretch();
    MakePanel(fill, Engine::Color::FromBytes(90, 170, 255));
    Engine::Label& level = MakeLabel("Level", bar, {0, 0}, 40);
    auto& experience = bar.gameObject().AddComponent<ExperienceUI>();
    experience.rectMask = &mask;
    experience.levelText = &level;
    experienceUI = &experience;

    Engine::RectTransform& timerRect = TopStrip("Timer", top, 90, 100, 300);
    auto& timerLabel = timerRect.gameObject().AddComponent<Engine::Label>();
    timerLabel.SetFontSize(64);
    timerLabel.SetAlignment(Engine::LabelAlignment::Center);
    timerLabel.SetColor(Engine::Color::White());
    timerLabel.SetRaycastTarget(false);
    timerRect.gameObject().AddComponent<UITimer>().timerText = &timerLabel;

    // The kill counter under the bar's left end: the skull, then the count growing to its right.
    Engine::RectTransform& killsRect = Engine::RectTransform::Create("Kills", top);
    killsRect.SetAnchors({0, 1}, {0, 1});
    killsRect.SetSizeDelta({0, 0});
    killsRect.SetAnchoredPosition({48, -145});
    Engine::RectTransform& skullRect = UI::Centered("Icon", killsRect, {64, 64}, {0, 0});
    auto& skull = skullRect.gameObject().AddComponent<Engine::UiImage>();
    skull.SetSprite(Engine::SpriteLibrary::Find("skull"));
    skull.SetRaycastTarget(false);
    Engine::Label& killsText = UI::CenteredLabel("Amount", killsRect, {120, 80}, {102, 0}, 52);
    killsText.SetAlignment(Engine::LabelAlignment::Left);
    killsText.SetColor(Engine::Color::White());
    killsText.SetText("0");
    auto& kills = killsRect.gameObject().AddComponent<UI::ScalingLabelBehavior>();
    kills.label = &killsText;
    kills.icon = &skull;
    kills.aligment = UI::AligmentType::Left;
    killsLabel = &kills;

    Engine::RectTransform& pauseRect = Engine::RectTransform::Create("Pause Button", top);
    pauseRect.SetAnchors({1, 1}, {1, 1});
    pauseRect.SetPivot({1, 1});
    pauseRect.SetSizeDelta({110, 110});
    pauseRect.SetAnchoredPosition({-24, -100});
    MakePanel(pauseRect, Engine::Color::FromBytes(60, 54, 80)).SetRaycastTarget(true);
    auto& pause = pauseRect.gameObject().AddComponent<Engine::Button>();
    Engine::Label& pauseLabel = MakeLabel("Pause Label", pauseRect, {0, 0}, 48);
    pauseLabel.SetText("II");
    pauseLabel.rectTransform().SetSizeDelta({110, 110});

    Engine::RectTransform& warningRect = UI::Centered("Bossfight Warning", root, {900, 160}, {0, 500});
    MakePanel(warningRect, Engine::Color::FromBytes(150, 30, 40));
    MakeLabel("Warning Label", warningRect, {0, 0}, 64).SetText("BOSS INCOMING");
    auto& warning = warningRect.gameObject().AddComponent<Engine::CanvasGroup>();
    warningRect.gameObject().SetActive(false);

    // The boss bar: the boss's name over a dark frame whose red fill is cut from the right.
    Engine::RectTransform& bossBar = TopStrip("Boss Healthbar", root, 64, 60, 60);
    MakePanel(bossBar, Engine::Color::FromBytes(30, 20, 30));
    Engine::RectTransform& bossMaskRect = Engine::RectTransform::Create("Fill Mask", bossBar);
    bossMaskRect.Stretch(6, 6, 6, 6);
    auto& bossMask = bossMaskRect.gameObject().AddComponent<Engine::RectMask>();
    Engine::RectTransform& bossFill = Engine::RectTransform::Create("Fill", bossMaskRect);
    bossFill.Stretch();
    MakePanel(bossFill, Engine::Color::FromBytes(200, 40, 50));
    auto& bossHealthbar = bossBar.gameObject().AddComponent<BossfightHealthbarBehavior>();
    bossHealthbar.rectMask = &bossMask;
    bossHealthbar.bossNameLabel = &MakeLabel("Boss Name", bossBar, {0, 0}, 40);
    bossHealthbar.canvasGroup = &bossBar.gameObject().AddComponent<Engine::CanvasGroup>();
    bossBar.gameObject().SetActive(false);

    // Over everything of this screen, under the rows of owned abilities and the windows.
    Engine::RectTransform& tintRect = Engine::RectTransform::Create("Background Tint", root);
    tintRect.Stretch();
    auto& tintImage = tintRect.gameObject().AddComponent<Engine::UiImage>();
    tintImage.SetColor(Engine::Color::FromBytes(0, 0, 0, 0));
    tintImage.SetRaycastTarget(false);
    tintImage.SetEnabled(false);
    auto& tint = tintRect.gameObject().AddComponent<UI::BackgroundTintUI>();
    tint.image = &tintImage;
    tint.alpha = TINT_ALPHA;
    tint.duration = TINT_DURATION;
    Meta::Hud::BuildRunWidgets(top);

    auto& screen = root.gameObject().AddComponent<GameScreenBehavior>();
    screen.blackgroundTint = &tint;
    screen.joystick = &joystick;
    screen.topUI = &topGroup;
    screen.pauseButton = &pause;
    screen.bossfightWarning = &warning;
    screen.bossHealthbar = &bossHealthbar;
    root.gameObject().SetActive(true);
    return screen;
}

// The damage numbers on their own screen canvas, under the in-run screens.
UI::WorldSpaceTextManager& BuildDamageNumbers() {
    Engine::RectTransform& root = UI::ScreenCanvas("Damage Numbers Canvas");
    root.gameObject().AddComponent<Engine::Canvas>();
    Engine::GameObject& object = Engine::GameObject::Create("World Space Text Manager");
    object.SetActive(false);
    auto& numbers = object.AddComponent<UI::WorldSpaceTextManager>();
    numbers.Configure(UI::WorldSpaceTextSettings::Load());
    numbers.canvasRect = &root;
    object.SetActive(true);
    return numbers;
}

} // namespace

void BuildGameScene(Engine::Scene&) {
    Engine::GameObject::Create("Easing Manager").AddComponent<Easing::EasingManager>();
    // The boss flow and the bosses mark where things land with pooled warning circles.
    auto& pools = Engine::GameObject::Create("Pools Manager")
                      .AddComponent<Pool::PoolsManager>(std::vector<Pool::PoolData>{
                          {Enemy::WarningCircleBehavior::POOL_NAME,
                           Engine::Template::Named(Enemy::WarningCircleBehavior::POOL_NAME),
                           WARNING_CIRCLE_POOL_SIZE}});
    auto& director = Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();

    PlayerBehavior& player = CreatePlayer(CharactersDatabase::Load());
    CameraManager& camera = BuildRunCamera(player.gameObject());

    auto bossfights = std::make_shared<const Enemy::BossfightDatabase>(Enemy::BossfightDatabase::Load());
    auto& field = Engine::GameObject::Create("Stage Field").AddComponent<StageFieldManager>();
    field.bossfightDatabase = bossfights;
    field.SetPlayer(&player.gameObject());

    ExperienceUI* experienceUI = nullptr;
    UI::ScalingLabelBehavior* killsLabel = nullptr;
    GameScreenBehavior& screen = BuildGameScreen(experienceUI, killsLabel);

    Engine::GameObject& experienceObject = Engine::GameObject::Create("Experience Manager");
    experienceObject.SetActive(false);
    auto& experience = experienceObject.AddComponent<ExperienceManager>();
    experience.experienceData = std::make_shared<const ExperienceData>(ExperienceData::Load());
    experience.experienceUI = experienceUI;
    experienceObject.SetActive(true);

    auto& drops = Engine::GameObject::Create("Drop Manager").AddComponent<DropManager>();
    drops.database = std::make_shared<const Drop::DropDatabase>(Drop::DropDatabase::Load());

    auto& abilities = Engine::GameObject::Create("Ability Manager").AddComponent<Abilities::AbilityManager>();
    abilities.abilitiesDatabase =
        std::make_shared<Abilities::AbilitiesDatabase>(Abilities::AbilitiesDatabase::Load());
    // Most chests give one reward; about one in three gives three and one in eight five.
    abilities.chestChanceTier5 = 0.125f;
    abilities.chestChanceTier3 = 0.35f;
    auto& spawner = Engine::GameObject::Create("Enemies Spawner").AddComponent<Enemy::EnemiesSpawner>();
    spawner.database = std::make_shared<const Enemy::EnemiesDatabase>(Enemy::EnemiesDatabase::Load());
    spawner.enemiesDiedLabel = killsLabel;
    spawner.bossfightDatabase = bossfights;

    auto& controller = Engine::GameObject::Create("Stage Controller").AddComponent<StageController>();
    controller.database = std::make_shared<const StagesDatabase>(StagesDatabase::Load());
    controller.director = &director;
    controller.fieldManager = &field;
    controller.poolsManager = &pools;
    controller.cameraManager = &camera;
    controller.enemiesSpawner = &spawner;
    controller.worldSpaceTextManager = &BuildDamageNumbers();
    controller.experienceManager = &experience;
    controller.dropManager = &drops;
    controller.gameScreen = &screen;
    controller.abilityManager = &abilities;

    UI::RunWindows windows = UI::BuildRunWindows();
    controller.stageFailedScreen = windows.stageFailedScreen;
    controller.stageCompletedScreen = windows.stageCompleteScreen;
    screen.pauseWindow = windows.pauseWindow;
    windows.pauseKey->gameScreen = &screen;
    screen.pauseKey = windows.pauseKey;

    Abilities::UI::AbilitiesScreen abilitiesScreen = Abilities::UI::BuildAbilitiesScreen();
    abilitiesScreen.window->abilityManager = &abilities;
    screen.abilitiesWindow = abilitiesScreen.window;
    screen.chestWindow = abilitiesScreen.chestWindow;
    // The level-up and chest windows take turns, and time runs again only once neither is open.
    auto& turns = screen.gameObject().AddComponent<UI::RunWindowTurns>();
    screen.windowTurns = &turns;
    abilitiesScreen.window->turns = &turns;
    abilitiesScreen.chestWindow->turns = &turns;
    for (Abilities::UI::AbilitiesIndicatorsListBehavior* row :
         {abilitiesScreen.activeRow, abilitiesScreen.passiveRow}) {
        row->abilityManager = &abilities;
        screen.abilitiesLists.emplace_back(row);
        windows.pauseWindow->abilitiesLists.emplace_back(row);
    }
}

} // namespace Quellhorn::Core
