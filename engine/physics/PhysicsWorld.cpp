#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Prefetch.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Quellhorn::Engine {

namespace {
// A collider spanning more cells than this stays off the grid; every query tests it instead.
constexpr int64_t MaxCellsPerCollider = 256;
// Cell coordinates are clamped here so that products and sums of them never overflow.
constexpr float CellLimit = 1 << 28;

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool Touch(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Colliders' objects live wherever they were made, so the walk over them waits on memory.
// Asking ahead hides most of that wait: the sources are one flat list, so the objects some
// places ahead are known without waiting. Only the two lines the step reads are asked for: the
// object's layer, in the line just before its transform, and the transform's own values with
// its parent (see `Transform::MakeWorldMatrix`). Asking for more queues lines nobody reads ahead of them.
constexpr size_t PrefetchAhead = 8;

void PrefetchObject(const GameObject* object) {
    if (object)
        PrefetchLines(static_cast<const char*>(object->transform().movedValues()) - CacheLine, 2);
}

// The cell holding coordinate `v`, with `inverse` one over the cell size: rounds toward minus
// infinity, clamped.
int32_t CellOf(float v, float inverse) {
    float c = std::clamp(v * inverse, -CellLimit, CellLimit);
    int32_t whole = static_cast<int32_t>(c);
    return whole - (c < static_cast<float>(whole));
}

// The cells that `box` covers, with `inverse` one over the cell size.
void CellRange(const Rect& box, float inverse, int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) {
    minX = CellOf(box.x, inverse);
    minY = CellOf(box.y, inverse);
    maxX = CellOf(box.x + box.width, inverse);
    maxY = CellOf(box.y + box.height, inverse);
}

int64_t Span(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
    return (int64_t(maxX) - minX + 1) * (int64_t(maxY) - minY + 1);
}
} // namespace

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().System<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() {
    layerMeets.fill(AllLayers);
}

void PhysicsWorld::SetGravity(Vector2 value) {
    gravityVector = value;
    std::fill(bodyAwake.begin(), bodyAwake.end(), uint8_t{1});
}

void PhysicsWorld::SetCellSize(float value) {
    if (value > 0 && std::isfinite(value))
        cell = value;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    if (collide) {
        layerMeets[a] |= 1u << b;
        layerMeets[b] |= 1u << a;
    } else {
        layerMeets[a] &= ~(1u << b);
        layerMeets[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (layerMeets[a] >> b) & 1u;
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0 : layerMeets[layer];
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(colliders.begin(), colliders.end(), [](auto* c) { return c; }));
}

uint64_t PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
    uint64_t lo = std::min(a.serial, b.serial), hi = std::max(a.serial, b.serial);
    return lo << 32 | hi;
}

// ---- The contact table ----

uint32_t PhysicsWorld::ContactTable::Find(uint64_t key) const {
    if (count == 0)
        return NoContact;
    for (uint64_t at = (key * 0x9e3779b97f4a7c15ull) >> 20 & mask;; at = (at + 1) & mask) {
        if (keys[at] == key)
            return values[at];
        if (keys[at] == 0)
            return NoContact;
    }
}

void PhysicsWorld::ContactTable::Insert(uint64_t key, uint32_t contact) {
    if ((count + 1) * 2 > keys.size())
        Grow();
    uint64_t at = (key * 0x9e3779b97f4a7c15ull) >> 20 & mask;
    while (keys[at] != 0 && keys[at] != key)
        at = (at + 1) & mask;
    if (keys[at] == 0)
        ++count;
    keys[at] = key;
    values[at] = contact;
}

void PhysicsWorld::ContactTable::Erase(uint64_t key) {
    if (count == 0)
        return;
    uint64_t at = (key * 0x9e3779b97f4a7c15ull) >> 20 & mask;
    while (keys[at] != key) {
        if (keys[at] == 0)
            return;
        at = (at + 1) & mask;
    }
    --count;
    // Backward shift: later keys of the run move up into the gap unless they sit at home already.
    for (uint64_t next = (at + 1) & mask;; next = (next + 1) & mask) {
        if (keys[next] == 0)
            break;
        uint64_t home = (keys[next] * 0x9e3779b97f4a7c15ull) >> 20 & mask;
        if (((next - home) & mask) >= ((next - at) & mask)) {
            keys[at] = keys[next];
            values[at] = values[next];
            at = next;
        }
    }
    keys[at] = 0;
}

void PhysicsWorld::ContactTable::Grow() {
    std::vector<uint64_t> oldKeys = std::move(keys);
    std::vector<uint32_t> oldValues = std::move(values);
    size_t size = std::max<size_t>(64, oldKeys.size() * 2);
    keys.assign(size, 0);
    values.assign(size, 0);
    mask = size - 1;
    count = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i)
        if (oldKeys[i] != 0)
            Insert(oldKeys[i], oldValues[i]);
}

