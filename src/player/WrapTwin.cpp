/*
 * Checks in each late frame, after the hero's move in Update, whether the picture sticks out past
 * a side edge, and shows the copy one view width away if so. The look is copied anew each time, so
 * the copy follows a change of picture. It reads original without a null check, so that has to be
 * set beforehand.
 */
#include "player/WrapTwin.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameManager.h"

#include <cmath>

namespace skyhop {

void WrapTwin::Awake() {
    twin_ = GetComponent<engine::SpriteRenderer>();
}

void WrapTwin::LateUpdate() {
    const GameManager& game = GameManager::Required(*this);
    const engine::Transform& hero = original->transform();
    const float heroScale = hero.LossyScale().x;
    // The scale is negative when the hero faces right, hence the absolute value.
    const float halfWidth = original->size.x * std::abs(heroScale) / 2;
    const float x = hero.Position().x;
    const float viewWidth = game.rightEdge - game.leftEdge;
    float shift = 0;
    // With edges at -5 and 5 and a half width of 1, a hero at -4.5 reaches -5.5, so the copy
    // stands at 5.5.
    if (x - halfWidth < game.leftEdge) shift = viewWidth;
    if (x + halfWidth > game.rightEdge) shift = -viewWidth;
    twin_->SetEnabled(shift != 0 && original->Enabled());
    // A scale of 0 would make the division below fail.
    if (shift == 0 || heroScale == 0) return;
    twin_->sprite = original->sprite;
    twin_->color = original->color;
    twin_->size = original->size;
    twin_->sortingOrder = original->sortingOrder;
    // The hero's x scale turns it to face its way; the twin, its child, turns with it.
    transform().SetLocalPosition({shift / heroScale, 0, 0});
}

} // namespace skyhop
