#pragma once

#include "engine/scene/Singleton.h"

namespace engine {
class GameObject;
}

namespace skyhop {

class CoinWindow;
class GameAndPauseWindow;
class GameStartWindow;
class GuideWindow;
class MoveTipsWindow;
class OverWindow;
class TipsWindow;

// The interface manager: the coin balance between runs, this run's coins and score, the best score, the
// in-memory copies of the control settings, which windows show, payments, and the shared pop-up animation.
class GUIManager : public engine::Singleton<GUIManager> {
public:
    GameStartWindow* StartWindow = nullptr;
    GameAndPauseWindow* GameWindow = nullptr;
    engine::GameObject* DevoloperInterface = nullptr; // the developer gate
    skyhop::OverWindow* OverWindow = nullptr;
    skyhop::MoveTipsWindow* MoveTipsWindow = nullptr;
    skyhop::CoinWindow* CoinWindow = nullptr;
    skyhop::GuideWindow* GuideWindow = nullptr;
    skyhop::TipsWindow* TipsWindow = nullptr;
    int thisTimeCoinNumber = 0;
    int bestScore = 0;
    int thisScore = 0;
    int PlayerAmount = 6;
    float width = 0;
    float widthofshop = 0;
    float height = 0;
    int OperationMode = 110;
    int IsFirstOpenGame = 0;
    int SliderForceValue = 2;
    float windowAniTime = 0.3f;

    int CoinAllNumber() const { return coinAllNumber; }

    void UIStartInit();
    void ThisTimeDataClear();
    void ToGameWindowInitUI();
    void OpenMoveTipsAni();
    void SaveCoinNumber(bool isGameover, int number);
    void SaveBestScore(int scoreThis);
    // True when paid; too few coins shows a toast and changes nothing, a negative price is refused.
    bool PaymentCoin(int payNumber);
    // The window is already shown; it grows and spins into place.
    void UniversalWindowAniOpen(engine::GameObject& r);
    // The caller hides the window itself after windowAniTime, half-way through the shrinking spin.
    void UniversalWindowAniClose(engine::GameObject& r);

private:
    int coinAllNumber = 0;
};

} // namespace skyhop
