/*
 * Registers one builder function for each of the three scenes and assembles their objects in code.
 * The main menu builder creates the services and the shell, the loading builder a canvas with a
 * progress bar and two labels, and the run builder the hero, camera, field and abilities, which it
 * then hands to the stage controller. Design data is loaded while a scene is being built and
 * passed to the component that uses it. The helpers in the unnamed namespace make the pieces that
 * need several settings, and two of them keep their object inactive until it is fully wired.
 */
#include "run/shell/GameScenes.h"

#include "abilities/AbilityManager.h"
#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/easing/EasingManager.h"
#include "core/input/InputManager.h"
#include "core/pool/PoolsManager.h"
#include "core/save/SaveManager.h"
#include "core/upgrades/UpgradesManager.h"
#include "core/vibration/VibrationManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "run/camera/CameraManager.h"
#include "run/characters/CharactersDatabase.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerSetup.h"
#include "run/shell/GameController.h"
#include "run/shell/LoadingScreenBehavior.h"
#include "run/shell/ProjectSettings.h"
#include "run/stage/StageController.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/WorldSpaceTextManager.h"

#include <memory>

namespace Quellhorn::Core {

namespace {

// The resolution the game's screens are laid out at, in pixels, matched on the width.
constexpr Engine::Vector2 REFERENCE_RESOLUTION{1080, 1920};

// A rectangle of `size` canvas units centred on its parent at `offset` from the centre.
Engine::RectTransform& Centered(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                                Engine::Vector2 offset) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(name, parent);
    // Both anchors sit on the same point, so the rectangle does not stretch with its parent: the
    // size delta is its whole size and the anchored position is its distance from the parent's
    // centre.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

// A white, centred text line in a 900 by 90 box. At the 1080-unit reference width and no
// horizontal offset that leaves 90 units free on each side. It is no raycast target, so it does
// not catch pointer input meant for something else.
Engine::Label& MakeLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                         float fontSize) {
    auto& label = Centered(name, parent, {900, 90}, offset).gameObject().AddComponent<Engine::Label>();
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::LabelAlignment::Center);
    label.SetColor(Engine::Color::White());
    label.SetRaycastTarget(false);
    return label;
}

// Half the run view's height in world units: about ten hero heights top to bottom.
constexpr float RUN_VIEW_HALF_HEIGHT = 5;
// Where the run camera sits relative to the hero.
constexpr Engine::Vector3 CAMERA_OFFSET{0, 0, -10};
// Drawing order of the camera's light on the ground and of the shadow around it: the light over
// the tiles and props, the shadow over the hero and the enemies but under a defeat's dimming.
constexpr int SPOTLIGHT_ORDER = -800;
constexpr int SPOTLIGHT_SHADOW_ORDER = 50;

// Makes a sprite on an object of its own below `parent`, so it travels with the parent;
// BuildRunCamera relies on this to keep the light and its shadow in view.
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
    // Inactive from before the first component is added until the target and both renderers are
    // set, so that the camera manager first becomes active with everything it refers to in place.
    object.SetActive(false);
    // Starts at the hero rather than at the origin, so the view is already right before anything
    // moves the camera. A hero at (3, 2, 0) puts it at (3, 2, -10).
    object.transform().SetPosition(hero.transform().position() + CAMERA_OFFSET);
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(RUN_VIEW_HALF_HEIGHT);
    camera.SetBackgroundColor(Engine::Color::FromBytes(24, 20, 36));
    Engine::SpriteRenderer& light = MakeSprite("Spotlight", object.transform(), "spotlight", SPOTLIGHT_ORDER);
    light.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    // 2 x 5 = 10 world units a side, the full height of the view. At the 1080 x 1920 reference
    // shape the view is only 10 x 1080 / 1920 = 5.625 units wide, so the square covers the width
    // as well.
    light.SetSize({2 * RUN_VIEW_HALF_HEIGHT, 2 * RUN_VIEW_HALF_HEIGHT});
    Engine::SpriteRenderer& shadow =
        MakeSprite("Spotlight Shadow", object.transform(), "spotlight_shadow", SPOTLIGHT_SHADOW_ORDER);
    shadow.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    auto& manager = object.AddComponent<CameraManager>();
    manager.SetTarget(&hero);
    manager.SetSpotlightRenderer(&light);
    manager.SetSpotlightShadowRenderer(&shadow);
    object.SetActive(true);
    return manager;
}

