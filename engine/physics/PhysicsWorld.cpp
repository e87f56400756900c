#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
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

// Bodies and colliders live wherever their objects were made, so the walks over them wait on
// memory. Asking ahead hides most of that wait: the component two strides ahead, and the
// transform of the one a stride ahead (reached through that component, fetched by now).
constexpr size_t PrefetchAhead = 6;
template <class T> void Prefetch(const std::vector<T*>& list, size_t i) {
    if (i + 2 * PrefetchAhead < list.size())
        __builtin_prefetch(list[i + 2 * PrefetchAhead]);
    if (i + PrefetchAhead < list.size()) {
        const char* transform = reinterpret_cast<const char*>(&list[i + PrefetchAhead]->transform());
        __builtin_prefetch(transform);
        __builtin_prefetch(transform + 64);
        __builtin_prefetch(transform + 128);
    }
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

// ---- Membership ----

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (collider.serial == 0)
        collider.serial = ++nextSerial;
    collider.worldSlot = static_cast<uint32_t>(colliders.size());
    colliders.push_back(&collider);
    touching.push_back(0);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider, bool announce) {
    if (collider.worldSlot == Collider2D::NoSlot)
        return;
    // The slot stays empty until the next step, so the grid's slot numbers stay good for queries.
    uint32_t slot = collider.worldSlot;
    colliders[slot] = nullptr;
    collider.worldSlot = Collider2D::NoSlot;
    ++holes;
    if (touching[slot] > 0) {
        std::erase_if(contacts, [&](const Contact& c) {
            if (c.a != &collider && c.b != &collider)
                return false;
            Collider2D& other = c.a == &collider ? *c.b : *c.a;
            if (other.worldSlot != Collider2D::NoSlot && touching[other.worldSlot] > 0)
                --touching[other.worldSlot];
            if (announce && c.announced)
                notices.push_back({false, c.key, Ref<Collider2D>(c.a), Ref<Collider2D>(c.b)});
            return true;
        });
        touching[slot] = 0;
    }
    if (announce && !delivering)
        Deliver();
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    if (body.worldSlot != Rigidbody2D::NoSlot)
        return;
    body.worldSlot = static_cast<uint32_t>(bodies.size());
    bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    if (body.worldSlot == Rigidbody2D::NoSlot)
        return;
    Rigidbody2D* last = bodies.back();
    bodies[body.worldSlot] = last;
    last->worldSlot = body.worldSlot;
    bodies.pop_back();
    body.worldSlot = Rigidbody2D::NoSlot;
}

// ---- The step ----

void PhysicsWorld::OnFixedStep() {
    float dt = Time::fixedDeltaTime();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Prefetch(bodies, i);
        bodies[i]->Integrate(dt, gravityVector);
    }
    Compact();
    BuildProxies();
    BuildGrid();
    FindPairs();
    Diff();
    Deliver();
}

void PhysicsWorld::Compact() {
    if (holes == 0)
        return;
    holes = 0;
    size_t kept = 0;
    for (Collider2D* collider : colliders)
        if (collider) {
            collider->worldSlot = static_cast<uint32_t>(kept);
            colliders[kept++] = collider;
        }
    colliders.resize(kept);
    touching.resize(kept);
}

PhysicsWorld::Proxy PhysicsWorld::MakeProxy(const Collider2D& collider) const {
    Proxy p;
    p.shape = collider.WorldShape();
    p.box = p.shape.Bounds();
    p.valid = Finite(p.box);
    if (!p.valid)
        return p;
    int layer = collider.gameObject().layer();
    p.layerBit = 1u << layer;
    p.meets = layerMeets[layer];
    p.trigger = collider.isTrigger();
    p.owner = collider.pairOwner;
    CellRange(p.box, p.minX, p.minY, p.maxX, p.maxY);
    p.big = Span(p.minX, p.minY, p.maxX, p.maxY) > MaxCellsPerCollider;
    return p;
}

