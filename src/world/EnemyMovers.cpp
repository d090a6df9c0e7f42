#include "world/EnemyMovers.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "world/ObjMove.h"

#include <algorithm>

namespace skyhop {

const GameManager& EnemyMovers::Game() {
    if (game_ == nullptr) game_ = &GameManager::Required(*this);
    return *game_;
}

void EnemyMovers::Add(ObjMove& mover) {
    if (std::find(movers_.begin(), movers_.end(), &mover) == movers_.end()) movers_.push_back(&mover);
}

void EnemyMovers::Update() {
    const bool paused = Game().GameState == GameState::Pause;
    const float deltaTime = time().deltaTime;
    // Enemies put back in the pool or cleared away leave the loop; they are destroyed no sooner than the
    // frame after, so none is read once gone.
    std::size_t kept = 0;
    for (ObjMove* mover : movers_) {
        const engine::GameObject& enemy = mover->gameObject();
        if (!enemy.ActiveInHierarchy() || enemy.IsDestroyed()) continue;
        movers_[kept++] = mover;
        if (!paused) mover->Advance(deltaTime);
    }
    movers_.resize(kept);
}

} // namespace skyhop
