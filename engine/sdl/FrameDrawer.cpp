/*
 * Turns a DrawFrame into calls on one SDL renderer. Draw clears the target, then walks the passes
 * and their batches, takes each batch's texture from TextureFor, which uploads atlas pages when
 * their version changes, and submits the triangles. When clipToViewport is set, ClipBatch first
 * rewrites the batch through CutBy and AddTriangle into clippedVertices and clippedIndices. Those
 * two lists hold one batch at a time, so a batch must be submitted before the next one is clipped.
 * The textures belong to the SDL renderer, which therefore has to outlive this object.
 */
#include "engine/sdl/FrameDrawer.h"

#include "engine/Log.h"
#include "engine/render/Atlas.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Quellhorn::Engine {

// Draw passes DrawVertex arrays to SDL through a reinterpret_cast, so both structs need the same
// size and the same starts for position, colour and texture coordinates. The order inside each
// group (x y, r g b a, u v) is not checked here and has to be kept by hand.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, cut to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

// With t between 0 and 1 the result stays between a and b, so it fits a byte: 200 and 100 at t =
// 0.5 give 150.
uint8_t Blend(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

// Every attribute moves by the same t, so a corner made on an edge keeps the colour and texture
// position the edge had at that point.
DrawVertex Between(const DrawVertex& a, const DrawVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, Blend(a.r, b.r, t),    Blend(a.g, b.g, t),
            Blend(a.b, b.b, t),    Blend(a.a, b.a, t),    a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// A convex polygon of at most seven corners: a triangle cut by the four sides of a rectangle.
struct Polygon {
    // Each straight cut adds at most one corner to a convex polygon, so a triangle after four cuts
    // has at most 3 + 4 = 7, which fits.
    DrawVertex corners[9];
    int count = 0;
};

// Keeps the part of `in` where `distance` (signed, positive inside) is not negative.
template <class Distance> void CutBy(const Polygon& in, Polygon& out, Distance distance) {
    // `out` is emptied before `in` is read, so the two must be different polygons.
    out.count = 0;
    for (int i = 0; i < in.count; ++i) {
        const DrawVertex& a = in.corners[i];
        // The modulo joins the last corner back to the first, so the closing edge is cut too.
        const DrawVertex& b = in.corners[(i + 1) % in.count];
        const float da = distance(a), db = distance(b);
        if (da >= 0)
            out.corners[out.count++] = a;
        // The edge crosses the line, so da and db lie on different sides and da - db can't be
        // zero. With da = 30 and db = -10 the new corner sits at t = 30 / 40 = 0.75 of the way
        // from a to b.
        if ((da >= 0) != (db >= 0))
            out.corners[out.count++] = Between(a, b, da / (da - db));
    }
}
} // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* target) : renderer(target) {
    SDL_RendererInfo info;
    // The info is read only if the query succeeded; when it failed, clipping is switched on, which
    // costs time but suits either kind of renderer.
    clipToViewport = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                     SDL_strcmp(info.name, "software") == 0;
}

void FrameDrawer::ClipBatch(const DrawFrame& frame, const DrawBatch& batch, float width, float height) {
    clippedVertices.clear();
    clippedIndices.clear();
    // A batch's indices count from its own first vertex, so they are checked against
    // batch.vertexCount and not against the whole frame's list.
    const DrawVertex* vertices = frame.vertices.data() + batch.firstVertex;
    const int* indices = frame.indices.data() + batch.firstIndex;
    // Leftover indices that make no full triangle are ignored: seven indices give two triangles.
    for (uint32_t i = 0; i + 2 < batch.indexCount; i += 3) {
        Polygon polygon;
        bool inside = true, finite = true;
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + static_cast<uint32_t>(k)];
            // A bad index drops its whole triangle, by the same flag as a corner that is not
            // finite.
            if (index < 0 || static_cast<uint32_t>(index) >= batch.vertexCount) {
                finite = false;
                break;
            }
            const DrawVertex& corner = vertices[index];
            finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y);
            inside = inside && corner.x >= 0 && corner.x <= width && corner.y >= 0 && corner.y <= height;
            polygon.corners[polygon.count++] = corner;
        }
        if (!finite)
            continue;
        // Triangles wholly inside skip the cuts and keep their exact corners.
        if (!inside) {
            Polygon cut;
            // The cuts at left, right, top and bottom swap source and target each time; after an
            // even number of them the result is back in `polygon`, where the fan below reads it.
            CutBy(polygon, cut, [](const DrawVertex& v) { return v.x; });
            CutBy(cut, polygon, [width](const DrawVertex& v) { return width - v.x; });
            CutBy(polygon, cut, [](const DrawVertex& v) { return v.y; });
            CutBy(cut, polygon, [height](const DrawVertex& v) { return height - v.y; });
            // A cut corner may land a rounding error outside.
            for (int k = 0; k < polygon.count; ++k) {
                polygon.corners[k].x = std::clamp(polygon.corners[k].x, 0.0f, width);
                polygon.corners[k].y = std::clamp(polygon.corners[k].y, 0.0f, height);
            }
        }
        // A convex polygon splits into a fan around its first corner: seven corners give five
        // triangles, and fewer than three give none, so a triangle wholly outside disappears.
        for (int k = 1; k + 1 < polygon.count; ++k)
            AddTriangle(polygon.corners[0], polygon.corners[k], polygon.corners[k + 1]);
    }
}

