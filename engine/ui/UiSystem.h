#pragma once

#include "engine/Engine.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInput.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {

class Canvas;
struct DrawFrame;
class GameObject;
class ICanvasCamera;
class RectTransform;
class Selectable;
class Transform;

// The UI's place in the frame. Before the frame's events (step 4) it lays out every enabled
// root canvas (all but the leaves that take no part in the events), collects the graphics that
// take hits and runs the event system; before drawing (step 11) it lays out again and rebuilds
// each canvas's draw list. A layout pass walks each canvas's tree parents first, in child
// order: it keeps anchored positions when parents resize, runs layout groups and scroll views,
// combines canvas groups and masks, and records each element's screen rectangle. Texts keep their layout
// until they change, so a screen that did not change costs a walk and a copy of its quads. The quads go over
// every camera's picture at the end of each frame the render system builds (the window's, or a screenshot's).
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The UI of the running engine (made on first use).
    static UiSystem& Current();

    EventSystem& events() { return eventSystem; }
    // The source the event system reads: the devices and the UI actions unless another is set
    // (null goes back to them). Not owned: it must outlive the engine or be cleared first.
    void SetInputSource(IUiInputSource* source) { externalSource = source; }
    IUiInputSource& inputSource() { return externalSource ? *externalSource : devices; }
    // The devices' source; give it the input-action set's UI map for navigation.
    DeviceUiInput& deviceInput() { return devices; }
    // A code-driven source for tests and tools, used once set as the input source.
    ScriptedUiInput& scriptedInput() { return scripted; }

    // Lays out every canvas; with `drawLists` also rebuilds their quads.
    void Rebuild(bool drawLists);
    // The top-most object whose graphic takes a hit at `screen` (pixels), or null; `camera`
    // receives the camera of its canvas.
    GameObject* Raycast(Vector2 screen, const ICanvasCamera** camera = nullptr) const;
    // The enabled canvases in drawing order (lowest sorting order first), as of the last layout.
    const std::vector<Canvas*>& canvases() const { return canvasList; }
    // The enabled selectables, for automatic navigation.
    const std::vector<Selectable*>& selectables() const { return selectableList; }
    // Layout passes run so far.
    uint64_t layoutCount() const { return passes; }

    // Bookkeeping of canvases and selectables as they are enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);

    void OnInput() override;
    void OnRender() override;
    // Appends the canvases' quads, back to front, to the last pass of `frame` (a pass of its own
    // over the whole screen when no camera drew).
    void AppendTo(DrawFrame& frame);

private:
    struct WalkState {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};
        // The canvas's camera, asked once per pass (null: overlay).
        const ICanvasCamera* view = nullptr;
        // The parent's world matrix as its x and y scale and translation, when it holds nothing
        // else (no rotation above) on an overlay canvas: then a child's mapping follows from its
        // local values alone, without its own world matrix.
        bool plain = false;
        float scaleX = 1, scaleY = 1, moveX = 0, moveY = 0;
    };
    // `parent` is the element the walk came from (null at the canvas) and `parentArea` its
    // rectangle in this pass.
    void Walk(Canvas& canvas, RectTransform& node, const RectTransform* parent, const Rect& parentArea,
              WalkState state, bool drawLists);
    // False for an element the events cannot reach and that arranges nothing: a leaf with no
    // selectable, layout or scroll view whose graphic, if any, takes no hits. The layout before
    // the events leaves such elements to the layout before drawing, which places them for the
    // frame's picture; thousands of floating texts then cost the events nothing.
    static bool TakesPartInInput(const RectTransform& node);
    // True when `world` only scales and moves x and y (and holds finite values there).
    static bool IsPlain(const Matrix4x4& world);
    // Works out the mapping of the element at `place` from its parent's in `state` (and puts it
    // there for its children) when the parent's is plain and the element neither turns nor holds
    // values that are not finite; false, leaving `state` as it is, otherwise.
    static bool DerivePlain(const Transform& place, WalkState& state);

    EventSystem eventSystem;
    DeviceUiInput devices;
    ScriptedUiInput scripted;
    IUiInputSource* externalSource = nullptr;
    std::vector<Canvas*> canvasList;
    std::vector<Selectable*> selectableList;
    uint64_t registrations = 0;
    uint64_t passes = 0;
    int64_t drawnFrame = -1;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Quellhorn::Engine