// ---- Contacts ----

uint32_t PhysicsWorld::AddContact(uint64_t key, Collider2D* a, Collider2D* b) {
    uint32_t index;
    if (!freeContacts.empty()) {
        index = freeContacts.back();
        freeContacts.pop_back();
    } else {
        index = static_cast<uint32_t>(contacts.size());
        contacts.emplace_back();
    }
    Contact& c = contacts[index];
    c.key = key;
    c.a = a;
    c.b = b;
    c.seen = stepSerial;
    c.announced = false;
    c.live = true;
    Link(index, *a);
    Link(index, *b);
    contactTable.Insert(key, index);
    return index;
}

void PhysicsWorld::Link(uint32_t index, Collider2D& collider) {
    Contact& c = contacts[index];
    int side = SideOf(c, collider);
    c.prev[side] = NoContact;
    c.next[side] = collider.firstContact;
    if (collider.firstContact != NoContact) {
        Contact& head = contacts[collider.firstContact];
        head.prev[SideOf(head, collider)] = index;
    }
    collider.firstContact = index;
}

void PhysicsWorld::Unlink(uint32_t index, Collider2D& collider) {
    Contact& c = contacts[index];
    int side = SideOf(c, collider);
    if (c.prev[side] != NoContact) {
        Contact& before = contacts[c.prev[side]];
        before.next[SideOf(before, collider)] = c.next[side];
    } else {
        collider.firstContact = c.next[side];
    }
    if (c.next[side] != NoContact) {
        Contact& after = contacts[c.next[side]];
        after.prev[SideOf(after, collider)] = c.prev[side];
    }
}

void PhysicsWorld::FreeContact(uint32_t index) {
    Contact& c = contacts[index];
    Unlink(index, *c.a);
    Unlink(index, *c.b);
    contactTable.Erase(c.key);
    c.live = false;
    freeContacts.push_back(index);
}

const PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t key) const {
    uint32_t index = contactTable.Find(key);
    return index == NoContact ? nullptr : &contacts[index];
}

// ---- Membership ----

PhysicsWorld::Source PhysicsWorld::SourceOf(const Collider2D& collider) {
    return {&collider.gameObject(), collider.pairOwner, collider.localOffset,
            collider.localExtent,   collider.shapeKind, collider.trigger};
}

void PhysicsWorld::Resync(const Collider2D& collider) {
    if (collider.worldSlot != Collider2D::NoSlot)
        sources[collider.worldSlot] = SourceOf(collider);
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (collider.serial == 0)
        collider.serial = ++nextSerial;
    collider.worldSlot = static_cast<uint32_t>(colliders.size());
    collider.firstContact = NoContact;
    collider.world = this;
    colliders.push_back(&collider);
    sources.push_back(SourceOf(collider));
}

