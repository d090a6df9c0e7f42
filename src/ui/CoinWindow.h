#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace skyhop {

// The coin counter that shows the balance.
class CoinWindow : public engine::Component {
public:
    engine::Text* coinNumber = nullptr;

    void RefreshCoinUI(int lastCoin, int changed, bool isOpenAni);
};

} // namespace skyhop
