#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animation;
class GameObject;
} // namespace engine

namespace skyhop {

// The screen the game opens on: start a run, open the guide, the settings, the daily sign-in and the shop.
// Child 0 carries the closing animation (its length is a run's start delay), child 1 the one played with it.
// Child 0, the title, goes with the main block (child 1) when the shop opens and slides back in beside it.
class GameStartWindow : public engine::Component {
public:
    engine::Animation* startAniClose = nullptr; // taken from child 0 when the screen is created
    engine::Animation* startUpAni = nullptr;    // taken from child 1 when the screen is created
    engine::Animation* playerAni = nullptr;     // the hero's idle animation
    engine::GameObject* SettingWindow = nullptr;
    engine::GameObject* RewardWindow = nullptr;
    engine::GameObject* MainUI = nullptr;
    engine::GameObject* ShopWindow = nullptr; // null until the shop is built
    engine::GameObject* guideBtn = nullptr;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // From PLAY until the screen is gone: its other controls do nothing then.
    bool IsClosing() const;

    void OpenGameStartMainInfo();
    void Btn_StartGame();
    void Btn_OpenGuide();
    void Btn_OpenSettingWindow();
    void Btn_OpenRewardWindow();
    void Btn_OpenShopWindow();
};

} // namespace skyhop
