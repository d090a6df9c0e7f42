#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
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

    void OnEnable() override;

    void Btn_Left();
    void Btn_Right();
    void Btn_CloseSelf();
    void InvokeCloseWindow();

    int Page() const { return page; }

private:
    void SwitchUI();

    int page = 0;
};

} // namespace skyhop
