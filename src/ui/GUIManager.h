#pragma once

#include "engine/scene/Singleton.h"

namespace skyhop {

class CoinWindow;
class GameAndPauseWindow;
class OverWindow;

// The interface manager: the coin balance between runs, this run's coins and score, the best score, the
// in-memory copies of the control settings, and which windows show.
class GUIManager : public engine::Singleton<GUIManager> {
public:
    GameAndPauseWindow* GameWindow = nullptr;
    skyhop::OverWindow* OverWindow = nullptr;
    skyhop::CoinWindow* CoinWindow = nullptr;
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
    void SaveCoinNumber(bool isGameover, int number);
    void SaveBestScore(int scoreThis);

private:
    int coinAllNumber = 0;
};

} // namespace skyhop
