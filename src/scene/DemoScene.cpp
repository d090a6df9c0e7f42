#include "scene/DemoScene.h"

#include "engine/render/Background.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scene {
namespace {

using engine::Vec2;
using engine::Vec3;

void AddSprite(engine::Scene& scene, const char* sprite, Vec3 position, Vec2 size, int order) {
    engine::GameObject& object = scene.CreateObject(sprite);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = size;
    renderer.sortingOrder = order;
}

engine::GameObject& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             const char* text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().AnchorAt(anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = {0.12f, 0.2f, 0.35f, 1};
    return object;
}

} // namespace

void BuildDemoScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::Background>().sprite = "bg_normal_1";

    AddSprite(scene, "tile_normal_green", {-3, -8, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_broken_brown", {2.5f, -4, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_oncejump_yellow", {-1.5f, 0, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_superjump_red", {3, 4, 0}, {1.6f, 0.6f}, 10);
    AddSprite(scene, "coin", {-1.5f, 1.2f, 0}, {0.6f, 0.6f}, 20);
    AddSprite(scene, "hero_fox", {-3, -7.2f, 0}, {1.2f, 1.2f}, 40);

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& title = scene.CreateObject("Title", &canvas);
    title.AddComponent<engine::RectTransform>().AnchorAt({0.5f, 1}, {0, -80}, {900, 400});
    title.AddComponent<engine::Image>().sprite = "title_logo";
    AddLabel(scene, canvas, "Label", "SkyHop", {0.5f, 1}, {0, -520}, {900, 140}, 110);
}

} // namespace scene
