/*
 * Holds the props and border objects laid on one tile and works out the tile's rectangle. The
 * bounds are computed on every call from the current position and the sprite's size, so nothing
 * has to be refreshed when the tile moves. Placing a prop and testing visibility both read them,
 * so the tile needs its position and sprite before either is asked for.
 */
#include "run/field/StageChunkBehavior.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/PropBehavior.h"

namespace Quellhorn::Core {

void StageChunkBehavior::AddProp(PropBehavior& newProp) {
    prop.emplace_back(&newProp);
    // The x draw comes first, so a seeded run lays the same props.
    const float x = Engine::Random::Range(LeftBound(), RightBound());
    const float y = Engine::Random::Range(BottomBound(), TopBound());
    newProp.transform().SetPosition({x, y, 0});
}

void StageChunkBehavior::AddBorder(Engine::GameObject& border) {
    borders.emplace_back(&border);
}

void StageChunkBehavior::Clear() {
    // Entries that read null are skipped here and in the prop loop, and leave with the lists.
    for (const Engine::Ref<Engine::GameObject>& border : borders)
        if (Engine::GameObject* edge = border.Get())
            edge->SetActive(false);
    for (const Engine::Ref<PropBehavior>& standing : prop)
        if (PropBehavior* item = standing.Get())
            item->gameObject().SetActive(false);
    borders.clear();
    prop.clear();
    gameObject().SetActive(false);
}

void StageChunkBehavior::RemovePropFromBossFence(const BossFenceBehavior& fence) {
    // The index stays put after an erase, because the next prop has slid into the freed slot: with
    // two props inside at 0 and 1, both are removed at index 0.
    for (size_t i = 0; i < prop.size();) {
        PropBehavior* standing = prop[i].Get();
        const Engine::Vector3 at = standing ? standing->transform().position() : Engine::Vector3{};
        if (standing && fence.ValidatePosition({at.x, at.y}, Engine::Vector2::Zero())) {
            // Once out of the list, a dissolving prop is no longer deactivated by Clear.
            standing->Dissolve();
            prop.erase(prop.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

Engine::Vector2 StageChunkBehavior::Size() const {
    const Engine::SpriteRenderer* renderer = sprite.Get();
    // Without a sprite all four bounds fall on the tile's centre.
    return renderer ? renderer->size() : Engine::Vector2::Zero();
}

float StageChunkBehavior::LeftBound() const {
    return transform().position().x - Size().x * 0.5f;
}

float StageChunkBehavior::RightBound() const {
    return transform().position().x + Size().x * 0.5f;
}

float StageChunkBehavior::BottomBound() const {
    return transform().position().y - Size().y * 0.5f;
}

float StageChunkBehavior::TopBound() const {
    return transform().position().y + Size().y * 0.5f;
}

bool StageChunkBehavior::IsVisible(const FieldView& view) const {
    // The comparisons are strict: with the view centred on 0 and a half width of 10, a tile whose
    // right bound is -12 still counts as visible, one at -12.5 doesn't.
    const float padding = RemovePadding;
    return !(RightBound() < view.centre.x - view.halfWidth - padding ||
             LeftBound() > view.centre.x + view.halfWidth + padding ||
             TopBound() < view.centre.y - view.halfHeight - padding ||
             BottomBound() > view.centre.y + view.halfHeight + padding);
}

} // namespace Quellhorn::Core
