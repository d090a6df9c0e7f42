/*
 * Carries an object back and forth along one axis. A set-up call fixes two turning points, partly
 * at random, and draws the first target and a speed; after that each step heads for the current
 * target and swaps it on reaching either end. Set-up reads the object's position, so the object
 * must be placed first. Enemies pass their distance and speed in, platforms take theirs from the
 * tile table.
 */
#include "world/ObjMove.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "world/ObjectManager.h"

namespace skyhop {
namespace {

constexpr float kMinTravelShare = 0.5f;     // the far turning point lies in [0.5 x D, D]
constexpr float kEnemyMinSpeedShare = 0.5f; // an enemy's speed lies in [0.5 x S, S]
constexpr float kTileMinSpeedShare = 0.1f;  // a platform's speed lies in [0.1 x S, S]

// Steps from current toward target by at most maxDistance, landing exactly on the target when it is closer.
engine::Vec2 MoveTowards(engine::Vec2 current, engine::Vec2 target, float maxDistance) {
    const engine::Vec2 toTarget = target - current;
    const float distance = toTarget.Length();
    // The zero test matters only for a negative maxDistance, where the line below would divide by
    // zero.
    if (distance <= maxDistance || distance == 0) return target;
    return current + toTarget * (maxDistance / distance);
}

} // namespace

// Enabling wipes the route, so a set-up has to follow it; until then the speed is 0 and x and y
// stay put.
void ObjMove::OnEnable() {
    Init();
}

void ObjMove::Init() {
    currentTargetPos = {0, 0};
    objTargetPosA = {0, 0};
    objTargetPosB = {0, 0};
    moveSpeed = 0;
}

const GameManager& ObjMove::Game() {
    if (game_ == nullptr) game_ = &GameManager::Required(*this);
    return *game_;
}

void ObjMove::Update() {
    if (Game().GameState == GameState::Pause) return;
    Advance(time().deltaTime);
}

// Does not look at the pause state: the caller must. A step that would pass the target ends on it,
// and the rest of that frame's distance is dropped.
void ObjMove::Advance(float deltaTime) {
    engine::Transform& moved = transform();
    const engine::Vec2 p = MoveTowards(moved.Position().xy(), currentTargetPos, moveSpeed * deltaTime);
    moved.SetPosition({p.x, p.y, 0});
    const auto along = [this](engine::Vec2 v) { return isHorizontal ? v.x : v.y; };
    const float now = along(moved.Position().xy());
    // Compares with <= and >= rather than testing arrival, so an object laid outside the span
    // turns back too: with B at 3, one at 4 heads for A.
    if (now <= along(objTargetPosA)) currentTargetPos = objTargetPosB;
    if (now >= along(objTargetPosB)) currentTargetPos = objTargetPosA;
}

void ObjMove::MoveHorizontal(float moveDistance, float speed) {
    SetUpHorizontal(moveDistance, kEnemyMinSpeedShare * speed, speed);
}

void ObjMove::MoveVertical(float moveDistance, float speed) {
    SetUpVertical(moveDistance, kEnemyMinSpeedShare * speed, speed);
}

void ObjMove::MoveHorizontal() {
    const TileData_SO& data = GameManager::Required(*this).objectManager->tileData;
    SetUpHorizontal(data.Homove_MoveDistance, kTileMinSpeedShare * data.Homove_Speed, data.Homove_Speed);
}

void ObjMove::MoveVertical() {
    const TileData_SO& data = GameManager::Required(*this).objectManager->tileData;
    SetUpVertical(data.Vemove_MoveDistance, kTileMinSpeedShare * data.Vemove_Speed, data.Vemove_Speed);
}

void ObjMove::SetUpHorizontal(float moveDistance, float minSpeed, float maxSpeed) {
    isHorizontal = true;
    const float y = transform().Position().y;
    // Absolute x values, whatever the spawn x: A in [-rightEdge, 0], B in [0.5 D, D].
    objTargetPosA = {-random().Range(0.0f, GameManager::Required(*this).rightEdge), y};
    objTargetPosB = {random().Range(kMinTravelShare * moveDistance, moveDistance), y};
    currentTargetPos = random().Range(0, 2) == 0 ? objTargetPosA : objTargetPosB;
    moveSpeed = random().Range(minSpeed, maxSpeed);
}

void ObjMove::SetUpVertical(float moveDistance, float minSpeed, float maxSpeed) {
    isHorizontal = false;
    const engine::Vec2 start = transform().Position().xy();
    // The start is the lowest point, which ObjectManager relies on when it wakes resting enemies
    // by the height they were laid at.
    objTargetPosA = start;
    // With D = 4, B lies 2 to 4 above the start.
    objTargetPosB = {start.x, start.y + random().Range(kMinTravelShare * moveDistance, moveDistance)};
    currentTargetPos = random().Range(0, 2) == 0 ? objTargetPosA : objTargetPosB;
    moveSpeed = random().Range(minSpeed, maxSpeed);
}

} // namespace skyhop
