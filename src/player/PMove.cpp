/*
 * Puts its object's local scale back to 1 on all three axes and logs the press.
 */
#include "player/PMove.h"

#include "engine/Log.h"
#include "engine/scene/Transform.h"

namespace skyhop {

void PMove::Btn_Test() {
    transform().SetLocalScale({1, 1, 1});
    engine::Log("点击了按钮");
}

} // namespace skyhop
