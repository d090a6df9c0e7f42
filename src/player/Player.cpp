/*
 * Runs the hero through a game: Init prepares it, then jumps, flights, steering and death change
 * its body and position. FixedUpdate steers by the chosen mode, applies the facing and wraps the
 * hero at the edges; Update lifts it during a flight, and LateUpdate passes its position to the
 * camera. Slides arrive separately, through the TouchControl event subscribed in Start. The
 * steering methods share faceDirection, which reaches the picture only in FixedUpdate, and
 * playerIsDead stops jumps, new flights and stepped steering.
 */
#include "player/Player.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "player/DataManger.h"
#include "player/TouchControl.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skyhop {
namespace {

constexpr engine::Vec3 kRunStart{0, -15, 0};
constexpr float kHatCameraMultiplier = 0.8f;
constexpr float kRocketCameraMultiplier = 0.5f;
constexpr float kRisingSpeedBoost = 0.01f; // extra flight speed per unit of upward speed at pick-up
constexpr float kDeadExtraGravity = 2;

constexpr float kTiltSpeed = 12;
constexpr float kTiltDeadZone = 0.05f;
constexpr float kTiltGain = 3;
constexpr float kFullTilt = 1;

// Sliding sensitivity by the settings slider's step.
struct SliderFactor {
    int step;
    float factor;
};
// Steps outside 2 to 5 fall back to kDefaultSliderFactor.
constexpr std::array<SliderFactor, 4> kSliderFactors{{{2, 1.5f}, {3, 2.0f}, {4, 2.5f}, {5, 3.0f}}};
constexpr float kDefaultSliderFactor = 1.0f;

// These values are written to the object's scale.x, so facing right mirrors the picture.
// MoveSideways also uses them as the sign of the movement.
constexpr float kFacingLeft = 1;
constexpr float kFacingRight = -1;

constexpr const char* kLeftArea = "ColliderLeft";
constexpr const char* kRightArea = "ColliderRight";

bool IsPlaying(const GameManager& game) {
    return game.GameState == GameState::Game;
}

// The hero's picture; an index outside the roster shows hero 0 rather than reading past the array.
int PictureIndex(int playerIndex) {
    return playerIndex >= 0 && playerIndex < kHeroCount ? playerIndex : 0;
}

} // namespace

void Player::Awake() {
    rigidbody_ = GetComponent<engine::Rigidbody2D>();
    collider_ = GetComponent<engine::Collider2D>();
    spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
}

void Player::Start() {
    gameObject().SetActive(false);
    TouchControl& tracker = TouchControl::Instance();
    tracker_ = tracker.gameObject().RefTo<TouchControl>();
    // The callback captures this, so OnDestroy has to unsubscribe it before the hero is gone.
    movedToken_ = tracker.Moved.Subscribe([this](engine::Vec2 obj, int n) { OneFingerDragOnMoved(obj, n); });
    // Slides are ignored until SetUpControlMode finds the sliding mode.
    isSlidingControl = false;
}

void Player::OnDestroy() {
    // The tracker may have been destroyed first; then there is nothing to unsubscribe from.
    if (TouchControl* tracker = tracker_.Get()) tracker->Moved.Unsubscribe(movedToken_);
    tracker_.Reset();
}

void Player::Init() {
    transform().SetPosition(kRunStart);
    playerIsDead = false;
    isFly = false;
    Dizzy->gameObject().SetActive(false);
    const DataManger& data = DataManger::Required(*this);
    playerName = data.playerName;
    spriteRenderer_->sprite = players[static_cast<std::size_t>(PictureIndex(data.playerIndex))];
    // Kept apart from the body's current scale, so that PlayerDeadMethod can add to the hero's own
    // value and Init can put it back.
    rigibodyGravityScale = data.playerGravity;
    jumpForce = data.playerJumpForce;
    // Undoes what PlayerDeadMethod left: the collider off and the gravity raised.
    collider_->SetEnabled(true);
    rigidbody_->SetVelocity({0, 0});
    rigidbody_->SetGravityScale(rigibodyGravityScale);
    SetUpControlMode();
}

void Player::Jump(float forceMutiply) {
    if (playerIsDead) return;
    // Clearing the speed first makes a jump equally strong whether the hero was falling or rising.
    // With jumpForce 10 and forceMutiply 1.5 the impulse is 15.
    rigidbody_->SetVelocity({0, 0});
    rigidbody_->AddImpulse({0, jumpForce * forceMutiply});
}

void Player::CheckLayout() const {
    // The results are dropped: these are the same lookups Fly and StopFly make, done without
    // waiting for a flight.
    engine::ChildAt(gameObject(), kHatLook);
    engine::ChildAt(gameObject(), kRocketLook);
}

