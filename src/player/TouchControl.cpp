/*
 * Reduces several fingers to one slide. While the hero slides, Update sends each touch either to
 * SolveEarliest, for the followed finger, or to SolveOther, which only keeps the list of waiting
 * fingers. With no finger followed, the next touch in the list is taken as the followed one. Its
 * moves reach ReportMove, which passes the shift and a direction to the subscribers of Moved.
 */
#include "player/TouchControl.h"

#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

namespace skyhop {
namespace {

constexpr int kNoFinger = -1;
constexpr float kMinSlidePixels = 0.1f;
constexpr int kTowardSmallerX = 1;
constexpr int kTowardLargerX = -1;

// The sliding mode is on for the hero the controller holds.
bool HeroSlides() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || !game->player) return false;
    const Player* hero = game->player->GetComponent<Player>();
    return hero != nullptr && hero->isSlidingControl;
}

} // namespace

TouchControl& TouchControl::Instance() {
    // Once OnDestroy has reset the handle, the next call makes a new tracker. Needs an active
    // scene.
    if (!_instance) {
        engine::GameObject& object = engine::Scene::Active()->CreateObject("TouchControl");
        object.AddComponent<TouchControl>();
        _instance = object.RefTo<TouchControl>();
    }
    return *_instance;
}

void TouchControl::Awake() {
    earliest = TouchInfo{};
}

void TouchControl::OnDestroy() {
    // Compared by handle: the object already counts as gone while its hooks run.
    if (_instance.Object() == gameObject().Handle()) _instance.Reset();
}

void TouchControl::Update() {
    if (!HeroSlides() || input().TouchCount() == 0) return;
    for (const engine::Touch& touch : input().touches) {
        // Tested again for each touch, because a touch handled earlier in the same loop may have
        // changed the followed finger.
        if (earliest.fingerId == kNoFinger || touch.fingerId == earliest.fingerId)
            SolveEarliest(touch);
        else
            SolveOther(touch);
    }
}

void TouchControl::ClearEarliest() {
    earliest = TouchInfo{kNoFinger, {0, 0}, false};
}

void TouchControl::SetEarliest(const engine::Touch& touch) {
    earliest.active = true;
    earliest.fingerId = touch.fingerId;
    earliest.startPosition = touch.position;
}

void TouchControl::SolveEarliest(const engine::Touch& touch) {
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        SetEarliest(touch);
        break;
    case engine::TouchPhase::Moved:
        // The first move of a finger that has just taken over only activates it and is not
        // reported.
        if (earliest.active)
            ReportMove(touch);
        else
            SetEarliest(touch);
        break;
    case engine::TouchPhase::Stationary:
        if (!earliest.active) SetEarliest(touch);
        break;
    case engine::TouchPhase::Ended:
        ClearEarliest();
        // The oldest other finger takes over, inactive until its next touch.
        if (!others.empty()) {
            // With fingers 2 and 3 waiting, 2 is followed next and 3 stays in the list.
            earliest.fingerId = others.front();
            others.erase(others.begin());
        }
        break;
    case engine::TouchPhase::Canceled:
        ClearEarliest();
        break;
    }
}

void TouchControl::SolveOther(const engine::Touch& touch) {
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        others.push_back(touch.fingerId);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        // A finger that went down before sliding was on was never listed, so it may not be found
        // here.
        if (auto found = std::find(others.begin(), others.end(), touch.fingerId); found != others.end())
            others.erase(found);
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        break;
    }
}

void TouchControl::ReportMove(const engine::Touch& touch) {
    debugCurrentPosition = touch.position;
    const engine::Vec2 screen = input().screenSize;
    // A fraction of the screen, so a slide counts the same at any resolution: 108 pixels on a
    // width of 1080 give 0.1.
    detraPositionScreenPercent = {touch.deltaPosition.x / screen.x, touch.deltaPosition.y / screen.y};
    const float x = debugCurrentPosition.x;
    // Compared with the x of the last report, not of the last frame.
    if (std::abs(x - lastSlipingPos) < kMinSlidePixels) return;
    dir = x < lastSlipingPos ? kTowardSmallerX : kTowardLargerX;
    // Set only when a move is reported, so tiny moves add up: steps of 0.04 pixels pass the
    // threshold at the third.
    lastSlipingPos = x;
    if (Moved.HasSubscribers()) Moved.Invoke(detraPositionScreenPercent, dir);
}

} // namespace skyhop