void PhysicsWorld::RemoveCollider(Collider2D& collider, bool announce) {
    if (collider.worldSlot == Collider2D::NoSlot)
        return;
    // The slot stays empty until the next step, so the grid's slot numbers stay good for queries.
    uint32_t slot = collider.worldSlot;
    colliders[slot] = nullptr;
    collider.worldSlot = Collider2D::NoSlot;
    collider.world = nullptr;
    ++holes;
    if (collider.firstContact != NoContact) {
        // Its own contacts, ended in the order of their pairs as every delivery is.
        exited.clear();
        for (uint32_t at = collider.firstContact; at != NoContact;) {
            exited.push_back(at);
            at = contacts[at].next[SideOf(contacts[at], collider)];
        }
        std::sort(exited.begin(), exited.end(),
                  [this](uint32_t x, uint32_t y) { return contacts[x].key < contacts[y].key; });
        for (uint32_t index : exited) {
            const Contact& c = contacts[index];
            if (announce && c.announced)
                notices.push_back({false, c.key, Ref<Collider2D>(c.a), Ref<Collider2D>(c.b)});
            FreeContact(index);
        }
        exited.clear();
    }
    if (announce && !delivering)
        Deliver();
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    if (body.worldSlot != Rigidbody2D::NoSlot)
        return;
    body.worldSlot = static_cast<uint32_t>(bodies.size());
    body.world = this;
    bodies.push_back(&body);
    bodyAwake.push_back(1);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    if (body.worldSlot == Rigidbody2D::NoSlot)
        return;
    Rigidbody2D* last = bodies.back();
    bodies[body.worldSlot] = last;
    bodyAwake[body.worldSlot] = bodyAwake.back();
    last->worldSlot = body.worldSlot;
    bodies.pop_back();
    bodyAwake.pop_back();
    body.worldSlot = Rigidbody2D::NoSlot;
    body.world = nullptr;
}

// ---- The step ----

void PhysicsWorld::OnFixedStep() {
    float dt = Time::fixedDeltaTime();
    if (dt != integratedDelta) {
        integratedDelta = dt;
        std::fill(bodyAwake.begin(), bodyAwake.end(), uint8_t{1});
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodyAwake[i])
            bodyAwake[i] = bodies[i]->Integrate(dt, gravityVector);
    Compact();
    BuildProxies();
    FindPairs();
    Diff();
    Deliver();
}

// Holes are filled from the end: slot order means nothing (contacts and query results are
// ordered by the colliders' serials), and only the colliders that move are touched.
void PhysicsWorld::Compact() {
    if (holes == 0)
        return;
    holes = 0;
    for (size_t slot = 0; slot < colliders.size(); ++slot) {
        if (colliders[slot])
            continue;
        while (!colliders.empty() && !colliders.back()) {
            colliders.pop_back();
            sources.pop_back();
        }
        if (slot >= colliders.size())
            break;
        Collider2D* moved = colliders.back();
        colliders.pop_back();
        moved->worldSlot = static_cast<uint32_t>(slot);
        colliders[slot] = moved;
        sources[slot] = sources.back();
        sources.pop_back();
    }
}

// Every field is written in place: a proxy made aside and copied in costs more than the rest of
// its making, as the copy waits on the stores it reads.
void PhysicsWorld::MakeProxy(const Source& source, float inverse, Proxy& p) const {
    // Made from the transform's first line: the crowd's thousands of colliders each cost a
    // miss less than reading the kept matrix.
    p.shape = Collider2D::ShapeOn(source.object->transform().MakeWorldMatrix(), source.kind, source.offset,
                                  source.extent);
    p.box = p.shape.Bounds();
    p.valid = Finite(p.box);
    if (!p.valid) {
        p.minX = p.minY = p.maxX = p.maxY = 0;
        p.layerBit = p.meets = 0;
        p.owner = nullptr;
        p.trigger = p.big = false;
        return;
    }
    int layer = source.object->layer();
    p.layerBit = 1u << layer;
    p.meets = layerMeets[layer];
    p.trigger = source.trigger;
    p.owner = source.owner;
    CellRange(p.box, inverse, p.minX, p.minY, p.maxX, p.maxY);
    p.big = Span(p.minX, p.minY, p.maxX, p.maxY) > MaxCellsPerCollider;
}