void PhysicsWorld::BuildProxies() {
    proxies.resize(colliders.size());
    std::fill(touching.begin(), touching.end(), 0u);
    gridMinX = gridMinY = INT32_MAX;
    gridMaxX = gridMaxY = INT32_MIN;
    triggerSlots.clear();
    bigSlots.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Prefetch(colliders, i);
        Proxy& p = proxies[i] = MakeProxy(*colliders[i]);
        if (!p.valid)
            continue;
        if (!p.big) {
            gridMinX = std::min(gridMinX, p.minX);
            gridMinY = std::min(gridMinY, p.minY);
            gridMaxX = std::max(gridMaxX, p.maxX);
            gridMaxY = std::max(gridMaxY, p.maxY);
        }
        if (p.trigger)
            triggerSlots.push_back(static_cast<uint32_t>(i));
        if (p.big)
            bigSlots.push_back(static_cast<uint32_t>(i));
    }
    builtCount = colliders.size();
}

void PhysicsWorld::CellRange(const Rect& box, int32_t& minX, int32_t& minY, int32_t& maxX,
                             int32_t& maxY) const {
    float inverse = 1 / cell;
    auto toCell = [inverse](float v) {
        float c = std::clamp(v * inverse, -CellLimit, CellLimit);
        int32_t whole = static_cast<int32_t>(c);
        return whole - (c < static_cast<float>(whole)); // rounds toward minus infinity
    };
    minX = toCell(box.x);
    minY = toCell(box.y);
    maxX = toCell(box.x + box.width);
    maxY = toCell(box.y + box.height);
}

uint32_t PhysicsWorld::Bucket(int32_t x, int32_t y) const {
    if (dense) {
        // Queries may reach past the occupied rectangle; those cells hold nothing.
        if (x < gridMinX || x > gridMaxX || y < gridMinY || y > gridMaxY)
            return bucketMask + 1;
        return static_cast<uint32_t>(x - gridMinX) + static_cast<uint32_t>(y - gridMinY) * gridWidth;
    }
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return (h ^ (h >> 15)) & bucketMask;
}

// A counting sort of (slot, cell) entries into hashed buckets: two passes, no per-cell lists.
void PhysicsWorld::BuildGrid() {
    size_t total = 0;
    for (const Proxy& p : proxies)
        if (p.valid && !p.big)
            total += static_cast<size_t>(Span(p.minX, p.minY, p.maxX, p.maxY));
    // A crowd packed in a modest rectangle gets one bucket per cell; a sparse or far-flung one
    // hashes its cells into a table sized by the entries instead.
    int64_t area = total == 0 ? 0 : Span(gridMinX, gridMinY, gridMaxX, gridMaxY);
    dense = total > 0 && area <= std::max<int64_t>(4 * static_cast<int64_t>(total), 4096);
    size_t buckets = 64;
    if (dense) {
        gridWidth = static_cast<uint32_t>(gridMaxX - gridMinX + 1);
        buckets = static_cast<size_t>(area);
    } else {
        while (buckets < total * 2)
            buckets <<= 1;
    }
    bucketMask = static_cast<uint32_t>(buckets - 1);
    // One spare bucket past the end stays empty: the dense grid's answer for cells outside it.
    cellStart.assign(buckets + 2, 0);
    entries.resize(total);
    for (const Proxy& p : proxies)
        if (p.valid && !p.big)
            for (int32_t y = p.minY; y <= p.maxY; ++y)
                for (int32_t x = p.minX; x <= p.maxX; ++x)
                    ++cellStart[Bucket(x, y)];
    uint32_t running = 0;
    for (size_t b = 0; b < buckets; ++b) {
        running += cellStart[b];
        cellStart[b] = running;
    }
    cellStart[buckets] = running;
    cellStart[buckets + 1] = running;
    for (uint32_t slot = 0; slot < proxies.size(); ++slot) {
        const Proxy& p = proxies[slot];
        if (!p.valid || p.big)
            continue;
        for (int32_t y = p.minY; y <= p.maxY; ++y)
            for (int32_t x = p.minX; x <= p.maxX; ++x)
                entries[--cellStart[Bucket(x, y)]] = {
                    slot, x, y, static_cast<uint8_t>(std::countr_zero(p.layerBit)), x == p.minX, y == p.minY};
    }
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
    const Proxy& p = proxies[i];
    const Proxy& q = proxies[j];
    // Two triggers would find each other twice: the lower slot keeps the pair.
    if (j == i || (q.trigger && j < i) || !q.valid || !(p.meets & q.layerBit) || p.owner == q.owner)
        return;
    if (!Touch(p.box, q.box) || !Shape2D::Overlap(p.shape, q.shape))
        return;
    Collider2D* a = colliders[i];
    Collider2D* b = colliders[j];
    if (b->serial < a->serial)
        std::swap(a, b);
    found.push_back({KeyOf(*a, *b), a, b, false});
}

