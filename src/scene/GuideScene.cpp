#include "scene/GuideScene.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SpriteNames.h"
#include "scene/Widgets.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"
#include "ui/PointerWords.h"

#include <array>
#include <string>
#include <vector>

namespace scene {
namespace {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

// The guide panel: a tall rounded panel, a little low so the HUD's counters stay clear; buttons in its top
// right corner and along its bottom.
constexpr Vec2 kGuideSize{1000, 1660};
constexpr Vec2 kGuidePosition{0, -70};
constexpr float kTitleY = 725;
constexpr float kTitleFont = 80;
constexpr Vec2 kClosePosition{395, 725};
constexpr float kCloseDiameter = 130;
constexpr float kPagerY = -725;
constexpr float kPagerX = 370;
constexpr float kPagerDiameter = 140;
constexpr float kPageLabelFont = 60;

constexpr float kHeadingY = 600; // a page's first heading, as far below the title on every page
constexpr float kHeadingFont = 60;
constexpr float kCaptionFont = 46;
constexpr float kNameFont = 44;
const Color kAccent{0.16f, 0.45f, 0.8f, 1};
const Color kWarning{0.8f, 0.2f, 0.16f, 1};

// A card row: the picture on the left, the caption beside it, clear of the card's edges.
constexpr float kCardWidth = 900;
constexpr float kPictureX = -300;
constexpr float kCaptionX = 150;
constexpr float kCaptionWidth = 540;
constexpr float kCaptionMargin = 30; // of height, above and below: two lines fit a card 180 tall

// Tile pictures keep the 4:1 of a platform; the red spring is half as tall again.
constexpr Vec2 kTileSize{220, 55};
constexpr Vec2 kSpringTileSize{220, 82.5f};

// The shop's prices by hero index; hero 0 comes free.
constexpr std::array<int, 6> kHeroPrices{0, 16888, 7800, 6600, 8000, 5555};

// Every hint: its parts laid out here, their motion and fading in hint_clips.json. Each lies in one row just
// below the HUD's top bar, above anything the hero reaches: the camera keeps the hero below the view's upper
// third even as it rises fastest, on the run's first launch.
constexpr float kHintTop = 190; // below the top edge
constexpr Vec2 kHintSize{900, 150};
constexpr float kHintMiddle = -(kHintTop + kHintSize.y / 2); // the row's middle, from the top edge
constexpr float kHintCaptionFont = 60;
constexpr float kPictureSlotX = -270; // the motion on the row's left, the words on its right
constexpr Vec2 kHintCaptionPosition{110, 0};
constexpr Vec2 kHintCaptionSize{600, 120};
constexpr Vec2 kHandSize{100, 100};
// hand_pointer's fingertip seen from the picture's centre and from its top middle, at kHandSize.
constexpr Vec2 kFingertipFromCentre{-7, 43};
constexpr Vec2 kFingertipFromTop{-7, -7};

engine::Image& Picture(engine::Scene& scene, GameObject& parent, const char* name, const std::string& sprite,
                       Vec2 position, Vec2 size) {
    return AddDecoration(scene, parent, name, sprite.c_str(), kCentre, position, size);
}

// Lines are broken by hand where they read well; a text that would still not fit draws smaller.
engine::Text& Caption(engine::Scene& scene, GameObject& parent, const char* name, const char* text,
                      Vec2 position, Vec2 size, float fontSize = kCaptionFont) {
    engine::Text& label = AddLabel(scene, parent, name, text, kCentre, position, size, fontSize);
    label.shrinkToFit = true;
    return label;
}

// Says slide and tap on a touch screen, drag and click with a mouse.
void SayForPointer(engine::Text& label, const char* touchText, const char* mouseText) {
    auto& words = label.gameObject().AddComponent<skyhop::PointerWords>();
    words.touchText = touchText;
    words.mouseText = mouseText;
}

void Heading(engine::Scene& scene, GameObject& page, const char* text, float y) {
    Caption(scene, page, "Heading", text, {0, y}, {kCardWidth, 90}, kHeadingFont).color = kAccent;
}

// A card with a left-aligned caption; the caller puts the picture at kPictureX.
GameObject& Card(engine::Scene& scene, GameObject& page, const char* name, float y, float height,
                 const char* caption) {
    GameObject& card = Picture(scene, page, name, "guide_card", {0, y}, {kCardWidth, height}).gameObject();
    Caption(scene, card, "Caption", caption, {kCaptionX, 0}, {kCaptionWidth, height - 2 * kCaptionMargin})
        .alignment = engine::TextAlign::Left;
    return card;
}

GameObject& AddPage(engine::Scene& scene, GameObject& panel, int number) {
    const std::string name = "Page" + std::to_string(number);
    return AddFullPanel(scene, panel, name.c_str());
}

void BuildPlayPage(engine::Scene& scene, GameObject& page) {
    constexpr float kCardHeight = 170;
    Heading(scene, page, "Bounce as high as you can!", kHeadingY);
    Picture(scene, page, "Tile", sprites::kTileSprites[0], {0, 345}, {260, 65});
    Picture(scene, page, "Hero", sprites::kHeroSprites[0], {0, 455}, {170, 170});
    // The brown platform does not bounce: "most".
    Caption(scene, page, "Jumping",
            "Your hero bounces by itself on\nmost platforms: steer left and\nright to land on the next one.",
            {0, 220}, {kCardWidth - 40, 170});
    Heading(scene, page, "Three ways to steer", 90);

    GameObject& tilt = Card(scene, page, "Tilt", -35, kCardHeight, "Tilt the phone\nleft or right");
    Picture(scene, tilt, "Phone", "phone_tilt", {kPictureX, 0}, {110, 165});
    GameObject& slide = Card(scene, page, "Slide", -215, kCardHeight, "Slide a finger\nleft or right");
    SayForPointer(*slide.GetComponentInChildren<engine::Text>(), "Slide a finger\nleft or right",
                  "Drag the mouse\nleft or right");
    Picture(scene, slide, "Track", "hint_slide_track", {kPictureX, 30}, {240, 32});
    Picture(scene, slide, "Hand", "hand_pointer", {kPictureX + 6, -6}, {140, 140});
    GameObject& tap = Card(scene, page, "Tap", -395, kCardHeight, "Tap the left or\nright half");
    SayForPointer(*tap.GetComponentInChildren<engine::Text>(), "Tap the left or\nright half",
                  "Click the left or\nright half");
    Picture(scene, tap, "Phone", "guide_tap_halves", {kPictureX, 0}, {110, 165});

    // Where each is chosen, down to the pager.
    Caption(scene, page, "Settings",
            "Tilt or Slide: choose it in Settings\nTap & keys: in the Developer window\nArrow keys steer in "
            "every mode",
            {0, -570}, {kCardWidth, 160}, kNameFont);
}

void BuildPlatformPage(engine::Scene& scene, GameObject& page) {
    struct Kind {
        const char* name;
        const char* caption;
    };
    constexpr std::array<Kind, 6> kKinds{{
        {"Green", "Green: a safe bounce,\nevery time"},
        {"Brown", "Brown: no bounce,\nit cracks and falls"},
        {"Yellow", "Yellow: one bounce,\nthen it drops away"},
        {"Red", "Red spring: launches\nyou extra high"},
        {"BlueSideways", "Blue: glides from\nside to side"},
        {"BlueUpDown", "Blue: moves\nup and down"},
    }};
    constexpr std::size_t kSpring = 3;
    constexpr float kFirstY = 440;
    constexpr float kStep = 200;
    constexpr float kHeight = 185;
    Heading(scene, page, "Know your platforms", kHeadingY);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        GameObject& card = Card(scene, page, kKinds[i].name, kFirstY - kStep * static_cast<float>(i), kHeight,
                                kKinds[i].caption);
        Picture(scene, card, "Tile", sprites::kTileSprites[i], {kPictureX, 0},
                i == kSpring ? kSpringTileSize : kTileSize);
    }
}

void BuildPickupPage(engine::Scene& scene, GameObject& page) {
    Heading(scene, page, "Grab coins and power-ups", kHeadingY);
    GameObject& coin = Card(scene, page, "Coin", 400, 250, "Coin: +1 coin\nand +2 points");
    Picture(scene, coin, "Picture", "coin", {kPictureX, 0}, {150, 150});
    GameObject& hat = Card(scene, page, "Hat", 120, 250, "Propeller hat:\nfly up for 2 seconds");
    Picture(scene, hat, "Picture", "hat", {kPictureX, 0}, {180, 180});
    GameObject& rocket =
        Card(scene, page, "Rocket", -160, 250, "Rocket: blast up for\n3 seconds, even faster");
    Picture(scene, rocket, "Picture", "rocket", {kPictureX, 0}, {140, 210});
    GameObject& flying =
        Card(scene, page, "Flying", -440, 250, "While flying you pass\nenemies and pick\nnothing up");
    Picture(scene, flying, "Hero", sprites::kHeroSprites[0], {kPictureX, -25}, {130, 130});
    Picture(scene, flying, "Hat", "hat", {kPictureX, 60}, {90, 90});
}

void BuildEnemyPage(engine::Scene& scene, GameObject& page) {
    struct Enemy {
        const char* name;
        std::size_t sprite;
        float x;
    };
    constexpr std::array<Enemy, 4> kEnemies{{
        {"Ladybug", 0, -330},
        {"Bee", 1, -110},
        {"Spider", 2, 110},
        {"Owl", 3, 330},
    }};
    constexpr float kEnemyY = 350;
    constexpr float kEnemySize = 150;
    constexpr float kNameY = 240;
    constexpr float kWebAbove = 95; // its thread hangs into the spider, its top clear of the heading
    constexpr std::size_t kSpiderIndex = 2;
    Heading(scene, page, "Watch out for enemies", kHeadingY);
    for (const Enemy& enemy : kEnemies) {
        if (enemy.sprite == kSpiderIndex) {
            Picture(scene, page, "Web", "spider_web", {enemy.x, kEnemyY + kWebAbove}, {72, 150});
        }
        Picture(scene, page, enemy.name, sprites::kEnemySprites[enemy.sprite], {enemy.x, kEnemyY},
                {kEnemySize, kEnemySize});
        Caption(scene, page, "Name", enemy.name, {enemy.x, kNameY}, {220, 60}, kNameFont);
    }

    constexpr float kSmall = 95;
    GameObject& stomp = Card(scene, page, "Stomp", 40, 235, "Land on top to stomp:\n+20 points, +5 coins");
    Picture(scene, stomp, "Hero", sprites::kHeroSprites[0], {kPictureX, 52}, {kSmall, kSmall});
    Picture(scene, stomp, "Enemy", sprites::kEnemySprites[0], {kPictureX, -50}, {kSmall, kSmall});
    Picture(scene, stomp, "Arrow", "guide_arrow_down", {kPictureX + 95, 0}, {54, 72});

    GameObject& hit = Card(scene, page, "Hit", -215, 235, "Touch one while rising\nand the run is over");
    hit.GetComponentInChildren<engine::Text>()->color = kWarning;
    Picture(scene, hit, "Enemy", sprites::kEnemySprites[1], {kPictureX, 50}, {kSmall, kSmall});
    Picture(scene, hit, "Hero", sprites::kHeroSprites[0], {kPictureX, -50}, {kSmall, kSmall});
    Picture(scene, hit, "Arrow", "guide_arrow_up", {kPictureX + 95, 0}, {54, 72});
    Picture(scene, hit, "Cross", "guide_cross", {kPictureX - 95, 0}, {70, 70});

    GameObject& fall = Card(scene, page, "Fall", -470, 235, "Fall below the screen\nand the run is over");
    fall.GetComponentInChildren<engine::Text>()->color = kWarning;
    Picture(scene, fall, "Screen", "guide_fall", {kPictureX, -10}, {210, 140});
    Picture(scene, fall, "Hero", sprites::kHeroSprites[0], {kPictureX, 28}, {64, 64});
}

void BuildShopPage(engine::Scene& scene, GameObject& page) {
    constexpr std::size_t kColumns = 3;
    constexpr float kColumnStep = 300;
    constexpr float kFirstRowY = 430;
    constexpr float kRowStep = 250;
    constexpr float kPriceBelow = 100;
    constexpr float kCoinOffset = 85; // the coin left of the price
    constexpr float kPriceShift = 40; // the price's box, starting just right of the coin
    Heading(scene, page, "New heroes and daily gifts", kHeadingY);
    for (std::size_t i = 0; i < sprites::kHeroSprites.size(); ++i) {
        const float x = kColumnStep * (static_cast<float>(i % kColumns) - 1);
        const float y = kFirstRowY - kRowStep * static_cast<float>(i / kColumns);
        Picture(scene, page, "Hero", sprites::kHeroSprites[i], {x, y}, {150, 150});
        if (kHeroPrices[i] == 0) {
            Caption(scene, page, "Price", "Free", {x, y - kPriceBelow}, {260, 60}, kNameFont);
            continue;
        }
        Picture(scene, page, "Coin", "icon_coin", {x - kCoinOffset, y - kPriceBelow}, {50, 50});
        Caption(scene, page, "Price", std::to_string(kHeroPrices[i]).c_str(),
                {x + kPriceShift, y - kPriceBelow}, {200, 60}, kNameFont)
            .alignment = engine::TextAlign::Left;
    }
    // Tall enough for the shop's four lines, so both cards' texts show at one size.
    constexpr float kCardHeight = 290;
    GameObject& shop =
        Card(scene, page, "Shop", -125, kCardHeight,
             "Buy new heroes under\nHeroes: each has its\nown jump, gravity,\nspeed and coin luck");
    Picture(scene, shop, "Icon", "icon_shop", {kPictureX, 0}, {130, 130});
    GameObject& signIn = Card(scene, page, "SignIn", -445, kCardHeight,
                              "Sign in daily for free\ncoins: 100 on day 1,\nup to 500 on day 7");
    Picture(scene, signIn, "Icon", "icon_signin", {kPictureX, 0}, {130, 130});
}

// The pictures named Hero on a page, at any depth.
void CollectHeroPictures(const GameObject& page, std::vector<engine::Image*>& pictures) {
    for (GameObject* child : page.Children()) {
        if (child->Name() == "Hero") pictures.push_back(child->GetComponent<engine::Image>());
        CollectHeroPictures(*child, pictures);
    }
}

// The parts of a hint, as its clip's tracks name them.
std::string PartNames(const GameObject& hint) {
    std::string names;
    for (const GameObject* part : hint.Children())
        names += (names.empty() ? "" : ", ") + part->Name();
    return names;
}

// The hint plays the clip of its name by itself whenever it is shown; every track must name one of its parts.
engine::Animation& AddHintAnimation(GameObject& hint, const HintClips& hints) {
    const std::size_t index = hints.IndexOf(hint.Name());
    const AnimationClip& clip = hints.clips[index];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        if (clip.tracks[i].FindTarget(hint) != nullptr) continue;
        throw ConfigError(hints.file.string() + ": [" + std::to_string(index) + "].tracks[" +
                          std::to_string(i) + "].path: \"" + clip.tracks[i].Path() + "\" is no part of the " +
                          hint.Name() + " hint (its parts: " + PartNames(hint) + ")");
    }
    auto& animation = hint.AddComponent<engine::Animation>();
    animation.playAutomatically = true;
    animation.clips.push_back(clip);
    hint.SetActive(false);
    return animation;
}

