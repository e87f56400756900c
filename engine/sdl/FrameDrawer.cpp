#include "engine/sdl/FrameDrawer.h"

#include "engine/Log.h"
#include "engine/render/Atlas.h"

#include <SDL.h>
#include <cstddef>

namespace Quellhorn::Engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
Uint8 Byte(float v) {
    return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}
} // namespace

FrameDrawer::~FrameDrawer() {
    for (Uploaded& uploaded : textures)
        if (uploaded.texture)
            SDL_DestroyTexture(uploaded.texture);
}

SDL_Texture* FrameDrawer::TextureFor(int id) {
    if (id < 0)
        return nullptr;
    const Image* image = Atlas::TextureImage(id);
    if (!image)
        return nullptr;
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
    SDL_UpdateTexture(uploaded.texture, nullptr, image->pixels.data(),
                      image->width * static_cast<int>(sizeof(Pixel)));
    uploaded.version = version;
    return uploaded.texture;
}

bool FrameDrawer::Draw(const DrawFrame& frame) {
    bool ok = true;
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(frame.background.r), Byte(frame.background.g),
                           Byte(frame.background.b), 255);
    SDL_RenderClear(renderer);
    for (const DrawPass& pass : frame.passes) {
        SDL_Rect viewport{pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight};
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(pass.background.r), Byte(pass.background.g),
                               Byte(pass.background.b), Byte(pass.background.a));
        SDL_RenderFillRect(renderer, nullptr);
        for (uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = frame.batches[b];
            if (batch.indexCount == 0)
                continue;
            SDL_BlendMode mode = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            SDL_Texture* texture = TextureFor(batch.texture);
            if (texture)
                SDL_SetTextureBlendMode(texture, mode);
            SDL_SetRenderDrawBlendMode(renderer, mode);
            const auto* vertices =
                reinterpret_cast<const SDL_Vertex*>(frame.vertices.data() + batch.firstVertex);
            if (SDL_RenderGeometry(renderer, texture, vertices, static_cast<int>(batch.vertexCount),
                                   frame.indices.data() + batch.firstIndex,
                                   static_cast<int>(batch.indexCount)) != 0)
                ok = false;
        }
    }
    SDL_RenderSetViewport(renderer, nullptr);
    return ok;
}

} // namespace Quellhorn::Engine
