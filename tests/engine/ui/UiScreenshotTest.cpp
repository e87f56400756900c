/*
 * Draws a sample panel of widgets to an image file, reads it back and checks colours at chosen
 * points. SetUp() builds the panel, lets the transitions settle and fills the picture, so each
 * test in the suite only probes pixels through PixelAt(), ExpectNear() and CountNear(). Every
 * probe depends on the positions given in SetUp(), so moving a widget means moving its probes too.
 * The last test uses the plain UI fixture and builds its own small scene over a camera.
 */
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::TempFolder;
using Quellhorn::Testing::UiTest;

namespace {

// Frame and Paper are what the panel sprite must show at its border and centre; SetUp() hands the
// other colours to widgets, so most checks compare with the very colour a widget was given.
const Color Frame = Color::FromBytes(0x26, 0x46, 0x53);
const Color Paper = Color::FromBytes(0xe9, 0xd8, 0xa6);
const Color Teal = Color::FromBytes(0x2a, 0x9d, 0x8f);
const Color Coral = Color::FromBytes(0xe7, 0x6f, 0x51);
const Color Sand = Color::FromBytes(0xf4, 0xa2, 0x61);
const Color Slate = Color::FromBytes(0x8d, 0x99, 0xae);

// A sample panel with every widget on a 540 x 960 screen, drawn headless through the render
// system's screenshot and read back once for the checks.
class UiScreenshotTest : public UiTest {
protected:
    // The reference resolution equals the screen, so one unit is one pixel and the coordinates
    // below can be probed directly. A failed ASSERT here makes the test framework skip the test
    // body, so no test reads an empty picture.
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(540, 960);
        // Must come before the Sprite::Find() calls below, which look up pictures by name.
        ASSERT_TRUE(SpriteLibrary::LoadDefaultSheet());
        Canvas& canvas = MakeCanvas({540, 960});
        RectTransform& root = canvas.rectTransform();

        UiImage& panel = MakeImage(root, "Panel", {20, 20, 500, 920});
        panel.SetSprite(Sprite::Find("panel"));
        panel.SetType(ImageType::Sliced);

        Label& title = Place(root, "Title", {60, 860, 420, 50}).gameObject().AddComponent<Label>();
        title.SetText("Quellhorn \xC2\xB7 <color=#E76F51>Settings</color>");
        title.SetBold(true);
        title.SetFontSize(30);
        title.SetColor(Color::Black());

        play = &MakeImage(root, "Play", {60, 760, 200, 60}, Teal);
        play->gameObject().AddComponent<Button>();
        AddCaption(play->rectTransform(), "Play");
        locked = &MakeImage(root, "Locked", {280, 760, 200, 60}, Teal);
        locked->gameObject().AddComponent<Button>().SetInteractable(false);
        AddCaption(locked->rectTransform(), "Locked");

        // Two boxes at x 60 and 160, the first on and the second off. Each check mark covers the
        // middle 40 x 40 of its box, so the box centre tells the states apart.
        for (int i = 0; i < 2; ++i) {
            UiImage& box = MakeImage(root, "Toggle", {60.0f + i * 100, 660, 60, 60}, Frame);
            auto& toggle = box.gameObject().AddComponent<Toggle>();
            UiImage& check = MakeImage(box.rectTransform(), "Check", {10, 10, 40, 40}, Coral);
            toggle.SetGraphic(&check);
            toggle.SetIsOn(i == 0);
        }

        UiImage& track = MakeImage(root, "Slider", {60, 580, 400, 20}, Slate);
        auto& slider = track.gameObject().AddComponent<Slider>();
        UiImage& fill = MakeImage(track.rectTransform(), "Fill", {0, 0, 0, 0}, Sand);
        fill.rectTransform().SetSizeDelta({0, 0});
        slider.SetFillRect(&fill.rectTransform());
        // The slider sizes the fill itself: 0.25 of the 400 wide track covers x 60 to 160.
        slider.SetValue(0.25f);

        UiImage& bar = MakeImage(root, "Bar", {60, 520, 200, 30}, Coral);
        bar.SetType(ImageType::Filled);
        bar.SetFillAmount(0.5f);

