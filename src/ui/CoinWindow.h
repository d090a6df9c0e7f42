#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Text;
} // namespace engine

namespace skyhop {

// The coin counter: shows the balance and counts from the old to the new value when it changes, while it is
// on screen (a change made while it is hidden counts up when it shows); a payment also bursts a particle
// effect. Child 0 and its child 1 hold layout groups that follow the number's length.
class CoinWindow : public engine::Component {
public:
    static constexpr float kCountUpTime = 0.5f;

    engine::Text* coinNumber = nullptr;
    engine::GameObject* paymentEffect = nullptr; // template carrying a ParticleEffect that stops by itself

    void OnEnable() override;

    void RefreshCoinUI(int lastCoin, int changed, bool isOpenAni);
    void OpenPaymentEffect();
    void RefreshUI();
    // Destroys the copy in the first frame its particles have stopped.
    engine::Routine DestroyEffect(engine::ParticleEffect* effect);

private:
    void CountUp(int from, int to);

    bool countUpWaiting_ = false; // the balance changed while the counter was hidden
    int countUpFrom_ = 0;
};

} // namespace skyhop
