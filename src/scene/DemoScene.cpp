/*
 * Builds a fixed scene in code: world sprites under a camera, then a canvas with a button, a
 * slider and a scroll view to try the input. The helpers create an object, give it its components
 * and, for labels and images, return it for more set-up. One status label is passed to the button
 * and the slider, whose handlers write to it and to the log; the scroll view only logs.
 */
#include "scene/DemoScene.h"

#include "engine/Log.h"
#include "engine/render/Background.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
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

engine::GameObject& AddImage(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             const char* sprite, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().AnchorAt(anchor, position, size);
    object.AddComponent<engine::Image>().sprite = sprite;
    return object;
}

// Says where the view came to rest after each drag, so a scripted drag can be checked.
class DemoScrollView : public engine::ScrollRect {
public:
    void OnEndDrag(Vec2 pointerCanvas) override {
        // The base class ends the drag first, so the position logged already includes what it
        // does.
        ScrollRect::OnEndDrag(pointerCanvas);
        engine::Log("demo: scroll view at " + engine::FormatFloat(HorizontalNormalizedPosition()));
    }
};

void AddButton(engine::Scene& scene, engine::GameObject& canvas, engine::Text& status) {
    engine::GameObject& button =
        AddImage(scene, canvas, "Btn_Demo", "button_green", {0.5f, 0.5f}, {0, 170}, {420, 140});
    // The handler keeps a reference to the status text, so that label must live as long as the
    // button can be clicked.
    button.AddComponent<engine::Button>().onClick.Subscribe([&status] {
        status.text = "Clicked!";
        engine::Log("demo: Btn_Demo clicked");
    });
    AddLabel(scene, button, "Label", "Tap me", {0.5f, 0.5f}, {0, 0}, {400, 120}, 56)
        .GetComponent<engine::Text>()
        ->color = {1, 1, 1, 1};
}

void AddSlider(engine::Scene& scene, engine::GameObject& canvas, engine::Text& status) {
    engine::GameObject& track =
        AddImage(scene, canvas, "Slider_Demo", "slider_track", {0.5f, 0.5f}, {0, 0}, {600, 40});
    engine::GameObject& fill = AddImage(scene, track, "Fill", "", {0, 0.5f}, {0, 0}, {0, 40});
    fill.GetComponent<engine::Image>()->color = {0.3f, 0.75f, 0.35f, 1};
    // Presses pass through the fill, so the track beneath it, which carries the slider, receives
    // them.
    fill.GetComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject& knob = AddImage(scene, track, "Handle", "slider_knob", {0, 0.5f}, {0, 0}, {80, 80});
    // Centres the knob on its point: at 80 units square it then stands 20 above and below the
    // 40-unit track.
    knob.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    auto& slider = track.AddComponent<engine::Slider>();
    // With whole numbers from 2 to 5 the slider has four positions. The range is set before the
    // handler is subscribed, so setting it up neither changes the status text nor writes to the
    // log.
    slider.minValue = 2;
    slider.maxValue = 5;
    slider.wholeNumbers = true;
    slider.fillRect = fill.RefTo<engine::RectTransform>();
    slider.handleRect = knob.RefTo<engine::RectTransform>();
    slider.onValueChanged.Subscribe([&status](float value) {
        status.text = "Slider: " + engine::FormatFloat(value);
        engine::Log("demo: slider at " + engine::FormatFloat(value));
    });
}

void AddScrollView(engine::Scene& scene, engine::GameObject& canvas) {
    constexpr Vec2 kPage{600, 300};
    engine::GameObject& view =
        AddImage(scene, canvas, "ScrollView_Demo", "panel_small", {0.5f, 0.5f}, {0, -330}, kPage);
    view.AddComponent<engine::RectMask>();
    engine::GameObject& content = scene.CreateObject("Content", &view);
    auto& rect = content.AddComponent<engine::RectTransform>();
    // Anchors and pivot share the left middle, so the strip's left edge holds and a wider strip
    // grows to the right.
    rect.anchorMin = {0, 0.5f};
    rect.anchorMax = {0, 0.5f};
    rect.pivot = {0, 0.5f};
    rect.sizeDelta = kPage;
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    // A cell the size of the view makes one page fill it at a time.
    grid.cellSize = kPage;
    grid.fitWidth = true;
    const char* pages[] = {"hero_fox", "hero_penguin", "hero_ghost"};
    for (const char* sprite : pages) {
        engine::GameObject& page = scene.CreateObject(sprite, &content);
        page.AddComponent<engine::RectTransform>().AnchorAt({0, 0.5f}, {0, 0}, kPage);
        // Like the slider's fill, the picture lets presses through, so a drag that starts on a
        // hero reaches the view.
        AddImage(scene, page, "Picture", sprite, {0.5f, 0.5f}, {0, 0}, {260, 260})
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
    }
    auto& scroll = view.AddComponent<DemoScrollView>();
    scroll.content = content.RefTo<engine::RectTransform>();
    // Without inertia the view stops when the drag ends, so the position logged in OnEndDrag is
    // where it rests.
    scroll.inertia = false;
}

} // namespace

void BuildDemoScene(engine::Scene& scene) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::Background>().sprite = "bg_normal_1";

    AddSprite(scene, "tile_normal_green", {-3, -8, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_broken_brown", {2.5f, -4, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_oncejump_yellow", {-1.5f, 0, 0}, {1.6f, 0.4f}, 10);
    AddSprite(scene, "tile_superjump_red", {3, 4, 0}, {1.6f, 0.6f}, 10);
    AddSprite(scene, "coin", {-1.5f, 1.2f, 0}, {0.6f, 0.6f}, 20);
    // Taking positions as sprite centres, the fox stands on the green tile: its lower edge is -7.2
    // - 0.6 = -7.8 and the tile's upper edge is -8 + 0.2 = -7.8. Order 40 draws it in front of the
    // tiles at 10 and the coin at 20.
    AddSprite(scene, "hero_fox", {-3, -7.2f, 0}, {1.2f, 1.2f}, 40);

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& title = scene.CreateObject("Title", &canvas);
    title.AddComponent<engine::RectTransform>().AnchorAt({0.5f, 1}, {0, -80}, {900, 400});
    title.AddComponent<engine::Image>().sprite = "title_logo";
    AddLabel(scene, canvas, "Label", "Engine demo", {0.5f, 1}, {0, -440}, {900, 120}, 90);
    // Made before the button and the slider, whose handlers capture it.
    engine::Text& status =
        *AddLabel(scene, canvas, "Status", "Tap, slide, drag", {0.5f, 0.5f}, {0, 330}, {900, 100}, 64)
             .GetComponent<engine::Text>();
    AddButton(scene, canvas, status);
    AddSlider(scene, canvas, status);
    AddScrollView(scene, canvas);
}

} // namespace scene
