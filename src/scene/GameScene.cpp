#include "scene/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "audio/MusicManager.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Background.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DrawOrder.h"
#include "game/GameManager.h"
#include "pickups/Coin.h"
#include "pickups/Enemy.h"
#include "pickups/ItemHat.h"
#include "pickups/ItemManager.h"
#include "pickups/ItemRocket.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "player/WrapTwin.h"
#include "scene/GameConfig.h"
#include "scene/InterfaceScene.h"
#include "scene/SpriteNames.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "ui/UIstartGameAni.h"
#include "world/EnemyMovers.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/RandomBG.h"
#include "world/RecycleObj.h"
#include "world/TileGrid.h"

#include <array>
#include <string>
#include <string_view>

namespace scene {
namespace {

using sprites::kEnemySprites;
using sprites::kHeroSprites;
using sprites::kTileSprites;

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kMusicClip = "music_loop";

// World sizes, in world units.
constexpr Vec3 kCameraPosition{0, 0, -10};
constexpr Vec3 kHeroStart{0, -15, 0};
constexpr Vec2 kHeroPicture{1.2f, 1.2f};
// Smaller than the picture, so the visible edge overlaps things slightly before a contact counts:
// 0.15 on each side and 0.05 at the top and bottom.
constexpr Vec2 kHeroBox{0.9f, 1.1f};
constexpr Vec2 kTileSize{1.6f, 0.4f};
constexpr Vec2 kSuperjumpEffect{1.6f, 1.0f};
// Half the platform's height plus half the effect's, 0.2 + 0.5, so the effect stands on the
// platform's upper edge. Change it together with either height.
constexpr float kSuperjumpEffectY = 0.7f;
constexpr Vec2 kEnemyPicture{1.2f, 1.2f};
constexpr Vec2 kEnemyBox{1.0f, 1.0f};
constexpr Vec2 kWebPicture{1.2f, 2.5f};
// As tall as the picture but only half as wide, so brushing the web's outer 0.3 on either side
// does not touch it.
constexpr Vec2 kWebBox{0.6f, 2.5f};
constexpr float kCoinSize = 0.6f;
constexpr Vec2 kHatSize{0.8f, 0.8f};
constexpr Vec2 kRocketSize{0.8f, 1.2f};
constexpr Vec2 kFlameSize{0.5f, 0.6f};
constexpr Vec2 kDizzySize{1.2f, 0.6f};
// The recycler's trigger reaches far below its top edge: a camera that jumps in a long frame leaves what it
// passed inside the trigger, so the next step still meets it.
constexpr Vec2 kRecyclerBox{40, 200};
constexpr float kRecyclerTop = 1; // above the recycler's position
// With kRecyclerTop the trigger's upper edge starts at -18 + 1 = -17. The hero starts at -15 with
// its box reaching down to -15.55, which leaves 1.55 of clearance at the start.
constexpr float kRecyclerStartY = -18;

// Where the hero wears its pieces; it faces left, so its back is at +x.
constexpr Vec3 kWornHat{0, 0.7f, 0};
constexpr Vec3 kWornRocket{0.4f, -0.05f, 0};
// Relative to the rocket, not the hero. Half the rocket's height plus half the flame's is 0.6 +
// 0.3, so the flame begins exactly where the rocket ends.
constexpr Vec3 kFlameBelowNozzle{0, -0.9f, 0};
constexpr Vec3 kDizzyAboveHead{0, 0.85f, 0};

// Draw orders of the pieces the hero wears: the hat over it, the rocket on its back behind it.
constexpr int kWornInFront = skyhop::draw::kHero + 1;
constexpr int kWornBehind = skyhop::draw::kHero - 1;
// One step further back than the rocket, so the flame is drawn beneath both the rocket and the
// hero.
constexpr int kFlameBehind = skyhop::draw::kHero - 2;
constexpr int kWebBehindSpider = skyhop::draw::kEnemies - 1;

// The flame's flicker and the dizzy stars' turn, in seconds.
constexpr float kFlameFlicker = 0.2f;
constexpr float kDizzyTurn = 0.8f;

void AddPicture(GameObject& object, const std::string& sprite, Vec2 size, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = size;
    renderer.sortingOrder = order;
}

// A null parent makes a root object, as for the hero; otherwise positions set later with
// SetLocalPosition are relative to the parent.
GameObject& AddSprite(engine::Scene& scene, const char* name, GameObject* parent, const std::string& sprite,
                      Vec2 size, int order) {
    GameObject& object = scene.CreateObject(name, parent);
    AddPicture(object, sprite, size, order);
    return object;
}

// Returns the collider so that a caller can adjust it further, as BuildRecycler does with the
// offset.
engine::BoxCollider2D& AddBox(GameObject& object, Vec2 size) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    return box;
}

// A body that moves only when told: platforms, enemies and the recycler rest with gravity 0, and being
// dynamic they still meet the static shapes of coins and items. Platforms and enemies may sleep while they
// rest, as every meeting of theirs that counts is with the hero or the recycler, which stay awake.
engine::Rigidbody2D& AddFloatingBody(GameObject& object, bool mayRest) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetSleepAllowed(mayRest);
    return body;
}