void FrameDrawer::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // The filler's arithmetic overflows on triangles much larger than a few hundred pixels, so
    // those are split at their edges' middles, which keeps the texture's mapping exact.
    struct Pending {
        DrawVertex a, b, c;
    };
    Pending stack[32];
    int size = 0;
    stack[size++] = {a, b, c};
    while (size > 0) {
        // Working on the last entry first keeps the stack small: each split removes one triangle
        // and adds four, so ten nested splits need 31 entries. Each split halves the extent, so
        // 600 pixels become 300 and then 150, which makes 16 triangles.
        const Pending t = stack[--size];
        const float extent = std::max({std::max({t.a.x, t.b.x, t.c.x}) - std::min({t.a.x, t.b.x, t.c.x}),
                                       std::max({t.a.y, t.b.y, t.c.y}) - std::min({t.a.y, t.b.y, t.c.y})});
        // Without room for four more, the triangle is kept at its present size instead of writing
        // past the stack.
        if (extent > MAX_TRIANGLE_EXTENT && size + 4 <= 32) {
            const DrawVertex ab = Between(t.a, t.b, 0.5f), bc = Between(t.b, t.c, 0.5f),
                             ca = Between(t.c, t.a, 0.5f);
            stack[size++] = {t.a, ab, ca};
            stack[size++] = {ab, t.b, bc};
            stack[size++] = {ca, bc, t.c};
            stack[size++] = {ab, bc, ca};
            continue;
        }
        // Corners are not shared between triangles, and the indices count from the start of
        // clippedVertices, which is the pointer Draw then passes on.
        const int first = static_cast<int>(clippedVertices.size());
        clippedVertices.push_back(t.a);
        clippedVertices.push_back(t.b);
        clippedVertices.push_back(t.c);
        clippedIndices.push_back(first);
        clippedIndices.push_back(first + 1);
        clippedIndices.push_back(first + 2);
    }
}

FrameDrawer::~FrameDrawer() {
    for (Uploaded& uploaded : textures)
        if (uploaded.texture)
            SDL_DestroyTexture(uploaded.texture);
}

// Null means the batch is drawn with its vertex colours alone; Draw does not count that as a
// failure.
SDL_Texture* FrameDrawer::TextureFor(int id) {
    if (id < 0)
        return nullptr;
    const Image* image = Atlas::TextureImage(id);
    if (!image)
        return nullptr;
    // Ids index the vector directly, and unused ids in between stay null. The resize can move the
    // entries, so the reference is taken after it.
    if (textures.size() <= static_cast<size_t>(id))
        textures.resize(static_cast<size_t>(id) + 1);
    Uploaded& uploaded = textures[static_cast<size_t>(id)];
    uint32_t version = Atlas::TextureVersion(id);
    if (uploaded.texture && uploaded.version == version)
        return uploaded.texture;
    if (!uploaded.texture) {
        uploaded.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image->width, image->height);
        if (!uploaded.texture) {
            Log::Error("Could not make a {}x{} texture: {}", image->width, image->height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
    }
    // The null rectangle replaces the whole page, so a page has to keep the size its texture was
    // created with. The last argument is the length of a row in bytes, not pixels.
    SDL_UpdateTexture(uploaded.texture, nullptr, image->pixels.data(),
                      image->width * static_cast<int>(sizeof(Pixel)));
    uploaded.version = version;
    return uploaded.texture;
}

// A batch that fails does not stop the ones after it; it only turns the result to false.
bool FrameDrawer::Draw(const DrawFrame& frame) {
    bool ok = true;
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(frame.background.r), Byte(frame.background.g),
                           Byte(frame.background.b), 255);
    SDL_RenderClear(renderer);
    for (const DrawPass& pass : frame.passes) {
        // The viewport also moves the origin, so a pass's vertices are in pixels from its own
        // corner.
        SDL_Rect viewport{pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight};
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(pass.background.r), Byte(pass.background.g),
                               Byte(pass.background.b), Byte(pass.background.a));
        // SDL_RenderClear would wipe the whole target, earlier passes included; a fill stays
        // within the viewport. Without blending the background replaces what was there, alpha too.
        SDL_RenderFillRect(renderer, nullptr);
        for (uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = frame.batches[b];
            if (batch.indexCount == 0)
                continue;
            SDL_BlendMode mode = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            SDL_Texture* texture = TextureFor(batch.texture);
            // SDL blends textured geometry by the texture's mode and untextured geometry by the
            // renderer's, so both are set. A page shared by batches of different blend gets its
            // mode anew each time.
            if (texture)
                SDL_SetTextureBlendMode(texture, mode);
            SDL_SetRenderDrawBlendMode(renderer, mode);
            const DrawVertex* vertices = frame.vertices.data() + batch.firstVertex;
            int vertexCount = static_cast<int>(batch.vertexCount);
            const int* indices = frame.indices.data() + batch.firstIndex;
            int indexCount = static_cast<int>(batch.indexCount);
            if (clipToViewport) {
                ClipBatch(frame, batch, static_cast<float>(pass.viewportWidth),
                          static_cast<float>(pass.viewportHeight));
                if (clippedIndices.empty())
                    continue;
                vertices = clippedVertices.data();
                vertexCount = static_cast<int>(clippedVertices.size());
                indices = clippedIndices.data();
                indexCount = static_cast<int>(clippedIndices.size());
            }
            if (SDL_RenderGeometry(renderer, texture, reinterpret_cast<const SDL_Vertex*>(vertices),
                                   vertexCount, indices, indexCount) != 0) {
                // Only the first failure of a frame is logged, so one fault can't flood the log.
                if (ok)
                    Log::Error("A batch of {} triangles could not be drawn: {}", indexCount / 3,
                               SDL_GetError());
                ok = false;
            }
        }
    }
    // Later calls on the renderer, such as a read-back, start from the full target again.
    SDL_RenderSetViewport(renderer, nullptr);
    return ok;
}

} // namespace Quellhorn::Engine
