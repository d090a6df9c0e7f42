#include "scene/ShopScene.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DrawOrder.h"
#include "progression/PageView.h"
#include "progression/PageViewHelper.h"
#include "progression/ShopWindow.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SpriteNames.h"
#include "scene/Widgets.h"

#include <array>
#include <string>

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

const Color kBackdrop{0.78f, 0.9f, 1, 0.97f};
const Color kSilhouette{0.16f, 0.2f, 0.36f, 0.9f};

// The panel sits low enough to leave the coin counter in the top right corner clear.
constexpr Vec2 kPanelSize{1000, 1640};
// On the 1920 high reference screen the panel spans y 740 down to -900, leaving 220 units free
// above it and 60 below.
constexpr Vec2 kPanelPosition{0, -80};
constexpr Vec2 kTitlePosition{0, 760};
constexpr Vec2 kTitleSize{680, 170};
constexpr Vec2 kClosePosition{420, 740};
constexpr float kCloseDiameter = 130;

// One page fills the carousel's view; the arrows sit just outside it.
constexpr Vec2 kPageSize{720, 900};
constexpr float kCarouselY = 180;
// With a radius of 60 an arrow spans 372 to 492: 12 units clear of the page's edge at 360 and 8
// inside the panel's edge at 500.
constexpr float kArrowX = 432;
constexpr float kArrowDiameter = 120;
constexpr Vec2 kStageSize{690, 880};
constexpr Vec2 kNamePosition{0, 360};
constexpr float kNameFont = 76;
constexpr Vec2 kPictureSize{520, 520};
constexpr float kPictureY = -20;
constexpr Vec2 kLockPosition{0, -250};
constexpr float kLockSize = 170;

// Between the carousel and the tabs a lane stays free of controls, wide enough for a toast (over the page
// number).
constexpr float kPageNumberY = -330;
constexpr float kTabsY = -510;
constexpr float kTabStep = 148;
constexpr float kTabSize = 130;
constexpr float kTabIconSize = 100;

// The buy and choose buttons and the in-use ribbon share one place; the ribbon unfolds upward from its
// bottom edge. The tick sits in the top right corner of the in-use hero's page.
constexpr float kButtonsY = -690;
constexpr Vec2 kBigButton{560, 150};
constexpr float kButtonFont = 76;
constexpr Vec2 kTickPosition{280, 370}; // on the page, within its edges
constexpr float kTickSize = 150;

// The order must match sprites::kHeroSprites, which is read with the same index. A further hero
// needs an entry in both arrays and new layout figures in BuildTabs; an entry left out here would
// be a null pointer.
constexpr std::array<const char*, skyhop::kHeroCount> kHeroTitles{"Fox",    "Lucky Cat", "Dinosaur",
                                                                  "Rabbit", "Penguin",   "Ghost"};

// The stage with the name, then the locked look and the picture of an owned hero where the shop looks for
// them (ShopWindow::kLockedLook, kOwnedPicture).
void BuildPage(engine::Scene& scene, GameObject& content, std::size_t hero) {
    // Position zero is a placeholder, because the grid on the parent lays the pages out. The
    // silhouette and the picture use the same sprite, place and size, so changing from the locked
    // look to the owned one does not shift the hero. Both are created here; which one shows is
    // decided elsewhere. The images are decorations, so a drag that starts on them reaches the
    // view behind.
    GameObject& page = AddPanel(scene, content, kHeroTitles[hero], kCentre, {0, 0}, kPageSize);
    const std::string& sprite = sprites::kHeroSprites[hero];
    GameObject& stage =
        AddDecoration(scene, page, "Stage", "shop_stage", kCentre, {0, 0}, kStageSize).gameObject();
    AddLabel(scene, stage, "Name", kHeroTitles[hero], kCentre, kNamePosition, {600, 110}, kNameFont);
    GameObject& locked = AddPanel(scene, page, "Locked", kCentre, {0, 0}, kPageSize);
    AddDecoration(scene, locked, "Silhouette", sprite.c_str(), kCentre, {0, kPictureY}, kPictureSize).color =
        kSilhouette;
    AddDecoration(scene, locked, "Lock", "shop_lock_badge", kCentre, kLockPosition, {kLockSize, kLockSize});
    AddDecoration(scene, page, "Picture", sprite.c_str(), kCentre, {0, kPictureY}, kPictureSize);
}

