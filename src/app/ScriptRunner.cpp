#include "app/ScriptRunner.h"

#include "engine/input/InputCollector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

bool NameMatches(const engine::GameObject& object, const std::string& name) {
    if (object.Name() == name) return true;
    const std::string path = object.Path();
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

std::string List(const std::vector<const engine::GameObject*>& objects) {
    std::string text;
    for (const engine::GameObject* o : objects)
        text += (text.empty() ? "" : ", ") + o->Path();
    return text;
}

const engine::Canvas* CanvasOf(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas;
    }
    return nullptr;
}

engine::ArrowKey ToKey(const std::string& name) {
    return name == "left" ? engine::ArrowKey::Left : engine::ArrowKey::Right;
}

} // namespace

const engine::GameObject& FindVisibleObject(const engine::Scene& scene, const std::string& name) {
    std::vector<const engine::GameObject*> visible;
    std::vector<const engine::GameObject*> hidden;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!NameMatches(o, name)) return;
        (o.ActiveInHierarchy() ? visible : hidden).push_back(&o);
    });
    if (visible.size() == 1) return *visible.front();
    if (visible.empty()) {
        throw std::runtime_error("no visible object named '" + name + "'" +
                                 (hidden.empty() ? std::string() : " (hidden: " + List(hidden) + ")"));
    }
    throw std::runtime_error("'" + name + "' matches " + std::to_string(visible.size()) +
                             " visible objects: " + List(visible));
}

bool IsShown(const engine::Scene& scene, std::string_view name) {
    bool shown = false;
    scene.ForEachObject(
        [&](engine::GameObject& o) { shown = shown || (o.Name() == name && o.ActiveInHierarchy()); });
    return shown;
}

engine::Vec2 ScreenCentreOf(const engine::GameObject& object, const engine::Scene& scene) {
    const engine::Vec2 screen = scene.input.screenSize;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (const engine::Canvas* canvas = CanvasOf(object); canvas != nullptr && rect != nullptr) {
        const engine::Vec2 centre = rect->LocalToCanvas(rect->LocalRect().Center()) * canvas->ScaleFactor();
        return {centre.x, screen.y - centre.y};
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) throw std::runtime_error("no camera shows '" + object.Path() + "'");
    const engine::Vec3 p = camera->WorldToScreenPoint(object.transform().Position());
    return {p.x, screen.y - p.y};
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                           float windowToOutputScale)
    : commands_(std::move(commands)), fileName_(std::move(fileName)), windowToOutput_(windowToOutputScale) {}

ScriptRunner::Actions ScriptRunner::Apply(double now, engine::InputCollector& input,
                                          const engine::Scene& scene) {
    Actions actions;
    if (releaseDue_) {
        input.PointerUp();
        releaseDue_ = false;
    }
    while (next_ < commands_.size() && commands_[next_].at <= now) {
        Run(commands_[next_++], input, scene, actions);
        if (actions.quit) break;
    }
    return actions;
}

void ScriptRunner::Run(const ScriptCommand& c, engine::InputCollector& input, const engine::Scene& scene,
                       Actions& actions) {
    const engine::Vec2 point = c.point * windowToOutput_;
    switch (c.kind) {
    case Kind::Tap:
        try {
            // Laid out as drawn, so the press lands where the player would see the control.
            for (engine::GameObject* root : scene.Roots()) {
                if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
            }
            input.PointerDown(ScreenCentreOf(FindVisibleObject(scene, c.text), scene));
        } catch (const std::runtime_error& e) {
            Fail(c, std::string("tap: ") + e.what());
        }
        releaseDue_ = true;
        break;
    case Kind::PointerDown:
        input.PointerDown(point);
        break;
    case Kind::PointerMove:
        input.PointerMove(point);
        break;
    case Kind::PointerUp:
        input.PointerUp();
        break;
    case Kind::TouchDown:
        input.FingerDown(c.fingerId, point);
        break;
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
        if (!input.HasFinger(c.fingerId)) Fail(c, "finger " + std::to_string(c.fingerId) + " is not down");
        if (c.kind == Kind::TouchMove) input.FingerMove(c.fingerId, point);
        if (c.kind == Kind::TouchUp) input.FingerUp(c.fingerId);
        if (c.kind == Kind::TouchCancel) input.FingerCancel(c.fingerId);
        break;
    case Kind::KeyDown:
        input.KeyDown(ToKey(c.text));
        break;
    case Kind::KeyUp:
        input.KeyUp(ToKey(c.text));
        break;
    case Kind::Escape:
        input.Escape();
        break;
    case Kind::FocusLost:
        input.LoseFocus();
        break;
    case Kind::Tilt:
        input.Tilt(c.value);
        break;
    case Kind::Text:
        input.TypeText(c.text);
        break;
    case Kind::Screenshot:
        actions.screenshots.push_back(c.text);
        break;
    case Kind::Quit:
        actions.quit = true;
        break;
    }
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& problem) const {
    throw ScriptFailure(fileName_ + ":" + std::to_string(c.line) + ": " + problem);
}

} // namespace app
