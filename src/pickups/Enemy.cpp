/*
 * Carries an enemy from its spawn to its return to the pool. Init resets the object and chooses
 * sprite and movement by kind; on contact, the hero's vertical speed decides which of the two
 * dies. A stomped enemy pays out score and coins, tumbles away without its collider and is handed
 * to the pool after a delay. As the objects are reused, Init has to undo whatever EnemyDead
 * changes.
 */
#include "pickups/Enemy.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameManager.h"
#include "game/Saturating.h"
#include "player/Player.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"

#include <cmath>
#include <string>

namespace skyhop {
namespace {

constexpr int kLadybugSprite = 0;
constexpr int kBeeSprite = 1;
constexpr int kSpiderSprite = 2;
constexpr int kOwlFirstSprite = 3;
constexpr int kOwlSpriteEnd = 5; // exclusive: the owl shows sprite 3 or 4

constexpr float kLadybugDistance = 0.5f;
constexpr float kLadybugSpeed = 5;
constexpr float kBeeDistance = 5;
constexpr float kBeeSpeed = 3;
constexpr float kSpiderDistance = 1;
constexpr float kSpiderSpeed = 2;
constexpr float kOwlEdgeShare = 0.75f;
constexpr float kOwlSpeed = 3;
constexpr float kWebHeight = 2.5f;

constexpr int kStompScore = 20;
constexpr int kStompCoins = 5;
constexpr float kStompBounce = 0.7f;
constexpr float kStompRumble = 0.4f;
constexpr int kStompRumbleTime = 120; // milliseconds

// Whole degrees with an exclusive end, as for the owl's sprites: -180 to 179.
constexpr int kSpinAngleMin = -180;
constexpr int kSpinAngleEnd = 180;
constexpr float kSpinTimeMin = 0.5f;
constexpr float kSpinTimeMax = 0.8f;
constexpr float kDeadGravityScale = 2;
constexpr float kDeathImpulse = 6;
constexpr float kRecycleDelay = 3;

} // namespace

// The other methods use these pointers without a check, so the object must carry all four
// components.
void Enemy::Awake() {
    spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
    _objMove = GetComponent<ObjMove>();
    rigidbody_ = GetComponent<engine::Rigidbody2D>();
    collider_ = GetComponent<engine::Collider2D>();
    // Reused all run long: a new look must not allocate.
    spriteRenderer_->MakeRoomFor(enemySpriteArray);
}

// Clears the traces of an earlier life: Wake returns a resting body to the physics world, the
// rotation undoes the death spin, zero gravity and velocity end the fall, and the collider works
// again. The type is cast as it comes, so callers must pass 0 to 3.
void Enemy::Init(int enemyType, engine::Vec3 spawnPos) {
    Wake();
    transform().SetRotation(0);
    currentEnemyType = static_cast<EnemyType>(enemyType);
    transform().SetPosition(spawnPos);
    ChangeSprite(spawnPos);
    rigidbody_->SetGravityScale(0);
    collider_->SetEnabled(true);
    rigidbody_->SetVelocity({0, 0});
}

void Enemy::ChangeSprite(engine::Vec3 spawnPos) {
    switch (currentEnemyType) {
    case EnemyType::RedLadybug:
        spriteRenderer_->sprite = enemySpriteArray[kLadybugSprite];
        _objMove->MoveHorizontal(kLadybugDistance, kLadybugSpeed);
        break;
    case EnemyType::YellowBlueBee:
        spriteRenderer_->sprite = enemySpriteArray[kBeeSprite];
        _objMove->MoveVertical(kBeeDistance, kBeeSpeed);
        break;
    case EnemyType::PurpleSpider: {
        spriteRenderer_->sprite = enemySpriteArray[kSpiderSprite];
        _objMove->MoveVertical(kSpiderDistance, kSpiderSpeed);
        // The web belongs to the generator, so the end-of-run clearing removes it; the spider forgets it.
        engine::GameObject& generator = GameManager::Required(*this).objectManager->gameObject();
        // The web hangs above the spider's spawn point: for a spawn at height 10 it is placed at
        // 12.5.
        const engine::Vec3 webPos{spawnPos.x, spawnPos.y + kWebHeight, spawnPos.z};
        PoolManager::Required(*this).GetPlaced(*SpiderWeb, webPos, &generator).transform().SetRotation(0);
        break;
    }
    case EnemyType::BrownOwl: {
        const int look = random().Range(kOwlFirstSprite, kOwlSpriteEnd);
        spriteRenderer_->sprite = enemySpriteArray[look];
        // The left edge is negative in a view centred on 0, hence the absolute value: an edge at
        // -4 gives a distance of 3.
        _objMove->MoveHorizontal(kOwlEdgeShare * std::abs(GameManager::Required(*this).leftEdge), kOwlSpeed);
        break;
    }
    }
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    // After the end of a run a touch does nothing: the hero cannot die again, and no coins are
    // added once EndRun has saved them.
    if (!other.gameObject().CompareTag("Player") || GameManager::RunIsOver()) return;
    Player& hero = *other.gameObject().GetComponent<Player>();
    // A rising hero has hit the enemy from below and dies. Standing still counts as a stomp: a
    // speed of 0.1 is deadly, 0 and -3 are not.
    if (hero.Body().Velocity().y > 0) {
        AudioManager::Required(*this).PlayAudio(random().Range(clips::kDeathFirst, clips::kDeathEnd), false);
        hero.PlayerDeadMethod();
        return;
    }
    AudioManager::Required(*this).PlayAudio(random().Range(clips::kStompFirst, clips::kStompEnd), false);
    AudioManager::Required(*this).Rumble(kStompRumble, kStompRumbleTime);
    GUIManager& ui = GUIManager::Required(*this);
    // The score display is handed the points of this stomp, the coin display below the run's new
    // total.
    ui.GameWindow->RefreshScoreUI(kStompScore);
    ui.thisTimeCoinNumber = SaturatingAdd(ui.thisTimeCoinNumber, kStompCoins);
    ui.GameWindow->RefreshCoinUI(ui.thisTimeCoinNumber);
    engine::Log("当局的金币数量为 ", ui.thisTimeCoinNumber);
    // Switches the collider off before the hero bounces, so the same enemy cannot be touched again
    // on the way up.
    EnemyDead();
    hero.Jump(kStompBounce);
}

void Enemy::EnemyDead() {
    const float angle = static_cast<float>(random().Range(kSpinAngleMin, kSpinAngleEnd));
    const float spinTime = random().Range(kSpinTimeMin, kSpinTimeMax);
    scene().Tweens().Rotate(gameObject(), angle, spinTime).Decorative();
    collider_->SetEnabled(false);
    // The old movement is cleared before the impulse, so the body hops up from rest; the doubled
    // gravity then pulls it down.
    rigidbody_->SetVelocity({0, 0});
    rigidbody_->SetGravityScale(kDeadGravityScale);
    rigidbody_->AddImpulse({0, kDeathImpulse});
    // Leaves three seconds for the tumble before the object goes back to the pool.
    Invoke(&Enemy::EnemyRecycle, kRecycleDelay);
}

void Enemy::Rest() {
    rigidbody_->SetEnabled(false);
}

void Enemy::Wake() {
    rigidbody_->SetEnabled(true);
}

void Enemy::EnemyRecycle() {
    PoolManager::Required(*this).ObjEnqueue("Enemy", gameObject());
}

} // namespace skyhop
