/*
 * Plays the interface through simulated input, frame by frame, and checks focus, clicks, sliders,
 * text entry, scrolling, grids, slides and label fitting. Input is written into the scene first,
 * then one frame steps the scene and closes that input, so a press, a key or typed text lasts one
 * frame. The base fixture loads an event system and a canvas; the fixtures for single controls
 * build on it and run one frame so that their layout is in place before the first touch. Points
 * are given in canvas units and turned into screen pixels on the way in. Canvas order, slides and
 * the fitting function are tested apart from that fixture.
 */
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slide.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Has no exact binary form, so times built from it carry rounding; the tests leave spare frames
// instead of counting on an exact end.
constexpr float kFrame = 1.0f / 60;
// Half the reference screen: one screen pixel is two canvas units.
constexpr Vec2 kScreen{540, 960};
// Belongs to kScreen and has to change with it, since pointer positions are multiplied by it:
// canvas point (540, 960) becomes pixel (270, 480).
constexpr float kPixelsPerUnit = 0.5f;

// A scene with an event system and one canvas, and a finger driven frame by frame in canvas units.
class UiTest : public ::testing::Test {
protected:
    // The derived fixtures use both pointers as soon as this returns, so Load has to run the
    // builder before it returns. The screen size is set first, so the canvas is never laid out for
    // another one.
    void SetUp() override {
        scene.input.screenSize = kScreen;
        scene.Load([&](Scene& s) {
            events = &s.CreateObject("EventSystem").AddComponent<EventSystem>();
            canvas = &s.CreateObject("Canvas").AddComponent<Canvas>();
        });
    }

    // An element whose anchoredPosition is the canvas point of its centre, when its parent is the canvas.
    RectTransform& AddElement(std::string name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o =
            scene.CreateObject(std::move(name), parent != nullptr ? parent : &canvas->gameObject());
        auto& rect = o.AddComponent<RectTransform>();
        // With both anchors on the parent's lower left corner the anchor box has no size, so the
        // position counts from that corner and sizeDelta is the plain width and height.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return rect;
    }

    // The counter is kept by address and must outlive the button, or at least its last click. The
    // image is what a pointer hits, since the button itself draws nothing.
    Button& AddButton(std::string name, Vec2 centre, Vec2 size, int* clicks, GameObject* parent = nullptr) {
        GameObject& o = AddElement(std::move(name), centre, size, parent).gameObject();
        o.AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        button.onClick.Subscribe([clicks] { ++*clicks; });
        return button;
    }

    // BeginFrame follows Step so that the step still sees what the test has just written. Called
    // before it, it would end a press or a key before anything had reacted.
    void Frame() {
        scene.Step(kFrame);
        scene.input.BeginFrame();
    }
    // Hands over to MoveTo for the frame, so the press and its position arrive together. A frame
    // between them would press at the old place.
    void Press(Vec2 canvasPoint) {
        scene.input.pointerHeld = true;
        scene.input.pointerPressed = true;
        MoveTo(canvasPoint);
    }
    // Without a press before it this is a hovering pointer; after one it drags, because
    // pointerHeld stays set until Release.
    void MoveTo(Vec2 canvasPoint) {
        scene.input.pointerPosition = canvasPoint * kPixelsPerUnit;
        Frame();
    }
    // The pointer is let go where the last move left it.
    void Release() {
        scene.input.pointerHeld = false;
        scene.input.pointerReleased = true;
        Frame();
    }
    // Takes two frames, the press in one and the release in the next.
    void Tap(Vec2 canvasPoint) {
        Press(canvasPoint);
        Release();
    }
    // Counts in whole frames, so the time covered is rounded up to the next one.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            Frame();
    }

    Scene scene;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

// ---- the menu focus of keys and pads ----

// Four buttons in a cross-like layout and a fifth that a panel covers.
class FocusTest : public UiTest {
protected:
    // The base must come first, as the buttons are put on its canvas. The order of creation is the
    // drawing order and so the order of the Tab key.
    void SetUp() override {
        UiTest::SetUp();
        left = &AddButton("Left", {200, 1000}, {200, 100}, &clicks[0]);
        middle = &AddButton("Middle", {540, 1000}, {200, 100}, &clicks[1]);
        right = &AddButton("Right", {880, 1000}, {200, 100}, &clicks[2]);
        below = &AddButton("Below", {700, 400}, {200, 100}, &clicks[3]);
        covered = &AddButton("Covered", {540, 1600}, {200, 100}, &clicks[4]);
        // Created after the covered button and larger than it on each side, so this plain image
        // lies on top and takes the pointer everywhere over it.
        AddElement("Cover", {540, 1600}, {400, 300}).gameObject().AddComponent<Image>();
        // Places the elements, so that the first key finds the buttons where they belong.
        Frame();
    }
    void Key(FocusMove move) {
        scene.input.focusMove = move;
        Frame();
    }

    // In the order left, middle, right, below, covered.
    int clicks[5] = {};
    Button* left = nullptr;
    Button* middle = nullptr;
    Button* right = nullptr;
    Button* below = nullptr;
    Button* covered = nullptr;
};

TEST_F(FocusTest, TheFirstKeyShowsTheFocusAndTheArrowsMoveItToTheNearestControlThatWay) {
    EXPECT_FALSE(events->ShowsFocus()) << "no ring before a key";
    Key(FocusMove::Down);
    EXPECT_EQ(events->Focused(), left) << "the first key only shows where the focus is";
    EXPECT_TRUE(events->ShowsFocus());
    // The third Right finds nothing further and stays. Up from the lower button at x 700 picks the
    // middle one, 160 to the side, over the right one, 180 to the side. The last Up passes over
    // the covered button, though it is the one control higher up.
    const std::pair<FocusMove, const Button*> steps[] = {
        {FocusMove::Right, middle}, {FocusMove::Right, right}, {FocusMove::Right, right},
        {FocusMove::Down, below},   {FocusMove::Up, middle},   {FocusMove::Left, left},
        {FocusMove::Up, left},
    };
    for (const auto& [move, expected] : steps) {
        Key(move);
        EXPECT_EQ(events->Focused(), expected) << "after move " << static_cast<int>(move);
    }
}