void Player::Fly(float time, float speed, int childIndex) {
    if (playerIsDead) return;
    isFly = true;
    // Any index other than the hat's is treated as the rocket, here and in StopFly, so the look
    // that was shown is the one hidden.
    const bool hat = childIndex == kHatLook.index;
    cameraMoveTimeMutiply = hat ? kHatCameraMultiplier : kRocketCameraMultiplier;
    float factor = 1;
    const float v = rigidbody_->Velocity().y;
    // Read before the velocity is cleared below. Rising at 20 gives 1 + 0.01 * 20 = 1.2, so a
    // speed of 10 becomes 12; a falling or resting hero keeps factor 1.
    if (v > 0) factor = 1 + kRisingSpeedBoost * v;
    flySpeed = factor * speed;
    engine::Log("向上力为 ", factor);
    AudioManager::Required(*this).PlayAudio(random().Range(clips::kFlightFirst, clips::kFlightEnd), false);
    rigidbody_->SetVelocity({0, 0});
    collider_->SetEnabled(false);
    engine::GameObject& shown = engine::ChildAt(gameObject(), hat ? kHatLook : kRocketLook);
    shown.SetActive(true);
    if (!hat) shown.GetComponent<engine::Animation>()->Play();
    // A kinematic body ignores gravity and impulses, which leaves the climb to Update alone until
    // StopFly makes it dynamic again.
    rigidbody_->SetType(engine::BodyType::Kinematic);
    StartRoutine(StopFly(time, childIndex));
}

engine::Routine Player::StopFly(float time, int childIndex) {
    // Fly returns at once; the rest of this routine runs after the wait and reverses the flight's
    // changes.
    co_await engine::WaitForSeconds{time};
    cameraMoveTimeMutiply = 1;
    isFly = false;
    collider_->SetEnabled(true);
    engine::ChildAt(gameObject(), childIndex == kHatLook.index ? kHatLook : kRocketLook).SetActive(false);
    // Still at rest, so the hero falls from the top of the climb.
    rigidbody_->SetType(engine::BodyType::Dynamic);
}

void Player::PlayerDeadMethod() {
    Dizzy->gameObject().SetActive(true);
    Dizzy->Play();
    playerIsDead = true;
    // With no collider the hero drops past whatever is below it.
    collider_->SetEnabled(false);
    rigidbody_->SetVelocity({0, 0});
    // Added, not multiplied: a hero with gravity scale 1 falls at 3.
    rigidbody_->SetGravityScale(rigibodyGravityScale + kDeadExtraGravity);
    GameManager::Required(*this).GameOver();
}

void Player::Update() {
    // Comes before the early return, because the step count has to be reset on frames without a
    // flight too.
    KeepUnsteppedKeys();
    if (!IsPlaying(GameManager::Required(*this)) || playerIsDead || !isFly) return;
    engine::Vec3 position = transform().Position();
    // Scaled by the frame's time, not the fixed step's: at flySpeed 12 a frame of 0.05 s climbs
    // 0.6 units.
    position.y += flySpeed * time().deltaTime;
    transform().SetPosition(position);
}

void Player::FixedUpdate() {
    // Counted before any return, so KeepUnsteppedKeys can tell that a step ran in this frame.
    ++stepsThisFrame_;
    const GameManager& game = GameManager::Required(*this);
    if (!IsPlaying(game) || playerIsDead) {
        // Forgets remembered presses, or a key tapped during a pause would move the hero when play
        // resumes.
        unsteppedLeft_ = unsteppedRight_ = false;
        return;
    }
    MoveOperationMode();
    engine::Vec3 scale = transform().LocalScale();
    // Follows the steering, so the picture turns in the same step as the movement.
    scale.x = faceDirection;
    transform().SetLocalScale(scale);
    engine::Vec3 position = transform().Position();
    // Leaving one side enters at the other: with edges -5 and 5, x = -5.2 becomes 5. The next test
    // does not send it back, as 5 is not greater than 5.
    if (position.x < game.leftEdge) position.x = game.rightEdge;
    if (position.x > game.rightEdge) position.x = game.leftEdge;
    transform().SetPosition(position);
}

void Player::LateUpdate() {
    GameManager::Required(*this).CameraMove(transform().Position(), cameraMoveTimeMutiply);
}

void Player::SetUpControlMode() {
    // The mode is copied here, and MoveOperationMode goes by the copy rather than asking
    // GUIManager at each step.
    OperationMode = GUIManager::Required(*this).OperationMode;
    switch (OperationMode) {
    case kTiltMode:
        moveSpeed = kTiltSpeed;
        break;
    case kSlidingMode:
        // Lets OneFingerDragOnMoved act; this mode needs a scale for the slide rather than a
        // speed.
        isSlidingControl = true;
        moveScale = GetSliderForce();
        engine::Log("当前滑动值为 " + engine::FormatFloat(moveScale));
        break;
    case kClickMode:
        moveSpeed = DataManger::Required(*this).playerMoveSpeed;
        break;
    default:
        break;
    }
}

float Player::GetSliderForce() const {
    const int step = GUIManager::Required(*this).SliderForceValue;
    const auto found = std::find_if(kSliderFactors.begin(), kSliderFactors.end(),
                                    [step](const SliderFactor& entry) { return entry.step == step; });
    // Step 3 gives 2.0; step 1 is not in the table and gives 1.0.
    return found != kSliderFactors.end() ? found->factor : kDefaultSliderFactor;
}

