#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "pickups/EnemyType.h"

#include <array>
#include <string>

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace skyhop {

class ObjMove;

// An enemy floating between platforms: stomped from above for score and coins, deadly from below.
class Enemy : public engine::Component {
public:
    std::array<std::string, 5> enemySpriteArray; // ladybug, bee, spider, owl, owl's second look
    EnemyType currentEnemyType = EnemyType::RedLadybug;
    engine::GameObject* SpiderWeb = nullptr; // the web template

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Init(int enemyType, engine::Vec3 spawnPos);
    void EnemyRecycle();
    // Laid far above all that can meet it, an enemy keeps moving but leaves its body out of the physics
    // world, which then has one body fewer to look at each step, until it is woken.
    void Rest();
    void Wake();

private:
    void ChangeSprite(engine::Vec3 spawnPos);
    void EnemyDead();

    engine::SpriteRenderer* spriteRenderer_ = nullptr;
    ObjMove* _objMove = nullptr;
    engine::Rigidbody2D* rigidbody_ = nullptr;
    engine::Collider2D* collider_ = nullptr;
};

} // namespace skyhop