void PhysicsWorld::BuildProxies() {
    proxies.resize(colliders.size());
    slotTags.resize(colliders.size());
    layerMinX.fill(INT32_MAX);
    layerMinY.fill(INT32_MAX);
    layerMaxX.fill(INT32_MIN);
    layerMaxY.fill(INT32_MIN);
    layerCounts.fill(0);
    layerEntries.fill(0);
    builtLayers = 0;
    triggerLayers = 0;
    bigSlots.clear();
    const float inverse = 1 / cell;
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (i + PrefetchAhead < sources.size())
            PrefetchObject(sources[i + PrefetchAhead].object);
        Proxy& p = proxies[i];
        MakeProxy(sources[i], inverse, p);
        if (!p.valid) {
            slotTags[i] = 0;
            continue;
        }
        const uint32_t layer = static_cast<uint32_t>(std::countr_zero(p.layerBit));
        slotTags[i] =
            static_cast<uint8_t>(layer | TagValid | (p.trigger ? TagTrigger : 0) | (p.big ? TagBig : 0));
        if (p.trigger)
            triggerLayers |= p.layerBit;
        if (p.big) {
            bigSlots.push_back(static_cast<uint32_t>(i));
            continue;
        }
        layerMinX[layer] = std::min(layerMinX[layer], p.minX);
        layerMinY[layer] = std::min(layerMinY[layer], p.minY);
        layerMaxX[layer] = std::max(layerMaxX[layer], p.maxX);
        layerMaxY[layer] = std::max(layerMaxY[layer], p.maxY);
        layerEntries[layer] += static_cast<size_t>(Span(p.minX, p.minY, p.maxX, p.maxY));
        builtLayers |= p.layerBit;
        ++layerCounts[layer];
    }
    builtCount = colliders.size();
    queryGridBuilt = false;
    // Of two layers that meet, the one with fewer colliders on the grid goes into the step's
    // grid (the lower layer when they are even) and the other looks into its cells: a crowd of
    // thousands meeting a handful of projectiles costs a look per member into a tiny grid, not
    // a sort of the crowd. Within a layer only triggers look, into the layer's own cells.
    uint32_t pairLayers = 0;
    for (uint32_t layer = 0; layer < 32; ++layer) {
        uint32_t smaller = 0;
        for (uint32_t others = layerMeets[layer] & builtLayers & ~(1u << layer); others;
             others &= others - 1) {
            uint32_t other = static_cast<uint32_t>(std::countr_zero(others));
            if (layerCounts[other] < layerCounts[layer] ||
                (layerCounts[other] == layerCounts[layer] && other < layer))
                smaller |= 1u << other;
        }
        const uint32_t own = layerMeets[layer] & builtLayers & triggerLayers & (1u << layer);
        triggerScans[layer] = smaller | own;
        plainScans[layer] = smaller & triggerLayers;
        if (builtLayers >> layer & 1u)
            pairLayers |= (triggerLayers >> layer & 1u) ? triggerScans[layer] : plainScans[layer];
    }
    BuildGrid(pairGrid, pairLayers);
}

uint32_t PhysicsWorld::Grid::Bucket(int32_t x, int32_t y, uint32_t slot) const {
    if (dense) {
        // Lookers and queries may reach past the occupied rectangle; those cells hold nothing.
        if (x < minX || x > maxX || y < minY || y > maxY)
            return bucketMask + 1;
        return (static_cast<uint32_t>(x - minX) + static_cast<uint32_t>(y - minY) * width) * layerSlotCount +
               slot;
    }
    uint32_t h =
        static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ slot * 83492791u;
    return (h ^ (h >> 15)) & bucketMask;
}

