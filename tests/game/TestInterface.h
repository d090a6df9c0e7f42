#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"

// The interface manager with the three windows the rules drive (HUD, game over, coin counter), for tests that
// build a small scene of their own.
namespace game_test {

struct TestInterface {
    engine::GameObject* canvas = nullptr;
    skyhop::GUIManager* ui = nullptr;
    skyhop::GameAndPauseWindow* hud = nullptr;
};

inline engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Text>();
}

inline TestInterface BuildTestInterface(engine::Scene& s) {
    TestInterface built;
    built.canvas = &s.CreateObject("Canvas");
    built.canvas->AddComponent<engine::Canvas>();
    engine::GameObject& hud = s.CreateObject("GameWindow", built.canvas);
    hud.AddComponent<engine::RectTransform>();
    built.hud = &hud.AddComponent<skyhop::GameAndPauseWindow>();
    built.hud->scoreTxt = &AddLabel(s, hud, "Score");
    built.hud->coinNumberTxt = &AddLabel(s, hud, "Coins");
    engine::GameObject& over = s.CreateObject("OverWindow", built.canvas);
    over.AddComponent<engine::RectTransform>();
    auto& overWindow = over.AddComponent<skyhop::OverWindow>();
    overWindow.thisScore = &AddLabel(s, over, "Panel");
    overWindow.bestScore = &AddLabel(s, over, "Best");
    overWindow.thisCoinNumber = &AddLabel(s, over, "RunCoins");
    over.SetActive(false);
    engine::GameObject& coins = s.CreateObject("CoinWindow", built.canvas);
    coins.AddComponent<engine::RectTransform>();
    auto& coinWindow = coins.AddComponent<skyhop::CoinWindow>();
    coinWindow.coinNumber = &AddLabel(s, coins, "Balance");
    built.ui = &s.CreateObject("GUIManager").AddComponent<skyhop::GUIManager>();
    built.ui->GameWindow = built.hud;
    built.ui->OverWindow = &overWindow;
    built.ui->CoinWindow = &coinWindow;
    return built;
}

} // namespace game_test
