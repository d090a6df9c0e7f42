#include "app/Invariants.h"

#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"

#include <cmath>
#include <functional>

namespace app {
namespace {

bool Finite(engine::Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::string Shown(engine::Vec3 p) {
    return "(" + engine::FormatFloat(p.x) + ", " + engine::FormatFloat(p.y) + ", " +
           engine::FormatFloat(p.z) + ")";
}

std::optional<std::string> CheckBalance() {
    const skyhop::GUIManager* ui = skyhop::GUIManager::Instance();
    if (ui == nullptr || ui->CoinAllNumber() >= 0) return std::nullopt;
    return "the coin balance is " + std::to_string(ui->CoinAllNumber());
}

// What one pass over the scene finds: the first object whose place is not a number, and the live platforms.
struct Census {
    std::optional<std::string> notANumber;
    int livePlatforms = 0;
};

Census CountScene(const engine::Scene& scene) {
    Census census;
    scene.ForEachObject([&](engine::GameObject& o) {
        // A position that is not a number starts in some object's own place, turn or scale; reading those
        // spares a walk up the tree for every object.
        const engine::Transform& t = o.transform();
        if (!census.notANumber &&
            !(Finite(t.LocalPosition()) && Finite(t.LocalScale()) && std::isfinite(t.LocalRotation())))
            census.notANumber = o.Path() + " is at " + Shown(t.LocalPosition()) + ", scaled " +
                                Shown(t.LocalScale()) + ", turned " + engine::FormatFloat(t.LocalRotation());
        census.livePlatforms += o.CompareTag("Tile") && o.ActiveInHierarchy();
    });
    return census;
}

// From a run's start to its end (the state is Over) the generator keeps its column full. A scene just
// (re)loaded shows its hero until the hero's first frame, with no run started yet.
bool RunIsOn() {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    return game != nullptr && game->RunsStarted() > 0 && game->player &&
           game->GameState != skyhop::GameState::Over && game->player->ActiveInHierarchy();
}

// Whether a press could land on the element: its centre lies on the screen and inside its own rectangle
// (which a zero scale or size leaves nowhere).
bool OnScreen(const engine::RectTransform& rect, const engine::Scene& scene) {
    if (!(rect.Size().x > 0 && rect.Size().y > 0)) return false;
    if (!rect.ContainsCanvasPoint(rect.LocalToCanvas(rect.LocalRect().Center()))) return false;
    const engine::Vec2 centre = ScreenCentreOf(rect.gameObject(), scene);
    const engine::Vec2 screen = scene.input.screenSize;
    return centre.x >= 0 && centre.y >= 0 && centre.x <= screen.x && centre.y <= screen.y;
}

struct Reach {
    bool any = false;      // the window holds such a part, shown
    bool onScreen = false; // and one of them is on the screen
};

template <class Part> Reach ReachOf(const engine::GameObject& window, const engine::Scene& scene) {
    Reach reach;
    std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
        if (reach.onScreen || !o.ActiveInHierarchy()) return;
        const auto* rect = o.GetComponent<engine::RectTransform>();
        if (o.GetComponent<Part>() != nullptr && rect != nullptr) {
            reach.any = true;
            reach.onScreen = OnScreen(*rect, scene);
        }
        for (const engine::GameObject* child : o.Children())
            visit(*child);
    };
    visit(window);
    return reach;
}

// A window with controls is within reach when one of them is; one without (a hint, a counter) when any of its
// pictures or labels shows on the screen. A window whose every part is hidden (the control hints' holder once
// its hint has played) shows nothing, so nothing of it is out of reach.
bool OutOfReach(const engine::GameObject& window, const engine::Scene& scene) {
    const Reach controls = ReachOf<engine::PointerHandler>(window, scene);
    if (controls.any) return !controls.onScreen;
    const Reach pictures = ReachOf<engine::Graphic>(window, scene);
    return pictures.any && !pictures.onScreen;
}

} // namespace

std::optional<std::string> Invariants::Check(const engine::Scene& scene, float frameSeconds) {
    if (auto broken = CheckBalance()) return broken;
    const Census census = CountScene(scene);
    if (census.notANumber) return census.notANumber;
    if (RunIsOn() && census.livePlatforms != kLivePlatforms) {
        return std::to_string(census.livePlatforms) + " live platforms during a run, not " +
               std::to_string(kLivePlatforms);
    }
    return CheckWindows(scene, frameSeconds);
}

// The windows hang right below the interface's canvas; their layout is the one the frame drew.
std::optional<std::string> Invariants::CheckWindows(const engine::Scene& scene, float frameSeconds) {
    for (const char* name : scene::kWindowNames) {
        const engine::GameObject* window = nullptr;
        for (const engine::GameObject* root : scene.Roots()) {
            if (root->GetComponent<engine::Canvas>() == nullptr) continue;
            for (const engine::GameObject* child : root->Children()) {
                if (window == nullptr && child->Name() == name && child->ActiveInHierarchy()) window = child;
            }
        }
        float& seconds = outOfReach_[name];
        seconds = window != nullptr && OutOfReach(*window, scene) ? seconds + frameSeconds : 0;
        if (seconds > kStuckSeconds)
            return window->Path() + " has shown out of reach for " + engine::FormatFloat(seconds) + " s";
    }
    return std::nullopt;
}

} // namespace app