// A counting sort of (slot, cell, layer) entries into buckets: two passes, no per-cell lists.
void PhysicsWorld::BuildGrid(Grid& grid, uint32_t layers) {
    layers &= builtLayers;
    size_t total = 0;
    grid.minX = grid.minY = INT32_MAX;
    grid.maxX = grid.maxY = INT32_MIN;
    grid.layers = layers;
    grid.layerSlotCount = 0;
    for (uint32_t rest = layers; rest; rest &= rest - 1) {
        const int layer = std::countr_zero(rest);
        grid.layerSlot[layer] = static_cast<uint8_t>(grid.layerSlotCount++);
        total += layerEntries[layer];
        grid.minX = std::min(grid.minX, layerMinX[layer]);
        grid.minY = std::min(grid.minY, layerMinY[layer]);
        grid.maxX = std::max(grid.maxX, layerMaxX[layer]);
        grid.maxY = std::max(grid.maxY, layerMaxY[layer]);
    }
    // A crowd packed in a modest rectangle gets one bucket per cell and layer; a sparse or
    // far-flung one hashes its cells into a table sized by the entries instead.
    int64_t area = total == 0 ? 0 : Span(grid.minX, grid.minY, grid.maxX, grid.maxY) * grid.layerSlotCount;
    grid.dense = total > 0 && area <= std::max<int64_t>(4 * static_cast<int64_t>(total), 4096);
    size_t buckets = 64;
    if (grid.dense) {
        grid.width = static_cast<uint32_t>(grid.maxX - grid.minX + 1);
        buckets = static_cast<size_t>(area);
    } else {
        while (buckets < total * 2)
            buckets <<= 1;
    }
    grid.bucketMask = static_cast<uint32_t>(buckets - 1);
    // One spare bucket past the end stays empty: the dense grid's answer for cells outside it.
    grid.cellStart.assign(buckets + 2, 0);
    grid.entries.resize(total);
    if (total == 0)
        return;
    // The tags say which slots are on the grid without reading their proxies.
    auto onGrid = [&](uint32_t index) {
        const uint8_t tag = slotTags[index];
        return (tag & TagValid) && !(tag & TagBig) && (layers >> (tag & TagLayer) & 1u);
    };
    const uint32_t built = static_cast<uint32_t>(builtCount);
    for (uint32_t index = 0; index < built; ++index)
        if (onGrid(index)) {
            const Proxy& p = proxies[index];
            uint32_t slot = grid.layerSlot[slotTags[index] & TagLayer];
            for (int32_t y = p.minY; y <= p.maxY; ++y)
                for (int32_t x = p.minX; x <= p.maxX; ++x)
                    ++grid.cellStart[grid.Bucket(x, y, slot)];
        }
    uint32_t running = 0;
    for (size_t b = 0; b < buckets; ++b) {
        running += grid.cellStart[b];
        grid.cellStart[b] = running;
    }
    grid.cellStart[buckets] = running;
    grid.cellStart[buckets + 1] = running;
    for (uint32_t index = 0; index < built; ++index)
        if (onGrid(index)) {
            const Proxy& p = proxies[index];
            uint8_t layer = static_cast<uint8_t>(slotTags[index] & TagLayer);
            uint32_t slot = grid.layerSlot[layer];
            for (int32_t y = p.minY; y <= p.maxY; ++y)
                for (int32_t x = p.minX; x <= p.maxX; ++x)
                    grid.entries[--grid.cellStart[grid.Bucket(x, y, slot)]] = {
                        index, x, y, layer, x == p.minX, y == p.minY};
        }
}

const PhysicsWorld::Grid& PhysicsWorld::QueryGrid() {
    if (!queryGridBuilt) {
        BuildGrid(queryGrid, AllLayers);
        queryGridBuilt = true;
    }
    return queryGrid;
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j, bool mutual) {
    const Proxy& p = proxies[i];
    const Proxy& q = proxies[j];
    // Two triggers of one layer find each other twice: the lower slot keeps the pair.
    if (j == i || (mutual && q.trigger && j < i) || !q.valid || !(p.trigger || q.trigger) ||
        !(p.meets & q.layerBit) || p.owner == q.owner)
        return;
    if (!Touch(p.box, q.box) || !Shape2D::Overlap(p.shape, q.shape))
        return;
    Collider2D* a = colliders[i];
    Collider2D* b = colliders[j];
    if (b->serial < a->serial)
        std::swap(a, b);
    uint64_t key = KeyOf(*a, *b);
    uint32_t index = contactTable.Find(key);
    if (index == NoContact) {
        entered.push_back(AddContact(key, a, b));
        return;
    }
    Contact& c = contacts[index];
    // A pair may be met from both sides (big colliders test everybody): once per step counts.
    if (c.seen == stepSerial)
        return;
    c.seen = stepSerial;
    // A pair whose enter was never raised (its handler's object went away) is offered again.
    if (!c.announced)
        entered.push_back(index);
}

