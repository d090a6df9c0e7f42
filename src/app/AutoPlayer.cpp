#include "app/AutoPlayer.h"

#include "app/ScriptRunner.h"
#include "engine/input/InputCollector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace app {
namespace {

// A control that moves less than this between two frames has come to rest, pixels.
constexpr float kRestingDistance = 0.5f;
// A control that never rests (a looping animation) is pressed after this many frames.
constexpr int kMostFramesWatched = 60;

} // namespace

void AutoPlayer::Play(const engine::Scene& scene, engine::InputCollector& input) {
    if (releaseDue_) {
        input.PointerUp();
        releaseDue_ = false;
        return;
    }
    if (input.MouseButtonHeld() || standingAside_) {
        // Someone else holds the mouse (a player, a script): their press is theirs alone, up to the frame
        // its release shows in, and a pause they make stays, since no button here continues a run.
        standingAside_ = input.MouseButtonHeld();
        player_.LetGo(input);
        handsFree_ = true;
        watched_.clear();
        return;
    }
    SeeButtons(scene);
    std::erase_if(pressed_, [this](const std::string& button) { return !Shown(button); });
    if (const char* button = WantedButton()) {
        if (!handsFree_) {
            // Let go a frame before the press, so the pointer goes down afresh on the button.
            player_.LetGo(input);
            handsFree_ = true;
            return;
        }
        if (const std::optional<engine::Vec2> point = PressPoint(scene, button)) {
            input.PointerDown(*point);
            releaseDue_ = true;
            pressed_.emplace_back(button);
            watched_.clear();
        }
        return;
    }
    watched_.clear();
    if (RunShown()) {
        handsFree_ = false;
        player_.Steer(scene, input);
    } else {
        player_.LetGo(input);
        handsFree_ = true;
    }
}

const char* AutoPlayer::WantedButton() const {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    if (game == nullptr) return nullptr;
    for (const std::string_view button : kButtons) {
        // Start only before this scene's first run (a launch, a home reload): a script may have started it.
        if (button == scene::kStartButtonName && game->RunsStarted() > 0) continue;
        if (!PressedWhileShown(button) && Shown(button)) return button.data(); // ends in '\0'
    }
    return nullptr;
}

void AutoPlayer::SeeButtons(const engine::Scene& scene) {
    if (ButtonsGone(scene)) FindButtons(scene);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        shown_[i] = std::ranges::any_of(buttonObjects_[i], [](engine::ObjectHandle handle) {
            const engine::GameObject* object = handle.Get();
            return object != nullptr && object->ActiveInHierarchy();
        });
    }
}

bool AutoPlayer::ButtonsGone(const engine::Scene& scene) const {
    if (buttonScene_ != &scene) return true;
    return std::ranges::any_of(buttonObjects_, [](const std::vector<engine::ObjectHandle>& objects) {
        return objects.empty() ||
               std::ranges::any_of(objects, [](engine::ObjectHandle handle) { return !handle; });
    });
}

void AutoPlayer::FindButtons(const engine::Scene& scene) {
    buttonScene_ = &scene;
    for (std::vector<engine::ObjectHandle>& objects : buttonObjects_)
        objects.clear();
    scene.ForEachObject([this](engine::GameObject& object) {
        const auto named = std::ranges::find(kButtons, object.Name());
        if (named != kButtons.end()) buttonObjects_[named - kButtons.begin()].push_back(object.Handle());
    });
}

bool AutoPlayer::Shown(std::string_view button) const {
    const auto at = std::find(kButtons.begin(), kButtons.end(), button);
    return at != kButtons.end() && shown_[at - kButtons.begin()];
}

bool AutoPlayer::PressedWhileShown(std::string_view button) const {
    return std::find(pressed_.begin(), pressed_.end(), button) != pressed_.end();
}

bool AutoPlayer::RunShown() {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    if (game == nullptr || game->GameState != skyhop::GameState::Game || game->RunsStarted() == 0)
        return false;
    const skyhop::GUIManager* ui = skyhop::GUIManager::Instance();
    return ui != nullptr && ui->GameWindow != nullptr && ui->GameWindow->gameObject().ActiveInHierarchy();
}

std::optional<engine::Vec2> AutoPlayer::PressPoint(const engine::Scene& scene, const std::string& button) {
    // Laid out as drawn, so the press lands where the button shows.
    for (engine::GameObject* root : scene.Roots()) {
        if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
    }
    std::optional<engine::Vec2> centre;
    try {
        centre = ScreenCentreOf(FindVisibleObject(scene, button), scene);
    } catch (const std::runtime_error&) {
        centre.reset(); // not shown (yet)
    }
    if (button != watched_ || !centre) {
        watched_ = centre ? button : std::string();
        lastCentre_ = centre;
        framesWatched_ = 0;
        return std::nullopt;
    }
    ++framesWatched_;
    const bool resting = lastCentre_ && (*centre - *lastCentre_).Length() < kRestingDistance;
    lastCentre_ = centre;
    if (resting || framesWatched_ >= kMostFramesWatched) return centre;
    return std::nullopt;
}

} // namespace app
