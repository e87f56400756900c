// The drawing pipeline's per-frame work for 20,000 moving sprites over 8 textures: culling
// against the camera, sorting by layer, order and texture, and building the batched vertex
// arrays. Moving the sprites is outside the measured time; recomputing their world matrices
// (dirty after the move) is inside it, as it is in a real frame.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace Quellhorn::Engine;

namespace {

constexpr int textureCount = 8;

// Eight sprites, each alone on its own atlas page, so each is its own texture.
const Sprite& BenchSprite(int index) {
    std::string name = "bench sprite " + std::to_string(index);
    if (const Sprite* made = Sprite::Find(name))
        return *made;
    Image image(64, 64);
    image.Fill({static_cast<uint8_t>(30 * index), 200, 100, 255});
    SpriteSettings settings;
    settings.pixelsPerUnit = 64;
    return *SpriteLibrary::Add(name, image, settings, true);
}

void CullSortBuild(benchmark::State& state, int orders, int spriteCount = 20000) {
    LogCapture quiet;
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    GameObject::Create("camera").AddComponent<Camera>().SetOrthographicSize(12);
    SeededRandom random(7);
    std::vector<Transform*> places;
    std::vector<Vector2> velocities;
    for (int i = 0; i < spriteCount; ++i) {
        GameObject& object = GameObject::Create("sprite");
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(&BenchSprite(random.Range(0, textureCount)));
        renderer.SetSortingOrder(random.Range(0, orders));
        object.transform().SetPosition({random.Range(-10.0f, 10.0f), random.Range(-15.0f, 15.0f)});
        places.push_back(&object.transform());
        velocities.push_back(random.InsideUnitCircle() * 0.05f);
    }
    RenderSystem& system = engine.System<RenderSystem>();
    system.BuildFrame();
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < places.size(); ++i) {
            // Sprites wrap around the field, so as many stay in view as at the start.
            Vector3 p = places[i]->localPosition();
            float x = p.x + velocities[i].x, y = p.y + velocities[i].y;
            x = x > 10 ? x - 20 : x < -10 ? x + 20 : x;
            y = y > 15 ? y - 30 : y < -15 ? y + 30 : y;
            places[i]->SetLocalPosition({x, y, 0});
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(system.BuildFrame());
    }
    state.counters["sprites"] = spriteCount;
    state.counters["visible"] = static_cast<double>(system.visibleCount());
    state.counters["draw_calls"] = static_cast<double>(system.frame().drawCalls());
}

void BM_CullSortBuild20kOneOrder(benchmark::State& state) {
    CullSortBuild(state, 1);
}
void BM_CullSortBuild20kFourOrders(benchmark::State& state) {
    CullSortBuild(state, 4);
}
// The same work for a tenth of the sprites, whose data fit in the caches: the per-sprite cost
// against the 20k runs shows how much of those is waiting for memory.
void BM_CullSortBuild2kOneOrder(benchmark::State& state) {
    CullSortBuild(state, 1, 2000);
}

} // namespace

BENCHMARK(BM_CullSortBuild20kOneOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullSortBuild20kFourOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullSortBuild2kOneOrder)->Unit(benchmark::kMillisecond);
