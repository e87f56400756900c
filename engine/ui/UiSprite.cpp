/*
 * Turns a sprite into the plain value the UI draws, which stays plain colour for null.
 */
#include "engine/ui/UiSprite.h"

#include "engine/render/Sprite.h"

namespace Quellhorn::Engine {

UiSprite UiSprite::Of(const Sprite* sprite) {
    UiSprite picture;
    if (!sprite)
        return picture;
    picture.texture = sprite->texture();
    // Starts at v1, the lower edge: v0 0.25 and v1 0.5 give y 0.5, height -0.25.
    picture.uv = {sprite->u0(), sprite->v1(), sprite->u1() - sprite->u0(), sprite->v0() - sprite->v1()};
    picture.pixelSize = sprite->pixelSize();
    const SpriteBorder& border = sprite->border();
    picture.border = {border.left, border.bottom, border.right, border.top};
    picture.pixelsPerUnit = sprite->pixelsPerUnit();
    return picture;
}

} // namespace Quellhorn::Engine
