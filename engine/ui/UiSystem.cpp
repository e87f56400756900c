#include "engine/ui/UiSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Maps a local rectangle through screen = offset + local * scale, whatever the signs.
Rect MapRect(const Rect& local, Vector2 offset, Vector2 scale) {
    float x0 = offset.x + local.x * scale.x, x1 = offset.x + (local.x + local.width) * scale.x;
    float y0 = offset.y + local.y * scale.y, y1 = offset.y + (local.y + local.height) * scale.y;
    return Rect::MinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
}

// The screen pixel of a world point, as `RectTransform::WorldToScreenPoint`; inline, since the
// walk asks it three times per element.
Vector2 ToScreen(const ICanvasCamera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

// Places a glyph's mask in the atlas once, white with the mask as alpha.
void PlaceGlyph(const GlyphBitmap& glyph) {
    auto& placed = const_cast<GlyphBitmap&>(glyph);
    placed.atlasTexture = -1;
    if (glyph.width <= 0 || glyph.height <= 0)
        return;
    Image picture(glyph.width, glyph.height);
    for (size_t i = 0; i < glyph.alpha.size(); ++i)
        picture.pixels[i] = {255, 255, 255, glyph.alpha[i]};
    int x = 0, y = 0;
    placed.atlasTexture = Atlas::Place(picture, false, x, y);
    float size = static_cast<float>(Atlas::pageSize);
    placed.u0 = static_cast<float>(x) / size;
    placed.v0 = static_cast<float>(y) / size;
    placed.u1 = static_cast<float>(x + glyph.width) / size;
    placed.v1 = static_cast<float>(y + glyph.height) / size;
}

} // namespace

UiSystem::UiSystem() {
    std::weak_ptr<bool> living = alive;
    Engine::Current().System<RenderSystem>().frameBuilt.Add([this, living](DrawFrame& frame) {
        if (!living.expired())
            AppendTo(frame);
    });
}

UiSystem::~UiSystem() = default;

void UiSystem::AppendTo(DrawFrame& frame) {
    // Headless, a frame is built only for a picture, which must show the UI as it is now.
    if (drawnFrame != Time::frameCount() || Engine::Current().backend().IsHeadless())
        Rebuild(true);
    if (frame.passes.empty()) {
        DrawPass pass;
        pass.viewportWidth = frame.width;
        pass.viewportHeight = frame.height;
        pass.background = frame.background;
        pass.firstBatch = static_cast<uint32_t>(frame.batches.size());
        frame.passes.push_back(pass);
    }
    DrawPass& pass = frame.passes.back();
    // Vertices are in the pass's viewport pixels, counted from the top.
    float left = static_cast<float>(pass.viewportX);
    float top = static_cast<float>(frame.height - pass.viewportY);
    int current = -2;
    for (const Canvas* canvas : canvasList)
        for (const UiQuad& quad : canvas->drawList().quads) {
            int texture = quad.kind == UiQuadKind::Sprite ? quad.texture : -1;
            float u0 = quad.uv.x, v0 = quad.uv.y, u1 = quad.uv.x + quad.uv.width,
                  v1 = quad.uv.y + quad.uv.height;
            if (quad.kind == UiQuadKind::Glyph) {
                if (!quad.glyph)
                    continue;
                if (quad.glyph->atlasTexture == -2)
                    PlaceGlyph(*quad.glyph);
                const GlyphBitmap& glyph = *quad.glyph;
                if (glyph.atlasTexture < 0)
                    continue;
                texture = glyph.atlasTexture;
                // The quad's uv are fractions of the mask, v up; the atlas counts v down.
                float gu0 = u0, gu1 = u1, gv0 = v0, gv1 = v1;
                u0 = glyph.u0 + (glyph.u1 - glyph.u0) * gu0;
                u1 = glyph.u0 + (glyph.u1 - glyph.u0) * gu1;
                v0 = glyph.v1 - (glyph.v1 - glyph.v0) * gv0;
                v1 = glyph.v1 - (glyph.v1 - glyph.v0) * gv1;
            }
            if (texture != current || frame.batches.size() == pass.firstBatch) {
                DrawBatch batch;
                batch.texture = texture;
                batch.firstVertex = static_cast<uint32_t>(frame.vertices.size());
                batch.firstIndex = static_cast<uint32_t>(frame.indices.size());
                frame.batches.push_back(batch);
                ++pass.batchCount;
                current = texture;
            }
            DrawBatch& batch = frame.batches.back();
            Pixel colour = ToPixel(quad.color);
            float x0 = quad.rect.x - left, x1 = quad.rect.x + quad.rect.width - left;
            float y0 = top - quad.rect.y, y1 = top - (quad.rect.y + quad.rect.height);
            auto base = static_cast<int>(batch.vertexCount);
            frame.vertices.push_back({x0, y0, colour.r, colour.g, colour.b, colour.a, u0, v0});
            frame.vertices.push_back({x1, y0, colour.r, colour.g, colour.b, colour.a, u1, v0});
            frame.vertices.push_back({x1, y1, colour.r, colour.g, colour.b, colour.a, u1, v1});
            frame.vertices.push_back({x0, y1, colour.r, colour.g, colour.b, colour.a, u0, v1});
            for (int corner : {0, 1, 2, 0, 2, 3})
                frame.indices.push_back(base + corner);
            batch.vertexCount += 4;
            batch.indexCount += 6;
        }
}