TEST_F(FocusTest, TabWalksTheReachableControlsInDrawingOrderAndSkipsACoveredOne) {
    // This first key shows the focus on the left button, so the walk below begins with the middle
    // one.
    Key(FocusMove::Next);
    std::vector<const PointerHandler*> visited;
    for (int i = 0; i < 5; ++i) {
        Key(FocusMove::Next);
        visited.push_back(events->Focused());
    }
    // Five steps over four reachable buttons, so the list shows the wrap from the last back to the
    // first.
    EXPECT_EQ(visited, (std::vector<const PointerHandler*>{middle, right, below, left, middle}));
    Key(FocusMove::Previous);
    EXPECT_EQ(events->Focused(), left);
}

TEST_F(FocusTest, EnterPressesTheFocusedControlAndAPointerPressHidesTheRing) {
    Key(FocusMove::Next);
    Key(FocusMove::Right);
    scene.input.submitPressed = true;
    Frame();
    EXPECT_EQ(clicks[1], 1);
    // A pointer press hides the ring but does not move the focus to the button it hits: the left
    // one is clicked while the middle one stays focused.
    Tap({200, 1000});
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FALSE(events->ShowsFocus());
    EXPECT_EQ(events->Focused(), middle) << "the focus stays for the next key";
    // With the ring hidden, Enter acts like a first key and just shows it, so nobody presses a
    // control that was not marked.
    scene.input.submitPressed = true;
    Frame();
    EXPECT_EQ(clicks[1], 1) << "a hidden ring is shown again before Enter presses anything";
}

TEST_F(FocusTest, EscapePressesTheTopmostReachableCloseButtonOnly) {
    // Three buttons answer to Escape. The covered one is drawn last but cannot be reached, so the
    // choice falls to the lower one, which is drawn after the left one.
    left->cancels = true;
    below->cancels = true;
    covered->cancels = true;
    scene.input.escapePressed = true;
    Frame();
    EXPECT_EQ(clicks[3], 1) << "drawn last of the reachable ones";
    EXPECT_EQ(clicks[0] + clicks[4], 0);
}

TEST_F(FocusTest, AControlThatIsNotFocusableIsPassedOver) {
    middle->focusable = false;
    Key(FocusMove::Next);
    Key(FocusMove::Right);
    EXPECT_EQ(events->Focused(), right);
}

// ---- buttons and the raycast ----