// The damage numbers on their own screen canvas, under the in-run screens.
UI::WorldSpaceTextManager& BuildDamageNumbers() {
    Engine::RectTransform& root = Engine::RectTransform::Create("Damage Numbers Canvas");
    auto& scaler = root.gameObject().AddComponent<Engine::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(REFERENCE_RESOLUTION);
    // 0 matches the width alone, so the canvas is 1080 units wide on every screen and only its
    // height varies. A 1440 x 3200 screen scales by 1440 / 1080 = 1.33 and is 2400 units high.
    scaler.SetMatchWidthOrHeight(0);
    root.gameObject().AddComponent<Engine::Canvas>();
    Engine::GameObject& object = Engine::GameObject::Create("World Space Text Manager");
    // The manager sits on its own object, apart from the canvas, and stays inactive until it has
    // both its settings and the canvas rectangle.
    object.SetActive(false);
    auto& numbers = object.AddComponent<UI::WorldSpaceTextManager>();
    numbers.Configure(UI::WorldSpaceTextSettings::Load());
    numbers.canvasRect = &root;
    object.SetActive(true);
    return numbers;
}

} // namespace

// Has to run before a scene is requested by name. The names equal the defaults in ProjectSettings;
// a settings file that names another scene takes effect only if that name is registered too.
void RegisterGameScenes() {
    Engine::SceneManager::Register("Main Menu", &BuildMainMenuScene);
    Engine::SceneManager::Register("Loading Screen", &BuildLoadingScreenScene);
    Engine::SceneManager::Register("Game", &BuildGameScene);
}

// Builds the persistent services. The shell is given its currencies and upgrades managers right
// after each one is created, so a new service the shell must know needs the same step here.
void BuildMainMenuScene(Engine::Scene& scene) {
    auto& saveManager = scene.CreateObject("Save Manager").AddComponent<Save::SaveManager>();
    saveManager.saveType = Save::SaveType::SaveFile;
    saveManager.clearSave = false;
    // With auto-save off, progress is written by explicit Save calls, such as those
    // StageController makes when a run ends or is revived.
    saveManager.autoSaveEnabled = false;
    saveManager.autoSaveDelay = 30;

    auto& shell = scene.CreateObject("Game Controller").AddComponent<GameController>();
    // Held as a pointer to const, so whoever shares the settings can read the scene names but not
    // change them.
    shell.projectSettings = std::make_shared<const ProjectSettings>(ProjectSettings::Load());

    auto& currencies = scene.CreateObject("Currencies Manager").AddComponent<Currency::CurrenciesManager>();
    currencies.database = Currency::CurrenciesDatabase::Load();
    shell.currenciesManager = &currencies;

    auto& audio = scene.CreateObject("Audio Manager").AddComponent<Audio::AudioManager>();
    audio.database = Audio::AudioDatabase::Load();

    scene.CreateObject("Vibration Manager").AddComponent<Vibration::VibrationManager>();
    scene.CreateObject("Input Manager").AddComponent<Input::InputManager>();

    auto& upgrades = scene.CreateObject("Upgrades Manager").AddComponent<Upgrades::UpgradesManager>();
    upgrades.database = Upgrades::UpgradesDatabase::Load();
    shell.upgradesManager = &upgrades;

    scene.CreateObject("Easing Manager").AddComponent<Easing::EasingManager>();
    scene.CreateObject("Pools Manager").AddComponent<Pool::PoolsManager>();
}