// A root object kept inactive; the generator, the pool and the item spawner copy it.
GameObject& AddTemplate(engine::Scene& scene, const char* name, const char* tag) {
    GameObject& object = scene.CreateObject(name);
    object.SetTag(tag);
    // Switched off before the caller adds anything, so the template's colliders, bodies and
    // scripts are attached to an object that is already inactive.
    object.SetActive(false);
    return object;
}

// The true flag makes the clip repeat, so the track's first and last keys should show the same
// pose and the last should fall at length; otherwise the motion jumps at each repeat.
engine::AnimationClip LoopingClip(const char* name, float length, engine::AnimationTrack track) {
    engine::AnimationClip clip{name, length, true, {}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

// Hands back two results: the camera as the return value and its Background through the pointer
// parameter, which BuildGameScene later gives to RandomBG.
engine::Camera& BuildCamera(engine::Scene& scene, const GameConfig& config, engine::Background*& background) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.transform().SetPosition(kCameraPosition);
    auto& camera = object.AddComponent<engine::Camera>();
    background = &object.AddComponent<engine::Background>();
    // front() needs at least one entry, so the configuration must supply a normal background.
    background->sprite = config.BgSprites_normal.front();

    // The click mode's touch areas: the two halves of the view, riding with the camera.
    const Vec2 screen = scene.input.screenSize;
    const float halfHeight = camera.orthographicSize;
    // orthographicSize is half the view's height, so the width follows from the screen's
    // proportions: with a half height of 10 on a 1080 by 1920 screen, 10 * 1080 / 1920 = 5.625. A
    // zero screen height would divide by zero, so the view is then taken as square. The screen
    // size has to be set before the scene is built.
    const float halfWidth = screen.y > 0 ? halfHeight * screen.x / screen.y : halfHeight;
    for (const auto& [name, side] : {std::pair{"ColliderLeft", -1.0f}, std::pair{"ColliderRight", 1.0f}}) {
        GameObject& area = scene.CreateObject(name, &object);
        area.SetTag(name);
        // Each area is half the view wide and centred a quarter of the view from the middle. With
        // a half width of 5.625 the centres lie at -2.8125 and 2.8125, so the areas meet at x = 0
        // without a gap or overlap.
        area.transform().SetLocalPosition({side * halfWidth / 2, 0, 0});
        AddBox(area, {halfWidth, 2 * halfHeight});
    }
    return camera;
}

void BuildAudio(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("AudioManager");
    object.AddComponent<engine::AudioSource>();
    auto& audio = object.AddComponent<skyhop::AudioManager>();
    for (std::string_view clip : skyhop::clips::kGameClipNames)
        audio.gameClips.push_back(engine::AudioClip::Load(std::string(clip)));
    for (std::string_view clip : skyhop::clips::kUiClipNames)
        audio.uiClips.push_back(engine::AudioClip::Load(std::string(clip)));
}

void BuildMusic(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("MusicManager");
    object.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Load(kMusicClip);
    object.AddComponent<skyhop::MusicManager>();
}

GameObject& BuildPlatformTemplate(engine::Scene& scene) {
    GameObject& tile = AddTemplate(scene, "Tile", "Tile");
    AddFloatingBody(tile, true);
    AddBox(tile, kTileSize);
    AddPicture(tile, kTileSprites.front(), kTileSize, skyhop::draw::kTiles);
    tile.AddComponent<skyhop::TileGrid>().tileSpriteArray = kTileSprites;
    tile.AddComponent<skyhop::ObjMove>().SetEnabled(false);
    GameObject& effect =
        AddSprite(scene, "Effect", &tile, "effect_superjump", kSuperjumpEffect, skyhop::draw::kEffects);
    effect.transform().SetLocalPosition({0, kSuperjumpEffectY, 0});
    effect.SetActive(false);
    engine::ChildAt(tile, skyhop::TileGrid::kEffect);
    return tile;
}

GameObject& BuildEnemyTemplate(engine::Scene& scene) {
    GameObject& web = AddTemplate(scene, "spider_web", "ObjectDelete");
    AddBox(web, kWebBox);
    AddPicture(web, "spider_web", kWebPicture, kWebBehindSpider);

    GameObject& enemy = AddTemplate(scene, "Enemy", "Enemy");
    // Box2D never moves a living enemy (it is moved by position) and a dead one has no shape, so its body may
    // leave the physics world while it rests far above or waits in the pool.
    AddFloatingBody(enemy, true).SetLeavesWorldWhileOff(true);
    AddBox(enemy, kEnemyBox);
    AddPicture(enemy, kEnemySprites.front(), kEnemyPicture, skyhop::draw::kEnemies);
    // Moved with the other enemies by EnemyMovers, so off as a component.
    enemy.AddComponent<skyhop::ObjMove>().SetEnabled(false);
    auto& rules = enemy.AddComponent<skyhop::Enemy>();
    rules.enemySpriteArray = kEnemySprites;
    rules.SpiderWeb = &web;
    return enemy;
}

// The coin and the two flight pickups; their shapes ride on static bodies that follow them.
void BuildPickupTemplates(engine::Scene& scene, skyhop::ItemManager& items) {
    GameObject& coin = AddTemplate(scene, "Coin", "Coin");
    // kCoinSize is the diameter that the picture uses, so the collider takes half of it: 0.3.
    coin.AddComponent<engine::CircleCollider2D>().SetRadius(kCoinSize / 2);
    AddPicture(coin, "coin", {kCoinSize, kCoinSize}, skyhop::draw::kItems);
    coin.AddComponent<skyhop::Coin>();
    items.coinPrefab = &coin;

    GameObject& hat = AddTemplate(scene, "ItemHat", "Item");
    AddBox(hat, kHatSize);
    AddPicture(hat, "hat", kHatSize, skyhop::draw::kItems);
    hat.AddComponent<skyhop::ItemHat>();
    items.hatPrefab = &hat;

    GameObject& rocket = AddTemplate(scene, "ItemRocket", "Item");
    AddBox(rocket, kRocketSize);
    AddPicture(rocket, "rocket", kRocketSize, skyhop::draw::kItems);
    rocket.AddComponent<skyhop::ItemRocket>();
    items.rocketPrefab = &rocket;
}

skyhop::ObjectManager& BuildGenerator(engine::Scene& scene, const GameConfig& config) {
    GameObject& object = scene.CreateObject("ObjectManager");
    auto& generator = object.AddComponent<skyhop::ObjectManager>();
    // Shares the generator's object, and the generator reaches it through itemManager.
    auto& items = object.AddComponent<skyhop::ItemManager>();
    generator.tileData = config.tileData;
    generator.itemManager = &items;
    items.hatSpawnProbability = config.hatSpawnProbability;
    items.rocketSpawnProbability = config.rocketSpawnProbability;
    // A root of its own: the end-of-run clearing destroys what hangs below the generator.
    generator.enemyParent = &scene.CreateObject("EnemyParent");
    // The templates are created as roots, so like EnemyParent they do not hang below the generator
    // and outlast its clearing between runs.
    generator.tilePrefab = &BuildPlatformTemplate(scene);
    generator.enemyPrefab = &BuildEnemyTemplate(scene);
    BuildPickupTemplates(scene, items);
    return generator;
}

GameObject& BuildRecycler(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("RecycleObj");
    object.transform().SetPosition({0, kRecyclerStartY, 0});
    AddFloatingBody(object, false);
    // The offset moves the box's centre down by half its height less the top margin: 1 - 200 / 2 =
    // -99. The box then covers -199 to 1 relative to the object, so its upper edge stays at
    // kRecyclerTop whatever its height.
    AddBox(object, kRecyclerBox).SetOffset({0, kRecyclerTop - kRecyclerBox.y / 2});
    object.AddComponent<skyhop::RecycleObj>();
    return object;
}

// The hero: the hat and the rocket it wears in flight (Player::kHatLook, kRocketLook), the dizzy stars.
GameObject& BuildHero(engine::Scene& scene) {
    GameObject& hero =
        AddSprite(scene, "Player", nullptr, kHeroSprites.front(), kHeroPicture, skyhop::draw::kHero);
    hero.SetTag("Player");
    hero.transform().SetPosition(kHeroStart);
    hero.AddComponent<engine::Rigidbody2D>().SetMass(1);
    AddBox(hero, kHeroBox);
    auto& player = hero.AddComponent<skyhop::Player>();
    player.players = kHeroSprites;

    GameObject& hat = AddSprite(scene, "Hat", &hero, "hat", kHatSize, kWornInFront);
    hat.transform().SetLocalPosition(kWornHat);
    hat.SetActive(false);

    GameObject& rocket = AddSprite(scene, "Rocket", &hero, "rocket", kRocketSize, kWornBehind);
    rocket.transform().SetLocalPosition(kWornRocket);
    AddSprite(scene, "Flame", &rocket, "rocket_flame", kFlameSize, kFlameBehind)
        .transform()
        .SetLocalPosition(kFlameBelowNozzle);
    rocket.AddComponent<engine::Animation>().clips.push_back(LoopingClip(
        "flame", kFlameFlicker,
        engine::AnimationTrack::LocalScale(
            "0", {{0, {1, 1, 1}}, {kFlameFlicker / 2, {0.8f, 1.25f, 1}}, {kFlameFlicker, {1, 1, 1}}})));
    rocket.SetActive(false);

    GameObject& dizzy = AddSprite(scene, "Dizzy", &hero, "dizzy_stars", kDizzySize, skyhop::draw::kEffects);
    dizzy.transform().SetLocalPosition(kDizzyAboveHead);
    auto& spin = dizzy.AddComponent<engine::Animation>();
    spin.clips.push_back(LoopingClip(
        "spin", kDizzyTurn,
        engine::AnimationTrack::LocalRotation("", {{0, 0}, {kDizzyTurn / 2, 180}, {kDizzyTurn, 360}})));
    dizzy.SetActive(false);
    player.Dizzy = &spin;
    // Child 3: the hero again beyond the other side edge while it wraps around.
    GameObject& twin =
        AddSprite(scene, "WrapTwin", &hero, kHeroSprites.front(), kHeroPicture, skyhop::draw::kHero);
    twin.AddComponent<skyhop::WrapTwin>().original = hero.GetComponent<engine::SpriteRenderer>();
    player.CheckLayout();
    return hero;
}

} // namespace

