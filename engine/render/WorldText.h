#pragma once

#include "engine/render/Renderer.h"

#include <string>

namespace Quellhorn::Engine {

class Font;

// Where a world text stands against its object's position, across.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// One line of text drawn in the world, for numbers over the field (damage, pick-ups): the
// characters of the game's default font, `characterSize` units tall, centred vertically on the
// object and aligned across as asked, scaled and turned with the object. An outline colour with
// alpha above 0 draws a one-pixel-wide border around the letters so they read on any ground.
class WorldText : public Renderer {
public:
    const std::string& text() const { return shownText; }
    void SetText(std::string value) { shownText = std::move(value); }
    // The line's height in world units.
    float characterSize() const { return lineSize; }
    void SetCharacterSize(float value) { lineSize = value > 0 ? value : 0; }
    Color color() const { return tint; }
    void SetColor(Color value) { tint = value; }
    Color outlineColor() const { return outline; }
    void SetOutlineColor(Color value) { outline = value; }
    TextAlignment alignment() const { return align; }
    void SetAlignment(TextAlignment value) { align = value; }
    // The line's width in local units (before the object's scale).
    float preferredWidth() const;

    Rect bounds() const override;
    bool HasContent() const override;
    void Build(DrawBuilder& builder) const override;
    int sortTexture() const override;

private:
    std::string shownText;
    float lineSize = 0.5f;
    Color tint = Color::White();
    Color outline = Color::Clear();
    TextAlignment align = TextAlignment::Center;
};

} // namespace Quellhorn::Engine