void PhysicsWorld::FindPairs() {
    ++stepSerial;
    entered.clear();
    // Big colliders are off the grid: each tests everybody, and nobody else looks for them.
    for (uint32_t i : bigSlots)
        for (uint32_t j = 0; j < proxies.size(); ++j)
            TestPair(i, j, false);
    const Grid& grid = pairGrid;
    if (grid.entries.empty())
        return;
    for (uint32_t i = 0; i < slotTags.size(); ++i) {
        const uint8_t tag = slotTags[i];
        if (!(tag & TagValid) || (tag & TagBig))
            continue;
        const uint32_t own = tag & TagLayer;
        uint32_t layers = (tag & TagTrigger) ? triggerScans[own] : plainScans[own];
        if (layers == 0)
            continue;
        const Proxy& p = proxies[i];
        if (p.maxX < grid.minX || p.minX > grid.maxX || p.maxY < grid.minY || p.minY > grid.maxY)
            continue;
        for (; layers; layers &= layers - 1) {
            uint32_t layer = static_cast<uint32_t>(std::countr_zero(layers));
            uint32_t slot = grid.layerSlot[layer];
            for (int32_t y = p.minY; y <= p.maxY; ++y)
                for (int32_t x = p.minX; x <= p.maxX; ++x) {
                    uint32_t b = grid.Bucket(x, y, slot);
                    for (uint32_t e = grid.cellStart[b]; e < grid.cellStart[b + 1]; ++e) {
                        const Entry& entry = grid.entries[e];
                        // A pair sharing several cells is taken only in the first cell of its
                        // overlap: the cell whose column and row are the later of the two ranges'
                        // first ones.
                        if (entry.x == x && entry.y == y && entry.layer == layer &&
                            (entry.firstColumn || x == p.minX) && (entry.firstRow || y == p.minY))
                            TestPair(i, entry.slot, layer == own);
                    }
                }
        }
    }
}

// Pairs the step didn't find again exit, new ones enter; each kind is delivered in the order of
// the pairs' keys, exits first so that a handler sees a pair end before new ones begin.
void PhysicsWorld::Diff() {
    exited.clear();
    for (uint32_t index = 0; index < contacts.size(); ++index)
        if (contacts[index].live && contacts[index].seen != stepSerial)
            exited.push_back(index);
    auto byKey = [this](uint32_t x, uint32_t y) { return contacts[x].key < contacts[y].key; };
    std::sort(exited.begin(), exited.end(), byKey);
    for (uint32_t index : exited) {
        const Contact& c = contacts[index];
        notices.push_back({false, c.key, Ref<Collider2D>(c.a), Ref<Collider2D>(c.b)});
        FreeContact(index);
    }
    exited.clear();
    std::sort(entered.begin(), entered.end(), byKey);
    for (uint32_t index : entered) {
        const Contact& c = contacts[index];
        notices.push_back({true, c.key, Ref<Collider2D>(c.a), Ref<Collider2D>(c.b)});
    }
    entered.clear();
}

void PhysicsWorld::Deliver() {
    if (delivering)
        return;
    delivering = true;
    // Handlers may add notices (a collider they disable ends its contacts): walk by index.
    for (size_t n = 0; n < notices.size(); ++n) {
        Notice notice = notices[n];
        Collider2D* a = notice.a.Get();
        Collider2D* b = notice.b.Get();
        if (!a || !b)
            continue;
        if (notice.enter) {
            // A collider that left earlier in this delivery took the pair with it: no enter.
            uint32_t index = contactTable.Find(notice.key);
            if (index == NoContact || contacts[index].announced)
                continue;
            contacts[index].announced = true;
            a->gameObject().SendTriggerEnter(*b);
            // Both sides hear of the pair even when the first one's handler ended it.
            if ((a = notice.a.Get()) && (b = notice.b.Get()))
                b->gameObject().SendTriggerEnter(*a);
        } else {
            a->gameObject().SendTriggerExit(*b);
            if ((a = notice.a.Get()) && (b = notice.b.Get()))
                b->gameObject().SendTriggerExit(*a);
        }
    }
    notices.clear();
    delivering = false;
}

