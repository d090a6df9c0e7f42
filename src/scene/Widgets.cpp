#include "scene/Widgets.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBackdrop.h"

namespace scene::widgets {
namespace {

constexpr float kButtonFont = 64;
constexpr float kIconShare = 0.6f; // of the round button's diameter
const engine::Color kDim{0.04f, 0.1f, 0.22f, 0.55f};

} // namespace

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
    object.AddComponent<engine::Image>().color = kDim;
    return object;
}

void DimWhileShown(engine::GameObject& window, engine::GameObject& layer) {
    window.AddComponent<skyhop::PopUpBackdrop>().layer = &layer;
    layer.SetActive(false); // until the window's enabling shows it
}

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
    engine::Text& label = AddLabel(scene, parent, name, "0", anchor, position, size, fontSize);
    label.shrinkToFit = true;
    return label;
}

engine::Button& AddButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* sprite, const char* text, engine::Vec2 position, engine::Vec2 size) {
    engine::Image& image = AddImage(scene, parent, name, sprite, kCentre, position, size);
    AddLabel(scene, image.gameObject(), "Label", text, kCentre, {0, 0}, size, kButtonFont).color = kWhite;
    return image.gameObject().AddComponent<engine::Button>();
}

engine::Button& AddIconButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              const char* icon, engine::Vec2 anchor, engine::Vec2 position, float diameter) {
    engine::Image& image =
        AddImage(scene, parent, name, "button_round", anchor, position, {diameter, diameter});
    const float iconSize = diameter * kIconShare;
    AddDecoration(scene, image.gameObject(), "Icon", icon, kCentre, {0, 0}, {iconSize, iconSize});
    return image.gameObject().AddComponent<engine::Button>();
}

} // namespace scene::widgets