skyhop::PageView& BuildCarousel(engine::Scene& scene, GameObject& panel, skyhop::ShopWindow& shop) {
    engine::Image& view = AddImage(scene, panel, "PageView", "", kCentre, {0, kCarouselY}, kPageSize);
    view.color = kClear; // takes the finger anywhere on the page
    GameObject& viewObject = view.gameObject();
    viewObject.AddComponent<engine::RectMask>();

    GameObject& content = scene.CreateObject("Content", &viewObject);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.AnchorAt({0, 0.5f}, {0, 0}, kPageSize);
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = kPageSize;
    grid.fitWidth = true;
    for (std::size_t hero = 0; hero < skyhop::kHeroCount; ++hero)
        BuildPage(scene, content, hero);
    shop.playersParent = &content;

    auto& carousel = viewObject.AddComponent<skyhop::PageView>();
    carousel.content = content.RefTo<engine::RectTransform>();
    carousel.inertia = false;
    carousel.OnPageShown.Subscribe([&shop](int page) {
        shop.SwitchTab(page);
        shop.SwitchBtnState(page);
    });
    shop.PageView = &carousel;

    GameObject& number =
        AddDecoration(scene, panel, "PageNumber", "counter_bg", kCentre, {0, kPageNumberY}, {200, 100})
            .gameObject();
    auto& helper = viewObject.AddComponent<skyhop::PageViewHelper>();
    helper.pageNumber = &AddNumberLabel(scene, number, "Number", kCentre, {0, 0}, {180, 90}, 64);
    helper.pageNumber->color = kWhite;

    shop.leftPage = &AddIconButton(scene, panel, "ButtonLeft", "icon_arrow_left", kCentre,
                                   {-kArrowX, kCarouselY}, kArrowDiameter);
    shop.leftPage->onClick.Subscribe([&carousel] { carousel.ButtonLeft(); });
    shop.rightPage = &AddIconButton(scene, panel, "ButtonRight", "icon_arrow_right", kCentre,
                                    {kArrowX, kCarouselY}, kArrowDiameter);
    shop.rightPage->onClick.Subscribe([&carousel] { carousel.ButtonRight(); });
    return carousel;
}

// The hero's face, then the veil over a tab whose page is not on show (ShopWindow::kTabMark). A tab pressed
// steps the carousel to its hero.
GameObject& BuildTabs(engine::Scene& scene, GameObject& panel, skyhop::PageView& carousel) {
    GameObject& tabs = AddPanel(scene, panel, "Tabs", kCentre, {0, kTabsY}, {kTabStep * 6, kTabSize});
    for (std::size_t hero = 0; hero < skyhop::kHeroCount; ++hero) {
        const float x = kTabStep * (static_cast<float>(hero) - 2.5f);
        const std::string name = "AutoSlippage_" + std::to_string(hero);
        GameObject& tab =
            AddImage(scene, tabs, name.c_str(), "shop_tab", kCentre, {x, 0}, {kTabSize, kTabSize})
                .gameObject();
        const int page = static_cast<int>(hero);
        tab.AddComponent<engine::Button>().onClick.Subscribe(
            [&carousel, page] { carousel.AutoSlippage(page); });
        AddDecoration(scene, tab, "Face", sprites::kHeroSprites[hero].c_str(), kCentre, {0, 0},
                      {kTabIconSize, kTabIconSize});
        AddDecoration(scene, tab, "Mark", "shop_tab_mark", kCentre, {0, 0}, {kTabSize, kTabSize});
    }
    return tabs;
}

