#include "world/ObjectManager.h"

#include "engine/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "game/Saturating.h"
#include "pickups/Enemy.h"
#include "pickups/ItemManager.h"
#include "player/DataManger.h"
#include "ui/GUIManager.h"
#include "world/EnemyMovers.h"
#include "world/ObjMove.h"
#include "world/PoolManager.h"
#include "world/TileGrid.h"

#include <array>
#include <limits>
#include <string>

namespace skyhop {
namespace {

constexpr float kStartHeightFactor = 1.35f; // times leftEdge: the first platform's height
constexpr float kEdgeMargin = 1.5f;
constexpr float kEnemyStartChance = 3;
constexpr float kEnemyChanceCap = 50;
constexpr int kScorePerChanceStep = 100;
constexpr float kEnemyRise = 1; // above the next platform's height
constexpr int kChanceDraws = 100;
constexpr float kRepeatGapFactor = 0.35f;
// BrokenBrown draws in a row after a BrokenBrown that are kept; the next one is redrawn as another kind.
constexpr int kMaxBrokenRepeats = 2;
constexpr int kBroken = static_cast<int>(TileType::BrokenBrown);
// Copies made for the pools at a run start, so a run does not copy templates while it plays: more than the
// most of each kind seen in play at once over long runs (bench_long_run).
constexpr int kSpareEnemies = 40;
constexpr int kSpareWebs = 16;
constexpr int kSpareCoins = 16;
constexpr int kSpareItems = 8; // of hats and of rockets each
// An enemy laid more than this above the hero rests: only the hero and the recycler below it meet enemies,
// and an enemy never moves below the height it is laid at. More than the hero's and an enemy's boxes reach
// towards each other, with room for the hero's rise in a physics step.
constexpr float kWakeAhead = 4;

struct KindRow {
    TileType kind;
    float weight;
    float gapMin;
    float gapMax;
};

// The tuning table's rows in TileType order, the order of the running sums.
std::array<KindRow, kTileTypeCount> KindRows(const TileData_SO& d) {
    return {{{TileType::NormalGreen, d.normal_Weights, d.normal_BornPosMin, d.normal_BornPosMax},
             {TileType::BrokenBrown, d.broken_Weights, d.broken_BornPosMin, d.broken_BornPosMax},
             {TileType::OncejumpYellow, d.Oncejump_Weights, d.Oncejump_BornPosMin, d.Oncejump_BornPosMax},
             {TileType::SuperjumpRed, d.Superjump_Weights, d.Superjump_BornPosMin, d.Superjump_BornPosMax},
             {TileType::HorizontalmoveBlue, d.Homove_Weights, d.Homove_BornPosMin, d.Homove_BornPosMax},
             {TileType::VerticalmoveBlue, d.Vemove_Weights, d.Vemove_BornPosMin, d.Vemove_BornPosMax}}};
}

void DestroyActiveBelow(const engine::GameObject& parent, engine::Scene& scene) {
    // A destroyed object takes its subtree along; below a hidden one nothing is active.
    for (engine::GameObject* child : parent.Children()) {
        if (child->ActiveInHierarchy()) scene.Destroy(*child);
    }
}

} // namespace

void ObjectManager::Init() {
    const GameManager& game = GameManager::Required(*this);
    currentBornItemHeight = kStartHeightFactor * game.leftEdge;
    initFinish = false;
    enemySpawnProbability = kEnemyStartChance;
    lastTileIndex = kBroken;
    lastScoreIndex = 1;
    brokenTileRepeatnumber = 0;
    allTileWeights = tileData.normal_Weights + tileData.broken_Weights + tileData.Oncejump_Weights +
                     tileData.Superjump_Weights + tileData.Homove_Weights + tileData.Vemove_Weights;
    for (int i = 0; i < tileNumber; ++i) {
        SpawnTile();
        initFinish = i == tileNumber - 1;
    }
    coinProbability = DataManger::Required(*this).playerCoinProbability;
    WarmPools();
    ForgetRestingEnemies();
}

void ObjectManager::WarmPools() {
    // Room for all that may hang below, so placing what the pools hand out does not allocate.
    enemyParent->ReserveChildren(kSpareEnemies);
    restingEnemies_.reserve(kSpareEnemies);
    enemyMovers->Reserve(kSpareEnemies);
    gameObject().ReserveChildren(tileNumber + kSpareCoins + kSpareWebs);
    PoolManager& pool = PoolManager::Required(*this);
    pool.Warm("Enemy", *enemyPrefab, kSpareEnemies);
    const engine::GameObject& web = *enemyPrefab->GetComponent<Enemy>()->SpiderWeb;
    pool.Warm(web.Name(), web, kSpareWebs);
    if (coinProbability > 0) pool.Warm("Coin", *itemManager->coinPrefab, kSpareCoins);
    if (itemManager->hatSpawnProbability > 0)
        pool.Warm(itemManager->hatPrefab->Name(), *itemManager->hatPrefab, kSpareItems);
    if (itemManager->rocketSpawnProbability > 0)
        pool.Warm(itemManager->rocketPrefab->Name(), *itemManager->rocketPrefab, kSpareItems);
}

void ObjectManager::SpawnTile() {
    const GameManager& game = GameManager::Required(*this);
    const float x = random().Range(game.leftEdge + kEdgeMargin, game.rightEdge - kEdgeMargin);
    const float y = currentBornItemHeight;
    const float z = transform().Position().z;
    engine::GameObject& platform = PoolManager::Required(*this).GetObj("Tile", *tilePrefab);
    platform.SetParent(&gameObject());
    TileGrid& tile = *platform.GetComponent<TileGrid>();
    const int kind = GetTileEnumType(currentBornItemHeight);
    tile.Init(static_cast<TileType>(kind), {x, y, z});
    lastTileIndex = kind;
    if (initFinish) {
        ItemSpawn(tile);
        EnemySpawn();
    }
}

int ObjectManager::GetTileEnumType(float& currentY) {
    const float r = random().Range(0.0f, allTileWeights);
    float runningSum = 0;
    for (const KindRow& row : KindRows(tileData)) {
        runningSum += row.weight;
        if (!(r < runningSum)) continue;
        if (row.kind != TileType::BrokenBrown) {
            currentY += random().Range(row.gapMin, row.gapMax);
            return static_cast<int>(row.kind);
        }
        currentY += BrokenGap();
        return brokenTileRepeatnumber > kMaxBrokenRepeats ? RedrawOtherKind() : kBroken;
    }
    // Only a draw of exactly the total gets here.
    return static_cast<int>(TileType::NormalGreen);
}

float ObjectManager::BrokenGap() {
    const float gapMin = tileData.broken_BornPosMin;
    const float gapMax = tileData.broken_BornPosMax;
    if (lastTileIndex == kBroken) {
        brokenTileRepeatnumber = SaturatingAdd(brokenTileRepeatnumber, 1);
        return random().Range(kRepeatGapFactor * gapMin, kRepeatGapFactor * gapMax);
    }
    brokenTileRepeatnumber = 0;
    return random().Range(gapMin, gapMax);
}

int ObjectManager::RedrawOtherKind() {
    const std::array<KindRow, kTileTypeCount> rows = KindRows(tileData);
    float othersWeight = 0;
    for (const KindRow& row : rows) {
        if (row.kind != TileType::BrokenBrown) othersWeight += row.weight;
    }
    if (!(othersWeight > 0)) return kBroken; // no other kind can come up
    engine::Log("Tile 生成处的代码，递归方法被调用了");
    const float r = random().Range(0.0f, othersWeight);
    float runningSum = 0;
    for (const KindRow& row : rows) {
        if (row.kind == TileType::BrokenBrown) continue;
        runningSum += row.weight;
        if (r < runningSum) return static_cast<int>(row.kind);
    }
    return static_cast<int>(TileType::NormalGreen);
}

void ObjectManager::ItemSpawn(TileGrid& tileGrid) {
    if (coinProbability > static_cast<float>(random().Range(0, kChanceDraws)))
        itemManager->SpawnCoin(currentBornItemHeight);
    // At most one item per platform, the hat tried first.
    if (itemManager->hatSpawnProbability > static_cast<float>(random().Range(0, kChanceDraws))) {
        tileGrid.isHaveItem = true;
        itemManager->CreateHat(tileGrid);
        return;
    }
    if (itemManager->rocketSpawnProbability > static_cast<float>(random().Range(0, kChanceDraws))) {
        tileGrid.isHaveItem = true;
        itemManager->CreateRocket(tileGrid);
    }
}

void ObjectManager::EnemySpawn() {
    const int scoreHundreds = GUIManager::Required(*this).thisScore / kScorePerChanceStep;
    if (scoreHundreds > lastScoreIndex && enemySpawnProbability < kEnemyChanceCap) {
        lastScoreIndex = scoreHundreds;
        enemySpawnProbability += 1;
        engine::Log("当前的分数比例为 ", lastScoreIndex);
        engine::Log("当前敌人概率为 ", enemySpawnProbability);
    }
    // A draw equal to the chance still places one: chance 3 gives 4 in 100.
    if (enemySpawnProbability < static_cast<float>(random().Range(0, kChanceDraws))) return;
    engine::GameObject& enemyObject = PoolManager::Required(*this).GetObj("Enemy", *enemyPrefab);
    enemyObject.SetParent(enemyParent);
    const GameManager& game = GameManager::Required(*this);
    const float x = random().Range(game.leftEdge + kEdgeMargin, game.rightEdge - kEdgeMargin);
    const int type = random().Range(0, kEnemyTypeCount);
    Enemy& enemy = *enemyObject.GetComponent<Enemy>();
    const float y = currentBornItemHeight + kEnemyRise;
    enemy.Init(type, {x, y, 0});
    enemyMovers->Add(*enemyObject.GetComponent<ObjMove>());
    if (y <= WakeLine()) return;
    // Kept in the order laid; a full list drops the woken ones first, so it does not grow in play.
    if (restingEnemies_.size() == restingEnemies_.capacity() && firstResting_ > 0) {
        restingEnemies_.erase(restingEnemies_.begin(), restingEnemies_.begin() + firstResting_);
        firstResting_ = 0;
    }
    enemy.Rest();
    restingEnemies_.push_back({engine::RefOf(enemy), y});
}

float ObjectManager::WakeLine() const {
    const GameManager& game = GameManager::Required(*this);
    if (!game.player) return std::numeric_limits<float>::infinity();
    return game.player->transform().Position().y + kWakeAhead;
}

void ObjectManager::FixedUpdate() {
    if (firstResting_ == restingEnemies_.size()) return;
    const float line = WakeLine();
    for (; firstResting_ < restingEnemies_.size(); ++firstResting_) {
        const RestingEnemy& next = restingEnemies_[firstResting_];
        if (next.laidAt > line) break;
        if (Enemy* enemy = next.enemy.Get()) enemy->Wake();
    }
    if (firstResting_ == restingEnemies_.size()) ForgetRestingEnemies();
}

void ObjectManager::ForgetRestingEnemies() {
    restingEnemies_.clear();
    firstResting_ = 0;
}

void ObjectManager::RecycleTile(TileGrid& tile) {
    // A broken or once-jump platform may be falling.
    tile.Body().SetVelocity({0, 0});
    PoolManager::Required(*this).ObjEnqueue("Tile", tile.gameObject());
    SpawnTile();
}

void ObjectManager::ClearObj() {
    ForgetRestingEnemies();
    enemyMovers->Clear();
    DestroyActiveBelow(gameObject(), scene());
    DestroyActiveBelow(*enemyParent, scene());
}

} // namespace skyhop