TEST_F(UiTest, ButtonClicksOnReleaseOnlyWhenPressedAndReleasedOverIt) {
    // Declared before the button, which keeps its address.
    int clicks = 0;
    AddButton("Btn_StartGame", {540, 960}, {300, 120}, &clicks);
    // The button spans 390 to 690 across and 900 to 1020 up, so this point lies within it and the
    // next one below its lower edge.
    const Vec2 inside{600, 980};
    const Vec2 outside{540, 700};
    struct Case {
        const char* what;
        std::vector<Vec2> path; // pressed at the first point, released at the last
        int clicks;
    };
    const Case cases[] = {
        {"tap inside", {inside}, 1},
        {"press inside, release outside", {inside, outside}, 0},
        {"press outside, release inside", {outside, inside}, 0},
        {"slip out and back in before release", {inside, outside, inside}, 1},
    };
    // The cases share one button, so the count starts again for each. A path with a single point
    // skips the moves and releases where it pressed.
    for (const Case& c : cases) {
        clicks = 0;
        Press(c.path.front());
        EXPECT_EQ(clicks, 0) << c.what << ": a press alone never clicks";
        for (std::size_t i = 1; i < c.path.size(); ++i)
            MoveTo(c.path[i]);
        Release();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(UiTest, OnlyTheTopmostElementTakesThePress) {
    int below = 0;
    int above = 0;
    int underlay = 0;
    AddButton("Below", {540, 960}, {400, 400}, &below);
    AddButton("Above", {640, 960}, {400, 400}, &above); // a later sibling lies on top
    // A canvas sorted below the first one, even though it comes later in the tree.
    Canvas& back = scene.CreateObject("BackCanvas").AddComponent<Canvas>();
    // Drawing order follows this number before the order of creation. With equal numbers the later
    // canvas would lie on top.
    back.sortingOrder = -1;
    AddButton("Underlay", {540, 960}, {1000, 1000}, &underlay, &back.gameObject());

    // The lower button spans 340 to 740 across and the upper one 440 to 840, so 700 is on both and
    // 400 on the lower alone.
    Tap({700, 960}); // where the two buttons overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({400, 960}); // the lower button alone
    EXPECT_EQ(below, 1);
    EXPECT_EQ(underlay, 0) << "the canvas with the lower sortingOrder lies below";

    // The upper button took the press, so the lower one gets no click from the release. Nor does
    // the upper one, as the release is not over it.
    Press({700, 960});
    MoveTo({400, 960});
    Release();
    EXPECT_EQ(below, 1) << "a press that began on the upper button never reaches the one below";
    EXPECT_EQ(above, 1);

    // A plain image above blocks; a label (not a raycast target) does not.
    AddElement("Blocker", {700, 960}, {50, 50}).gameObject().AddComponent<Image>();
    AddElement("Label", {800, 960}, {50, 50}).gameObject().AddComponent<Text>().text = "Go";
    // The blocker swallows this tap; the next goes through the label to the upper button. The
    // count of 2 below therefore comes from the second tap.
    Tap({700, 960});
    Tap({800, 960});
    EXPECT_EQ(above, 2);
    Tap({100, 500});
    EXPECT_EQ(underlay, 1) << "where nothing lies above, the back canvas gets the press";
}

// The frame's layout reaches the shown elements only; a hidden one is placed when asked for everything.
TEST_F(UiTest, FramesLayOutTheShownElementsAndAFullLayoutReachesTheHiddenOnes) {
    RectTransform& shown = AddElement("Shown", {100, 100}, {50, 50});
    RectTransform& hidden = AddElement("Hidden", {100, 100}, {50, 50});
    RectTransform& inside = AddElement("Inside", {10, 10}, {20, 20}, &hidden.gameObject());
    // A first frame with all three shown gives the hidden element a place to keep.
    Frame();
    hidden.gameObject().SetActive(false);
    shown.anchoredPosition = {300, 200};
    hidden.anchoredPosition = {300, 200};
    // Changed under a hidden parent, to show that the full layout also goes down into hidden
    // branches.
    inside.sizeDelta = {40, 40};
    Frame();
    EXPECT_EQ(shown.LocalToCanvas({0, 0}), (Vec2{300, 200}));
    EXPECT_EQ(hidden.LocalToCanvas({0, 0}), (Vec2{100, 100})) << "a hidden element keeps its last place";

    // Unlike a frame's own layout, a direct call places hidden elements too, so code may measure a
    // panel before showing it.
    canvas->UpdateLayout();
    EXPECT_EQ(hidden.LocalToCanvas({0, 0}), (Vec2{300, 200}));
    EXPECT_EQ(inside.Size(), (Vec2{40, 40}));
}

// The canvases in drawing order follow the roots as they come, go, get a canvas, move under another object
// or hide, and each scene has its own.
TEST(CanvasOrder, FollowsTheRootsOfItsOwnSceneAsTheyChange) {
    Scene scene;
    // Reused by every call. InDrawOrder must replace what it holds and not append, or the expected
    // lists below would grow.
    std::vector<Canvas*> order;
    GameObject& front = scene.CreateObject("Front");
    front.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& back = scene.CreateObject("Back");
    const auto names = [&] {
        Canvas::InDrawOrder(scene, order);
        std::vector<std::string> found;
        for (const Canvas* canvas : order)
            found.push_back(canvas->gameObject().Name());
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), Names{"Front"});

    back.AddComponent<Canvas>();
    // A canvas without a sortingOrder of its own counts as lower than 1, so it comes first
    // although the other canvas was added before it.
    EXPECT_EQ(names(), (Names{"Back", "Front"})) << "a canvas put on a root later";
    GameObject& top = scene.CreateObject("Top");
    top.AddComponent<Canvas>().sortingOrder = 2;
    EXPECT_EQ(names(), (Names{"Back", "Front", "Top"})) << "a new root";
    // Its sortingOrder stays at 2, but below another object it is no longer listed among the
    // roots.
    top.SetParent(&back);
    EXPECT_EQ(names(), (Names{"Back", "Front"})) << "no longer a root";
    top.SetParent(nullptr);
    back.SetActive(false);
    EXPECT_EQ(names(), (Names{"Front", "Top"})) << "a root again, and a hidden one left out";

    {
        Scene other;
        other.CreateObject("Elsewhere").AddComponent<Canvas>();
        // The list still held canvases of the first scene; a single entry shows that the other
        // scene neither adds to them nor mixes them in. Its pointer dies with this block, and the
        // next names() call replaces it before it is read.
        Canvas::InDrawOrder(other, order);
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order.front()->gameObject().Name(), "Elsewhere");
    }
    // The step lets the removal take effect. The back canvas is still hidden, so one name is left.
    scene.Destroy(front);
    scene.Step(kFrame);
    EXPECT_EQ(names(), Names{"Top"}) << "a destroyed root";
}

TEST_F(UiTest, InactiveOrNonInteractableButtonsDoNotClick) {
    int below = 0;
    int hidden = 0;
    AddButton("Below", {540, 960}, {400, 400}, &below);
    Button& top = AddButton("Hidden", {540, 960}, {400, 400}, &hidden);
    RectTransform& panel = AddElement("Panel", {540, 960}, {400, 400});
    int nested = 0;
    // The panel's lower left corner is at (340, 760), so its local point (200, 200) is canvas
    // (540, 960), right over the other buttons.
    AddButton("Nested", {200, 200}, {400, 400}, &nested, &panel.gameObject());

    top.gameObject().SetActive(false);
    panel.gameObject().SetActive(false);
    // Three buttons share this point and the two later ones are hidden, so the press has to fall
    // through to the first.
    Tap({540, 960});
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(nested, 0) << "an inactive parent hides its buttons";
    EXPECT_EQ(below, 1) << "an inactive button does not block the one below";
    // The result is optional: a hidden control has no centre to tap.
    EXPECT_FALSE(EventSystem::ScreenCentreOf(*top.gameObject().GetComponent<RectTransform>()));

    top.gameObject().SetActive(true);
    // Not the same as hiding: the button still takes the pointer and then ignores it, so the
    // button below gets nothing.
    top.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(below, 1) << "a button that cannot be pressed still covers the one below";

    top.interactable = true;
    const auto centre = EventSystem::ScreenCentreOf(*top.gameObject().GetComponent<RectTransform>());
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->x, 270);
    EXPECT_FLOAT_EQ(centre->y, 480);
    // The centre is in screen pixels while Tap wants canvas units, so it is divided by the factor
    // Tap will multiply by: (270, 480) back to (540, 960).
    Tap(*centre / kPixelsPerUnit);
    EXPECT_EQ(hidden, 1) << "a tap on the screen centre of a control clicks it";
}

