/*
 * Renders small scenes into a recording backend and checks which draw calls arrive, in what order
 * and in which pixel rectangles. The fixture sets the screen size on the scene's input before
 * loading a camera and gives the backend the same size; a test that changes one must change the
 * other. World points have y growing upwards, while the recorded rectangles have their origin at
 * the top left with y growing downwards, so expected values are converted by hand.
 */
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.input.screenSize = {1080, 1920};
        scene.Load([&](Scene& s) { camera = &s.CreateObject("Main Camera").AddComponent<Camera>(); });
    }
    Scene scene;
    Camera* camera = nullptr;
    NullRenderBackend backend{{1080, 1920}};
};

TEST_F(RenderTest, ViewportCornersGiveTheViewEdges) {
    // The view reaches 12 units above and below the camera, so its half width is 12 * 1080 / 1920
    // = 6.75.
    EXPECT_FLOAT_EQ(camera->HalfWidth(), 6.75f);
    const Vec3 bottomLeft = camera->ViewportToWorldPoint({0, 0, 0});
    const Vec3 topRight = camera->ViewportToWorldPoint({1, 1, 0});
    EXPECT_FLOAT_EQ(bottomLeft.x, -6.75f);
    EXPECT_FLOAT_EQ(bottomLeft.y, -12);
    EXPECT_FLOAT_EQ(topRight.x, 6.75f);
    EXPECT_FLOAT_EQ(topRight.y, 12);

    camera->transform().SetPosition({0, 30, -10});
    const Vec3 world = camera->ScreenToWorldPoint({540, 960, 0});
    EXPECT_FLOAT_EQ(world.x, 0);
    EXPECT_FLOAT_EQ(world.y, 30);
    // The point lies 6.75 right of and 12 above the camera, which is the top-right corner; screen
    // points count y from the bottom, so it gives 1920 and not 0.
    const Vec3 back = camera->WorldToScreenPoint({6.75f, 42, 0});
    EXPECT_FLOAT_EQ(back.x, 1080);
    EXPECT_FLOAT_EQ(back.y, 1920);
}

TEST_F(RenderTest, SpritesDrawInSortingOrderWithFlipFromNegativeScale) {
    auto addSprite = [&](const char* name, Vec3 pos, int order) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(pos);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = name;
        r.size = {2, 1};
        r.sortingOrder = order;
        return o;
    };
    addSprite("hero", {0, 0, 0}, 40).transform().SetLocalScale({-1, 1, 1});
    addSprite("tile", {-6.75f, 12, 0}, 10);
    scene.CreateObject("hidden").AddComponent<SpriteRenderer>().sprite = "hidden";
    // The last root is the one just created, so this switches off "hidden" and leaves two calls to
    // expect.
    scene.Roots().back()->SetActive(false);

    RenderFrame(scene, backend);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[0].what, "tile");
    const PixelRect tile = backend.calls[0].dst;
    EXPECT_FLOAT_EQ(tile.x, -80); // 2 world units are 160 pixels, centred on the top-left corner
    // 1920 pixels over 24 units make 80 pixels per unit; a sprite 1 unit high on the top edge
    // starts 40 pixels above it.
    EXPECT_FLOAT_EQ(tile.y, -40);
    EXPECT_FLOAT_EQ(tile.w, 160);
    EXPECT_EQ(backend.calls[1].what, "hero");
    EXPECT_TRUE(backend.calls[1].flipX);
    EXPECT_FLOAT_EQ(backend.calls[1].dst.x, 540 - 80);
}

TEST_F(RenderTest, AWorldDrawableMarkedAboveTheInterfaceDrawsAfterTheCanvas) {
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& window = scene.CreateObject("Window", &canvasObject);
    window.AddComponent<RectTransform>().StretchToParent();
    window.AddComponent<Image>().sprite = "window";
    // The sprite that must come last is created first and has the lower order, so neither can
    // explain its place.
    for (const bool above : {true, false}) {
        GameObject& o = scene.CreateObject(above ? "burst" : "platform");
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.sprite = o.Name();
        sprite.sortingOrder = above ? 0 : 100; // the pass decides, not the order
        sprite.aboveInterface = above;
    }

    RenderFrame(scene, backend);
    std::vector<std::string> drawn;
    for (const NullRenderBackend::Call& call : backend.calls)
        drawn.push_back(call.what);
    EXPECT_EQ(drawn, (std::vector<std::string>{"platform", "window", "burst"}));
}

TEST_F(RenderTest, CanvasScalesTheReferenceScreenAndLaysOutAnchors) {
    scene.input.screenSize = {540, 1080}; // narrower than 9:16: the canvas grows in height
    backend = NullRenderBackend({540, 1080});
    GameObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& panel = scene.CreateObject("Panel", &canvasObject);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.AnchorAt({0.5f, 0}, {0, 100}, {400, 200}); // bottom centre, 100 units up
    panel.AddComponent<Image>().sprite = "panel";
    GameObject& label = scene.CreateObject("Label", &panel);
    label.AddComponent<RectTransform>().StretchToParent();
    label.AddComponent<Text>().text = "Hi";

    // The width sets the scale: 540 / 1080 = 0.5, and the canvas height is then 1080 / 0.5 = 2160
    // units.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas.Size().y, 2160);
    RenderFrame(scene, backend);
    ASSERT_EQ(backend.calls.size(), 2u);
    const PixelRect p = backend.calls[0].dst;
    EXPECT_FLOAT_EQ(p.w, 200);
    EXPECT_FLOAT_EQ(p.h, 100);
    EXPECT_FLOAT_EQ(p.x, 270 - 100);
    // From the screen's bottom at 1080, go up 50 pixels for the 100 units of offset and 100 more
    // for the panel's height.
    EXPECT_FLOAT_EQ(p.y, 1080 - 50 - 100);
    EXPECT_EQ(backend.calls[1].kind, NullRenderBackend::Call::Kind::Text);
    EXPECT_FLOAT_EQ(backend.calls[1].dst.y, p.y) << "a stretched child covers its parent";

    // In canvas units the panel spans y 100 to 300, so 150 hits and 350 misses.
    EXPECT_TRUE(rt.ContainsCanvasPoint({540, 150}));
    EXPECT_FALSE(rt.ContainsCanvasPoint({540, 350}));
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    canvas.UpdateLayout();
    // Halved about its bottom edge, the panel spans y 100 to 200. Scaling about the centre would
    // give 150 to 250 and miss the 140 checked next.
    EXPECT_FALSE(rt.ContainsCanvasPoint({540, 290})) << "hit tests follow the pop-in scale";
    EXPECT_TRUE(rt.ContainsCanvasPoint({540, 140}));
}

} // namespace
