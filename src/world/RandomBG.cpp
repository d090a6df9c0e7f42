/*
 * Draws a sprite set by chance, then one of its sprites for the background.
 */
#include "world/RandomBG.h"

#include "engine/Log.h"
#include "engine/render/Background.h"
#include "engine/scene/Scene.h"

#include <string>

namespace skyhop {
namespace {

constexpr int kNormalChance = 90; // in 100

} // namespace

void RandomBG::Init() {
    engine::Log("一共有 " + std::to_string(BgSprites_normal.size() + BgSprites_special.size()) + " 子物体");
    // Draws run from 0 to 99: 89 is normal, 90 special.
    const bool normal = random().Range(0, 100) < kNormalChance;
    const std::vector<std::string>& sprites = normal ? BgSprites_normal : BgSprites_special;
    const int index = random().Range(0, static_cast<int>(sprites.size()));
    // Both sets need a sprite, as at() throws on an empty one.
    spriteRenderer->sprite = sprites.at(static_cast<std::size_t>(index));
    engine::Log("生成的 BG编号 " + spriteRenderer->sprite);
}

} // namespace skyhop
