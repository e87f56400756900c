/*
 * Turns a sprite with its tint, flips, draw mode, overlay and dissolve into textured quads.
 * Simple, undissolved sprites without an overlay take a short path: FillRecord marks them in the
 * record, and CullPlain makes their one quad from it. The others go through Cull and then Build,
 * where ForEachQuad cuts the sprite into local pieces, which are split into cells while
 * dissolving. The setters that take a property name forward to those that take an id, so clamping
 * and change checks are in one place.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <array>

namespace Quellhorn::Engine {

namespace {

// 8 by 8 cells make 64 thresholds, worked out at compile time.
constexpr int cellCount = SpriteRenderer::dissolveCells * SpriteRenderer::dissolveCells;

// The dissolve threshold of each cell: every value k / cellCount once, in a fixed shuffled order
// so the pattern looks like noise, never like stripes, and dissolve d removes exactly the cells
// below d.
constexpr std::array<float, cellCount> MakeThresholds() {
    std::array<int, cellCount> order{};
    for (int i = 0; i < cellCount; ++i)
        order[i] = i;
    // A fixed seed gives the same pattern on every run. The state is unsigned, so the
    // multiplication wraps around instead of overflowing.
    uint32_t state = 0x9e3779b9u;
    // A Fisher-Yates shuffle: it only swaps entries, so each k from 0 to 63 still occurs exactly
    // once.
    for (int i = cellCount - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so the upper bits choose the
        // entry.
        int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        int swap = order[i];
        order[i] = order[j];
        order[j] = swap;
    }
    std::array<float, cellCount> thresholds{};
    // The half step keeps thresholds strictly between 0 and 1. At dissolve 0.5, k = 0 to 31 fall
    // below it (31.5 / 64 = 0.492), which removes 32 of the 64 cells.
    for (int i = 0; i < cellCount; ++i)
        thresholds[i] = (static_cast<float>(order[i]) + 0.5f) / cellCount;
    return thresholds;
}
constexpr std::array<float, cellCount> thresholds = MakeThresholds();

// One axis-aligned piece of the sprite in local units, with its texture coordinates (v from
// the top, so the piece's top edge has vTop).
struct LocalQuad {
    float x0, y0, x1, y1;
    float u0, vTop, u1, vBottom;
};

// The 2D part of an object's world matrix.
struct Affine {
    float a, b, c, d, tx, ty;
    Vector2 operator()(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// A flip negates one basis column and leaves the translation alone, so the picture mirrors about
// the local origin, where localRect puts the pivot.
Affine AffineOf(const Matrix4x4& m, bool flipX, bool flipY) {
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    return {m.m[0] * sx, m.m[1] * sx, m.m[4] * sy, m.m[5] * sy, m.m[12], m.m[13]};
}

} // namespace

SpriteRenderer::~SpriteRenderer() {
    // Each leaves from the head of the list, so this costs one step per animator.
    while (bound)
        bound->UnbindSprite();
}

// `bound` must not be null; SetSprite checks it before calling. Pose skips this call because there
// the animator itself chose the sprite.
void SpriteRenderer::PoseChanged() {
    bound->ForgetPose();
}

void SpriteRenderer::SetSprite(std::string_view name) {
    const Sprite* found = Sprite::Find(name);
    if (!found)
        Log::Error("There is no sprite named '{}'", name);
    // A failed lookup passes null on, which clears the sprite through the same change tracking as
    // any other value.
    SetSprite(found);
}

// A null `plainSprite` says that the record alone can't draw this sprite. Anything that needs more
// than one quad or a second pass must therefore make `plain` false.
void SpriteRenderer::FillRecord(RendererRecord& record) const {
    bool plain = shown && mode == SpriteDrawMode::Simple && dissolveAmount <= 0 && overlayColor.a <= 0;
    record.plainSprite = plain ? shown : nullptr;
    record.colour = ToPixel(tint);
    record.flipX = mirrorX;
    record.flipY = mirrorY;
}

// Needs a record whose `plainSprite` is set. `quad` is written only when the sprite overlaps the
// view.
bool SpriteRenderer::CullPlain(const RendererRecord& record, const Rect& view, const DrawBuilder& builder,
                               PreparedQuad& quad) {
    const Sprite& s = *record.plainSprite;
    Rect local = s.localRect();
    Affine world = AffineOf(record.place->localToWorldMatrix(), record.flipX, record.flipY);
    float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    // Corners run bottom-left, bottom-right, top-right, top-left; the texture coordinates below
    // must keep this order.
    Vector2 corners[4] = {world(x0, y0), world(x1, y0), world(x1, y1), world(x0, y1)};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    if (!view.Overlaps(Rect::MinMax(low, high)))
        return false;
    float us[4] = {s.u0(), s.u1(), s.u1(), s.u0()};
    // v grows downwards from the top of the texture, so the two bottom corners take v1.
    float vs[4] = {s.v1(), s.v1(), s.v0(), s.v0()};
    for (int i = 0; i < 4; ++i) {
        DrawVertex& v = quad.corners[i];
        builder.ToPixels(corners[i], v.x, v.y);
        v.r = record.colour.r;
        v.g = record.colour.g;
        v.b = record.colour.b;
        v.a = record.colour.a;
        v.u = us[i];
        v.v = vs[i];
    }
    quad.texture = s.texture();
    return true;
}

Vector2 SpriteRenderer::size() const {
    if (mode == SpriteDrawMode::Simple)
        return shown ? shown->size() : Vector2::Zero();
    return drawSize;
}

void SpriteRenderer::SetSize(Vector2 value) {
    // Zero comes first in std::max, so a NaN also ends up as 0. With a zero side, the sliced and
    // tiled modes emit no quads.
    drawSize = {std::max(0.0f, value.x), std::max(0.0f, value.y)};
}

void SpriteRenderer::SetColor(std::string_view property, Color value) {
    if (property == "_Overlay")
        SetColor(overlayId, value);
    else
        Log::Error("Sprites have no colour property '{}'", property);
}

void SpriteRenderer::SetFloat(std::string_view property, float value) {
    if (property == "_Disolve")
        SetFloat(dissolveId, value);
    else
        Log::Error("Sprites have no float property '{}'", property);
}

// Unlike the setters, reading an unknown name gives the clear colour without a log.
Color SpriteRenderer::GetColor(std::string_view property) const {
    return property == "_Overlay" ? overlayColor : Color::Clear();
}

float SpriteRenderer::GetFloat(std::string_view property) const {
    return property == "_Disolve" ? dissolveAmount : 0.0f;
}

int SpriteRenderer::PropertyToID(std::string_view property) {
    if (property == "_Overlay")
        return overlayId;
    if (property == "_Disolve")
        return dissolveId;
    Log::Error("Sprites have no material property '{}'", property);
    // -1 equals neither id, so a setter given it logs an error and changes nothing.
    return -1;
}

void SpriteRenderer::UnknownColorId(int propertyId) {
    Log::Error("Sprites have no colour property with id {}", propertyId);
}

void SpriteRenderer::UnknownFloatId(int propertyId) {
    Log::Error("Sprites have no float property with id {}", propertyId);
}

Color SpriteRenderer::GetColor(int propertyId) const {
    return propertyId == overlayId ? overlayColor : Color::Clear();
}

float SpriteRenderer::GetFloat(int propertyId) const {
    return propertyId == dissolveId ? dissolveAmount : 0.0f;
}

int SpriteRenderer::sortTexture() const {
    return shown ? shown->texture() : -1;
}

Rect SpriteRenderer::LocalRect() const {
    if (mode == SpriteDrawMode::Simple || !shown)
        return shown ? shown->localRect() : Rect{};
    Vector2 pivot = shown->pivot();
    // A pivot of (0.5, 0.5) and a size of 4 by 2 give a rectangle from (-2, -1) to (2, 1).
    return {-pivot.x * drawSize.x, -pivot.y * drawSize.y, drawSize.x, drawSize.y};
}

bool SpriteRenderer::Cull(const Rect& view, const DrawBuilder&, PreparedQuad& quad, bool& prepared) const {
    // Plain sprites are culled from their records; the rest draw in Build.
    prepared = false;
    if (!shown || dissolveAmount >= 1)
        return false;
    quad.texture = shown->texture();
    return view.Overlaps(bounds());
}

Rect SpriteRenderer::bounds() const {
    if (!shown)
        return {};
    Rect local = LocalRect();
    Affine world = AffineOf(transform().localToWorldMatrix(), mirrorX, mirrorY);
    // All four corners are needed, since under rotation any of them can be the outermost.
    Vector2 corners[4] = {world(local.x, local.y), world(local.x + local.width, local.y),
                          world(local.x + local.width, local.y + local.height),
                          world(local.x, local.y + local.height)};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect::MinMax(low, high);
}

// Calls `emit` for each local piece of the sprite, unflipped and untransformed. `shown` must not
// be null.
template <class EmitQuad> void SpriteRenderer::ForEachQuad(EmitQuad&& emit) const {
    const Sprite& s = *shown;
    Rect r = LocalRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (mode == SpriteDrawMode::Simple) {
        emit(LocalQuad{x0, y0, x1, y1, s.u0(), s.v0(), s.u1(), s.v1()});
        return;
    }
    // Texture coordinates per texture pixel, which turn borders given in pixels into u and v
    // offsets.
    float du = (s.u1() - s.u0()) / s.pixelSize().x, dv = (s.v1() - s.v0()) / s.pixelSize().y;
    if (mode == SpriteDrawMode::Sliced) {
        const SpriteBorder& b = s.border();
        float ppu = s.pixelsPerUnit();
        // Only the geometry shrinks when the rectangle is too small; the texture coordinates below
        // still span the full borders. At 100 pixels per unit, a 20 pixel border is 0.2 units
        // wide.
        auto [left, bottom, right, top] =
            FitBorder({b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu}, r.width, r.height);
        float xs[4] = {x0, x0 + left, x1 - right, x1};
        float us[4] = {s.u0(), s.u0() + b.left * du, s.u1() - b.right * du, s.u1()};
        float ys[4] = {y0, y0 + bottom, y1 - top, y1};
        // Rows go from the bottom up, so v falls from v1 to v0 while y rises.
        float vs[4] = {s.v1(), s.v1() - b.bottom * dv, s.v0() + b.top * dv, s.v0()};
        // Columns and rows without extent are skipped, such as the middle when the borders fill
        // the whole width.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                    emit(LocalQuad{xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row + 1],
                                   us[column + 1], vs[row]});
        return;
    }
    Vector2 tile = s.size();
    if (tile.x <= 0 || tile.y <= 0)
        return;
    // A guard against a huge area of tiny tiles: beyond this the tiles grow instead.
    constexpr float maxTilesPerSide = 256;
    // Tiles 1 unit wide over a width of 1024 would need 1024 columns; the step becomes 4, giving
    // 256 stretched tiles.
    float stepX = std::max(tile.x, r.width / maxTilesPerSide),
          stepY = std::max(tile.y, r.height / maxTilesPerSide);
    // The small tolerance stops rounding in the repeated additions from adding a sliver of a tile
    // at the far edge.
    for (float y = y0; y < y1 - 1e-5f; y += stepY) {
        float yEnd = std::min(y + stepY, y1), fy = (yEnd - y) / stepY;
        for (float x = x0; x < x1 - 1e-5f; x += stepX) {
            // For a tile of 1 and a width of 2.5, the third tile gets fx = 0.5 and shows the left
            // half of the picture.
            float xEnd = std::min(x + stepX, x1), fx = (xEnd - x) / stepX;
            emit(LocalQuad{x, y, xEnd, yEnd, s.u0(), s.v1() - (s.v1() - s.v0()) * fy,
                           s.u0() + (s.u1() - s.u0()) * fx, s.v1()});
        }
    }
}

void SpriteRenderer::Build(DrawBuilder& builder) const {
    if (!shown || dissolveAmount >= 1)
        return;
    Affine world = AffineOf(transform().localToWorldMatrix(), mirrorX, mirrorY);
    // Both passes run through this, so the overlay covers the same pieces and the same remaining
    // cells as the sprite.
    auto draw = [&](Pixel colour) {
        ForEachQuad([&](const LocalQuad& q) {
            if (dissolveAmount <= 0) {
                Vector2 corners[4] = {world(q.x0, q.y0), world(q.x1, q.y0), world(q.x1, q.y1),
                                      world(q.x0, q.y1)};
                Vector2 uvs[4] = {{q.u0, q.vBottom}, {q.u1, q.vBottom}, {q.u1, q.vTop}, {q.u0, q.vTop}};
                builder.Quad(corners, uvs, colour);
                return;
            }
            // The grid divides each emitted quad, not the whole sprite, so in sliced and tiled
            // modes the pattern repeats in every piece.
            constexpr int n = dissolveCells;
            float w = (q.x1 - q.x0) / n, h = (q.y1 - q.y0) / n;
            float uw = (q.u1 - q.u0) / n, vh = (q.vBottom - q.vTop) / n;
            for (int cy = 0; cy < n; ++cy)
                for (int cx = 0; cx < n; ++cx) {
                    if (thresholds[static_cast<size_t>(cy * n + cx)] < dissolveAmount)
                        continue;
                    float ax = q.x0 + w * static_cast<float>(cx), ay = q.y0 + h * static_cast<float>(cy);
                    float au = q.u0 + uw * static_cast<float>(cx);
                    // Cell rows count from the bottom, so v decreases as cy grows.
                    float bottomV = q.vBottom - vh * static_cast<float>(cy);
                    Vector2 corners[4] = {world(ax, ay), world(ax + w, ay), world(ax + w, ay + h),
                                          world(ax, ay + h)};
                    Vector2 uvs[4] = {
                        {au, bottomV}, {au + uw, bottomV}, {au + uw, bottomV - vh}, {au, bottomV - vh}};
                    builder.Quad(corners, uvs, colour);
                }
        });
    };
    builder.Use(shown->texture());
    draw(ToPixel(tint));
    // The pass is additive, so a black overlay would add nothing and is skipped.
    if (overlayColor.a > 0 && (overlayColor.r > 0 || overlayColor.g > 0 || overlayColor.b > 0)) {
        builder.Use(Atlas::SilhouetteTexture(shown->texture()), BlendMode::Additive);
        // Multiplying by the tint's alpha makes the overlay fade together with the sprite.
        draw(ToPixel({overlayColor.r, overlayColor.g, overlayColor.b, overlayColor.a * tint.a}));
    }
}

} // namespace Quellhorn::Engine