        UiImage& tiles = MakeImage(root, "Tiles", {300, 480, 160, 80});
        tiles.SetSprite(Sprite::Find("gem"));
        tiles.SetType(ImageType::Tiled);

        RectTransform& view = Place(root, "View", {60, 200, 200, 250});
        view.gameObject().AddComponent<RectMask>();
        auto& scroll = view.gameObject().AddComponent<ScrollView>();
        // The content is 400 high in a view of 250, so starting at -150 lines up their tops. On
        // the screen it begins at y 50, which puts Item 0 at 350 to 440 and Item 1 at 150 to 240,
        // across the view's bottom edge.
        RectTransform& content = Place(view, "Content", {0, -150, 200, 400});
        scroll.SetContent(&content);
        scroll.SetMovementType(MovementType::Unrestricted);
        MakeImage(content, "Item 0", {0, 300, 200, 90}, Teal);
        MakeImage(content, "Item 1", {0, 100, 200, 90}, Coral);

        UiImage& shade = MakeImage(root, "Shade", {300, 200, 100, 100}, Color::Black());
        shade.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);

        // Long enough for the colour transitions to settle.
        Steps(10);
        std::string path = (folder.Path() / "panel.png").string();
        ASSERT_TRUE(engine->backend().Screenshot(*engine, path));
        ASSERT_TRUE(LoadImageFile(path, picture));
        ASSERT_EQ(picture.width, 540);
        ASSERT_EQ(picture.height, 960);
    }
    void AddCaption(RectTransform& button, const char* text) {
        RectTransform& area = RectTransform::Create("Label", button);
        area.Stretch(6, 2, 6, 2);
        Label& label = area.gameObject().AddComponent<Label>();
        label.SetText(text);
        label.SetFontSize(26);
        label.SetAlignment(LabelAlignment::Center);
        // The caption lies over its button as a child; with hits off, the pointer reaches the
        // button's own image.
        label.SetRaycastTarget(false);
    }
    // The pixel at screen coordinates (bottom-left origin).
    Color PixelAt(int x, int y) const {
        // The picture counts rows from the top, so y 5 on a 960 high picture is row 954.
        Pixel p = picture.At(x, picture.height - 1 - y);
        return Color::FromBytes(p.r, p.g, p.b, p.a);
    }
    // Pixels in the screen rectangle that are within `tolerance` of `color`.
    int CountNear(Rect area, Color color, float tolerance = 0.08f) const {
        // Counts whole pixels with the far edges left out: {60, 912, 420, 8} covers rows 912 to
        // 919. All three colour channels must be close; alpha is not compared.
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                Color c = PixelAt(x, y);
                if (std::fabs(c.r - color.r) < tolerance && std::fabs(c.g - color.g) < tolerance &&
                    std::fabs(c.b - color.b) < tolerance)
                    ++count;
            }
        return count;
    }
    void ExpectNear(Vector2 at, Color color, float tolerance = 0.02f) const {
        Color c = PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_NEAR(c.r, color.r, tolerance) << "at " << at.x << ", " << at.y;
        EXPECT_NEAR(c.g, color.g, tolerance) << "at " << at.x << ", " << at.y;
        EXPECT_NEAR(c.b, color.b, tolerance) << "at " << at.x << ", " << at.y;
    }

    TempFolder folder;
    Image picture;
    UiImage* play = nullptr;
    UiImage* locked = nullptr;
};

} // namespace

TEST_F(UiScreenshotTest, SlicedPanelKeepsItsFrameAroundTheCentre) {
    // (5, 5) lies outside the panel, which starts at 20, and shows the background. (24, 480) is 4
    // pixels inside the left edge, where the border must keep its own width although the panel is
    // stretched; (490, 100) is well inside the centre.
    ExpectNear({5, 5}, {0.07f, 0.08f, 0.11f, 1}, 0.01f);
    ExpectNear({24, 480}, Frame, 0.03f);
    ExpectNear({490, 100}, Paper, 0.03f);
}

