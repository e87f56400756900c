/*
 * Tests the small interface widgets inside a simulated canvas: toggle, scaling label, background
 * tint, scroll view, safe area and canvas scaler. Most tests walk through a table of cases, build
 * fresh objects for each row, let frames pass with Step or Steps, and compare the resulting state.
 * Widgets with design-time fields are filled in while their object is inactive, and activation
 * then starts them with those values. Screen size, safe area, time scale and the audio manager are
 * global, so tests set them before use, and the last two are put back afterwards.
 */
#include "core/audio/AudioManager.h"
#include "core/audio/IAudioManager.h"
#include "core/easing/EasingManager.h"
#include "core/ui/BackgroundTintUI.h"
#include "core/ui/CustomScrollView.h"
#include "core/ui/SafeAreaManager.h"
#include "core/ui/ScalerHelper.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "core/ui/ToggleBehavior.h"
#include "engine/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSprite.h"
#include "run/shell/GameController.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn::Core;
using namespace Quellhorn::Core::UI;
using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// A sprite of the library, made once per process.
const Sprite* TestSprite(const std::string& name) {
    // The library is searched first, so repeated calls with one name give the same sprite. The
    // tests depend on that when they ask for "Coin" twice and compare the results.
    if (const Sprite* found = Sprite::Find(name))
        return found;
    return SpriteLibrary::Add(name, Image(4, 4), SpriteSettings{});
}

// Counts the sounds played by hash.
struct CountingAudio : Component, Audio::IAudioManager {
    const Audio::AudioDatabase& AudioDatabase() const override { return database; }
    float SoundVolume() const override { return 1; }
    void SetSoundVolume(float) override {}
    float MusicVolume() const override { return 1; }
    void SetMusicVolume(float) override {}
    AudioSource* PlaySound(const std::shared_ptr<AudioClip>&, float, float) override { return nullptr; }
    // Only this overload records anything. A click sound played by clip or by clip data would
    // leave the list empty and fail the toggle test.
    AudioSource* PlaySound(int32_t hash, float, float) override {
        played.push_back(hash);
        return nullptr;
    }
    AudioSource* PlaySound(const Audio::AudioClipData&, float, float) override { return nullptr; }
    AudioSource* PlayMusic(const Audio::AudioClipData&) override { return nullptr; }
    AudioSource* PlayMusic(int32_t) override { return nullptr; }
    Audio::AudioDatabase database;
    // Hashes in the order they were played, repeats included, so a test can check the number of
    // sounds as well as their kind.
    std::vector<int32_t> played;
};

// A canvas and a live routine host; widgets get their design-time values on an inactive object
// that is then activated, as a scene builder does.
class WidgetsTest : public UiTest {
protected:
    // The base fixture is set up first because the canvas is made through it. The easing host has
    // to exist before a widget starts a fade.
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        GameObject::Create("Easing Host").AddComponent<Easing::EasingManager>();
    }
    // A rectangle of `size` centred on its parent's centre, at `x`.
    RectTransform& Centered(RectTransform& parent, const std::string& name, Vector2 size, float x = 0) {
        // Anchors and pivot at 0.5 make the anchored position the distance from centre to centre,
        // which the edge calculations in the label tests build on.
        RectTransform& rect = RectTransform::Create(name, parent);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition({x, 0});
        return rect;
    }

    // Set anew for each test in SetUp; the fixture only points to the canvas.
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ToggleShowsItsStateAndRaisesEveryChangeRequest) {
    RectTransform& root = Centered(canvas->rectTransform(), "Toggle", {100, 100});
    root.gameObject().SetActive(false);
    auto& toggle = root.gameObject().AddComponent<ToggleBehavior>();
    toggle.toggleImage = &root.gameObject().AddComponent<UiImage>();
    toggle.toggleButton = &root.gameObject().AddComponent<Button>();
    toggle.onSprite = TestSprite("Toggle On");
    toggle.offSprite = TestSprite("Toggle Off");
    root.gameObject().SetActive(true);
    auto& audio = GameObject::Create("Audio").AddComponent<CountingAudio>();
    GameController::SetAudioManager(&audio);

    EXPECT_FALSE(toggle.IsOn());
    std::vector<bool> raised;
    toggle.onChanged.Add([&](bool value) { raised.push_back(value); });
    // The repeated values matter: setting the state it already has must still raise the event, so
    // five calls give five entries. Setting the state from code plays no sound.
    for (bool value : {true, true, false, false, true}) {
        toggle.SetToggle(value);
        EXPECT_EQ(toggle.IsOn(), value);
        ASSERT_NE(toggle.toggleImage->sprite(), nullptr);
        EXPECT_EQ(*toggle.toggleImage->sprite(), UiSprite::Of(value ? toggle.onSprite : toggle.offSprite));
    }
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_TRUE(audio.played.empty());

    // A click flips the state and plays the click sound.
    Layout();
    // The toggle is on after the loop, so the first click turns it off and the second on again,
    // which adds false and true to the list.
    Click({540, 960});
    Click({540, 960});
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false, false, true, false, true}));
    EXPECT_EQ(audio.played, (std::vector<int32_t>(2, Audio::AudioManager::BUTTON_CLICK_HASH)));

    toggle.Select();
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), &root.gameObject());
    // The manager is a component of this test's own object, so the global pointer is cleared
    // before that object goes away.
    GameController::SetAudioManager(nullptr);
}

