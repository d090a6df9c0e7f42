#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

static void BM_EmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    for (auto _ : state)
        scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
