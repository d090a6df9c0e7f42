#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace skyhop {

class GameManager;

// Moves its object back and forth between two turning points at a constant speed, except while paused.
class ObjMove : public engine::Component {
public:
    bool isHorizontal = true;

    void OnEnable() override;
    void Update() override;
    // One frame's move of deltaTime seconds, whoever calls it (EnemyMovers for the enemies).
    void Advance(float deltaTime);

    void MoveHorizontal(float moveDistance, float speed);
    void MoveVertical(float moveDistance, float speed);
    // The moving platforms' set-ups, from the generator's tuning table.
    void MoveHorizontal();
    void MoveVertical();

private:
    void Init();
    // The game's controller, looked up once: it outlives the movers of its scene.
    const GameManager& Game();
    void SetUpHorizontal(float moveDistance, float minSpeed, float maxSpeed);
    void SetUpVertical(float moveDistance, float minSpeed, float maxSpeed);

    engine::Vec2 currentTargetPos;
    engine::Vec2 objTargetPosA;
    engine::Vec2 objTargetPosB;
    float moveSpeed = 0;
    const GameManager* game_ = nullptr;
};

} // namespace skyhop