TEST_F(UiTest, PointerIsOverTheInterfaceOnRaycastTargetsAndWhileAPressOnOneIsHeld) {
    int clicks = 0;
    AddButton("Button", {540, 960}, {300, 120}, &clicks);
    AddElement("Label", {540, 400}, {300, 120}).gameObject().AddComponent<Text>();
    const Vec2 empty{540, 1500};

    MoveTo({540, 960});
    EXPECT_TRUE(events->IsPointerOverUI());
    MoveTo(empty);
    EXPECT_FALSE(events->IsPointerOverUI());
    MoveTo({540, 400});
    EXPECT_FALSE(events->IsPointerOverUI()) << "labels let the pointer through";

    Press({540, 960});
    // The pointer has left the button, but the press belongs to it until the release. Game code
    // that asks in between must not take the drag for its own.
    MoveTo(empty);
    EXPECT_TRUE(events->IsPointerOverUI()) << "the press began on the button";
    Release();
    EXPECT_FALSE(events->IsPointerOverUI());

    // The other way round: a press that began on empty canvas does not count as one on the
    // interface.
    Press(empty);
    EXPECT_FALSE(events->IsPointerOverUI()) << "a press on the game below is the game's";
    Release();
}

// ---- slider ----

class SliderTest : public UiTest {
protected:
    // The track runs from canvas x 240 to 840 and stands for the values 2 to 5, so 200 units make
    // one whole step.
    void SetUp() override {
        UiTest::SetUp();
        RectTransform& track = AddElement("SlidingForce", kCentre, {kWidth, 60});
        track.gameObject().AddComponent<Image>();
        // No width or height is needed, because the slider places the fill by moving its anchors.
        fill = &AddElement("Fill", {0, 0}, {0, 0}, &track.gameObject());
        handle = &AddElement("Handle", {0, 30}, {40, 60}, &track.gameObject());
        slider = &track.gameObject().AddComponent<Slider>();
        slider->minValue = 2;
        slider->maxValue = 5;
        slider->wholeNumbers = true;
        slider->fillRect = fill->gameObject().RefTo<RectTransform>();
        slider->handleRect = handle->gameObject().RefTo<RectTransform>();
        // Subscribed before the first frame, in which the value is brought up to the minimum. The
        // drag test expects its list to hold just 3 and 5, so that clamp must not be reported.
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
        Frame();
    }
    // The canvas point at a fraction of the track's width.
    static Vec2 At(float fraction) { return {kCentre.x + (fraction - 0.5f) * kWidth, kCentre.y}; }

    // With this centre and width, the point At(0.37) is 540 - 0.13 * 600 = 462.
    static constexpr Vec2 kCentre{540, 960};
    static constexpr float kWidth = 600;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, LeftAndRightMoveTheFocusedSliderAWholeStep) {
    scene.input.focusMove = FocusMove::Next; // the first key only shows the focus
    Frame();
    ASSERT_EQ(events->Focused(), slider);
    slider->SetValue(3);
    // SetValue(3) was itself a change and has been recorded, so the list is emptied before the
    // keys.
    changes.clear();
    // From 3 the keys give 4, then 5, then nothing at the end of the range, then 4 again.
    for (const FocusMove move : {FocusMove::Right, FocusMove::Right, FocusMove::Right, FocusMove::Left}) {
        scene.input.focusMove = move;
        Frame();
    }
    EXPECT_EQ(changes, (std::vector<float>{4, 5, 4})) << "no change past the end";
    EXPECT_EQ(events->Focused(), slider) << "the step moved the value, not the focus";
}

TEST_F(SliderTest, DraggingAlongTheTrackSetsTheValueFromThePointer) {
    struct Case {
        float fraction;
        bool wholeNumbers;
        float value;
    };
    // The value is 2 + fraction * 3: 0.37 gives 3.11, which whole numbers round to 3, and 0.5
    // gives 3.5. Beyond the ends, -0.2 and 1.3 would give 1.4 and 5.9 and are held at 2 and 5.
    const Case cases[] = {
        {0.37f, true, 3},      {0.5f, true, 4}, // 3.5 rounds up
        {-0.2f, true, 2},      {1.3f, true, 5}, // beyond the ends clamps
        {0.37f, false, 3.11f},
    };
    for (const Case& c : cases) {
        slider->wholeNumbers = c.wholeNumbers;
        // Pressed in the middle first, so the value checked below comes from the drag and not from
        // the press.
        Press(At(0.5f));
        MoveTo(At(c.fraction));
        Release();
        EXPECT_NEAR(slider->Value(), c.value, 1e-4) << "at " << c.fraction;
    }
    // Both parts follow the value left by the last case, 3.11, which is 0.37 of the range. The
    // fill reaches from the track's left end to that point.
    EXPECT_FLOAT_EQ(handle->anchorMin.x, slider->NormalizedValue());
    EXPECT_FLOAT_EQ(fill->anchorMax.x, slider->NormalizedValue());
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
}

