#pragma once

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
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
// A collider that leaves the world ends its contacts with exits at once. Contacts live in a
// table by pair and in a list per collider, so finding, ending and comparing them costs in
// proportion to the pairs that change, not to every contact. The step's grid holds only the
// smaller side of each pair of layers that meet (and the layers that meet themselves); the
// larger side looks into it, so a crowd meeting a handful of projectiles is never sorted into
// cells. Queries get a grid of every layer, made on the first query after a step. Buffers keep
// their capacity, so a warm world allocates nothing per step.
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
    void SetGravity(Vector2 value);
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
    int contactCount() const { return static_cast<int>(contactTable.size()); }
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
    static constexpr uint32_t NoContact = 0xffffffffu;
    // A pair in contact, in a slab with a free list, linked into a list per collider so that a
    // collider leaving ends its own contacts without a walk over everybody's.
    struct Contact {
        uint64_t key;
        Collider2D* a; // the earlier arrival
        Collider2D* b;
        uint32_t next[2], prev[2]; // the neighbours in a's list (0) and in b's list (1)
        uint32_t seen;             // the last step that found the pair
        bool announced;            // its enter has been raised
        bool live;
    };
    struct Notice {
        bool enter;
        uint64_t key;
        Ref<Collider2D> a, b;
    };
    // Contacts by pair key: open addressing with linear probing, deletion by backward shift.
    class ContactTable {
    public:
        uint32_t Find(uint64_t key) const;
        void Insert(uint64_t key, uint32_t contact);
        void Erase(uint64_t key);
        size_t size() const { return count; }

    private:
        void Grow();
        std::vector<uint64_t> keys; // 0 marks an empty place: no pair has the key 0
        std::vector<uint32_t> values;
        size_t count = 0;
        uint64_t mask = 0;
    };

    // What a collider's proxy is made from, kept by slot so that the step reads the colliders'
    // objects but never the colliders themselves; the colliders' setters keep it current.
    struct Source {
        GameObject* object = nullptr;
        const void* owner = nullptr;
        Vector2 offset;
        Vector2 extent;
        ColliderShape2D kind = ColliderShape2D::Circle;
        bool trigger = false;
    };
    static Source SourceOf(const Collider2D& collider);
    // Takes a collider's changed settings into its source.
    void Resync(const Collider2D& collider);

    void AddCollider(Collider2D& collider);
    // Takes the collider out; with `announce` its raised contacts end with exits.
    void RemoveCollider(Collider2D& collider, bool announce);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);

    // A counting-sorted grid of the colliders of some layers: bucket b's entries are
    // [cellStart[b], cellStart[b + 1]). Each layer has buckets of its own.
    struct Grid {
        std::vector<uint32_t> cellStart;
        std::vector<Entry> entries;
        std::array<uint8_t, 32> layerSlot{}; // a layer's place among the grid's layers
        uint32_t layers = 0;                 // the layers on the grid, one bit each
        uint32_t layerSlotCount = 0;
        uint32_t bucketMask = 0; // the last bucket (the dense grid's count less one)
        uint32_t width = 0;
        bool dense = false;
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0; // the occupied cells
        uint32_t Bucket(int32_t x, int32_t y, uint32_t slot) const;
    };

    void Compact();
    void BuildProxies();
    // Sorts the built colliders of `layers` into `grid`.
    void BuildGrid(Grid& grid, uint32_t layers);
    // The grid of every layer for queries, as the last step left the colliders.
    const Grid& QueryGrid();
    void FindPairs();
    void Diff();
    void Deliver();
    // Makes the proxy in place; `inverse` is one over the cell size.
    void MakeProxy(const Source& source, float inverse, Proxy& p) const;
    // Tests slots `i` and `j` for a pair; `mutual` when `j` will test `i` in turn.
    void TestPair(uint32_t i, uint32_t j, bool mutual);
    int Query(const Shape2D& shape, uint32_t layerMask, std::vector<Collider2D*>& results);
    static uint64_t KeyOf(const Collider2D& a, const Collider2D& b);
    // The contact list of `collider` and its links in it.
    static int SideOf(const Contact& contact, const Collider2D& collider) {
        return contact.a == &collider ? 0 : 1;
    }
    uint32_t AddContact(uint64_t key, Collider2D* a, Collider2D* b);
    void Link(uint32_t index, Collider2D& collider);
    void Unlink(uint32_t index, Collider2D& collider);
    void FreeContact(uint32_t index);
    const Contact* FindContact(uint64_t key) const;

    Vector2 gravityVector{0, -9.81f};
    float cell = 2.0f;
    std::array<uint32_t, 32> layerMeets;

    std::vector<Rigidbody2D*> bodies;
    // By body slot: 0 for a body at rest that the step skips until something wakes it. Most
    // bodies of a crowd are kinematic and moved by their behaviours, so this saves a visit to each.
    std::vector<uint8_t> bodyAwake;
    float integratedDelta = 0;          // the step length the resting bodies were found at rest with
    std::vector<Collider2D*> colliders; // by slot; null where one left since the last step
    std::vector<Source> sources;        // by slot, alongside `colliders`
    std::vector<Proxy> proxies;         // by slot, for the slots the last step built
    size_t builtCount = 0;
    uint32_t nextSerial = 0;

    std::vector<uint32_t> bigSlots;
    // By slot, what the pair search needs without reading the proxy: the layer and flags.
    static constexpr uint8_t TagLayer = 31, TagTrigger = 32, TagBig = 64, TagValid = 128;
    std::vector<uint8_t> slotTags;
    // By layer, over the colliders on the grid: their count, their cells and the cells they cover.
    std::array<uint32_t, 32> layerCounts{};
    std::array<size_t, 32> layerEntries{};
    std::array<int32_t, 32> layerMinX{}, layerMinY{}, layerMaxX{}, layerMaxY{};
    uint32_t triggerLayers = 0; // the layers with a trigger, one bit each
    uint32_t builtLayers = 0;   // the layers with colliders on the grid, one bit each
    // By layer, the layers in the step's grid that its triggers and its other colliders look into.
    std::array<uint32_t, 32> triggerScans{}, plainScans{};
    Grid pairGrid;
    Grid queryGrid;
    bool queryGridBuilt = false;
    size_t holes = 0; // empty slots

    std::vector<Contact> contacts; // the slab; `live` marks the contacts in it
    std::vector<uint32_t> freeContacts;
    ContactTable contactTable;
    uint32_t stepSerial = 0;
    std::vector<uint32_t> entered; // this step's changes, ordered by key before delivery
    std::vector<uint32_t> exited;
    std::vector<Notice> notices;
    std::vector<Collider2D*> queryScratch;
    bool delivering = false;
};

} // namespace Quellhorn::Engine
