/*
 * Builds interface elements as objects in the scene, each with a RectTransform that places it in
 * its parent. AddPanel and AddFullPanel do the placing, and the other builders stack on them: an
 * image is a panel with a picture, a button is an image with a caption or icon and a Button
 * component. They return references so that the caller can adjust what a builder set. Creation
 * order matters, because a later sibling is drawn over an earlier one.
 */
#include "scene/Widgets.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBackdrop.h"

#include <tuple>

namespace scene::widgets {
namespace {

constexpr float kButtonFont = 64;
constexpr float kIconShare = 0.6f; // of the round button's diameter
const engine::Color kDim{0.04f, 0.1f, 0.22f, 0.55f};

} // namespace

// The anchor is a fraction of the parent's size, so {0.5, 1} is the middle of its top edge, and
// position is the offset from that point.
engine::GameObject& AddPanel(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().AnchorAt(anchor, position, size);
    return object;
}

engine::GameObject& AddFullPanel(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().StretchToParent();
    return object;
}

engine::GameObject& AddDimmedLayer(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    engine::GameObject& object = AddFullPanel(scene, parent, name);
    // Without a sprite the image is a plain tint. Its raycastTarget stays untouched, unlike in
    // AddDecoration, because this layer has to catch presses.
    object.AddComponent<engine::Image>().color = kDim;
    return object;
}

// Meant for a window that is still hidden: the layer is switched off here and waits for the
// window's next enabling.
void DimWhileShown(engine::GameObject& window, engine::GameObject& layer) {
    window.AddComponent<skyhop::PopUpBackdrop>().layer = &layer;
    layer.SetActive(false); // until the window's enabling shows it
}

// Works only on a layer stretched over its parent, where sizeDelta is added to the parent's
// height. With y = 60 the centre rises by 60 and the height grows by 120, so the top edge reaches
// 120 past the screen. A negative y would leave a strip uncovered at the top. The values are set,
// not added, so a second call replaces the first.
void RaiseCentre(engine::GameObject& layer, float y) {
    auto& rect = *layer.GetComponent<engine::RectTransform>();
    rect.anchoredPosition.y = y;
    rect.sizeDelta.y = 2 * y; // the bottom edge stays where it was
}

engine::Image& AddImage(engine::Scene& scene, engine::GameObject& parent, const char* name,
                        const char* sprite, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& image = AddPanel(scene, parent, name, anchor, position, size).AddComponent<engine::Image>();
    image.sprite = sprite;
    return image;
}

engine::Image& AddDecoration(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             const char* sprite, engine::Vec2 anchor, engine::Vec2 position,
                             engine::Vec2 size) {
    engine::Image& image = AddImage(scene, parent, name, sprite, anchor, position, size);
    // Otherwise an icon or picture lying on a button would take the press meant for the button.
    image.raycastTarget = false;
    return image;
}

engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name, const char* text,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize) {
    auto& label = AddPanel(scene, parent, name, anchor, position, size).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = kInk;
    return label;
}

engine::Text& AddNumberLabel(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize) {
    // The zero stands until the owner writes the first value.
    engine::Text& label = AddLabel(scene, parent, name, "0", anchor, position, size, fontSize);
    label.shrinkToFit = true;
    return label;
}

engine::Button& AddButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* sprite, const char* text, engine::Vec2 position, engine::Vec2 size) {
    engine::Image& image = AddImage(scene, parent, name, sprite, kCentre, position, size);
    // The caption must stay the button's first child: the shop reaches it through Child(0) to
    // change its font size.
    AddLabel(scene, image.gameObject(), "Label", text, kCentre, {0, 0}, size, kButtonFont).color = kWhite;
    return image.gameObject().AddComponent<engine::Button>();
}

// The component sits on a holder that stays active, while the ring it controls is a child that can
// be hidden and shown on its own.
void AddFocusRing(engine::Scene& scene, engine::GameObject& canvas) {
    constexpr float kRim = 14;  // the dark outer edge, so the ring shows on light and dark alike
    constexpr float kCore = 8;  // the bright inner band
    constexpr float kInset = 3; // of the band inside the rim
    const engine::Color kRimColour{0.05f, 0.08f, 0.2f, 1};
    const engine::Color kCoreColour{1, 0.84f, 0.1f, 1};
    engine::GameObject& holder = AddFullPanel(scene, canvas, "FocusRing");
    auto& focusRing = holder.AddComponent<engine::FocusRing>();
    engine::GameObject& ring = scene.CreateObject("Ring", &holder);
    auto& box = ring.AddComponent<engine::RectTransform>();
    // With anchors and pivot all in the bottom left corner, the ring's position is that corner
    // measured from the holder's, and sizeDelta is its plain size.
    box.anchorMin = box.anchorMax = box.pivot = {0, 0};
    focusRing.ring = {ring.Handle(), &box};
    struct Side {
        const char* name;
        engine::Vec2 anchorMin, anchorMax, pivot, inward;
        bool across; // a bar along the x axis
    };
    // Each bar's anchors span one whole side of the ring, so it follows the ring's size. The pivot
    // lies on that side, so the thickness grows inward.
    const Side sides[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -1}, true},
                          {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 1}, true},
                          {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {1, 0}, false},
                          {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {-1, 0}, false}};
    // The rim comes first so that the core is drawn over it. The rim covers 0 to 14 units from the
    // edge and the core 3 to 11, which leaves 3 dark units on both sides of the bright band.
    for (const auto& [thickness, colour, inset] :
         {std::tuple{kRim, kRimColour, 0.0f}, std::tuple{kCore, kCoreColour, kInset}}) {
        for (const Side& side : sides) {
            engine::GameObject& bar = scene.CreateObject(side.name, &ring);
            auto& rect = bar.AddComponent<engine::RectTransform>();
            rect.anchorMin = side.anchorMin;
            rect.anchorMax = side.anchorMax;
            rect.pivot = side.pivot;
            rect.anchoredPosition = side.inward * inset;
            // Along the side, sizeDelta is added to the ring's length: an inset of 3 gives -6, so
            // on a ring 200 wide the top core bar is 194 long and ends 3 short of each corner.
            rect.sizeDelta =
                side.across ? engine::Vec2{-2 * inset, thickness} : engine::Vec2{thickness, -2 * inset};
            auto& image = bar.AddComponent<engine::Image>();
            image.color = colour;
            image.raycastTarget = false;
        }
    }
    ring.SetActive(false);
}

engine::Button& AddIconButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              const char* icon, engine::Vec2 anchor, engine::Vec2 position, float diameter) {
    engine::Image& image =
        AddImage(scene, parent, name, "button_round", anchor, position, {diameter, diameter});
    // A button 130 across gets an icon of 78.
    const float iconSize = diameter * kIconShare;
    AddDecoration(scene, image.gameObject(), "Icon", icon, kCentre, {0, 0}, {iconSize, iconSize});
    return image.gameObject().AddComponent<engine::Button>();
}

} // namespace scene::widgets