void PhysicsWorld::FindPairs() {
    found.clear();
    for (uint32_t i : triggerSlots) {
        const Proxy& p = proxies[i];
        if (p.big) {
            for (uint32_t j = 0; j < proxies.size(); ++j)
                TestPair(i, j);
            continue;
        }
        for (int32_t y = p.minY; y <= p.maxY; ++y)
            for (int32_t x = p.minX; x <= p.maxX; ++x) {
                uint32_t b = Bucket(x, y);
                for (uint32_t e = cellStart[b]; e < cellStart[b + 1]; ++e) {
                    const Entry& entry = entries[e];
                    // A pair sharing several cells is taken only in the first cell of its overlap:
                    // the cell whose column and row are the later of the two ranges' first ones.
                    if (entry.x == x && entry.y == y && ((p.meets >> entry.layer) & 1u) &&
                        (entry.firstColumn || x == p.minX) && (entry.firstRow || y == p.minY))
                        TestPair(i, entry.slot);
                }
            }
        for (uint32_t j : bigSlots)
            TestPair(i, j);
    }
    std::sort(found.begin(), found.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Contact& a, const Contact& b) { return a.key == b.key; }),
                found.end());
}

// Merges the sorted old and new contact lists: pairs only in the old one exit, pairs only in
// the new one enter. Exits are queued first so that a handler sees a pair end before new ones
// begin.
void PhysicsWorld::Diff() {
    size_t i = 0, j = 0;
    while (i < contacts.size() || j < found.size()) {
        if (j == found.size() || (i < contacts.size() && contacts[i].key < found[j].key)) {
            notices.push_back(
                {false, contacts[i].key, Ref<Collider2D>(contacts[i].a), Ref<Collider2D>(contacts[i].b)});
            ++i;
        } else if (i == contacts.size() || found[j].key < contacts[i].key) {
            ++j;
        } else {
            found[j].announced = contacts[i].announced;
            ++i;
            ++j;
        }
    }
    for (const Contact& c : found) {
        ++touching[c.a->worldSlot];
        ++touching[c.b->worldSlot];
        if (!c.announced)
            notices.push_back({true, c.key, Ref<Collider2D>(c.a), Ref<Collider2D>(c.b)});
    }
    contacts.swap(found);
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
            auto at = std::lower_bound(contacts.begin(), contacts.end(), notice.key,
                                       [](const Contact& c, uint64_t key) { return c.key < key; });
            if (at == contacts.end() || at->key != notice.key || at->announced)
                continue;
            at->announced = true;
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
    CellRange(box, minX, minY, maxX, maxY);
    if (Span(minX, minY, maxX, maxY) > MaxCellsPerCollider) {
        for (uint32_t slot = 0; slot < builtCount; ++slot)
            if (proxies[slot].valid)
                consider(slot, proxies[slot].shape, proxies[slot].box);
    } else {
        for (int32_t y = minY; y <= maxY; ++y)
            for (int32_t x = minX; x <= maxX; ++x) {
                if (entries.empty())
                    break;
                uint32_t b = Bucket(x, y);
                for (uint32_t e = cellStart[b]; e < cellStart[b + 1]; ++e) {
                    const Entry& entry = entries[e];
                    const Proxy& q = proxies[entry.slot];
                    if (entry.x == x && entry.y == y && x == std::max(minX, q.minX) &&
                        y == std::max(minY, q.minY))
                        consider(entry.slot, q.shape, q.box);
                }
            }
        for (uint32_t slot : bigSlots)
            consider(slot, proxies[slot].shape, proxies[slot].box);
    }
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
    uint64_t key = KeyOf(a, b);
    auto at = std::lower_bound(contacts.begin(), contacts.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return at != contacts.end() && at->key == key && at->announced;
}

} // namespace Quellhorn::Engine
