#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Wiring.h"
#include "world/TileType.h"

#include <array>
#include <string>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace skyhop {

class ObjMove;

// A platform of the column: its kind, its sprite and movement, and its reaction to the falling hero.
class TileGrid : public engine::Component {
public:
    static constexpr engine::ChildSlot kEffect{0, "Effect"}; // the superjump's burst
    std::array<std::string, kTileTypeCount> tileSpriteArray; // by TileType value
    TileType currentTileType = TileType::NormalGreen;
    bool isHaveItem = false;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Init(TileType tileType, engine::Vec3 spawnPos);
    engine::Rigidbody2D& Body() const { return *rigidbody_; }

private:
    void ChangeColorAndMethod();

    engine::SpriteRenderer* spriteRenderer_ = nullptr;
    engine::Rigidbody2D* rigidbody_ = nullptr;
    ObjMove* _objMove = nullptr;
    engine::Vec2 pictureSize_; // the template's picture size; the spring platform's picture is taller
};

} // namespace skyhop
