#pragma once

#include "engine/Prefetch.h"
#include "engine/render/Renderer.h"

#include <string_view>

namespace Quellhorn::Engine {

class Animator;
class Sprite;

// How a sprite fills its renderer's rectangle.
enum class SpriteDrawMode {
    Simple = 0, // the sprite at its own size (times the object's scale)
    Sliced = 1, // stretched to `size`; the nine-slice borders keep their size
    Tiled = 2,  // repeated at its own size over `size`, from the bottom-left; the last tiles cut off
};

// Draws one sprite on its object: tinted by `color`, mirrored about the pivot by the flips, in
// a draw mode, with two per-object material values. "_Overlay" is a colour added on top of the
// sprite's opaque parts (its alpha scales it), drawn as a second, additive pass for hit
// flashes; "_Disolve" removes a deterministic pattern of cells over the sprite, 0 keeping it
// whole and 1 removing it all, 0.5 about half.
class SpriteRenderer : public Renderer {
public:
    static constexpr int dissolveCells = 8; // cells along each side of a dissolving quad

    // The sprite drawn; null draws nothing. Sprites live for the whole process.
    const Sprite* sprite() const { return shown; }
    void SetSprite(const Sprite* value) {
        if (shown == value)
            return;
        shown = value;
        RecordChanged();
        if (bound)
            PoseChanged();
    }
    // Looks the sprite up by name; an unknown name logs an error and clears the sprite.
    void SetSprite(std::string_view name);
    Color color() const { return tint; }
    void SetColor(Color value) {
        if (tint == value)
            return;
        tint = value;
        RecordChanged();
    }
    bool flipX() const { return mirrorX; }
    void SetFlipX(bool value) {
        if (mirrorX == value)
            return;
        mirrorX = value;
        RecordChanged();
    }
    bool flipY() const { return mirrorY; }
    void SetFlipY(bool value) {
        if (mirrorY == value)
            return;
        mirrorY = value;
        RecordChanged();
    }
    SpriteDrawMode drawMode() const { return mode; }
    void SetDrawMode(SpriteDrawMode value) {
        if (mode == value)
            return;
        mode = value;
        RecordChanged();
    }
    // The rectangle's size in local units for the sliced and tiled modes; the sprite's own
    // size in simple mode.
    Vector2 size() const;
    // Sets the size used by the sliced and tiled modes; negative values are taken as 0.
    void SetSize(Vector2 value);

    // Per-object material values by name: "_Overlay" (colour) and "_Disolve" (float). Other
    // names log an error and change nothing.
    void SetColor(std::string_view property, Color value);
    void SetFloat(std::string_view property, float value);
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    // The numeric ids of the material values, for callers that set them every frame: "_Overlay"
    // is `overlayId`, "_Disolve" `dissolveId`; other names log an error and give -1.
    static constexpr int overlayId = 0;
    static constexpr int dissolveId = 1;
    static int PropertyToID(std::string_view property);
    // The same values addressed by id; an unknown id logs an error and changes nothing (reads 0).
    // Tweens write these every frame; an unchanged value leaves the record be.
    void SetColor(int propertyId, Color value) {
        if (propertyId != overlayId) {
            UnknownColorId(propertyId);
            return;
        }
        if (overlayColor == value)
            return;
        overlayColor = value;
        RecordChanged();
    }
    void SetFloat(int propertyId, float value) {
        if (propertyId != dissolveId) {
            UnknownFloatId(propertyId);
            return;
        }
        float amount = Mathf::Clamp01(value);
        if (dissolveAmount == amount)
            return;
        dissolveAmount = amount;
        RecordChanged();
    }
    Color GetColor(int propertyId) const;
    float GetFloat(int propertyId) const;
    Color overlay() const { return overlayColor; }
    // Where the sprite, colours and material values lie (one cache line), for walks that ask the
    // memory system ahead.
    const void* drawnValues() const { return &shown; }
    float dissolve() const { return dissolveAmount; }

    Rect bounds() const override;
    bool HasContent() const override { return shown != nullptr; }
    void Build(DrawBuilder& builder) const override;
    bool Cull(const Rect& view, const DrawBuilder& builder, PreparedQuad& quad,
              bool& prepared) const override;
    // The cull step of a plain sprite from its record alone: false when it is out of `view`,
    // else its quad is made.
    static bool CullPlain(const RendererRecord& record, const Rect& view, const DrawBuilder& builder,
                          PreparedQuad& quad);
    int sortTexture() const override;

    ~SpriteRenderer() override;

protected:
    void FillRecord(RendererRecord& record) const override;

private:
    friend class Animator;
    // The animator's own write of a frame's sprite: as SetSprite, without telling the poser.
    void Pose(const Sprite* value) {
        if (shown == value)
            return;
        shown = value;
        RecordChanged();
    }
    void PoseChanged();
    static void UnknownColorId(int propertyId);
    static void UnknownFloatId(int propertyId);
    Rect LocalRect() const;
    template <class EmitQuad> void ForEachQuad(EmitQuad&& emit) const;

    // The values animations and tweens write every frame share one cache line.
    alignas(CacheLine) const Sprite* shown = nullptr;
    Color tint = Color::White();
    bool mirrorX = false, mirrorY = false;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    Vector2 drawSize{1, 1};
    Color overlayColor = Color::Clear();
    float dissolveAmount = 0;
    // The animators bound to this renderer, the last bound first: it poses the renderer and
    // keeps which frame it showed, and is told when the sprite is set otherwise.
    Animator* bound = nullptr;
};

} // namespace Quellhorn::Engine