TEST_F(SliderTest, DragRaisesValueChangedOnlyWhenTheValueChanges) {
    EXPECT_EQ(slider->Value(), 2) << "a value below the range is clamped before the first frame";
    Press(At(0.1f)); // still 2
    MoveTo(At(0.37f));
    MoveTo(At(0.4f)); // 3.2 is still 3
    // Both this point and the next lie beyond the right end and give 5, so one change is reported
    // for the two.
    MoveTo(At(1.5f));
    MoveTo(At(1.2f));
    Release();
    EXPECT_EQ(changes, (std::vector<float>{3, 5}));

    slider->SetValue(5);
    slider->SetValue(4.6f); // rounds to 5
    // Changes the value in silence. The later 3.7 rounds to 4 and is a change from this 3, so it
    // is reported.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(changes.size(), 2u);
    slider->SetValue(3.7f);
    EXPECT_EQ(changes.back(), 4);
    // The value 4 lies (4 - 2) / (5 - 2) of the way along the range.
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 2.0f / 3);
}

// ---- text field ----

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform& box = AddElement("pass", {540, 960}, {600, 100});
        box.gameObject().AddComponent<Image>();
        // No reference to this label is set on the field, so the field has to find the Text among
        // its children.
        label =
            &AddElement("Text", {300, 50}, {600, 100}, &box.gameObject()).gameObject().AddComponent<Text>();
        field = &box.gameObject().AddComponent<InputField>();
        field->placeholder = "code";
        field->onValueChanged.Subscribe([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.Subscribe([this](const std::string& s) { ends.push_back(s); });
        Frame();
    }
    // Text and erasing arrive in the same frame, and the field erases first.
    void Type(std::string text, int backspaces = 0) {
        scene.input.typedText = std::move(text);
        scene.input.backspaces = backspaces;
        Frame();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TakesTypingAndErasesWholeCharactersOnlyWhileFocused) {
    EXPECT_EQ(label->text, "code");
    // Nothing has been pressed yet, so the typed text must be dropped and not kept for later.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");

    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(scene.input.textInputActive);
    Type("caf");
    Type("\xC3\xA9"); // é, two bytes
    // The caret belongs to the label alone; GetText and the reported values are without it.
    EXPECT_EQ(label->text, "caf\xC3\xA9|") << "the caret follows the text";
    Type("", 1);
    EXPECT_EQ(field->GetText(), "caf") << "é is one character";
    Type("\xE6\x97\xA5\xE6\x9C\xAC", 2); // erase "af", then type 日本
    EXPECT_EQ(field->GetText(), "c\xE6\x97\xA5\xE6\x9C\xAC");
    // More backspaces than the three characters left: erasing stops at the empty text.
    Type("", 10);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(label->text, "|") << "a focused field shows its caret, not the placeholder";
    // One report for each frame that changed the text. Erasing two characters and typing two
    // others in one frame gives a single report, without the \"c\" in between.
    EXPECT_EQ(values,
              (std::vector<std::string>{"caf", "caf\xC3\xA9", "caf", "c\xE6\x97\xA5\xE6\x9C\xAC", ""}));
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, KeepsToTheCharacterLimitAndEndsTheEditOnAPressElsewhere) {
    field->characterLimit = 4;
    Tap({540, 960});
    // Six characters are typed and four fit, so the space is kept as the fourth.
    Type("270 4\xC3\xA9");
    EXPECT_EQ(field->GetText(), "270 ");
    Type("1");
    EXPECT_EQ(values.size(), 1u) << "a full field does not change";
    Type("", 1);
    // After the erase there is room for one character. The first takes two bytes, so the text is
    // now four characters in five bytes: the limit counts characters.
    Type("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->GetText(), "270\xC3\xA9") << "the cut falls between whole characters";

    Tap({540, 960});
    EXPECT_TRUE(ends.empty()) << "a press on the focused field keeps the focus";
    // The press alone ends the edit; the release plays no part in it.
    Press({540, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(scene.input.textInputActive);
    EXPECT_EQ(ends, (std::vector<std::string>{"270\xC3\xA9"}));
    Release();
    Type("x");
    EXPECT_EQ(field->GetText(), "270\xC3\xA9");
}

// Focus shows: the placeholder gives way to a caret and the ring shows, both go when the edit ends; Enter
// ends the edit with what was typed in its frame and presses the submit button, once.
TEST_F(InputFieldTest, ShowsCaretAndRingWhileFocusedAndEnterPressesTheSubmitButton) {
    GameObject& ring = AddElement("Ring", {300, 50}, {640, 140}, &field->gameObject()).gameObject();
    field->focusRing = ring.AddComponent<Image>().gameObject().RefTo<Image>();
    // Hidden first, so that finding it active after the tap proves the field showed it.
    ring.SetActive(false);
    int submits = 0;
    field->submitButton = AddButton("OK", {540, 400}, {200, 100}, &submits).gameObject().RefTo<Button>();
    field->hideText = true;

    Tap({540, 960});
    EXPECT_TRUE(ring.ActiveSelf());
    EXPECT_EQ(label->text, "|");
    // Enter and the text fall in the same frame. The text has to be taken in before the edit ends,
    // or the end would report an empty field.
    scene.input.submitPressed = true;
    Type("42");
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(ends, (std::vector<std::string>{"42"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(ring.ActiveSelf());
    // One dot for each character typed; listeners still got the plain \"42\" when the edit ended.
    EXPECT_EQ(label->text, "\u2022\u2022") << "dots, no caret";

    scene.input.submitPressed = true;
    Frame();
    EXPECT_EQ(submits, 1) << "Enter does nothing to a field that is not focused";
    Tap({540, 960});
    // Enter must still end the edit when the button cannot be pressed, so both are checked below.
    field->submitButton->gameObject().SetActive(false);
    scene.input.submitPressed = true;
    Frame();
    EXPECT_EQ(submits, 1) << "a hidden button is not pressed";
    EXPECT_FALSE(field->IsFocused());
}

// ---- scroll view ----

// Records the drag steps it receives, then runs the scroll view's own.
class ProbeScrollRect : public ScrollRect {
public:
    // The base runs first in each of these, so a step is recorded once the scroll view has dealt
    // with it.
    void OnBeginDrag(Vec2 p) override {
        ScrollRect::OnBeginDrag(p);
        steps.push_back("begin");
    }
    void OnDrag(Vec2 p) override {
        ScrollRect::OnDrag(p);
        steps.push_back("drag");
    }
    void OnEndDrag(Vec2 p) override {
        ScrollRect::OnEndDrag(p);
        steps.push_back("end");
    }
    std::vector<std::string> steps;
};

// A 600-unit wide viewport from canvas x 240 to 840, showing one of four 600-unit pages at a time. The
// content's position runs from 0 (first page) to -1800 (last page); page 0 is a button.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform& view = AddElement("PageView", {540, 1100}, {kPage, 400});
        view.gameObject().AddComponent<Image>();
        content = &AddElement("Content", {0, 0}, {0, 400}, &view.gameObject());
        // Content and viewport meet at their left edges when x is 0, as both the anchors and the
        // pivot lie on the left.
        content->anchorMin = {0, 0.5f};
        content->anchorMax = {0, 0.5f};
        content->pivot = {0, 0.5f};
        auto& grid = content->gameObject().AddComponent<GridLayoutGroup>();
        grid.cellSize = {kPage, 400};
        // Four cells of 600 make the content 2400 wide. Less the 600 on view, that leaves 1800 to
        // scroll.
        grid.fitWidth = true;
        // Position and size can stay empty, because the grid sets both.
        AddButton("Page0", {}, {}, &clicks, &content->gameObject());
        for (const char* name : {"Page1", "Page2", "Page3"})
            AddElement(name, {}, {}, &content->gameObject()).gameObject().AddComponent<Image>();
        scroll = &view.gameObject().AddComponent<ProbeScrollRect>();
        scroll->content = content->gameObject().RefTo<RectTransform>();
        Frame();
    }
    // Falls as later pages come into view.
    float X() const { return content->anchoredPosition.x; }

    static constexpr float kPage = 600;
    static constexpr float kY = 1100;
    ProbeScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DragStepsRunInOrderAndTheContentFollowsTheFinger) {
    const Image& page0 = *content->gameObject().Child(0)->GetComponent<Image>();
    Press({540, kY});
    EXPECT_EQ(page0.color, (Color{0.78f, 0.78f, 0.78f, 1})) << "a pressed button is tinted";
    MoveTo({535, kY});
    EXPECT_TRUE(scroll->steps.empty()) << "5 units is below the drag threshold";
    // Now 20 units from the press, past the threshold, so the drag begins. Its first step comes in
    // the same frame, hence three drags for three moves.
    MoveTo({520, kY});
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_EQ(page0.color, Color{}) << "the drag ended the button's press";
    MoveTo({400, kY});
    MoveTo({300, kY});
    // Counted from 520, where the drag began, and not from the press at 540: 300 - 520 = -220.
    EXPECT_FLOAT_EQ(X(), -220) << "the content moves with the finger from where the drag began";
    Release();
    EXPECT_EQ(scroll->steps, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(clicks, 0) << "the drag took the press from the button on page 0";

    // The release left the content moving, so it is stopped and put back before the button on page
    // 0 is tapped.
    scroll->StopMovement();
    content->anchoredPosition.x = 0;
    Tap({540, kY});
    EXPECT_EQ(clicks, 1) << "a tap without a drag still clicks";
}

TEST_F(ScrollRectTest, ContentPulledPastAnEndStretchesLessThanTheFingerAndSpringsBack) {
    scene.time.timeScale = 0; // a paused game still scrolls
    Press({540, kY});
    MoveTo({550, kY});
    MoveTo({850, kY});
    EXPECT_GT(X(), 50);
    EXPECT_LT(X(), 200) << "300 units of pull past the first page";
    Release();
    // Follows the lowest point frame by frame, since an overshoot below 0 would be over by the
    // time the content rests.
    float lowest = X();
    for (int i = 0; i < 60; ++i) {
        Frame();
        lowest = std::min(lowest, X());
    }
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_GT(lowest, -1e-3) << "a critically damped spring does not overshoot from rest";
    // Exactly 0 and not merely small: the spring has to come to an end.
    EXPECT_EQ(scroll->Velocity(), 0);

    // Moved without a drag, to show that the spring answers to the position alone. The nearest end
    // is now -1800.
    content->anchoredPosition.x = -2100; // past the last page
    Run(1);
    EXPECT_NEAR(X(), -1800, 1e-3);
}

TEST_F(ScrollRectTest, ContentCoastsOnAfterAFlickAndSlowsToAStop) {
    Press({800, kY});
    // Ten moves of 30 units, one a frame: at 60 frames a second that is 1800 units a second.
    for (float x = 770; x >= 500; x -= 30)
        MoveTo({x, kY});
    Release();
    const float released = X();
    EXPECT_LT(scroll->Velocity(), -1000) << "about 1800 units per second to the left";
    const float speed = scroll->Velocity();
    Run(0.5f);
    EXPECT_LT(X(), released - 200);
    // Both numbers are negative, so greater means slower: from -1800 the speed must have come up
    // past -900.
    EXPECT_GT(scroll->Velocity(), speed * 0.5f) << "slower after half a second";
    Run(5);
    // A slowdown by a factor alone would never reach 0, so the small rest of the speed has to be
    // cut off.
    EXPECT_EQ(scroll->Velocity(), 0);
    const float rest = X();
    Run(0.5f);
    EXPECT_EQ(X(), rest);
    EXPECT_GE(rest, -1800);
}

TEST_F(ScrollRectTest, ASnapTakesOverFromCoastingAndSpringBackAndANewSnapOrADragStopsIt) {
    Press({800, kY});
    for (float x = 770; x >= 500; x -= 30)
        MoveTo({x, kY});
    Release();
    ASSERT_LT(scroll->Velocity(), -1000);
    // Begun while the content coasts at over 1000 units a second. If the coasting went on, it
    // would push the content past -600 or leave some speed behind.
    scroll->SnapTo(-600, 0.15f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), -600) << "no coasting past the snap's end";
    EXPECT_EQ(scroll->Velocity(), 0);

    content->anchoredPosition.x = 150; // past the first page, where the spring would pull it back to 0
    scroll->SnapTo(-1200, 0.5f);
    float last = X();
    // Watched every frame: a second mover pulling back would show as a step to the right.
    while (scroll->IsSnapping()) {
        Frame();
        EXPECT_LE(X(), last) << "only the snap moves the content";
        last = X();
    }
    EXPECT_FLOAT_EQ(X(), -1200);

    const TweenHandle longer = scroll->SnapTo(-1800, 1);
    Run(0.1f);
    scroll->SnapTo(-600, 0.15f);
    EXPECT_FALSE(longer.IsActive());
    // Longer than the full second of the replaced snap, so a late write towards -1800 would show
    // by now.
    Run(1.2f);
    EXPECT_FLOAT_EQ(X(), -600) << "the earlier, longer snap does not write after the later one";

    scroll->SnapTo(-1800, 1);
    Run(0.1f);
    Press({540, kY});
    MoveTo({520, kY}); // the drag begins here, before this frame's tweens
    // Read after the frame in which the drag began. If the snap were still writing, the next move
    // of 20 units would not change x by exactly 20.
    const float caught = X();
    MoveTo({500, kY});
    EXPECT_FALSE(scroll->IsSnapping()) << "a finger catches the gliding content";
    EXPECT_FLOAT_EQ(X(), caught - 20);
    Release();
}

TEST_F(ScrollRectTest, NormalizedPositionSpansTheHiddenWidth) {
    // Setting a position must also end any coasting, or the content would leave the place it was
    // given.
    scroll->SetVelocity(500);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(X(), -1800);
    EXPECT_EQ(scroll->Velocity(), 0);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(X(), -900);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5f);
    content->anchoredPosition.x = -300;
    // The 300 units scrolled out of 1800 make one sixth.
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f / 6);
}

// ---- grid ----

TEST_F(UiTest, GridPlacesActiveChildrenInCellsAndFitsItsWidth) {
    RectTransform& gridRect = AddElement("Grid", {100, 100}, {1000, 800});
    gridRect.pivot = {0, 0}; // top left corner at canvas (100, 900)
    auto& grid = gridRect.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {200, 100};
    grid.spacing = {10, 20};
    // The results below show 5 as the left, 3 as the right and 7 as the top padding.
    grid.padding = {5, 3, 7, 0};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    RectTransform& a = AddElement("A", {}, {}, &gridRect.gameObject());
    RectTransform& b = AddElement("B", {}, {}, &gridRect.gameObject());
    // The grid has to allow for the pivot: this child is fixed by its top right corner and still
    // fills its cell like the others.
    b.pivot = {1, 1};
    AddElement("Hidden", {}, {}, &gridRect.gameObject()).gameObject().SetActive(false);
    RectTransform& c = AddElement("C", {}, {}, &gridRect.gameObject());
    auto cornerOf = [](const RectTransform& r) { return r.LocalToCanvas(r.LocalRect().min); };

    Frame(); // grids are applied every frame
    // The first cell starts at 100 + 5 = 105 and its lower edge is at 900 - 7 - 100 = 793. The
    // next column adds 200 + 10, the next row takes off 100 + 20.
    EXPECT_EQ(cornerOf(a), (Vec2{105, 793}));
    EXPECT_EQ(cornerOf(b), (Vec2{315, 793}));
    EXPECT_EQ(cornerOf(c), (Vec2{105, 673})) << "the inactive child takes no cell";
    EXPECT_EQ(c.Size(), (Vec2{200, 100}));

    grid.constraint = GridLayoutGroup::Constraint::None;
    grid.fitWidth = true;
    gridRect.anchorMax.x = 1; // stretched over the canvas: the fit must undo the anchor box
    LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect); // at once, without a frame
    // Third in the row: 105 + 2 * 210 = 525, on the height of the first row.
    EXPECT_EQ(cornerOf(c), (Vec2{525, 793})) << "one row, left to right";
    // The anchor box is now as wide as the canvas, 1080, so for a width of 628 the grid has to set
    // sizeDelta.x to 628 - 1080 = -452.
    EXPECT_FLOAT_EQ(gridRect.Size().x, 5 + 3 * 200 + 2 * 10 + 3);
}

} // namespace

// ---- slides from off screen ----

// The element's box in canvas space, as laid out.
Rect CanvasBox(const RectTransform& rect) {
    // Two opposite corners give the box as long as nothing is turned. Scaled parents are allowed
    // for, since both corners go through LocalToCanvas.
    const Rect& local = rect.LocalRect();
    const Vec2 low = rect.LocalToCanvas(local.min);
    const Vec2 high = rect.LocalToCanvas(local.Max());
    return {low, high - low};
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct SlideScreen {
    const char* name;
    Vec2 size;
};

// Found by GoogleTest through the namespace of its argument, so it must stay in the same one as
// SlideScreen. Without it a failure would print the raw bytes.
void PrintTo(const SlideScreen& screen, std::ostream* out) {
    *out << screen.name;
}

class SlideTest : public ::testing::TestWithParam<SlideScreen> {
protected:
    void SetUp() override {
        scene.input.screenSize = GetParam().size;
        scene.Load([&](Scene& s) { canvas = &s.CreateObject("Canvas").AddComponent<Canvas>(); });
    }

    Scene scene;
    Canvas* canvas = nullptr;
};

// A panel taller than a third of the screen, a centred one inside a half-scaled parent, and a full-screen
// block: each starts its slide just beyond the edge it comes from and ends where it rests.
TEST_P(SlideTest, EverySlideStartsWhollyBeyondItsEdgeAndEndsAtRest) {
    GameObject& panel = scene.CreateObject("Panel", &canvas->gameObject());
    panel.AddComponent<RectTransform>().AnchorAt({0.5f, 0.5f}, {0, 0}, {900, 1200});
    GameObject& frame = scene.CreateObject("Frame", &canvas->gameObject());
    frame.AddComponent<RectTransform>().StretchToParent();
    // The slide is set in the parent's units, which are half size here. To leave a 1080-wide
    // canvas on the left, Small's centre must go to -100, 640 left of the middle, so its x becomes
    // -640 / 0.5 = -1280.
    frame.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& small = scene.CreateObject("Small", &frame);
    small.AddComponent<RectTransform>().AnchorAt({0.5f, 0.5f}, {100, 300}, {400, 200});
    GameObject& block = scene.CreateObject("Block", &canvas->gameObject());
    block.AddComponent<RectTransform>().StretchToParent();

    const ScreenEdge edges[] = {ScreenEdge::Left, ScreenEdge::Right, ScreenEdge::Top, ScreenEdge::Bottom};
    const char* edgeNames[] = {"left", "right", "top", "bottom"};
    for (GameObject* object : {&panel, &small, &block}) {
        auto& rect = *object->GetComponent<RectTransform>();
        const Vec2 rest = rect.anchoredPosition;
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(object->Name() + " from the " + edgeNames[e]);
            rect.anchoredPosition = {-7000, 5000}; // wherever an earlier slide left it
            // The start must be written at once: the layout below is read before any step has run.
            SlideIn(rect, rest, edges[e], 0.5f);
            canvas->UpdateLayout();
            const Rect box = CanvasBox(rect);
            const Vec2 size = canvas->Size();
            constexpr float kTouch = 0.01f;
            // Canvas y grows upwards, so an element coming from the top has its lower side on the
            // upper edge. In each case the sides touch, which means it starts no farther out than
            // it must.
            switch (edges[e]) {
            case ScreenEdge::Left:
                EXPECT_NEAR(box.Max().x, 0, kTouch);
                break;
            case ScreenEdge::Right:
                EXPECT_NEAR(box.min.x, size.x, kTouch);
                break;
            case ScreenEdge::Top:
                EXPECT_NEAR(box.min.y, size.y, kTouch);
                break;
            case ScreenEdge::Bottom:
                EXPECT_NEAR(box.Max().y, 0, kTouch);
                break;
            }
            // Forty frames are about 0.67 seconds, past the end of the half-second slide.
            for (int i = 0; i < 40; ++i)
                scene.Step(kFrame);
            EXPECT_EQ(rect.anchoredPosition, rest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SlideTest,
                         testing::Values(SlideScreen{"Small540x960", {540, 960}},
                                         SlideScreen{"Reference1080x1920", {1080, 1920}},
                                         SlideScreen{"Tablet1536x2048", {1536, 2048}}),
                         [](const testing::TestParamInfo<SlideScreen>& info) { return info.param.name; });

// ---- labels that shrink to fit ----

TEST(FitPixelSize, TheWidestNumberShrinksToItsBoxAndAShortOneKeepsItsSize) {
    NullRenderBackend backend;
    const Vec2 box{190, 100};
    // A text that already fits keeps its size; fitting does not enlarge it.
    EXPECT_EQ(FitPixelSize(backend, "12", 72, box), 72);
    const float fitted = FitPixelSize(backend, "2147483647", 72, box);
    EXPECT_LT(fitted, 72);
    EXPECT_LE(backend.MeasureText("2147483647", fitted).x, box.x);
    // The fitted size is within one of the largest that fits.
    EXPECT_GT(backend.MeasureText("2147483647", fitted + 1).x, box.x) << "no smaller than it must be";
    // Nothing fits a box of no size, so the result stops at 1 and does not reach 0.
    EXPECT_EQ(FitPixelSize(backend, "2147483647", 72, {0, 0}), 1) << "a box of nothing";
}

TEST_F(UiTest, AShrinkingLabelIsDrawnOnOneLineInsideItsBox) {
    NullRenderBackend backend(kScreen);
    GameObject& o = AddElement("Balance", {540, 960}, {200, 100}).gameObject();
    auto& label = o.AddComponent<Text>();
    label.fontSize = 64;
    label.text = "2147483647";
    // The plain run is the counter-check: at its set size the text has to be wider than the box,
    // or the shrunk run would prove nothing.
    for (const bool shrink : {false, true}) {
        label.shrinkToFit = shrink;
        // Empties the record, so the single call checked next comes from this draw. One call also
        // means the number was not broken over two lines.
        backend.calls.clear();
        canvas->Draw(backend);
        ASSERT_EQ(backend.calls.size(), 1u);
        const NullRenderBackend::Call& drawn = backend.calls[0];
        const bool fits = backend.MeasureText(drawn.what, drawn.pixelSize).x <= drawn.dst.w;
        EXPECT_EQ(fits, shrink) << (shrink ? "shrunk" : "as set");
    }
}
