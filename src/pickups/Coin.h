#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

// A coin: one coin and two points when the hero touches it.
class Coin : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void CoinRecycle();
};

} // namespace skyhop
