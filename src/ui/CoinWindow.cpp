#include "ui/CoinWindow.h"

#include "engine/Log.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace skyhop {
namespace {

const engine::Vec3 kPaymentEffectPosition{1.5f, 4.5f, 0};

void Rebuild(engine::GameObject* object) {
    if (object == nullptr) return;
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// The whole value shown part of the way from one balance to the other, rounded down and never past either
// end.
long long CountUpValue(int from, int to, float way) {
    const double moved = std::floor((static_cast<double>(to) - from) * way);
    return std::clamp(from + static_cast<long long>(moved), static_cast<long long>(std::min(from, to)),
                      static_cast<long long>(std::max(from, to)));
}

} // namespace

void CoinWindow::OnEnable() {
    if (!countUpWaiting_) return;
    countUpWaiting_ = false;
    CountUp(countUpFrom_, GUIManager::Required(*this).CoinAllNumber());
}

void CoinWindow::RefreshCoinUI(int lastCoin, int changed, bool isOpenAni) {
    if (!isOpenAni) {
        coinNumber->text = std::to_string(GUIManager::Required(*this).CoinAllNumber());
        RefreshUI();
        return;
    }
    if (gameObject().ActiveInHierarchy()) {
        CountUp(lastCoin, changed);
        return;
    }
    // Hidden, as at game over: it shows the old balance and counts up once it is on screen.
    if (!countUpWaiting_) countUpFrom_ = lastCoin;
    countUpWaiting_ = true;
    coinNumber->text = std::to_string(countUpFrom_);
}

void CoinWindow::CountUp(int from, int to) {
    // Not bound to the window: hidden half-way, the count still ends on the balance.
    engine::Text* label = coinNumber;
    engine::Ref<CoinWindow> self = gameObject().RefTo<CoinWindow>();
    // The tween runs over the fraction of the way: a float balance loses whole coins near the 32-bit limit.
    scene()
        .Tweens()
        .Number({}, 0, 1, kCountUpTime,
                [label, self, from, to](float way) {
                    if (self) label->text = std::to_string(CountUpValue(from, to, way));
                })
        .OnComplete([label, self] {
            if (!self) return;
            label->text = std::to_string(GUIManager::Required(*self).CoinAllNumber());
            self->RefreshUI();
        });
}

void CoinWindow::RefreshUI() {
    engine::GameObject* child = gameObject().Child(0);
    Rebuild(child);
    if (child != nullptr) Rebuild(child->Child(1));
}

void CoinWindow::OpenPaymentEffect() {
    engine::Log("开启花钱的特效");
    engine::GameObject& copy = scene().Instantiate(*paymentEffect, kPaymentEffectPosition);
    copy.transform().SetRotation(0);
    // The template waits hidden; its copy plays when shown.
    copy.SetActive(true);
    if (gameObject().ActiveInHierarchy())
        StartRoutine(DestroyEffect(copy.GetComponent<engine::ParticleEffect>()));
}

engine::Routine CoinWindow::DestroyEffect(engine::ParticleEffect* effect) {
    const engine::Ref<engine::ParticleEffect> copy = effect->gameObject().RefTo<engine::ParticleEffect>();
    while (copy && !copy->IsStopped())
        co_await engine::WaitForFrame{};
    if (copy) Destroy(copy->gameObject());
}

} // namespace skyhop
