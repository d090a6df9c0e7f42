#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class InputField;
} // namespace engine

namespace skyhop {

// The developer gate and, behind the access code, the panel that grants coins, gives a one-time gift and
// deletes every stored key. The gate itself chooses the click-and-keys mode and shows whether it is current.
class TestUI : public engine::Component {
public:
    static constexpr int kAddedCoins = 1688;
    static constexpr int kGiftCoins = 500;

    engine::GameObject* TestUIObj =
        nullptr;                        // the panel, shown once the code is accepted; its tools act only then
    engine::InputField* pass = nullptr; // where the code is typed; it shows dots only
    engine::GameObject* rewardBtn = nullptr;
    engine::GameObject* txtReward = nullptr;
    engine::GameObject* ClickMode = nullptr; // its ring and tick mark the click-and-keys mode as current
    std::string accessCode;                  // from the set-up data; empty never unlocks

    // Each showing starts locked, with nothing typed.
    void OnEnable() override;
    // Escape (the back key) closes the gate, as its close button does.
    void Update() override;

    void Btn_OpenDevoloperInterface();
    void Btn_CloseSelf();
    void Btn_DuiBiPassWord();
    void Btn_CloseTestUI();
    void Btn_AddCoin();
    // Once: the flag and the balance are written together, and only while the flag reads 0.
    void Btn_RewardCoin();
    void Btn_DeleteAllKey();

    void SwitchUI();
    void SwitchControlModeImage(int index);

private:
    bool Unlocked() const;
    void Lock();

    int reward = 0;
    float aniTime = 0.3f;
};

} // namespace skyhop
