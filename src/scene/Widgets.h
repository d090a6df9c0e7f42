#pragma once

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
} // namespace engine

// Small builders of interface elements, in reference units (1080 x 1920).
namespace scene::widgets {

inline const engine::Color kInk{0.12f, 0.2f, 0.35f, 1};
inline const engine::Color kWhite{1, 1, 1, 1};
inline const engine::Color kClear{1, 1, 1, 0};
inline constexpr engine::Vec2 kTop{0.5f, 1};
inline constexpr engine::Vec2 kBottom{0.5f, 0};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0, 1};
inline constexpr engine::Vec2 kTopRight{1, 1};
inline constexpr engine::Vec2 kButtonSize{420, 140};

// An element anchored at one point of its parent.
engine::GameObject& AddPanel(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// An element stretched over its whole parent.
engine::GameObject& AddFullPanel(engine::Scene& scene, engine::GameObject& parent, const char* name);
// A full-screen layer that dims what lies below and takes the presses meant for it.
engine::GameObject& AddDimmedLayer(engine::Scene& scene, engine::GameObject& parent, const char* name);
// Shows the dimmed layer (built just before the window, so it lies below) exactly while the window shows.
void DimWhileShown(engine::GameObject& window, engine::GameObject& layer);
// Raises a full-screen layer's centre by y while it still covers the whole screen, so what is laid out from
// its centre moves up with it.
void RaiseCentre(engine::GameObject& layer, float y);
engine::Image& AddImage(engine::Scene& scene, engine::GameObject& parent, const char* name,
                        const char* sprite, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A picture that lets presses through to what lies behind it.
engine::Image& AddDecoration(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             const char* sprite, engine::Vec2 anchor, engine::Vec2 position,
                             engine::Vec2 size);
engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name, const char* text,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize);
// A number that may grow: it stays on one line and shrinks to fit its box.
engine::Text& AddNumberLabel(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize);
// A large button with a white caption, anchored at the centre of its parent.
engine::Button& AddButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* sprite, const char* text, engine::Vec2 position,
                          engine::Vec2 size = kButtonSize);
// The ring round the control the keys and pads reach, drawn above everything else on the canvas: its last
// child.
void AddFocusRing(engine::Scene& scene, engine::GameObject& canvas);
// A round button showing an icon.
engine::Button& AddIconButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              const char* icon, engine::Vec2 anchor, engine::Vec2 position, float diameter);

} // namespace scene::widgets