// The caption on a dark pill, opaque so the climb behind never shows through the words.
engine::Text& AddHintCaption(engine::Scene& scene, GameObject& hint, const char* text, Vec2 anchor,
                             Vec2 pillPosition, Vec2 pillSize, Vec2 captionPosition, Vec2 captionSize) {
    AddDecoration(scene, hint, "CaptionBack", "hint_caption_bg", anchor, pillPosition, pillSize);
    engine::Text& caption =
        AddLabel(scene, hint, "Caption", text, anchor, captionPosition, captionSize, kHintCaptionFont);
    caption.color = kWhite;
    caption.shrinkToFit = true;
    return caption;
}

// A pill over the whole row: the motion on its left, the words on its right.
engine::Text& AddRowCaption(engine::Scene& scene, GameObject& hint, const char* text) {
    return AddHintCaption(scene, hint, text, kCentre, {0, 0}, kHintSize, kHintCaptionPosition,
                          kHintCaptionSize);
}

GameObject& AddHintBox(engine::Scene& scene, GameObject& window, const char* name) {
    return AddPanel(scene, window, name, kTop, {0, -kHintTop}, kHintSize);
}

engine::Animation& BuildSlidingHint(engine::Scene& scene, GameObject& window, const HintClips& hints) {
    GameObject& hint = AddHintBox(scene, window, "Sliding");
    SayForPointer(AddRowCaption(scene, hint, "Slide to move"), "Slide to move", "Drag to move");
    constexpr float kTrackY = 25; // high in the row, so the hand below it stays inside
    AddDecoration(scene, hint, "Track", "hint_slide_track", kCentre, {kPictureSlotX, kTrackY}, {260, 35});
    // The fingertip on the middle of the track.
    const Vec2 handAt{kPictureSlotX - kFingertipFromCentre.x, kTrackY - kFingertipFromCentre.y};
    AddDecoration(scene, hint, "Hand", "hand_pointer", kCentre, handAt, kHandSize);
    return AddHintAnimation(hint, hints);
}