void BuildGameScene(engine::Scene& scene, const GameConfig& config) {
    // First, so it routes the pointer before anything asks whether the pointer is over the interface.
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Background* background = nullptr;
    engine::Camera& camera = BuildCamera(scene, config, background);

    auto& ui = scene.CreateObject("GUIManager").AddComponent<skyhop::GUIManager>();
    ui.PlayerAmount = config.PlayerAmount;
    ui.windowAniTime = config.windowAniTime;
    auto& roster = scene.CreateObject("DataManger").AddComponent<skyhop::DataManger>();
    roster.PlayerData = config.heroes;
    scene.CreateObject("PoolManager").AddComponent<skyhop::PoolManager>();
    BuildMusic(scene);
    BuildAudio(scene);
    // After the managers, whose singletons its creation reads and writes.
    auto& game = scene.CreateObject("GameManager").AddComponent<skyhop::GameManager>();
    auto& backgrounds = scene.CreateObject("RandomBG").AddComponent<skyhop::RandomBG>();
    backgrounds.BgSprites_normal = config.BgSprites_normal;
    backgrounds.BgSprites_special = config.BgSprites_special;
    backgrounds.spriteRenderer = background;
    skyhop::ObjectManager& generator = BuildGenerator(scene, config);
    GameObject& recycler = BuildRecycler(scene);
    GameObject& hero = BuildHero(scene);

    skyhop::UIstartGameAni& startPicture = BuildInterface(scene, config, ui);
    // Last, so its Update comes after every other built here.
    generator.enemyMovers = &scene.CreateObject("EnemyMovers").AddComponent<skyhop::EnemyMovers>();

    game.objectManager = engine::RefOf(generator);
    game.RecycleObj = engine::RefOf(recycler);
    game.player = engine::RefOf(hero);
    game.playerAniScript = engine::RefOf(startPicture);
    game.gameOverAniTime = config.gameOverAniTime;
    game._camera = engine::RefOf(camera);
}

} // namespace scene
