// A screen of 300 widgets: a scrolling list of 100 rows, each a button (an image with a label)
// and an icon, laid out by a vertical group and drawn per frame. The unchanged case is the
// common one (a menu standing still) and must cost little; the changed case rewrites every
// label, which re-measures all the text.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace Quellhorn::Engine;

namespace {

// Builds one shared screen and times it three ways: a bare UI rebuild with nothing changed, a
// whole engine step, and a rebuild after new text in each label. Each benchmark starts its engine
// before constructing this struct, because the widgets are created in the constructor. The struct
// keeps borrowed pointers and frees nothing: the labels are there to be rewritten, the canvas to
// read its draw list. Each benchmark also does one rebuild or step before its loop, so the first
// layout stays out of the measured time.
struct ScreenOf300 {
    std::vector<Label*> labels;
    Canvas* canvas = nullptr;

    ScreenOf300() {
        Screen::SetSize(1080, 1920);
        RectTransform& root = RectTransform::Create("Canvas");
        auto& scaler = root.gameObject().AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        // 1080 / 720 and 1920 / 1280 are both 1.5, so width and height agree on the scale and the
        // canvas is 720 by 1280 units.
        scaler.SetReferenceResolution({720, 1280});
        canvas = &root.gameObject().AddComponent<Canvas>();
        RectTransform& view = RectTransform::Create("View", root);
        view.Stretch(20, 20, 20, 20);
        view.gameObject().AddComponent<RectMask>();
        auto& scroll = view.gameObject().AddComponent<ScrollView>();
        RectTransform& content = RectTransform::Create("Content", view);
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 0});
        auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
        column.SetSpacing(8);
        // The group sets the row widths but leaves the heights alone, so each row keeps its 60
        // units. With the spacing of 8, the fitted content is 100 * 60 + 99 * 8 = 6792 units tall,
        // against a view of 1280 - 40 = 1240, so about 18 rows fit in view at once.
        column.SetControlChildSize(true, false);
        column.SetForceExpand(true, false);
        column.SetFitToContent(false, true);
        scroll.SetContent(&content);
        for (int i = 0; i < 100; ++i) {
            RectTransform& row = RectTransform::Create("Row", content);
            row.SetSizeDelta({0, 60});
            auto& face = row.gameObject().AddComponent<UiImage>();
            face.SetColor(Color::FromBytes(40, 60, 90));
            row.gameObject().AddComponent<Button>();
            RectTransform& icon = RectTransform::Create("Icon", row);
            icon.SetAnchors({0, 0.5f}, {0, 0.5f});
            icon.SetSizeDelta({44, 44});
            icon.SetAnchoredPosition({30, 0});
            icon.gameObject().AddComponent<UiImage>().SetColor(Color::FromBytes(240, 200, 60));
            RectTransform& text = RectTransform::Create("Label", row);
            text.Stretch(60, 4, 10, 4);
            auto& label = text.gameObject().AddComponent<Label>();
            // The two escapes are the UTF-8 bytes of a middle dot. The space after them matters: a
            // hex escape swallows any hex digits that follow it.
            label.SetText("Upgrade " + std::to_string(i) + " \xC2\xB7 LEVEL 3");
            label.SetFontSize(26);
            label.SetAlignment(LabelAlignment::Left);
            // Keeps the label out of pointer hits, leaving them to the button's image beneath it.
            label.SetRaycastTarget(false);
            labels.push_back(&label);
        }
    }
};

void UnchangedScreen(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    ScreenOf300 screen;
    UiSystem& ui = UiSystem::Current();
    ui.Rebuild(true);
    for (auto _ : state) {
        ui.Rebuild(true);
        benchmark::DoNotOptimize(screen.canvas->drawList().quads.data());
    }
    state.counters["quads"] = static_cast<double>(screen.canvas->drawList().size());
}
BENCHMARK(UnchangedScreen)->Unit(benchmark::kMicrosecond);

// A whole headless frame with the unchanged screen: the layout before the events, the event
// system with a resting mouse, and the layout and draw lists before drawing.
void UnchangedScreenFrame(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it and still in place during the
    // engine's teardown.
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    ScreenOf300 screen;
    // The point lies inside the 1080 by 1920 screen with the button up, so the event system has a
    // pointer position to test each frame but no press.
    UiSystem::Current().scriptedInput().SetPointer(-1, {500, 900}, false);
    UiSystem::Current().SetInputSource(&UiSystem::Current().scriptedInput());
    engine.Step(1.0 / 60);
    for (auto _ : state)
        engine.Step(1.0 / 60);
}
BENCHMARK(UnchangedScreenFrame)->Unit(benchmark::kMicrosecond);

void EveryLabelRewritten(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    ScreenOf300 screen;
    UiSystem& ui = UiSystem::Current();
    ui.Rebuild(true);
    int frame = 0;
    for (auto _ : state) {
        // Counting up before the rewrite makes the text differ from the previous frame's, even at
        // the wrap from 99 to 0. The remainder keeps the number to one or two digits however long
        // the run.
        ++frame;
        for (Label* label : screen.labels)
            label->SetText("Upgrade " + std::to_string(frame % 100) + " \xC2\xB7 LEVEL 3");
        ui.Rebuild(true);
        benchmark::DoNotOptimize(screen.canvas->drawList().quads.data());
    }
}
BENCHMARK(EveryLabelRewritten)->Unit(benchmark::kMicrosecond);

} // namespace
