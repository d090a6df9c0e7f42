#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 200;
constexpr int kColumns = 20;

// Something for every object to do each frame, as game components do.
class Drifter : public engine::Component {
public:
    void Update() override {
        engine::Vec3 p = transform().LocalPosition();
        p.x += direction * 0.01f;
        if (p.x > 10 || p.x < -10) direction = -direction;
        transform().SetLocalPosition(p);
    }
    float direction = 1;
};

void BuildField(engine::Scene& scene) {
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject& object = scene.CreateObject("Body");
        object.transform().SetPosition({(i % kColumns) * 1.0f - 10, (i / kColumns) * 1.0f, 0});
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0);
        object.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 0.8f});
        object.AddComponent<Drifter>();
    }
}

// One frame of 200 objects, each with a dynamic body and a trigger, with exactly one physics step.
void BM_FrameOf200Triggers(benchmark::State& state) {
    engine::Scene scene;
    scene.Load(BuildField);
    for (auto _ : state)
        scene.Step(engine::Time::kFixedDeltaTime);
    state.SetLabel("200 objects, one 0.02 s physics step per frame");
}
BENCHMARK(BM_FrameOf200Triggers)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    for (auto _ : state)
        scene.Step(engine::Time::kFixedDeltaTime);
}
BENCHMARK(BM_EmptyFrame);

} // namespace