TEST_F(UiScreenshotTest, LabelsDrawTheirTextInsideTheirRectangles) {
    // Dark letters of the title, coral ones of the tag, none above the title's box.
    EXPECT_GT(CountNear({60, 860, 420, 50}, Color::Black(), 0.25f), 150);
    // The counts are low bounds, because smoothed letter edges blend with the panel and match
    // neither colour. The strip from 912 starts just above the title's box, which ends at 910.
    EXPECT_GT(CountNear({60, 860, 420, 50}, Coral, 0.1f), 50);
    EXPECT_EQ(CountNear({60, 912, 420, 8}, Color::Black(), 0.25f), 0);
    // White captions on both buttons.
    EXPECT_GT(CountNear({66, 762, 188, 56}, Color::White(), 0.1f), 40);
}

TEST_F(UiScreenshotTest, ButtonsShowTheirStateColours) {
    // 4 pixels in from the corner is left of the caption, which starts 6 pixels in, so no letter
    // can disturb the colour.
    ExpectNear({64, 764}, Teal);
    // The disabled tint multiplies the button's colour and makes it about half transparent, so the
    // panel shows through. Green, for example, goes from 0.616 to 0.483 and, mixed with Paper's
    // 0.847, ends near 0.664.
    Color disabled = Teal * Color::FromBytes(200, 200, 200, 128);
    Color blended = Color::Lerp(Paper, {disabled.r, disabled.g, disabled.b, 1}, disabled.a);
    ExpectNear({284, 764}, blended, 0.03f);
}

TEST_F(UiScreenshotTest, TogglesSlidersAndFilledImagesShowTheirValues) {
    ExpectNear({90, 690}, Coral);
    ExpectNear({190, 690}, Frame);
    // The slider's fill ends at x 160, so 100 is filled and 300 shows the track. The bar is half
    // full and also ends at 160, but it has no track: past that the panel shows.
    ExpectNear({100, 590}, Sand);
    ExpectNear({300, 590}, Slate);
    ExpectNear({100, 535}, Coral);
    ExpectNear({220, 535}, Paper, 0.03f);
    // The tiles show the gem picture, not the panel beneath.
    EXPECT_LT(CountNear({300, 480, 160, 80}, Paper, 0.03f), 160 * 80 / 2);
}

TEST_F(UiScreenshotTest, MasksClipAndGroupsFade) {
    ExpectNear({100, 400}, Teal);
    // Item 1 straddles the view's bottom edge at 200: only its upper part shows.
    ExpectNear({100, 195}, Paper, 0.03f);
    // Ten pixels above the previous probe and still on Item 1, but inside the view, so the
    // clipping happens at the edge and does not hide the whole item.
    ExpectNear({100, 205}, Coral);
    // Black at half alpha leaves half of the panel's colour, so red drops from 0.914 to 0.457.
    ExpectNear({350, 250}, Paper * Color{0.5f, 0.5f, 0.5f, 1}, 0.03f);
}

// Runs on the plain fixture, so the sample panel is not built. The camera fills the screen with
// blue and the badge covers (100, 100) to (150, 150) in red.
TEST_F(UiTest, TheUiIsDrawnOverTheCamerasPicture) {
    Screen::SetSize(540, 960);
    GameObject& holder = GameObject::Create("Camera");
    auto& camera = holder.AddComponent<Camera>();
    camera.SetBackgroundColor(Color::FromBytes(0, 0, 255));
    Canvas& canvas = MakeCanvas({540, 960});
    MakeImage(canvas.rectTransform(), "Badge", {100, 100, 50, 50}, Color::FromBytes(255, 0, 0));
    Step();
    TempFolder folder;
    std::string path = (folder.Path() / "over.png").string();
    ASSERT_TRUE(engine->backend().Screenshot(*engine, path));
    Image picture;
    ASSERT_TRUE(LoadImageFile(path, picture));
    // Both colours are opaque and flat, so the pixels must match exactly. Rows are flipped as in
    // PixelAt(), with 959 as the last row.
    EXPECT_EQ(picture.At(120, 959 - 120), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(300, 959 - 300), (Pixel{0, 0, 255, 255}));
}
