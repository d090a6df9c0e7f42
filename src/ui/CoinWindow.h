#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace skyhop {

// The coin counter: shows the balance and counts from the old to the new value when it changes.
// Child 0 and its child 1 hold layout groups that follow the length of the number.
class CoinWindow : public engine::Component {
public:
    static constexpr float kCountUpTime = 0.5f;

    engine::Text* coinNumber = nullptr;

    void RefreshCoinUI(int lastCoin, int changed, bool isOpenAni);
    void RefreshUI();
};

} // namespace skyhop
