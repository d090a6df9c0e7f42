/*
 * Turns a trigger contact with an object tagged Player into a bounce sound and a jump.
 */
#include "world/Platform.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

namespace skyhop {
namespace {

constexpr float kBounce = 1;

} // namespace

void Platform::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    AudioManager::Required(*this).PlayAudio(clips::kBounce, false);
    // The tag must imply a Player component: the pointer is used unchecked.
    other.gameObject().GetComponent<Player>()->Jump(kBounce);
}

} // namespace skyhop
