/*
 * Provides the base of the UI tests: a started engine with a fixed screen, scripted input, and
 * short helpers that build canvases, rectangles and images. A test builds its tree with
 * MakeCanvas(), Place() and MakeImage(), then either calls Layout() to measure it at once or
 * Step() to run whole frames, which is what input needs. EventRecorder is a component to attach to
 * an object when a test wants to see which events arrive and in what order. Screen size and safe
 * area are shared by the whole process, so TearDown() restores them.
 */
#pragma once

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace Quellhorn::Testing {

// A started headless engine with a screen of 1080 x 1920 pixels and helpers that build UI
// trees in a few lines.
class UiTest : public EngineTest {
protected:
    // A fixture that overrides this must call it first, since everything else relies on the
    // running engine. The UI then reads its input from the scripted source, so only what a test
    // sets counts as a pointer.
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Engine::Screen::SetSize(1080, 1920);
        Engine::UiSystem::Current().SetInputSource(&input());
    }
    // Undoes the global changes before the base takes the engine down, so a test that resized the
    // screen or set a safe area leaves nothing for the next one.
    void TearDown() override {
        Engine::Screen::SetSize(Engine::Screen::defaultWidth, Engine::Screen::defaultHeight);
        Engine::SafeArea::Reset();
        EngineTest::TearDown();
    }

    // A canvas scaled against `reference` (match 0 width, 1 height).
    Engine::Canvas& MakeCanvas(Engine::Vector2 reference = {1080, 1920}, float match = 0, int order = 0) {
        Engine::RectTransform& root = Engine::RectTransform::Create("Canvas");
        auto& scaler = root.gameObject().AddComponent<Engine::CanvasScaler>();
        // In this mode units are reference pixels: a 1080 wide reference on a 540 wide screen at
        // match 0 draws everything at half size. With the default reference and screen one unit is
        // one pixel.
        scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution(reference);
        scaler.SetMatchWidthOrHeight(match);
        auto& canvas = root.gameObject().AddComponent<Engine::Canvas>();
        canvas.SetSortingOrder(order);
        return canvas;
    }

    // An element whose rectangle is `area` (bottom-left corner and size) in its parent's
    // rectangle, measured from the parent's bottom-left corner.
    Engine::RectTransform& Place(Engine::RectTransform& parent, const std::string& name, Engine::Rect area) {
        Engine::RectTransform& rect = Engine::RectTransform::Create(name, parent);
        // With anchors and pivot all at the bottom-left corner, the anchored position is the
        // corner and the size delta the size, and neither depends on the parent's size. For
        // example {10, 20, 30, 40} in a parent at (100, 100) starts at (110, 120).
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(area.Size());
        rect.SetAnchoredPosition(area.Min());
        return rect;
    }
    Engine::RectTransform& Place(Engine::Canvas& parent, const std::string& name, Engine::Rect area) {
        return Place(parent.rectTransform(), name, area);
    }

    // A plain-colour image placed at `area`.
    Engine::UiImage& MakeImage(Engine::RectTransform& parent, const std::string& name, Engine::Rect area,
                               Engine::Color color = Engine::Color::White()) {
        auto& image = Place(parent, name, area).gameObject().AddComponent<Engine::UiImage>();
        image.SetColor(color);
        return image;
    }

    Engine::ScriptedUiInput& input() { return Engine::UiSystem::Current().scriptedInput(); }
    // Lays out all canvases without running a frame.
    void Layout() { Engine::Canvas::ForceUpdateCanvases(); }
    // A mouse press and release at `at`, one frame each.
    void Click(Engine::Vector2 at) {
        // Pointer -1 is the mouse. Press and release need a frame each; set both before one Step()
        // and only the release would be seen.
        input().SetPointer(-1, at, true);
        Step();
        input().SetPointer(-1, at, false);
        Step();
    }
};

// Writes every pointer and selection event it hears into a journal as "name:event".
class EventRecorder : public Engine::Component,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler,
                      public Engine::IScrollHandler,
                      public Engine::ISelectHandler,
                      public Engine::IDeselectHandler,
                      public Engine::ISubmitHandler,
                      public Engine::ICancelHandler {
public:
    // Keeps only a pointer to the journal, so the journal must outlive the component. Recorders
    // with different tags can share one, which shows the order of events across objects.
    EventRecorder(Journal& into, std::string tag) : journal(&into), name(std::move(tag)) {}
    void OnPointerEnter(Engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Note("begindrag"); }
    void OnDrag(Engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Note("enddrag"); }
    void OnScroll(Engine::PointerEventData&) override { Note("scroll"); }
    void OnSelect(Engine::BaseEventData&) override { Note("select"); }
    void OnDeselect(Engine::BaseEventData&) override { Note("deselect"); }
    void OnSubmit(Engine::BaseEventData&) override { Note("submit"); }
    void OnCancel(Engine::BaseEventData&) override { Note("cancel"); }

private:
    void Note(const char* what) { journal->Add(name + ":" + what); }
    Journal* journal;
    std::string name;
};

} // namespace Quellhorn::Testing