UiSystem& UiSystem::Current() {
    return Engine::Current().System<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvasList.begin(), canvasList.end(), &canvas) != canvasList.end())
        return;
    canvas.registration = ++registrations;
    canvasList.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvasList, &canvas);
}

void UiSystem::AddSelectable(Selectable& selectable) {
    if (std::find(selectableList.begin(), selectableList.end(), &selectable) == selectableList.end())
        selectableList.push_back(&selectable);
}

void UiSystem::RemoveSelectable(Selectable& selectable) {
    std::erase(selectableList, &selectable);
}

void UiSystem::OnInput() {
    // The actions of this frame must be read before navigation asks them.
    if (!externalSource)
        InputSystem::Current().ProcessActions();
    Rebuild(false);
    eventSystem.Process(inputSource());
}

void UiSystem::OnRender() {
    if (drawnFrame != Time::frameCount())
        Rebuild(true);
}

void UiSystem::Rebuild(bool drawLists) {
    ++passes;
    RectTransform::InvalidateRects();
    if (drawLists)
        drawnFrame = Time::frameCount();
    // A handful of canvases, nearly always in order already: an insertion sort, which is stable
    // and, unlike the library's stable sort, never allocates.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder()
                                                      : a->registration < b->registration;
    };
    for (size_t i = 1; i < canvasList.size(); ++i)
        for (size_t j = i; j > 0 && before(canvasList[j], canvasList[j - 1]); --j)
            std::swap(canvasList[j], canvasList[j - 1]);
    for (Canvas* canvas : canvasList) {
        canvas->targets.clear();
        if (drawLists)
            canvas->quads.Clear();
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas())
            continue;
        canvas->UpdateRoot();
        WalkState root;
        root.view = canvas->camera();
        Walk(*canvas, canvas->rectTransform(), nullptr, Rect{}, root, drawLists);
    }
}

