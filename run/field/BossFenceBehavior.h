#pragma once

#include "core/pool/PoolComponent.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Templates.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class SpriteRenderer;
}

namespace Quellhorn::Core {

// The arena fence of a boss fight: a shape of pooled link sprites raised around a centre, and
// the shape's answers while it is up (is a point inside, where does a ray leave it, a random
// point inside). The stage field manager builds one fence per boss type of the timeline, calls
// `Init` once, raises it for each fight against that boss and takes it down when the boss dies.
// The fence owns its link pool; links are placed only where the field itself may be stood on,
// so a fence crossing a wall leaves out the links beyond it. The shapes say where the links go.
class BossFenceBehavior : public Engine::Component {
public:
    // Design-time: the template of one link (a sprite), and the spacing of links, world units.
    Engine::Template fenceLink;
    float linkDistance = 1;

    // The centre of the fence raised last, world units.
    Engine::Vector2 Center;
    // The links the shape needs, and the pool's starting size.
    int FencePoolSize = 0;

    // Makes the link pool; once, before the first fight.
    virtual void Init();
    // Raises the fence around `center` (world units).
    virtual void SpawnFence(Engine::Vector2 center);
    // Takes every link down and undoes any size override.
    virtual void RemoveFence();
    // True when `point` lies inside the fence kept `offset` (world units, per axis) off its line.
    virtual bool ValidatePosition(Engine::Vector2 point, Engine::Vector2 offset) const = 0;
    // Where the ray from `start` through `end` leaves the fence shrunk by `offset`; `start` when
    // it never does.
    virtual Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                                 float offset) const = 0;
    // A uniform random point of the fence shrunk by `offset` (world units).
    virtual Engine::Vector2 GetRandomPointInside(float offset) const = 0;

    // The links placed by the last `SpawnFence`, those the field refused left out.
    const std::vector<Engine::Ref<Engine::SpriteRenderer>>& FenceLinks() const { return fenceLinks; }
    // True between `SpawnFence` and `RemoveFence`.
    bool IsUp() const { return isUp; }

protected:
    // Takes a link from the pool and puts it at `point`, unless the field refuses that point.
    void PlaceLink(Engine::Vector2 point);

private:
    std::unique_ptr<Pool::PoolComponent<Engine::SpriteRenderer>> fenceLinkPool;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> fenceLinks;
    bool isUp = false;
};

// A ring fence: links evenly spaced on a circle, the first straight above the centre. Inside is
// strictly closer to the centre than the radius less the inset.
class CircleFenceBehavior : public BossFenceBehavior {
public:
    // Design-time radius, world units.
    float radius = 5;
    // The radius in use: `radius` unless overridden.
    float Radius = 5;

    // Takes the radius and sizes the pool for the ring.
    void Init() override;
    // Places the ring's links around `center`.
    void SpawnFence(Engine::Vector2 center) override;
    // Takes the links down and the radius back to its design value.
    void RemoveFence() override;
    // Strictly inside the radius less the larger of the two insets.
    bool ValidatePosition(Engine::Vector2 point, Engine::Vector2 offset) const override;
    // The exit point of the ray on the circle shrunk by `offset`; `start` when the ray misses or
    // points away from it.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                         float offset) const override;
    // A uniform point of the disc shrunk by `offset`.
    Engine::Vector2 GetRandomPointInside(float offset) const override;

    // A larger (or smaller) ring for the next fight, until `RemoveFence`; the pool grows as needed.
    void SetRadiusOverride(float value);
    void ResetRadiusOverride();
};

// A rectangle fence: rows of links along the four sides. Inside includes the inset edges.
class RectFenceBehavior : public BossFenceBehavior {
public:
    // Design-time size, world units.
    float width = 10;
    float height = 10;
    // The size in use: the design values unless overridden.
    float Width = 10;
    float Height = 10;
    // Links per horizontal and per vertical side, and the half sizes in use.
    int horyzontalCount = 0;
    int verticalCount = 0;
    float halfWidth = 5;
    float halfHeight = 5;

    // Takes the size and sizes the pool for the four sides.
    void Init() override;
    // Places the sides' links around `center`.
    void SpawnFence(Engine::Vector2 center) override;
    // Takes the links down and the size back to its design values.
    void RemoveFence() override;
    // Inside the rectangle shrunk by `offset` on each axis, edges included.
    bool ValidatePosition(Engine::Vector2 point, Engine::Vector2 offset) const override;
    // The exit point of the ray through the rectangle shrunk by `offset`; `start` when there is none.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                         float offset) const override;
    // A uniform point of the rectangle shrunk by `offset`.
    Engine::Vector2 GetRandomPointInside(float offset) const override;

    // Another size for the next fight, until `RemoveFence`; the pool grows as needed.
    void SetSizeOverride(float newWidth, float newHeight);
    void ResetSizeOverride();

private:
    void SizeStep();
};

} // namespace Quellhorn::Core