// With a keyboard the arrow keys steer in every mode, so a desktop player can always play; so does a
// gamepad's stick.
void Player::MoveOperationMode() {
    // Called ahead of the switch, so the stick works whatever the mode; its movement adds to that
    // of the keys.
    MovePad();
    switch (OperationMode) {
    case kClickMode:
        MoveClickAndKeys();
        break;
    case kTiltMode:
        MoveTilt();
        MoveKeys();
        break;
    case kSlidingMode:
        // Only keys are handled here, since the slide itself moves the hero from the TouchControl
        // event.
        MoveKeys();
        break;
    default:
        break;
    }
}

void Player::MoveTilt() {
    const float a = input().accelerationX;
    float e = 0;
    if (a < -kTiltDeadZone) {
        faceDirection = kFacingLeft;
        // A tilt of -0.2 gives -0.6, or 7.2 units per second to the left at speed 12; -0.5 would
        // give -1.5 and is held at -1. Inside the dead zone e stays 0 and the facing is left as it
        // was.
        e = std::max(kTiltGain * a, -kFullTilt);
    } else if (a > kTiltDeadZone) {
        faceDirection = kFacingRight;
        e = std::min(kTiltGain * a, kFullTilt);
    }
    engine::Vec3 position = transform().Position();
    position.x += e * moveSpeed * time().fixedDeltaTime;
    transform().SetPosition(position);
}

void Player::MoveKeys() {
    const float speed = DataManger::Required(*this).playerMoveSpeed;
    // A key both held and remembered still moves the hero once per step. With both directions down
    // the moves cancel out and the hero ends facing right.
    if (input().leftKey || unsteppedLeft_) MoveSideways(kFacingLeft, speed);
    if (input().rightKey || unsteppedRight_) MoveSideways(kFacingRight, speed);
    // Used up by this step, so a short tap counts for one step only.
    unsteppedLeft_ = unsteppedRight_ = false;
}

// Full tilt of the stick moves the hero at its own move speed, as a held arrow key does.
void Player::MovePad() {
    const float steer = input().padSteer;
    // A centred stick must not reach MoveSideways, which would turn the hero even at speed 0.
    if (steer == 0) return;
    const float speed = DataManger::Required(*this).playerMoveSpeed;
    MoveSideways(steer < 0 ? kFacingLeft : kFacingRight, speed * std::abs(steer));
}

void Player::KeepUnsteppedKeys() {
    // When frames come faster than fixed steps, a key can be tapped and released with no step in
    // between. Such a press is remembered for the next MoveKeys; if a step did run, it has already
    // seen the key.
    if (stepsThisFrame_ == 0) {
        unsteppedLeft_ = unsteppedLeft_ || input().leftKey;
        unsteppedRight_ = unsteppedRight_ || input().rightKey;
    }
    stepsThisFrame_ = 0;
}

void Player::MoveClickAndKeys() {
    MoveKeys();
    const engine::InputState& in = input();
    const engine::EventSystem* events = engine::EventSystem::Current();
    // A press on the interface does not steer; without an event system that test is skipped.
    if (!in.pointerHeld || (events != nullptr && events->IsPointerOverUI())) return;
    const engine::Vec3 world = GameManager::Required(*this)._camera->ScreenToWorldPoint(
        {in.pointerPosition.x, in.pointerPosition.y, 0});
    // Only the first collider under the pointer counts, and it steers only if it carries one of
    // the two area tags.
    hit = scene().Physics().OverlapPointFirst(world.xy());
    if (hit == nullptr) return;
    if (hit->gameObject().CompareTag(kLeftArea)) MoveSideways(kFacingLeft, moveSpeed);
    if (hit->gameObject().CompareTag(kRightArea)) MoveSideways(kFacingRight, moveSpeed);
}

// Faces the given way and moves that way: facing 1 is toward smaller x.
void Player::MoveSideways(float direction, float speed) {
    faceDirection = direction;
    engine::Vec3 position = transform().Position();
    // At speed 10 and a step of 0.02 s, facing 1 changes x by -0.2 and facing -1 by +0.2.
    position.x -= faceDirection * speed * time().fixedDeltaTime;
    transform().SetPosition(position);
}

void Player::OneFingerDragOnMoved(engine::Vec2 obj, int n) {
    // A paused run is left where it stands: a slide over the pause panel would carry the hero out of the
    // view, with no wrap-around while paused.
    const GameManager& game = GameManager::Required(*this);
    if (!isSlidingControl || !IsPlaying(game)) return;
    engine::Vec3 position = transform().Position();
    // No time factor, as obj.x is already a distance, taken as a share of the width between the
    // edges: with moveScale 2, obj.x 0.1 and edges -5 and 5 the hero moves 2 units. Overshooting
    // an edge is wrapped by the next FixedUpdate.
    position.x += moveScale * obj.x * (game.rightEdge - game.leftEdge);
    transform().SetPosition(position);
    // Becomes scale.x as it comes, so n has to be 1 or -1 like the facing constants; another value
    // would resize the picture.
    faceDirection = static_cast<float>(n);
}

} // namespace skyhop
