/*
 * Raises ring and rectangle boss fences and answers geometric questions about them. Each shape's
 * Init copies its design size (lowercase) into the size in use (uppercase) and works out
 * FencePoolSize before the base Init builds the pool from it. SpawnFence stores the centre through
 * the base and then walks the outline with PlaceLink; RemoveFence returns the links and restores
 * the design size. The inside, ray and random point queries read Center and the size in use, so
 * they follow the latest raise and override.
 */
#include "run/field/BossFenceBehavior.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/StageFieldManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Quellhorn::Core {

using Engine::Vector2;

namespace {

// For floats, min() is the smallest positive normal value, not the most negative one, so comparing
// against it filters out lengths that are practically zero.
constexpr float SMALLEST = std::numeric_limits<float>::min();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Links for a ring of `radius` spaced `spacing` apart; a spacing of 0 or less gives one link.
int RingLinks(float radius, float spacing) {
    // Written as a negation so that a NaN spacing also ends up here.
    if (!(spacing > 0))
        return 1;
    // Rounding up keeps gaps from exceeding the spacing: radius 5 at spacing 1 has a circumference
    // of about 31.4 and gets 32 links.
    return static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> * radius / spacing));
}

// Links along a side of `length`, rounded to the nearest count with ties to even.
int SideLinks(float length, float spacing) {
    if (!(spacing > 0))
        return 1;
    // A side of 10 at spacing 4 gives 2.5 and so 2 links; a side shorter than half the spacing
    // gets none.
    return static_cast<int>(std::nearbyint(length / spacing));
}

} // namespace

void BossFenceBehavior::Init() {
    FencePoolSize = std::max(FencePoolSize, 1);
    // The fence's own object stays down between fights, so the links hang beside it.
    Engine::Transform* holder = transform().parent();
    fenceLinkPool =
        std::make_unique<Pool::PoolComponent<Engine::SpriteRenderer>>(fenceLink, FencePoolSize, holder);
}

// Only the list is emptied here. The links go back to the pool in RemoveFence, so call that before
// raising a standing fence again.
void BossFenceBehavior::SpawnFence(Vector2 center) {
    Center = center;
    fenceLinks.clear();
    isUp = true;
}

void BossFenceBehavior::RemoveFence() {
    if (fenceLinkPool)
        fenceLinkPool->DisableAllEntities();
    fenceLinks.clear();
    isUp = false;
}

// With no field manager every point is accepted. A point that is refused, or for which the pool
// has no link, leaves a gap and adds nothing to fenceLinks.
void BossFenceBehavior::PlaceLink(Vector2 point) {
    // Where the fence crosses the field's edge, the links beyond it are left out.
    if (const StageFieldManager* field = StageFieldManager::Instance();
        field && !field->ValidatePosition(point, Vector2::Zero(), false))
        return;
    Engine::SpriteRenderer* link = fenceLinkPool ? fenceLinkPool->GetEntity() : nullptr;
    if (!link)
        return;
    link->transform().SetPosition({point.x, point.y, 0});
    link->transform().SetRotation({});
    fenceLinks.emplace_back(link);
}

void CircleFenceBehavior::Init() {
    Radius = radius;
    // Has to precede the base Init, which creates the pool with this many links.
    FencePoolSize = RingLinks(Radius, linkDistance);
    BossFenceBehavior::Init();
}

void CircleFenceBehavior::SpawnFence(Vector2 center) {
    BossFenceBehavior::SpawnFence(center);
    // SetRadiusOverride recomputes the count without the floor of 1 that the base Init applies, so
    // it is repeated here: a radius of 0 still places one link, on the centre.
    const int count = std::max(FencePoolSize, 1);
    for (int i = 0; i < count; ++i) {
        // With 32 links the step is 11.25 degrees, so link 8 sits at 90 degrees, straight left of
        // the centre.
        const float angle = 360.0f / static_cast<float>(count) * static_cast<float>(i) * Engine::Deg2Rad;
        // Turning (0, 1) counter-clockwise: the first link stands straight above the centre.
        PlaceLink(Center + Vector2{-std::sin(angle), std::cos(angle)} * Radius);
    }
}

void CircleFenceBehavior::RemoveFence() {
    BossFenceBehavior::RemoveFence();
    ResetRadiusOverride();
}

bool CircleFenceBehavior::ValidatePosition(Vector2 point, Vector2 offset) const {
    return (point - Center).Magnitude() < Radius - std::max(offset.x, offset.y);
}

Vector2 CircleFenceBehavior::GetRandomPointInside(float offset) const {
    return Center + Engine::Random::InsideUnitCircle() * (Radius - offset);
}

Vector2 CircleFenceBehavior::GetIntersectionPoint(Vector2 start, Vector2 end, float offset) const {
    const Vector2 e = end - start;
    // A zero direction would make a zero and the division by 2 * a meaningless.
    if (e.Magnitude() < SMALLEST)
        return start;
    const float r = Radius - offset;
    const Vector2 f = start - Center;
    // |f + t e|² = r²: a t² + b t + c = 0.
    const float a = Vector2::Dot(e, e);
    const float b = 2 * Vector2::Dot(f, e);
    const float c = Vector2::Dot(f, f) - r * r;
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return start;
    // The plus sign picks the farther crossing, which is the exit. From the centre towards (1, 0)
    // with r = 5: a = 1, b = 0, c = -25, so t = 10 / 2 = 5. A t above 1 lies beyond `end`; a
    // negative one means the circle is behind the start.
    const float t = (-b + std::sqrt(discriminant)) / (2 * a);
    if (t < 0)
        return start;
    return start + e * t;
}

