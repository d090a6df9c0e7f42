#include "world/TileGrid.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Wiring.h"
#include "player/Player.h"
#include "world/ObjMove.h"

namespace skyhop {
namespace {

// The effect, and a hat or rocket with the one it carried, which leaves at the end of the frame.
constexpr int kChildrenWithItem = 3;
constexpr float kSpringPictureStretch = 1.5f; // the spring rises half the platform's height above it

constexpr float kBounce = 1;
constexpr float kSuperBounce = 1.25f;
constexpr float kBrokenFallGravity = 3;
constexpr float kOnceJumpFallGravity = 1.5f;

void PlayClip(const engine::Component& asker, int index) {
    AudioManager::Required(asker).PlayAudio(index, false);
}

} // namespace

void TileGrid::Awake() {
    spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
    rigidbody_ = GetComponent<engine::Rigidbody2D>();
    _objMove = GetComponent<ObjMove>();
    pictureSize_ = spriteRenderer_->size;
    // A platform is reused all run long: changing its kind or carrying an item must not allocate.
    spriteRenderer_->MakeRoomFor(tileSpriteArray);
    gameObject().ReserveChildren(kChildrenWithItem);
}

void TileGrid::Init(TileType tileType, engine::Vec3 spawnPos) {
    currentTileType = tileType;
    isHaveItem = false;
    rigidbody_->SetGravityScale(0);
    transform().SetPosition(spawnPos);
    ChangeColorAndMethod();
    engine::ChildAt(gameObject(), kEffect).SetActive(false);
}

void TileGrid::ChangeColorAndMethod() {
    _objMove->SetEnabled(false);
    spriteRenderer_->sprite = tileSpriteArray[static_cast<std::size_t>(currentTileType)];
    spriteRenderer_->size = pictureSize_;
    switch (currentTileType) {
    case TileType::SuperjumpRed:
        spriteRenderer_->size.y = pictureSize_.y * kSpringPictureStretch;
        break;
    case TileType::HorizontalmoveBlue:
        _objMove->SetEnabled(true);
        _objMove->MoveHorizontal();
        break;
    case TileType::VerticalmoveBlue:
        _objMove->SetEnabled(true);
        _objMove->MoveVertical();
        break;
    case TileType::NormalGreen:
    case TileType::BrokenBrown:
    case TileType::OncejumpYellow:
        break;
    }
}

void TileGrid::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Player& hero = *other.gameObject().GetComponent<Player>();
    // One-way: only a falling hero lands; a rising or momentarily still one passes through.
    if (!(hero.Body().Velocity().y < 0)) return;
    switch (currentTileType) {
    case TileType::NormalGreen:
    case TileType::HorizontalmoveBlue:
    case TileType::VerticalmoveBlue:
        PlayClip(*this, clips::kBounce);
        hero.Jump(kBounce);
        break;
    case TileType::BrokenBrown:
        PlayClip(*this, clips::kBreak);
        rigidbody_->SetGravityScale(kBrokenFallGravity);
        break;
    case TileType::OncejumpYellow:
        PlayClip(*this, clips::kOnceJump);
        hero.Jump(kBounce);
        rigidbody_->SetGravityScale(kOnceJumpFallGravity);
        break;
    case TileType::SuperjumpRed:
        PlayClip(*this, clips::kSuperBounce);
        hero.Jump(kSuperBounce);
        engine::ChildAt(gameObject(), kEffect).SetActive(true);
        break;
    }
}

} // namespace skyhop
