#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <vector>

namespace skyhop {

class GameManager;
class ObjMove;

// Moves the enemies in play from one loop, after every object's own Update as their movers did each on its
// own: an enemy's mover stays off as a component, so the scene does not call the movers one by one. Built
// after the rest of the scene, so a pause asked for in this frame's Update stops every enemy, as it stopped
// each.
class EnemyMovers : public engine::Component {
public:
    // Every call below is inlined: the call and its saved registers cost as much as a move's own sums.
    [[gnu::flatten]] void Update() override;

    // A mover just laid; one still in the loop is not added twice.
    void Add(ObjMove& mover);
    void Clear() { movers_.clear(); }
    void Reserve(std::size_t count) { movers_.reserve(count); }

private:
    const GameManager& Game();

    std::vector<ObjMove*> movers_;
    const GameManager* game_ = nullptr;
};

} // namespace skyhop
