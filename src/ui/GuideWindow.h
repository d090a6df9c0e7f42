#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace skyhop {

// The five-page guide. Opened from the start screen with the pop-up animation, or from the first-game prompt
// while play is paused; closing handles both.
class GuideWindow : public engine::Component {
public:
    static constexpr int kPageCount = 5;

    engine::Text* pageString = nullptr;
    std::vector<engine::GameObject*> allObj; // the pages, by index
    engine::Button* leftPage = nullptr;
    engine::Button* rightPage = nullptr;
    std::vector<engine::Image*> heroPictures; // the pages' pictures of the player's own hero
    std::array<std::string, 6> players;       // hero sprites by hero index

    // Opens on page 1, every picture of the player's hero showing the chosen one.
    void OnEnable() override;

    void Btn_Left();
    void Btn_Right();
    void Btn_CloseSelf();
    void InvokeCloseWindow();

    int Page() const { return page; }

private:
    void SwitchUI();
    void ShowChosenHero();

    int page = 0;
};

} // namespace skyhop