TEST_F(WidgetsTest, ScalingLabelKeepsTheDesignedGapForEveryAlignment) {
    struct Case {
        AligmentType aligment;
        int amount;
        std::string text;
    };
    const Case cases[] = {
        {AligmentType::Left, 0, "0"},   {AligmentType::Left, 1234567, "1234567"},
        {AligmentType::Center, 0, "0"}, {AligmentType::Center, -42, "-42"},
        {AligmentType::Right, 7, "7"},  {AligmentType::Right, -1000, "-1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parent has no size, so its left edge, centre and right edge all lie at 0. The three
        // alignments can then be checked against that one coordinate.
        RectTransform& root = Centered(canvas->rectTransform(), "Amount", {0, 0});
        root.gameObject().SetActive(false);
        // Icon 40 wide at -60, label 100 wide at 20: a designed gap of 10.
        RectTransform& iconRect = Centered(root, "Icon", {40, 40}, -60);
        RectTransform& labelRect = Centered(root, "Label", {100, 40}, 20);
        auto& amount = root.gameObject().AddComponent<ScalingLabelBehavior>();
        amount.icon = &iconRect.gameObject().AddComponent<UiImage>();
        amount.label = &labelRect.gameObject().AddComponent<Label>();
        amount.aligment = c.aligment;
        root.gameObject().SetActive(true);

        amount.SetAmount(c.amount);
        EXPECT_EQ(amount.label->text(), c.text);
        const float w = amount.label->preferredWidth();
        EXPECT_GT(w, 0);
        // The label shrinks or grows to the width its text needs and keeps its designed height.
        EXPECT_FLOAT_EQ(labelRect.size().x, w);
        EXPECT_FLOAT_EQ(labelRect.size().y, 40);
        const float iconLeft = iconRect.anchoredPosition().x - 20;
        const float iconRight = iconRect.anchoredPosition().x + 20;
        const float labelLeft = labelRect.anchoredPosition().x - w / 2;
        const float labelRight = labelRect.anchoredPosition().x + w / 2;
        // The gap stays at 10 whatever the text width. With a text 30 wide, icon, gap and label
        // span 80: Left puts them from 0 to 80, Center from -40 to 40, and Right from -80 to 0.
        EXPECT_NEAR(labelLeft - iconRight, 10, 1e-3f);
        switch (c.aligment) {
        case AligmentType::Left:
            EXPECT_NEAR(iconLeft, 0, 1e-3f);
            break;
        case AligmentType::Center:
            EXPECT_NEAR(iconLeft, -labelRight, 1e-3f);
            break;
        case AligmentType::Right:
            EXPECT_NEAR(labelRight, 0, 1e-3f);
            break;
        }
        EXPECT_EQ(iconRect.anchoredPosition().y, 0);
        Destroy(root.gameObject());
        Step();
    }
}

TEST_F(WidgetsTest, ScalingLabelWithAnUnknownAligmentOnlySizesTheLabel) {
    RectTransform& root = Centered(canvas->rectTransform(), "Amount", {0, 0});
    root.gameObject().SetActive(false);
    RectTransform& iconRect = Centered(root, "Icon", {40, 40}, -60);
    RectTransform& labelRect = Centered(root, "Label", {100, 40}, 20);
    auto& amount = root.gameObject().AddComponent<ScalingLabelBehavior>();
    amount.icon = &iconRect.gameObject().AddComponent<UiImage>();
    amount.label = &labelRect.gameObject().AddComponent<Label>();
    // A value outside the enumerators takes no branch that moves things: the label still gets its
    // text width, but icon and label keep their designed places, and a later SetIcon changes just
    // the sprite.
    amount.aligment = static_cast<AligmentType>(7);
    root.gameObject().SetActive(true);
    amount.SetAmount(12);
    EXPECT_FLOAT_EQ(labelRect.size().x, amount.label->preferredWidth());
    EXPECT_EQ(iconRect.anchoredPosition().x, -60);
    EXPECT_EQ(labelRect.anchoredPosition().x, 20);
    amount.SetIcon(TestSprite("Coin"));
    EXPECT_EQ(*amount.icon->sprite(), UiSprite::Of(TestSprite("Coin")));
    EXPECT_EQ(iconRect.anchoredPosition().x, -60);
}

TEST_F(WidgetsTest, BackgroundTintFadesInRealTimeAndAlwaysEndsAHideDisabled) {
    // The last two rows make two calls in one frame, and the later call has to win. After hide
    // then show, the first fade must not disable the image when its time is up.
    enum class Call { Show, Hide };
    struct Case {
        std::string name;
        float duration;
        std::vector<std::pair<Call, bool>> calls; // (call, instantly), made in one frame
        bool enabledAtOnce;
        bool enabledAtEnd;
        float alphaAtEnd;
    };
    const Case cases[] = {
        {"show fades", 0.5f, {{Call::Show, false}}, true, true, 0.6f},
        {"show at once", 0.5f, {{Call::Show, true}}, true, true, 0.6f},
        {"hide fades then disables", 0.5f, {{Call::Hide, false}}, true, false, 0},
        {"hide at once", 0.5f, {{Call::Hide, true}}, false, false, 0},
        {"hide with no fade time", 0, {{Call::Hide, false}}, false, false, 0},
        {"hide with a negative fade time", -1, {{Call::Hide, false}}, false, false, 0},
        {"show with no fade time", 0, {{Call::Show, false}}, true, true, 0.6f},
        {"hide then show", 0.5f, {{Call::Hide, false}, {Call::Show, false}}, true, true, 0.6f},
        {"show then hide", 0.5f, {{Call::Show, false}, {Call::Hide, false}}, true, false, 0},
    };
    // Fades run while the game is paused.
    Time::SetTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& root = Centered(canvas->rectTransform(), "Tint", {100, 100});
        root.gameObject().SetActive(false);
        auto& tint = root.gameObject().AddComponent<BackgroundTintUI>();
        UiImage& image = root.gameObject().AddComponent<UiImage>();
        // The starting alpha of 0.3 is neither 0 nor the target 0.6, so both a show and a hide
        // have something to change. Red, green and blue must come through untouched.
        image.SetColor({0.1f, 0.2f, 0.3f, 0.3f});
        tint.image = &image;
        tint.alpha = 0.6f;
        tint.duration = c.duration;
        root.gameObject().SetActive(true);

        for (auto [call, instantly] : c.calls) {
            if (call == Call::Show)
                tint.Show(instantly);
            else
                tint.Hide(instantly);
        }
        // Checked before a frame has passed. A hide that fades keeps the image enabled so that the
        // fade can be seen; a hide that is instant or has no positive duration disables it right
        // here.
        EXPECT_EQ(image.enabled(), c.enabledAtOnce);
        // Four frames of 0.25 seconds make one second, twice the longest fade in the table. The
        // colour is then compared exactly, so a fade must finish on its end value and not merely
        // near it.
        Steps(4, 0.25);
        EXPECT_EQ(image.enabled(), c.enabledAtEnd);
        EXPECT_EQ(image.color(), (Color{0.1f, 0.2f, 0.3f, c.alphaAtEnd}));
        Destroy(root.gameObject());
        Step();
    }
    // The time scale is global and would otherwise stay at 0 for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(WidgetsTest, ScrollViewTakesOneStepPerFrameFromTheWheelAndAFifthFromTheStick) {
    RectTransform& view = Place(*canvas, "View", {100, 100, 400, 500});
    auto& scroll = view.gameObject().AddComponent<CustomScrollView>();
    RectTransform& content = RectTransform::Create("Content", view);
    // The content hangs from the top edge of the view, so a larger y moves it up and shows what
    // lies further down.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 5000});
    content.SetAnchoredPosition({0, 0});
    MakeImage(content, "Item", {0, 0, 400, 5000});
    scroll.SetContent(&content);
    scroll.SetScrollSensitivity(30);
    Layout();
    Mouse& mouse = InputSystem::Current().AddMouse();
    Gamepad& pad = InputSystem::Current().AddGamepad();

    struct Case {
        std::string name;
        bool over;
        float wheel;
        float stick;
        float moved; // content y after the frame, from 0
    };
    // With a sensitivity of 30, only the direction of the input counts: three wheel steps and a
    // quarter step both move 30, and a full or slight tilt both move 30 / 5 = 6. Wheel and stick
    // add up to 36. With the pointer outside the view, nothing moves.
    const Case cases[] = {
        {"wheel down three steps", true, -3, 0, 30}, {"wheel up a fraction", true, 0.25f, 0, -30},
        {"stick held down", true, 0, -1, 6},         {"stick barely tilted up", true, 0, 0.1f, -6},
        {"wheel and stick", true, -1, -1, 36},       {"pointer elsewhere", false, -3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 1000 leaves room in both directions, as the content is 5000 high in a view
        // of 500.
        content.SetAnchoredPosition({0, 1000});
        input().SetPointer(-1, c.over ? Vector2{300, 300} : Vector2{800, 1500}, false);
        // One frame passes with the pointer in its new place, so that the view knows whether it is
        // hovered before the wheel and stick values arrive.
        Step();
        EXPECT_EQ(scroll.IsMouseOver(), c.over);
        mouse.AddScroll({0, c.wheel});
        pad.SetStick(GamepadStick::Right, {0, c.stick});
        // The engine's own wheel event of the same turn is swallowed.
        if (c.wheel != 0)
            input().Scroll(-1, {0, c.wheel});
        Step();
        // The distance is measured from the 1000 set above. It would be larger if the engine's own
        // wheel event moved the content as well.
        EXPECT_NEAR(content.anchoredPosition().y - 1000, c.moved, 1e-3f);
        // Centring the stick and letting a frame pass keeps a held tilt from moving the content in
        // the next row.
        pad.SetStick(GamepadStick::Right, {0, 0});
        Step();
    }
}

TEST_F(WidgetsTest, SafeAreaFitsTheScreensVerticallyAndDropsDestroyedOnes) {
    struct Case {
        std::string name;
        Rect safe;
        bool fitted;
        float bottom;
        float top;
    };
    // Expected anchors are fractions of the height of 2400: 120 gives 0.05, and 120 + 2160 = 2280
    // gives 0.95. The second row also has side margins, which are ignored, so the width stays 0 to
    // 1. In the last row the area starts at -24, and nothing is fitted.
    const Case cases[] = {
        {"notch at the top", {0, 0, 1080, 2280}, true, 0, 0.95f},
        {"notch and gesture bar", {40, 120, 1000, 2160}, true, 0.05f, 0.95f},
        {"whole screen", {0, 0, 1080, 2400}, true, 0, 1},
        {"below the screen", {0, -24, 1080, 2400}, false, 0, 0},
    };
    Screen::SetSize(1080, 2400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeArea::Set(c.safe);
        RectTransform& first = RectTransform::Create("First", canvas->rectTransform());
        RectTransform& gone = RectTransform::Create("Gone", canvas->rectTransform());
        RectTransform& second = RectTransform::Create("Second", canvas->rectTransform());
        // Anchors of 0.2 and 0.8 match none of the fitted results, so an untouched screen can be
        // told from a fitted one.
        for (RectTransform* screen : {&first, &second})
            screen->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
        GameObject& holder = GameObject::Create("Safe Area");
        holder.SetActive(false);
        auto& manager = holder.AddComponent<SafeAreaManager>();
        manager.screens = {&first, &gone, &second};
        // The middle screen is destroyed before the manager becomes active, so its entry is
        // already dead when the list is walked. The screen after it must still be fitted.
        Destroy(gone.gameObject());
        Step();
        holder.SetActive(true);

        for (RectTransform* screen : {&first, &second}) {
            if (c.fitted) {
                EXPECT_EQ(screen->anchorMin(), (Vector2{0, c.bottom}));
                EXPECT_EQ(screen->anchorMax(), (Vector2{1, c.top}));
            } else {
                EXPECT_EQ(screen->anchorMin(), (Vector2{0.2f, 0.2f}));
                EXPECT_EQ(screen->anchorMax(), (Vector2{0.8f, 0.8f}));
            }
        }
        // Dead entries are dropped during the fitting, so 2 remain. When the area is refused, the
        // list is left as it was with its 3 entries.
        EXPECT_EQ(manager.screens.size(), c.fitted ? 2u : 3u);
        for (GameObject* object : {&first.gameObject(), &second.gameObject(), &holder})
            Destroy(*object);
        Step();
    }
}

TEST_F(WidgetsTest, ScalerMatchesHeightOnScreensWiderThanOneToTwo) {
    struct Case {
        int width;
        int height;
        bool camera;
        float match;
    };
    // Width divided by height decides: 1080 / 1920 = 0.5625 is above one half and matches the
    // height, 1080 / 2400 = 0.45 matches the width. 1080 x 2160 is exactly one half and still
    // counts as narrow. The rows without a camera expect the same results.
    const Case cases[] = {
        {1080, 2400, true, 0}, {1080, 1920, true, 1},  {1080, 2160, true, 0},
        {1920, 1080, true, 1}, {1080, 2400, false, 0}, {1080, 1920, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << (c.camera ? " camera" : " no camera"));
        Screen::SetSize(c.width, c.height);
        GameObject* cameraObject = nullptr;
        if (c.camera) {
            cameraObject = &GameObject::Create("Main Camera");
            cameraObject->AddComponent<Camera>();
        }
        // Makes sure that no camera from an earlier row or from the fixture is still around, which
        // would make the rows without one meaningless.
        ASSERT_EQ(Camera::main() != nullptr, c.camera);
        EXPECT_EQ(ScalerHelper::IsWideScreen(), c.match == 1);
        GameObject& root = GameObject::Create("Scaled Canvas");
        auto& scaler = root.AddComponent<CanvasScaler>();
        // Starts at 0.5 because the helper sets 0 or 1, so either result proves that it ran. No
        // frame passes before the check: adding the component is enough.
        scaler.SetMatchWidthOrHeight(0.5f);
        root.AddComponent<ScalerHelper>();
        EXPECT_EQ(scaler.matchWidthOrHeight(), c.match);
        Destroy(root);
        if (cameraObject)
            Destroy(*cameraObject);
        Step();
    }
    // Without a scaler on its object, it brings one.
    GameObject& bare = GameObject::Create("Bare Canvas");
    bare.AddComponent<ScalerHelper>();
    ASSERT_NE(bare.GetComponent<CanvasScaler>(), nullptr);
}

} // namespace
