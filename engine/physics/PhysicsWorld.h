#pragma once

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Shape2D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

class Collider2D;
class Rigidbody2D;

// The engine's 2D trigger physics. It owns the lists of live bodies and colliders, the layer
// collision matrix, the broadphase grid and the set of current contacts. Every fixed step it
// moves the bodies, rebuilds a uniform grid over the colliders, finds the pairs that overlap
// (at least one a trigger, on layers that meet, not on the same body or object), compares them
// with the previous step's contacts and delivers exits, then enters, to the components of both
// objects in the order of the colliders' first arrival in the world. Nothing is pushed apart.
// A collider that leaves the world ends its contacts with exits at once. Buffers keep their
// capacity, so a warm world allocates nothing per step.
class PhysicsWorld : public EngineSystem {
public:
    // A layer mask that takes every layer.
    static constexpr uint32_t AllLayers = 0xffffffffu;

    // The world of the running engine, made on first use.
    static PhysicsWorld& Current();

    PhysicsWorld();
    // Moves the bodies, finds the contacts and delivers their changes: one fixed step.
    void OnFixedStep() override;

    // World units per second squared; (0, -9.81) until changed.
    Vector2 gravity() const { return gravityVector; }
    void SetGravity(Vector2 value) { gravityVector = value; }
    // The side of a broadphase cell in world units; about twice the usual collider's size is
    // best. Values of 0 or less, or not finite, are ignored.
    float cellSize() const { return cell; }
    void SetCellSize(float value);

    // Whether colliders on layers `a` and `b` (0-31) may touch; every pair of layers meets until
    // told otherwise. Layers out of range are ignored.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that meet `layer`, one bit per layer.
    uint32_t collisionMask(int layer) const;

    // Queries see the colliders where the last fixed step put them, and colliders that joined
    // since where they are now. The "All" forms fill `results` (cleared first) in the order of
    // the colliders' first arrival in the world and return the count; the single forms return
    // the first such collider or null. Shapes are closed: touching counts.
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = AllLayers);
    int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask = AllLayers);
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = AllLayers);
    int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                         uint32_t layerMask = AllLayers);
    // A box of `size` around `center`, turned `degrees` counter-clockwise.
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float degrees, uint32_t layerMask = AllLayers);
    int OverlapBoxAll(Vector2 center, Vector2 size, float degrees, std::vector<Collider2D*>& results,
                      uint32_t layerMask = AllLayers);

    // True while `a` and `b` are in contact (their enter has been raised and no exit since).
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    // The number of current contacts.
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The number of colliders taking part.
    int colliderCount() const;
    // The number of live bodies.
    int bodyCount() const { return static_cast<int>(bodies.size()); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct Proxy {
        Shape2D shape;
        Rect box;
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0; // cell range
        uint32_t layerBit = 0;
        uint32_t meets = 0;
        const void* owner = nullptr; // the body, or the object when there is none
        bool trigger = false;
        bool big = false;   // spans too many cells: kept off the grid, tested by everyone
        bool valid = false; // off the grid and out of every pair (a position that isn't finite)
    };
    // One collider in one cell. The flags say whether the cell is the first column or row of
    // the collider's range, which is all a pair needs to be taken in one cell only.
    struct Entry {
        uint32_t slot;
        int32_t x, y;
        uint8_t layer;
        uint8_t firstColumn, firstRow;
    };
    struct Contact {
        uint64_t key;
        Collider2D* a; // the earlier arrival
        Collider2D* b;
        bool announced; // its enter has been raised
    };
    struct Notice {
        bool enter;
        uint64_t key;
        Ref<Collider2D> a, b;
    };

    void AddCollider(Collider2D& collider);
    // Takes the collider out; with `announce` its raised contacts end with exits.
    void RemoveCollider(Collider2D& collider, bool announce);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);

    void Compact();
    void BuildProxies();
    void BuildGrid();
    void FindPairs();
    void Diff();
    void Deliver();
    Proxy MakeProxy(const Collider2D& collider) const;
    void CellRange(const Rect& box, int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    uint32_t Bucket(int32_t x, int32_t y) const;
    void TestPair(uint32_t i, uint32_t j);
    int Query(const Shape2D& shape, uint32_t layerMask, std::vector<Collider2D*>& results);
    static uint64_t KeyOf(const Collider2D& a, const Collider2D& b);

    Vector2 gravityVector{0, -9.81f};
    float cell = 2.0f;
    std::array<uint32_t, 32> layerMeets;

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders; // by slot; null where one left since the last step
    std::vector<Proxy> proxies;         // by slot, for the slots the last step built
    size_t builtCount = 0;
    uint32_t nextSerial = 0;

    std::vector<uint32_t> cellStart; // bucket b's entries are [cellStart[b], cellStart[b + 1])
    std::vector<Entry> entries;
    std::vector<uint32_t> bigSlots;
    std::vector<uint32_t> triggerSlots;
    uint32_t bucketMask = 0; // the last bucket (the dense grid's count less one)
    bool dense = false;
    uint32_t gridWidth = 0;
    int32_t gridMinX = 0, gridMinY = 0, gridMaxX = 0, gridMaxY = 0; // the occupied cells
    std::vector<uint32_t> touching;                                 // contacts by slot
    size_t holes = 0;                                               // empty slots

    std::vector<Contact> contacts; // sorted by key
    std::vector<Contact> found;
    std::vector<Notice> notices;
    std::vector<Collider2D*> queryScratch;
    bool delivering = false;
};

} // namespace Quellhorn::Engine
