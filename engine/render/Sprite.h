#pragma once

#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/render/Image.h"

#include <string>
#include <string_view>

namespace Quellhorn::Engine {

// Nine-slice borders of a sprite, in texture pixels from each edge: the parts that keep their
// size when a sliced sprite is stretched.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    void Visit(RecordVisitor& v) {
        v.Field("left", left);
        v.Field("bottom", bottom);
        v.Field("right", right);
        v.Field("top", top);
    }
    bool operator==(const SpriteBorder&) const = default;
};

// Scales borders (in the units of the rectangle they frame) so that they fit in a rectangle of
// `width` by `height`: a rectangle narrower than its borders shrinks them in proportion.
SpriteBorder FitBorder(SpriteBorder border, float width, float height);

// How an image becomes a sprite: its pixels per world unit, its pivot and its borders.
struct SpriteSettings {
    float pixelsPerUnit = 100; // texture pixels per world unit
    Vector2 pivot{0.5f, 0.5f}; // from the bottom-left corner, as a fraction of the size
    SpriteBorder border;       // texture pixels
};

// A picture placed in an atlas page: where it is in the page, its size in pixels and in world
// units, its pivot and its nine-slice borders. Sprites are made once by the sprite library and
// live for the whole process, so a plain pointer to one may be kept anywhere.
class Sprite {
public:
    const std::string& name() const { return spriteName; }
    // The atlas texture id of the picture.
    int texture() const { return textureId; }
    // Size in texture pixels.
    Vector2 pixelSize() const { return {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)}; }
    // Size in world units.
    Vector2 size() const { return pixelSize() / settings.pixelsPerUnit; }
    float pixelsPerUnit() const { return settings.pixelsPerUnit; }
    // From the bottom-left corner, as a fraction of the size.
    Vector2 pivot() const { return settings.pivot; }
    const SpriteBorder& border() const { return settings.border; }
    // The rectangle the sprite covers around its pivot, in local world units.
    Rect localRect() const {
        Vector2 s = size();
        return {-settings.pivot.x * s.x, -settings.pivot.y * s.y, s.x, s.y};
    }
    // Texture coordinates of the sprite's corners: u from the left, v from the top.
    float u0() const { return uvLeft; }
    float v0() const { return uvTop; }
    float u1() const { return uvRight; }
    float v1() const { return uvBottom; }

    // The sprite `name` from the library, or null (without a log) when there is none.
    static const Sprite* Find(std::string_view name);

private:
    friend class SpriteLibrary;
    std::string spriteName;
    int textureId = -1;
    int pixelWidth = 0, pixelHeight = 0;
    SpriteSettings settings;
    float uvLeft = 0, uvTop = 0, uvRight = 1, uvBottom = 1;
};

// Every sprite of the process, by name. Sprite sheets are JSON records in data/sprites that
// list SVG files with their pixels per unit, pivots and borders; each SVG is rasterised once at
// the sheet's raster density into the atlas. Loading a sheet again adds only what is new.
class SpriteLibrary {
public:
    // Loads a sheet record; false (with file and key logged) when it or one of its files is
    // broken. The sprites that could be read are still added.
    static bool LoadSheet(const std::string& path);
    // Loads data/sprites/sprites.json, the game's sample sheet, once per process.
    static bool LoadDefaultSheet();
    // Adds a sprite made from `image` (a second sprite of the same name is refused with an
    // error and the first one returned). With `ownPage` the image gets an atlas page alone.
    static const Sprite* Add(const std::string& name, const Image& image, const SpriteSettings& settings,
                             bool ownPage = false);
    static const Sprite* Find(std::string_view name);
};

} // namespace Quellhorn::Engine
