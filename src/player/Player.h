#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Wiring.h"

#include <array>
#include <string>

namespace engine {
class Animation;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace skyhop {

class TouchControl;

// The hero in play: jumps, flies, wraps around the side edges, faces its way, drives the camera and dies.
// Steered sideways by the control mode of the run.
class Player : public engine::Component {
public:
    static constexpr int kTiltMode = 101;
    static constexpr int kSlidingMode = 110;
    static constexpr int kClickMode = 111;
    // What the hero wears in flight: the hat's and the rocket's looks (Fly's childIndex is one of theirs).
    static constexpr engine::ChildSlot kHatLook{0, "Hat"};
    static constexpr engine::ChildSlot kRocketLook{1, "Rocket"};

    std::array<std::string, 6> players; // hero pictures by hero index
    std::string playerName;
    float rigibodyGravityScale = 1;
    float jumpForce = 0;
    float moveSpeed = 0;
    engine::Animation* Dizzy = nullptr; // on the dizzy effect object, hidden at a run start
    bool isFly = false;
    float flySpeed = 0;
    float faceDirection = 1;
    float cameraMoveTimeMutiply = 1;
    bool playerIsDead = false;
    int OperationMode = 0;
    bool isSlidingControl = false;
    float moveScale = 1;
    engine::Collider2D* hit = nullptr; // the last shape under the pointer in click mode

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Init();
    void Jump(float forceMutiply);
    void Fly(float time, float speed, int childIndex);
    // The hero holds its flight looks where Fly looks for them; throws engine::LayoutError.
    void CheckLayout() const;
    void PlayerDeadMethod();
    void OneFingerDragOnMoved(engine::Vec2 obj, int n);

    engine::Rigidbody2D& Body() const { return *rigidbody_; }

private:
    engine::Routine StopFly(float time, int childIndex);
    void SetUpControlMode();
    float GetSliderForce() const;
    void MoveOperationMode();
    void MoveTilt();
    void MoveKeys();
    void MovePad();
    void MoveClickAndKeys();
    void MoveSideways(float direction, float speed);
    void KeepUnsteppedKeys();

    engine::Rigidbody2D* rigidbody_ = nullptr;
    engine::Collider2D* collider_ = nullptr;
    engine::SpriteRenderer* spriteRenderer_ = nullptr;
    engine::Ref<TouchControl> tracker_; // the touch tracker subscribed to, while it lives
    int movedToken_ = 0;                // the touch tracker subscription
    // Physics steps since the last frame hook, and the arrow keys held in frames that had none: a press
    // that ends within such a frame (most frames at 120 Hz) still moves the hero for one step.
    int stepsThisFrame_ = 0;
    bool unsteppedLeft_ = false;
    bool unsteppedRight_ = false;
};

} // namespace skyhop
