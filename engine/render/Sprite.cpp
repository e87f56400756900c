/*
 * Turns images and SVG sheets into named sprites that live until the program ends. A sheet's JSON
 * is read into records, each drawing is rasterised, and Add places the picture in an atlas
 * texture, works out its texture coordinates and registers it by name. Find then returns pointers
 * into that one shared library. Loading keeps going past broken entries and reports them through
 * its result.
 */
#include "engine/render/Sprite.h"

#include "engine/Log.h"
#include "engine/render/Atlas.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <unordered_map>

namespace Quellhorn::Engine {

namespace {

struct SpriteRecord {
    std::string name;
    std::string file;
    float pixelsPerUnit = 100; // SVG units per world unit
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border; // SVG units
    void Visit(RecordVisitor& v) {
        v.Field("name", name);
        v.Field("file", file);
        v.Field("pixelsPerUnit", pixelsPerUnit);
        v.Field("pivot", pivot);
        v.Field("border", border);
    }
};

struct SheetRecord {
    float rasterPixelsPerUnit = 64; // texture pixels per world unit
    std::vector<SpriteRecord> sprites;
    void Visit(RecordVisitor& v) {
        v.Field("rasterPixelsPerUnit", rasterPixelsPerUnit);
        v.Field("sprites", sprites);
    }
};

// `is_transparent`, here and in std::equal_to<>, lets the map be searched with a string_view
// without building a std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Library {
    std::deque<Sprite> sprites; // a deque keeps every sprite where it was made
    std::unordered_map<std::string, const Sprite*, NameHash, std::equal_to<>> byName;
};

Library& library() {
    static Library all;
    return all;
}

} // namespace

const Sprite* Sprite::Find(std::string_view name) {
    return SpriteLibrary::Find(name);
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
    Library& all = library();
    auto found = all.byName.find(name);
    return found == all.byName.end() ? nullptr : found->second;
}

// A name that is taken logs an error and returns the sprite already there, ignoring the new image
// and settings; nothing is placed in the atlas for it.
const Sprite* SpriteLibrary::Add(const std::string& name, const Image& image, const SpriteSettings& settings,
                                 bool ownPage) {
    if (const Sprite* existing = Find(name)) {
        Log::Error("A sprite named '{}' exists already", name);
        return existing;
    }
    Sprite sprite;
    sprite.spriteName = name;
    sprite.settings = settings;
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    if (!(sprite.settings.pixelsPerUnit > 0)) {
        Log::Error("Sprite '{}': pixelsPerUnit must be positive; using 100", name);
        sprite.settings.pixelsPerUnit = 100;
    }
    sprite.pixelWidth = image.width;
    sprite.pixelHeight = image.height;
    int x = 0, y = 0;
    sprite.textureId = Atlas::Place(image, ownPage, x, y);
    const Image& page = *Atlas::TextureImage(sprite.textureId);
    // Texture coordinates are fractions of the page: a picture 64 wide at x = 128 on a page 1024
    // wide spans 0.125 to 0.1875.
    sprite.uvLeft = static_cast<float>(x) / static_cast<float>(page.width);
    sprite.uvRight = static_cast<float>(x + image.width) / static_cast<float>(page.width);
    sprite.uvTop = static_cast<float>(y) / static_cast<float>(page.height);
    sprite.uvBottom = static_cast<float>(y + image.height) / static_cast<float>(page.height);
    Library& all = library();
    all.sprites.push_back(std::move(sprite));
    // The address is taken only after the move into the deque, since both the map and callers keep
    // it.
    const Sprite* placed = &all.sprites.back();
    all.byName.emplace(name, placed);
    return placed;
}

// False means something was wrong, not that nothing loaded: the good entries of a readable sheet
// are still added.
bool SpriteLibrary::LoadSheet(const std::string& path) {
    SheetRecord sheet;
    if (!Json::LoadFile(path, sheet))
        return false;
    bool whole = true;
    if (!(sheet.rasterPixelsPerUnit > 0)) {
        Log::Error("{}: 'rasterPixelsPerUnit' must be positive; using 64", path);
        sheet.rasterPixelsPerUnit = 64;
        whole = false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (size_t i = 0; i < sheet.sprites.size(); ++i) {
        const SpriteRecord& record = sheet.sprites[i];
        std::string key = "sprites[" + std::to_string(i) + "]";
        if (record.name.empty() || record.file.empty()) {
            Log::Error("{}: '{}' needs a name and a file", path, key);
            whole = false;
            continue;
        }
        // Names already in the library are skipped before rasterising and without an error, so
        // loading a sheet again is cheap and harmless.
        if (Find(record.name))
            continue;
        if (!(record.pixelsPerUnit > 0)) {
            Log::Error("{}: '{}.pixelsPerUnit' must be positive", path, key);
            whole = false;
            continue;
        }
        // Texture pixels per SVG unit: 64 / 100 = 0.64 with the default values.
        float scale = sheet.rasterPixelsPerUnit / record.pixelsPerUnit;
        Image image;
        Vector2 natural;
        if (!RasteriseSvg((folder / record.file).string(), scale, image, &natural)) {
            Log::Error("{}: '{}.file' ({}) could not be read", path, key, record.file);
            whole = false;
            continue;
        }
        // The picture is a whole number of pixels; its density follows from its width, so the
        // sprite keeps the drawing's size in units exactly.
        float unitsWide = natural.x / record.pixelsPerUnit;
        // For a drawing 101 units wide at 100 per world unit, 1.01 world units, a picture 65
        // pixels wide gives about 64.36 pixels per unit, not the sheet's 64.
        float pixelsPerUnit = static_cast<float>(image.width) / unitsWide;
        float rasterScale = pixelsPerUnit / record.pixelsPerUnit;
        SpriteSettings settings;
        settings.pixelsPerUnit = pixelsPerUnit;
        settings.pivot = record.pivot;
        // Whole pixels, so a slice never samples the blended pixel where frame and centre meet.
        auto pixels = [rasterScale](float svgUnits) { return std::round(svgUnits * rasterScale); };
        settings.border = {pixels(record.border.left), pixels(record.border.bottom),
                           pixels(record.border.right), pixels(record.border.top)};
        Add(record.name, image, settings);
    }
    return whole;
}

bool SpriteLibrary::LoadDefaultSheet() {
    // The static initialiser runs the load once; later calls return that first result, even if it
    // was false.
    static bool loaded = LoadSheet(std::string(QH_DATA_DIR) + "/sprites/sprites.json");
    return loaded;
}

// Shrinks opposite borders by one factor when together they exceed the size, keeping their
// proportion: left 30 and right 10 in a width of 20 become 15 and 5. Each axis is fitted
// separately, and the test for a positive sum prevents dividing by zero.
SpriteBorder FitBorder(SpriteBorder border, float width, float height) {
    if (border.left + border.right > width && border.left + border.right > 0) {
        float k = width / (border.left + border.right);
        border.left *= k;
        border.right *= k;
    }
    if (border.bottom + border.top > height && border.bottom + border.top > 0) {
        float k = height / (border.bottom + border.top);
        border.bottom *= k;
        border.top *= k;
    }
    return border;
}

} // namespace Quellhorn::Engine