engine::Animation& BuildShakeHint(engine::Scene& scene, GameObject& window, const HintClips& hints) {
    GameObject& hint = AddHintBox(scene, window, "Shake");
    AddRowCaption(scene, hint, "Tilt your phone");
    AddDecoration(scene, hint, "Arrows", "hint_tilt_arrows", kCentre, {kPictureSlotX, 10}, {250, 100});
    AddDecoration(scene, hint, "Phone", "phone_tilt", kCentre, {kPictureSlotX, 0}, {80, 120});
    return AddHintAnimation(hint, hints);
}

// A highlight over one half of the screen, unseen until the hand taps it.
void AddHalfGlow(engine::Scene& scene, GameObject& hint, const char* name, float anchorX) {
    constexpr float kGlowInset = 16;
    engine::Image& glow = AddDecoration(scene, hint, name, "hint_half_glow", kCentre, {0, 0}, {0, 0});
    glow.color.a = 0;
    auto& rect = *glow.gameObject().GetComponent<engine::RectTransform>();
    rect.anchorMin = {anchorX, 0};
    rect.anchorMax = {anchorX + 0.5f, 1};
    rect.sizeDelta = {-2 * kGlowInset, -2 * kGlowInset};
}

// Full screen, so each highlight covers half of it; the caption lies in the row the other hints use, a
// narrower pill, and the hand taps beside it, on the left half and then on the right.
engine::Animation& BuildClickHint(engine::Scene& scene, GameObject& window, const HintClips& hints) {
    constexpr Vec2 kPillSize{560, 150};
    constexpr float kTapX = 400;      // from the middle, clear of the pill
    constexpr float kPressAbove = 20; // the fingertip presses this far above the row's middle
    constexpr float kLift = 20;       // and is lifted this far above where it presses
    GameObject& hint = AddFullPanel(scene, window, "Click");
    AddHalfGlow(scene, hint, "LeftGlow", 0);
    AddHalfGlow(scene, hint, "RightGlow", 0.5f);
    constexpr Vec2 kCaptionSize{kPillSize.x - 40, 120};
    const float captionTop = -kHintTop - (kPillSize.y - kCaptionSize.y) / 2;
    SayForPointer(AddHintCaption(scene, hint, "Tap left or right", kTop, {0, -kHintTop}, kPillSize,
                                 {0, captionTop}, kCaptionSize),
                  "Tap left or right", "Click left or right");
    // The hand's top edge when it presses, the hand inside the row; lifted above the left half, where its
    // clip starts.
    const float pressedAt = kHintMiddle + kPressAbove - kFingertipFromTop.y;
    const Vec2 handAt{-kTapX - kFingertipFromTop.x, pressedAt + kLift};
    AddDecoration(scene, hint, "Hand", "hand_pointer", kTop, handAt, kHandSize);
    return AddHintAnimation(hint, hints);
}

} // namespace

