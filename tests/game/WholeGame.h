#pragma once

#include "TestScene.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game_test {

// The whole game scene on null backends and an in-memory store, with the shipped set-up; Launch loads it and
// steps its first frame, with the start screen up. Controls are pressed as a player can, only while shown.
class WholeGame : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::AudioBackend::SetCurrent(&backend);
        engine::SetLogSink(&CollectLog, &log);
        scene.SetStore(&store);
    }
    void TearDown() override {
        scene.Load([](engine::Scene&) {});
        engine::SetLogSink(nullptr, nullptr);
        engine::AudioBackend::SetCurrent(nullptr);
    }

    void Launch() {
        scene.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config); });
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

    engine::GameObject& Named(const std::string& name) { return game_test::Named(scene, name); }
    void Tap(const std::string& name) { game_test::Tap(scene, name); }
    bool Shows(const std::string& name) { return Named(name).ActiveInHierarchy(); }

    skyhop::GUIManager& Ui() { return *skyhop::GUIManager::Instance(); }
    const engine::NullAudioBackend::Voice& Voice(const engine::AudioSource* source) const {
        return *backend.Find(source->Voice());
    }
    const engine::NullAudioBackend::Voice& Music() const {
        return Voice(skyhop::MusicManager::Instance()->bgAudio);
    }
    const engine::NullAudioBackend::Voice& Effects() const {
        return Voice(skyhop::AudioManager::Instance()->clickAudio);
    }
    bool Logged(const std::string& line) const { return std::ranges::find(log, line) != log.end(); }

    engine::NullAudioBackend backend; // declared first, so it outlives the scene's voices
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    scene::GameConfig config = scene::LoadGameConfig(SKYHOP_SOURCE_CONFIG);
    std::vector<std::string> log;
    engine::Scene scene;
};

} // namespace game_test