// The scene argument is not used; the root is made without a parent and the rest is hung below it.
void BuildLoadingScreenScene(Engine::Scene&) {
    Engine::RectTransform& root = Engine::RectTransform::Create("Loading Canvas");
    auto& scaler = root.gameObject().AddComponent<Engine::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(REFERENCE_RESOLUTION);
    scaler.SetMatchWidthOrHeight(0);
    auto& canvas = root.gameObject().AddComponent<Engine::Canvas>();
    // Over every screen of the scene being left or entered.
    canvas.SetSortingOrder(500);

    Engine::RectTransform& backdrop = Engine::RectTransform::Create("Background", root);
    backdrop.Stretch();
    auto& background = backdrop.gameObject().AddComponent<Engine::UiImage>();
    // The same colour as the run camera's background in BuildRunCamera; change both together to
    // keep the passage into a run free of a colour jump.
    background.SetColor(Engine::Color::FromBytes(24, 20, 36));

    // With the labels at 0 and -220 and 90 units high, the column does not overlap: the status
    // spans 45 to -45, the bar -100 to -140 and the percent text -175 to -265.
    Engine::RectTransform& track = Centered("Progress Bar", root, {800, 40}, {0, -120});
    auto& trackImage = track.gameObject().AddComponent<Engine::UiImage>();
    trackImage.SetColor(Engine::Color::FromBytes(60, 54, 80));
    Engine::RectTransform& fill = Engine::RectTransform::Create("Fill", track);
    fill.Stretch();
    auto& fillImage = fill.gameObject().AddComponent<Engine::UiImage>();
    fillImage.SetColor(Engine::Color::FromBytes(240, 196, 90));
    fillImage.SetRaycastTarget(false);
    auto& slider = track.gameObject().AddComponent<Engine::Slider>();
    // The same range as the reported progress, so LoadingScreenBehavior can pass its value on
    // unscaled.
    slider.SetRange(0, 1);
    slider.SetFillRect(&fill);
    // The bar only shows progress; it takes no input.
    slider.SetInteractable(false);
    // Set without notifying, since an initial value is not a change that listeners should hear of.
    slider.SetValueWithoutNotify(0);

    auto& loading = root.gameObject().AddComponent<Quellhorn::UI::LoadingScreenBehavior>();
    // The behaviour's handlers test each of these three references before using it, so a part that
    // is not set is skipped.
    loading.progressBar = &slider;
    loading.statusLabel = &MakeLabel("Status", root, {0, 0}, 56);
    loading.percentLabel = &MakeLabel("Percent", root, {0, -220}, 44);
}

// The hero comes first because the camera and the field are both given its object. The stage
// controller follows the objects it points to, so that its references can be set on the spot.
void BuildGameScene(Engine::Scene&) {
    Engine::GameObject::Create("Easing Manager").AddComponent<Easing::EasingManager>();
    auto& pools = Engine::GameObject::Create("Pools Manager").AddComponent<Pool::PoolsManager>();
    auto& director = Engine::GameObject::Create("Director").AddComponent<Engine::TimelinePlayer>();

    PlayerBehavior& player = CreatePlayer(CharactersDatabase::Load());
    CameraManager& camera = BuildRunCamera(player.gameObject());

    auto& field = Engine::GameObject::Create("Stage Field").AddComponent<StageFieldManager>();
    field.SetPlayer(&player.gameObject());

    auto& abilities = Engine::GameObject::Create("Ability Manager").AddComponent<Abilities::AbilityManager>();
    abilities.abilitiesDatabase =
        std::make_shared<Abilities::AbilitiesDatabase>(Abilities::AbilitiesDatabase::Load());

    auto& controller = Engine::GameObject::Create("Stage Controller").AddComponent<StageController>();
    // StageController copies the selected stage out of this list. Without a list, or with an empty
    // one, it gives up the run and returns to the menu.
    controller.database = std::make_shared<const StagesDatabase>(StagesDatabase::Load());
    // The one object reference here that the controller can't start without; it tests the managers
    // below for null and skips their set-up when they are not there.
    controller.director = &director;
    controller.fieldManager = &field;
    controller.poolsManager = &pools;
    controller.cameraManager = &camera;
    controller.abilityManager = &abilities;
    controller.worldSpaceTextManager = &BuildDamageNumbers();
}

} // namespace Quellhorn::Core