void BuildButtonsAndMarks(engine::Scene& scene, GameObject& panel, skyhop::ShopWindow& shop) {
    engine::Image& buy =
        AddImage(scene, panel, "Btn_BuyNewPlayer", "button_green", kCentre, {0, kButtonsY}, kBigButton);
    AddDecoration(scene, buy.gameObject(), "Coin", "icon_coin", kCentre, {-150, 0}, {96, 96});
    shop.btnBuyPrice =
        &AddNumberLabel(scene, buy.gameObject(), "Price", kCentre, {60, 0}, {300, 120}, kButtonFont);
    shop.btnBuyPrice->color = kWhite;
    shop.btnBuy = &buy.gameObject().AddComponent<engine::Button>();
    shop.btnBuy->onClick.Subscribe([&shop] { shop.Btn_BuyNewPlayer(); });

    shop.btnChoose =
        &AddButton(scene, panel, "Btn_SwitchPlayer", "button_blue", "Choose", {0, kButtonsY}, kBigButton);
    shop.btnChoose->gameObject().Child(0)->GetComponent<engine::Text>()->fontSize = kButtonFont;
    shop.btnChoose->onClick.Subscribe([&shop] { shop.Btn_SwitchPlayer(); });

    engine::Image& ribbon = AddDecoration(scene, panel, "UsedSign_2", "shop_used_ribbon", kCentre,
                                          {0, kButtonsY - kBigButton.y / 2}, kBigButton);
    ribbon.gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    AddLabel(scene, ribbon.gameObject(), "Label", "In use", kCentre, {0, 8}, {460, 110}, kButtonFont).color =
        kWhite;
    shop.usedSign_2 = &ribbon.gameObject();
    // Fox's page until the shop places it on the page of the hero in use.
    shop.usedSign_1 = &AddDecoration(scene, *shop.playersParent->Child(0), "UsedSign_1", "shop_used_tick",
                                     kCentre, kTickPosition, {kTickSize, kTickSize})
                           .gameObject();
}

// Coins and stars burst from the bought hero and fall; both stop by themselves.
GameObject& BuildBuyEffect(engine::Scene& scene) {
    // Created without a parent, so it is not part of the shop window and hiding the window does
    // not hide it. Each addBurst call adds another effect to this one object.
    GameObject& object = scene.CreateObject("BuyPlayerEffect");
    auto addBurst = [&object](const char* sprite, int count, engine::FloatRange speed, float gravity,
                              float size) {
        auto& burst = object.AddComponent<engine::ParticleEffect>();
        burst.sprite = sprite;
        burst.aboveInterface = true;
        burst.sortingOrder = skyhop::draw::kEffects;
        burst.burst = count;
        burst.duration = 0.1f;
        // Particles start within 0.1 seconds and live at most 1.2, so a burst is over after about
        // 1.3 seconds. Meanwhile each one shrinks to half its size and fades out.
        burst.lifetime = {0.7f, 1.2f};
        burst.speed = speed;
        burst.gravity = {0, gravity};
        burst.startSize = size;
        burst.endSize = size * 0.5f;
        burst.endColor = kClear;
    };
    addBurst("particle_coin", 28, {4, 8}, -10, 0.55f);
    addBurst("particle_star", 22, {2, 6}, -3, 0.5f);
    object.SetActive(false);
    return object;
}

} // namespace

skyhop::ShopWindow& BuildShopWindow(engine::Scene& scene, engine::GameObject& canvas,
                                    const GameConfig& config) {
    // Full screen, so sliding its anchored x moves all of it; its backdrop takes the presses.
    GameObject& object = AddFullPanel(scene, canvas, kShopWindowName);
    object.AddComponent<engine::Image>().color = kBackdrop;
    auto& shop = object.AddComponent<skyhop::ShopWindow>();
    shop.playerPrice = config.playerPrice;
    GameObject& panel =
        AddDecoration(scene, object, "Panel", "panel", kCentre, kPanelPosition, kPanelSize).gameObject();
    GameObject& title =
        AddDecoration(scene, panel, "Title", "ribbon", kCentre, kTitlePosition, kTitleSize).gameObject();
    AddLabel(scene, title, "Label", "Heroes", kCentre, {0, 12}, {560, 120}, 88).color = kWhite;
    engine::Button& close = AddIconButton(scene, panel, "Btn_CloseShopWindow", "icon_close", kCentre,
                                          kClosePosition, kCloseDiameter);
    close.cancels = true;
    close.onClick.Subscribe([&shop] { shop.Btn_CloseShopWindow(); });

    skyhop::PageView& carousel = BuildCarousel(scene, panel, shop);
    shop.tabObj = &BuildTabs(scene, panel, carousel);
    BuildButtonsAndMarks(scene, panel, shop);
    shop.buyPlayerEffect = &BuildBuyEffect(scene);
    shop.CheckLayout();
    object.SetActive(false);
    return shop;
}

} // namespace scene