// ---- Queries ----

int PhysicsWorld::Query(const Shape2D& shape, uint32_t layerMask, std::vector<Collider2D*>& results) {
    results.clear();
    Rect box = shape.Bounds();
    if (!Finite(box))
        return 0;
    auto consider = [&](uint32_t slot, const Shape2D& other, const Rect& otherBox) {
        Collider2D* collider = colliders[slot];
        if (collider && (layerMask & (1u << collider->gameObject().layer())) && Touch(box, otherBox) &&
            Shape2D::Overlap(shape, other))
            results.push_back(collider);
    };
    int32_t minX, minY, maxX, maxY;
    CellRange(box, 1 / cell, minX, minY, maxX, maxY);
    if (Span(minX, minY, maxX, maxY) > MaxCellsPerCollider) {
        for (uint32_t slot = 0; slot < builtCount; ++slot)
            if (proxies[slot].valid)
                consider(slot, proxies[slot].shape, proxies[slot].box);
    } else if (const Grid& grid = QueryGrid(); !grid.entries.empty()) {
        for (uint32_t layers = layerMask & grid.layers; layers; layers &= layers - 1) {
            uint32_t layer = static_cast<uint32_t>(std::countr_zero(layers));
            uint32_t slot = grid.layerSlot[layer];
            for (int32_t y = minY; y <= maxY; ++y)
                for (int32_t x = minX; x <= maxX; ++x) {
                    uint32_t b = grid.Bucket(x, y, slot);
                    for (uint32_t e = grid.cellStart[b]; e < grid.cellStart[b + 1]; ++e) {
                        const Entry& entry = grid.entries[e];
                        const Proxy& q = proxies[entry.slot];
                        if (entry.x == x && entry.y == y && entry.layer == layer &&
                            x == std::max(minX, q.minX) && y == std::max(minY, q.minY))
                            consider(entry.slot, q.shape, q.box);
                    }
                }
        }
    }
    if (Span(minX, minY, maxX, maxY) <= MaxCellsPerCollider)
        for (uint32_t slot : bigSlots)
            consider(slot, proxies[slot].shape, proxies[slot].box);
    for (size_t slot = builtCount; slot < colliders.size(); ++slot)
        if (colliders[slot]) {
            Shape2D now = colliders[slot]->WorldShape();
            Rect nowBox = now.Bounds();
            if (Finite(nowBox))
                consider(static_cast<uint32_t>(slot), now, nowBox);
        }
    std::sort(results.begin(), results.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial < b->serial; });
    return static_cast<int>(results.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask) {
    return Query(Shape2D::Circle(point, 0), layerMask, queryScratch) ? queryScratch.front() : nullptr;
}

int PhysicsWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask) {
    return Query(Shape2D::Circle(point, 0), layerMask, results);
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    return Query(Shape2D::Circle(center, std::max(radius, 0.0f)), layerMask, queryScratch)
               ? queryScratch.front()
               : nullptr;
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                   uint32_t layerMask) {
    return Query(Shape2D::Circle(center, std::max(radius, 0.0f)), layerMask, results);
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float degrees, uint32_t layerMask) {
    return Query(Shape2D::Box(center, size, degrees), layerMask, queryScratch) ? queryScratch.front()
                                                                               : nullptr;
}

int PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, float degrees,
                                std::vector<Collider2D*>& results, uint32_t layerMask) {
    return Query(Shape2D::Box(center, size, degrees), layerMask, results);
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (a.serial == 0 || b.serial == 0 || &a == &b)
        return false;
    const Contact* contact = FindContact(KeyOf(a, b));
    return contact && contact->announced;
}

} // namespace Quellhorn::Engine
