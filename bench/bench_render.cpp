#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kSprites = 100;
constexpr int kLabels = 20;
const char* const kSpriteNames[] = {"tile_normal_green", "tile_broken_brown", "coin", "hero_fox",
                                    "enemy_bee"};

void BuildFrame(engine::Scene& scene) {
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    for (int i = 0; i < kSprites; ++i) {
        engine::GameObject& o = scene.CreateObject("Sprite");
        o.transform().SetPosition({(i % 10) * 1.3f - 6, (i / 10) * 2.2f - 11, 0});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = kSpriteNames[i % 5];
        r.size = {1.2f, 1.2f};
    }
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < kLabels; ++i) {
        engine::GameObject& o = scene.CreateObject("Label", &canvas);
        o.AddComponent<engine::RectTransform>().AnchorAt({0.5f, 1}, {0, -90.0f * i}, {900, 80});
        o.AddComponent<engine::Text>().text = "Score " + std::to_string(i * 137);
    }
}

// One frame of 100 sprites and 20 labels at 1080 x 1920 with SDL's software renderer (headless).
void BM_DrawFrameSoftware(benchmark::State& state) {
    platform::SdlPlatform sdl({true, 1080, 1920});
    platform::SdlRenderBackend backend(sdl);
    engine::Scene scene;
    scene.input.screenSize = sdl.OutputSize();
    scene.Load(BuildFrame);
    engine::RenderFrame(scene, backend); // rasterise and cache once, as the game's first frame does
    for (auto _ : state) {
        engine::RenderFrame(scene, backend);
        backend.Present();
    }
    state.SetLabel("1080x1920 software renderer, 100 sprites + 20 labels");
}
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
