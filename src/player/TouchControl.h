#pragma once

#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace skyhop {

// The finger being followed.
struct TouchInfo {
    int fingerId = -1;
    engine::Vec2 startPosition;
    bool active = false;
};

// Turns raw touches into one stream of horizontal slide reports for the sliding control: it follows the
// earliest finger down and hands over to the next one in arrival order when it lifts.
class TouchControl : public engine::Component {
public:
    // The tracker; made on a new scene object named "TouchControl" when there is none.
    static TouchControl& Instance();

    engine::Event<engine::Vec2, int> Moved;
    engine::Vec2 debugCurrentPosition;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ClearEarliest();

private:
    void SetEarliest(const engine::Touch& touch);
    void SolveEarliest(const engine::Touch& touch);
    void SolveOther(const engine::Touch& touch);
    void ReportMove(const engine::Touch& touch);

    static inline engine::Ref<TouchControl> _instance;

    TouchInfo earliest;
    std::vector<int> others;
    engine::Vec2 detraPositionScreenPercent;
    float lastSlipingPos = 0;
    int dir = 0;
};

} // namespace skyhop