void UiSystem::Walk(Canvas& canvas, RectTransform& node, const RectTransform* parent, const Rect& parentArea,
                    WalkState state, bool drawLists) {
    if (parent)
        node.FollowParentIn(*parent, parentArea);
    else
        node.FollowParent();
    if (const CanvasGroup* group = node.group) {
        if (group->ignoreParentGroups())
            state = WalkState{1, true, true, state.clip, state.view};
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
    if (node.layout)
        node.layout->Arrange();
    if (node.scroll)
        node.scroll->Clamp();

    // Local units map onto the screen by an offset and a per-axis scale (rotation is not
    // supported in the UI), read off the world matrix through the canvas's camera.
    Vector2 origin, scale;
    if (!DerivePlain(node.Place(), state)) {
        const Matrix4x4& world = node.Place().localToWorldMatrix();
        Vector3 worldOrigin = world.MultiplyPoint({0, 0, 0});
        Vector3 worldX = world.MultiplyPoint({1, 0, 0});
        Vector3 worldY = world.MultiplyPoint({0, 1, 0});
        origin = ToScreen(state.view, worldOrigin);
        Vector2 alongX = ToScreen(state.view, worldX);
        Vector2 alongY = ToScreen(state.view, worldY);
        scale = {alongX.x - origin.x, alongY.y - origin.y};
        state.plain = !state.view && IsPlain(world);
        state.scaleX = world.m[0];
        state.scaleY = world.m[5];
        state.moveX = world.m[12];
        state.moveY = world.m[13];
    } else {
        // The same sums as the matrix's points above, whose other terms are all zero.
        origin = {state.moveX, state.moveY};
        scale = {(state.scaleX + state.moveX) - state.moveX, (state.scaleY + state.moveY) - state.moveY};
    }
    Rect local = parent ? node.rectIn(*parent, parentArea) : node.rect();
    Rect screen = MapRect(local, origin, scale);
    node.SetScreenRect(screen);

    if (node.selectable)
        node.selectable->UpdateTransition(state.interactable);
    if (Graphic* graphic = node.graphic) {
        if (graphic->raycastTarget() && state.blocksRaycasts)
            canvas.targets.push_back({graphic, screen, state.clip});
        // A graphic that keeps within its rectangle draws nothing when the masks hide all of it.
        bool hidden = !graphic->DrawsOutsideRect() && !screen.Overlaps(state.clip);
        if (drawLists && state.alpha > 0 && !hidden) {
            UiMeshContext context;
            context.list = &canvas.quads;
            context.localRect = local;
            context.offset = origin;
            context.scale = scale;
            context.clip = state.clip;
            context.alpha = state.alpha;
            context.referencePixelsPerUnit = canvas.referencePixelsPerUnit();
            graphic->Populate(context);
        }
    }
    if (const RectMask* mask = node.mask) {
        const Insets& pad = mask->padding();
        Rect inner{local.x + pad.left, local.y + pad.bottom, local.width - pad.left - pad.right,
                   local.height - pad.bottom - pad.top};
        if (inner.width < 0)
            inner.width = 0;
        if (inner.height < 0)
            inner.height = 0;
        state.clip = Intersect(state.clip, MapRect(inner, origin, scale));
    }
    // Siblings lie scattered over the heap: ask for those a few places ahead while this one is
    // laid out, in three steps, each reading what the one before brought in.
    constexpr size_t step = 3;
    // A leaf's lists of children are not read at all.
    if (!node.hasChildren())
        return;
    const std::vector<RectTransform*>& children = node.activeChildRects();
    if (!drawLists && !node.childrenTakeInput()) {
        // No child has a part the events read (thousands of floating texts): only those with
        // children of their own may hold one, and that is read off their transforms alone.
        const std::vector<const Transform*>& places = node.activeChildPlaces();
        constexpr size_t ahead = 32;
        for (size_t i = 0; i < places.size(); ++i) {
            if (i + ahead < places.size())
                PrefetchLines(&places[i + ahead]->children());
            if (!places[i]->children().empty())
                Walk(canvas, *children[i], &node, local, state, false);
        }
        return;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + 3 * step < children.size())
            children[i + 3 * step]->PrefetchSelf(drawLists);
        if (i + 2 * step < children.size())
            children[i + 2 * step]->PrefetchParts(drawLists);
        if (drawLists && i + step < children.size()) {
            // Under a plain parent the child's pixel scale is the parent's times its own.
            const RectTransform& ahead = *children[i + step];
            ahead.PrefetchContent(state.plain ? std::fabs(state.scaleY * ahead.Place().localScale().y) : 0);
        }
        RectTransform* child = children[i];
        if (drawLists || TakesPartInInput(*child))
            Walk(canvas, *child, &node, local, state, drawLists);
    }
}

bool UiSystem::IsPlain(const Matrix4x4& world) {
    const float* m = world.m;
    return m[1] == 0 && m[4] == 0 && m[8] == 0 && m[9] == 0 &&
           std::isfinite(m[0] + m[5] + m[12] + m[13]);
}

bool UiSystem::DerivePlain(const Transform& place, WalkState& state) {
    if (!state.plain)
        return false;
    Quaternion rotation = place.localRotation();
    Vector3 position = place.localPosition(), size = place.localScale();
    if (!(rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1) ||
        !std::isfinite(position.x + position.y + position.z + size.x + size.y + size.z))
        return false;
    // The world matrix would be the parent's times this one's: with no rotation anywhere, its x
    // and y columns are the parent's scaled, its translation the parent's plus the scaled move.
    float moveX = state.scaleX * position.x + state.moveX;
    float moveY = state.scaleY * position.y + state.moveY;
    float scaleX = state.scaleX * size.x, scaleY = state.scaleY * size.y;
    if (!std::isfinite(moveX + moveY + scaleX + scaleY))
        return false;
    state.scaleX = scaleX;
    state.scaleY = scaleY;
    state.moveX = moveX;
    state.moveY = moveY;
    return true;
}

bool UiSystem::TakesPartInInput(const RectTransform& node) {
    // The element's own fields first: the list of children lies in its transform.
    return node.hasInputParts() || node.hasChildren();
}

GameObject* UiSystem::Raycast(Vector2 screen, const ICanvasCamera** camera) const {
    for (auto canvas = canvasList.rbegin(); canvas != canvasList.rend(); ++canvas) {
        const std::vector<RaycastTarget>& targets = (*canvas)->targets;
        for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
            Graphic* graphic = target->graphic.Get();
            if (!graphic || !graphic->isActiveAndEnabled() || !target->screen.Contains(screen) ||
                !target->clip.Contains(screen))
                continue;
            if (camera)
                *camera = (*canvas)->camera();
            return &graphic->gameObject();
        }
    }
    if (camera)
        *camera = nullptr;
    return nullptr;
}

} // namespace Quellhorn::Engine
