#pragma once

#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "world/ObjectManager.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The pieces that the game tests' small scenes share: the sound managers, the hero, the controller's wiring.
namespace game_test {

inline constexpr int kGameClipCount = 17;
inline constexpr int kUiClipCount = 6;

// A log sink that keeps the lines in a std::vector<std::string>.
inline void CollectLog(std::string_view line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

// The name of game clip n in the test scenes.
inline std::string ClipNumber(int n) {
    return "game" + std::to_string(n);
}

// The child of this name: tests find parts by name, never by position, so a reordered set-up shows.
inline engine::GameObject& ChildNamed(const engine::GameObject& parent, std::string_view name) {
    for (engine::GameObject* child : parent.Children()) {
        if (child->Name() == name) return *child;
    }
    throw std::runtime_error(parent.Path() + " has no child " + std::string(name));
}

// The look the hero wears in a flight that shows its child 0 (the hat) or 1 (the rocket).
inline engine::GameObject& WornLook(const engine::GameObject& hero, int child) {
    return ChildNamed(hero, child == 0 ? "Hat" : "Rocket");
}

// The first object in tree order of this name, or whose path ends with it ("Parent/Name").
inline engine::GameObject& Named(const engine::Scene& scene, const std::string& name) {
    engine::GameObject* found = nullptr;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (found == nullptr && (o.Name() == name || o.Path().ends_with("/" + name))) found = &o;
    });
    if (found == nullptr) throw std::runtime_error("no object " + name);
    return *found;
}

// Presses a button as a player can: only while it shows.
inline void Tap(const engine::Scene& scene, const std::string& name) {
    engine::GameObject& button = Named(scene, name);
    ASSERT_TRUE(button.ActiveInHierarchy()) << name << " is hidden";
    button.GetComponent<engine::Button>()->onClick.Invoke();
}

// A root object kept inactive, for copies.
inline engine::GameObject& AddTemplate(engine::Scene& scene, const char* name, const char* tag) {
    engine::GameObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.SetActive(false);
    return o;
}

struct SoundManagers {
    skyhop::AudioManager* audio = nullptr;
    skyhop::MusicManager* music = nullptr;
};

// Game clips "game0".."game16" and interface clips "ui0".."ui5".
inline SoundManagers BuildSoundManagers(engine::Scene& s) {
    SoundManagers built;
    engine::GameObject& audioObject = s.CreateObject("AudioManager");
    audioObject.AddComponent<engine::AudioSource>();
    built.audio = &audioObject.AddComponent<skyhop::AudioManager>();
    for (int i = 0; i < kGameClipCount; ++i)
        built.audio->gameClips.push_back({ClipNumber(i)});
    for (int i = 0; i < kUiClipCount; ++i)
        built.audio->uiClips.push_back({"ui" + std::to_string(i)});
    engine::GameObject& musicObject = s.CreateObject("MusicManager");
    musicObject.AddComponent<engine::AudioSource>();
    built.music = &musicObject.AddComponent<skyhop::MusicManager>();
    return built;
}

// The hero: a body, a square box, a picture; child 0 the worn hat, child 1 the worn rocket with its flame,
// child 2 the dizzy stars.
inline skyhop::Player& BuildTestHero(engine::Scene& s, float size,
                                     const std::array<std::string, 6>& pictures) {
    engine::GameObject& o = s.CreateObject("Player");
    o.SetTag("Player");
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::BoxCollider2D>().SetSize({size, size});
    o.AddComponent<engine::SpriteRenderer>();
    auto& hero = o.AddComponent<skyhop::Player>();
    hero.players = pictures;
    s.CreateObject("Hat", &o).SetActive(false);
    engine::GameObject& rocket = s.CreateObject("Rocket", &o);
    rocket.AddComponent<engine::Animation>().clips.push_back({"flame", 1, true, {}});
    rocket.SetActive(false);
    hero.Dizzy = &s.CreateObject("Dizzy", &o).AddComponent<engine::Animation>();
    hero.Dizzy->clips.push_back({"stars", 1, true, {}});
    return hero;
}

// The game controller wired to the scene objects it drives, as the scene set-up wires it; created after the
// managers, which it reaches through their singletons.
inline skyhop::GameManager& AddGameManager(engine::Scene& s, engine::Camera& camera,
                                           skyhop::ObjectManager& objects, engine::GameObject& recycler,
                                           engine::GameObject& hero) {
    auto& game = s.CreateObject("GameManager").AddComponent<skyhop::GameManager>();
    game._camera = engine::RefOf(camera);
    game.objectManager = engine::RefOf(objects);
    game.RecycleObj = engine::RefOf(recycler);
    game.player = engine::RefOf(hero);
    return game;
}

} // namespace game_test