skyhop::GuideWindow& BuildGuideWindow(engine::Scene& scene, engine::GameObject& canvas) {
    // The dimmed layer below takes the presses around the panel: the buttons behind stay out of reach while
    // it is read. The panel is anchored at the centre with its pivot there, so the pop-up animation scales
    // and spins it in place.
    GameObject& backdrop = AddDimmedLayer(scene, canvas, "GuideWindowBackdrop");
    engine::Image& panel =
        AddImage(scene, canvas, kGuideWindowName, "panel", kCentre, kGuidePosition, kGuideSize);
    GameObject& object = panel.gameObject();
    DimWhileShown(object, backdrop);
    auto& window = object.AddComponent<skyhop::GuideWindow>();
    AddLabel(scene, object, "Title", "Guide", kCentre, {0, kTitleY}, {600, 120}, kTitleFont).color = kAccent;

    const std::array builders{BuildPlayPage, BuildPlatformPage, BuildPickupPage, BuildEnemyPage,
                              BuildShopPage};
    for (std::size_t i = 0; i < builders.size(); ++i) {
        GameObject& page = AddPage(scene, object, static_cast<int>(i) + 1);
        builders[i](scene, page);
        window.allObj.push_back(&page);
    }
    // Every page but the last, which shows the whole roster, pictures the player's own hero.
    for (std::size_t i = 0; i + 1 < builders.size(); ++i)
        CollectHeroPictures(*window.allObj[i], window.heroPictures);
    window.players = sprites::kHeroSprites;

    window.pageString =
        &AddLabel(scene, object, "PageString", "Page:1/5", kCentre, {0, kPagerY}, {400, 110}, kPageLabelFont);
    window.leftPage = &AddIconButton(scene, object, "Btn_Left", "icon_arrow_left", kCentre,
                                     {-kPagerX, kPagerY}, kPagerDiameter);
    window.leftPage->onClick.Subscribe([&window] { window.Btn_Left(); });
    window.rightPage = &AddIconButton(scene, object, "Btn_Right", "icon_arrow_right", kCentre,
                                      {kPagerX, kPagerY}, kPagerDiameter);
    window.rightPage->onClick.Subscribe([&window] { window.Btn_Right(); });
    engine::Button& close =
        AddIconButton(scene, object, "Btn_CloseSelf", "icon_close", kCentre, kClosePosition, kCloseDiameter);
    close.cancels = true;
    close.onClick.Subscribe([&window] { window.Btn_CloseSelf(); });

    object.SetActive(false);
    return window;
}

skyhop::MoveTipsWindow& BuildMoveTipsWindow(engine::Scene& scene, engine::GameObject& canvas,
                                            const HintClips& hints) {
    GameObject& object = AddFullPanel(scene, canvas, kMoveTipsWindowName);
    auto& window = object.AddComponent<skyhop::MoveTipsWindow>();
    window.sliding = &BuildSlidingHint(scene, object, hints);
    window.shake = &BuildShakeHint(scene, object, hints);
    window.click = &BuildClickHint(scene, object, hints);
    object.SetActive(false);
    return window;
}

} // namespace scene
