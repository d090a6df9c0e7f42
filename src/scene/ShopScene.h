#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace skyhop {
class ShopWindow;
}

namespace scene {

struct GameConfig;

// The hero shop, inactive: a carousel of the six hero pages with its page arrows and number, the tabs, the
// buy and choose buttons, the in-use marks, and the purchase burst's hidden template.
skyhop::ShopWindow& BuildShopWindow(engine::Scene& scene, engine::GameObject& canvas,
                                    const GameConfig& config);

} // namespace scene