void CircleFenceBehavior::SetRadiusOverride(float value) {
    Radius = value;
    // SpawnFence takes its link count from FencePoolSize, so it must change with the radius. Links
    // already standing are not moved.
    FencePoolSize = RingLinks(Radius, linkDistance);
}

void CircleFenceBehavior::ResetRadiusOverride() {
    SetRadiusOverride(radius);
}

void RectFenceBehavior::SizeStep() {
    horyzontalCount = SideLinks(Width, linkDistance);
    verticalCount = SideLinks(Height, linkDistance);
    halfWidth = Width / 2;
    halfHeight = Height / 2;
}

void RectFenceBehavior::Init() {
    Width = width;
    Height = height;
    // Reads Width and Height, so they are set first. A 10 by 10 fence at spacing 1 gets 10 links
    // per side and a pool of 40.
    SizeStep();
    FencePoolSize = 2 * (horyzontalCount + verticalCount);
    BossFenceBehavior::Init();
}

void RectFenceBehavior::SpawnFence(Vector2 center) {
    BossFenceBehavior::SpawnFence(center);
    for (int i = 0; i < horyzontalCount; ++i) {
        // At width 10 and spacing 1 the offsets run from -5 to 4, so a row stops one spacing short
        // of its right end; the right column's first link takes the bottom right corner.
        const float x = center.x + linkDistance * static_cast<float>(i) - halfWidth;
        PlaceLink({x, center.y + halfHeight});
        PlaceLink({x, center.y - halfHeight});
    }
    for (int i = 0; i < verticalCount; ++i) {
        const float y = center.y + linkDistance * static_cast<float>(i) - halfHeight;
        PlaceLink({center.x - halfWidth, y});
        PlaceLink({center.x + halfWidth, y});
    }
}

void RectFenceBehavior::RemoveFence() {
    BossFenceBehavior::RemoveFence();
    ResetSizeOverride();
}

bool RectFenceBehavior::ValidatePosition(Vector2 point, Vector2 offset) const {
    // An offset larger than the half size makes this negative, the interval is then empty and
    // every point is refused.
    const float insideX = halfWidth - offset.x;
    const float insideY = halfHeight - offset.y;
    return Center.x - insideX <= point.x && point.x <= Center.x + insideX && Center.y - insideY <= point.y &&
           point.y <= Center.y + insideY;
}

Vector2 RectFenceBehavior::GetRandomPointInside(float offset) const {
    const float u1 = Engine::Random::Range(-1.0f, 1.0f);
    const float u2 = Engine::Random::Range(-1.0f, 1.0f);
    return {Center.x + (halfWidth - offset) * u1, Center.y + (halfHeight - offset) * u2};
}

Vector2 RectFenceBehavior::GetIntersectionPoint(Vector2 start, Vector2 end, float offset) const {
    const Vector2 along = end - start;
    if (along.Magnitude() < SMALLEST)
        return start;
    // With a unit direction, the t values below are distances in world units.
    const Vector2 d = along.Normalized();
    // Slab method: the ray's t between the two lines of each axis, ordered near to far.
    auto slab = [](float origin, float direction, float low, float high, float& nearT, float& farT) {
        if (std::abs(direction) > SMALLEST) {
            const float t1 = (low - origin) / direction;
            const float t2 = (high - origin) / direction;
            nearT = std::min(t1, t2);
            farT = std::max(t1, t2);
        } else {
            // A ray parallel to this pair of lines never crosses them; the infinite range leaves
            // the min and max below to the other axis.
            nearT = -INFINITE;
            farT = INFINITE;
        }
    };
    float nearX = 0, farX = 0, nearY = 0, farY = 0;
    slab(start.x, d.x, Center.x - halfWidth + offset, Center.x + halfWidth - offset, nearX, farX);
    slab(start.y, d.y, Center.y - halfHeight + offset, Center.y + halfHeight - offset, nearY, farY);
    // The ray is inside while it is between both slabs' lines, so it leaves at the nearer far
    // crossing. From the centre of a 10 by 10 fence along (0.6, 0.8), farX is 8.33 and farY 6.25,
    // giving the point (3.75, 5).
    const float exit = std::min(farX, farY);
    const float enter = std::max(nearX, nearY);
    // A negative exit puts the rectangle behind the start; an exit before the entry means the ray
    // misses it.
    if (exit < 0 || exit < enter)
        return start;
    return start + d * exit;
}

void RectFenceBehavior::SetSizeOverride(float newWidth, float newHeight) {
    Width = newWidth;
    Height = newHeight;
    // Refreshes the side counts and half sizes that SpawnFence and the queries read; FencePoolSize
    // keeps the value that Init gave the pool.
    SizeStep();
}

void RectFenceBehavior::ResetSizeOverride() {
    SetSizeOverride(width, height);
}

} // namespace Quellhorn::Core
