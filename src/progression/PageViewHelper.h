#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace skyhop {

class PageView;

// Shows the carousel's page number, counted from 1, in a label.
class PageViewHelper : public engine::Component {
public:
    engine::Text* pageNumber = nullptr;

    void Start() override;
    void Update() override;

private:
    skyhop::PageView* pageView = nullptr; // on the same object
    int CurrentObjIndex = 0;
};

} // namespace skyhop
