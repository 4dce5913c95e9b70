/*
 * Runs the enemy ships: launches them at random, moves them along their paths, tests a tap against
 * them and removes those that were hit or have flown their course. Process drives this, one call
 * per event, and its report tells the caller what happened and where. Ships sit packed at the
 * front of m_targets, with m_targetCount as the end, and a new ship goes to that end. Init must
 * come first, since it sets the scene and makes the frame sets the ships are built from.
 */
#include "game/saucer_fleet.h"

#include "assets/assets.h"
#include "game/random.h"
#include "graphics/animation_list.h"
#include "graphics/scene.h"
#include "platform/statdump.h"
#include "sound/sound_service.h"

namespace {

constexpr uint8_t kSaucerLayer = 130;
constexpr uint8_t kPodLayer = 50;
constexpr uint8_t kFormationLayer = 5;

// Fleeing ships and formation pods.
constexpr int32_t kFastFrameMs = 65;
constexpr uint16_t kFastMoveMs = 95;
constexpr int32_t kFastSpeed = 15;

constexpr int32_t kTopExit = -160;
constexpr int32_t kBottomExit = 1120;

struct Offset {
    int32_t dx, dy;
};
// The leader, then two pairs trailing behind it.
constexpr Offset kFormation[] = {{0, 0}, {25, 60}, {-25, 60}, {40, 120}, {-40, 120}};

// The one generator of the whole program that the fleet draws from; made on first use, once a
// platform backend (and its clock) exists.
CRandom& SharedRandom() {
    // Constructing a CRandom reseeds the platform's generator, so a single static object keeps the
    // fleet from reseeding at each draw.
    static CRandom random;
    return random;
}

int32_t Roll(int32_t n) {
    return SharedRandom().Roll(n);
}

bool IsSaucer(uint8_t kind) {
    return kind == CSaucerFleet::kSaucerDown || kind == CSaucerFleet::kSaucerUp;
}

}  // namespace

CSaucerFleet::~CSaucerFleet() {
    SetStatProvider("saucers", nullptr);
}

uint8_t CSaucerFleet::LayerOf(uint8_t kind) {
    return IsSaucer(kind) ? kSaucerLayer : kPodLayer;
}

void CSaucerFleet::Init(CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    for (auto& ship : m_targets) ship.reset();
    m_targetCount = 0;
    auto frames = [](const assets::Picture& first, const assets::Picture& last) {
        return std::make_unique<CFrameSet>(first.id, last.id, first.width, first.height);
    };
    // One frame set serves all ships of its kind, so the sets must outlast the ships; Release
    // frees them in that order.
    m_downPodFrames = frames(pic::kPodDown0, pic::kPodDown2);
    m_upPodFrames = frames(pic::kPodUp0, pic::kPodUp2);
    m_downSaucerFrames = frames(pic::kSaucerDown0, pic::kSaucerDown2);
    m_upSaucerFrames = frames(pic::kSaucerUp0, pic::kSaucerUp2);
    m_scene = scene;
    SetStatProvider("saucers", [this](StatLines& lines) {
        lines.Add("saucers", m_targetCount);
        for (int i = 0; i < m_targetCount; ++i) {
            const CTarget* ship = m_targets[i].get();
            if (!ship || !ship->Sprite()) continue;
            lines.Add("fleet", std::to_string(i) + " " + ship->Placement());
        }
    });
}

// Handles one event and returns at most one report. A formation request is answered before
// anything else and moves no ship in that call. Otherwise a hit ends the pass at once: a tap takes
// at most one ship, the ships after it in the table do not move, and no random launch follows.
FleetReport CSaucerFleet::Process(const InputEvent& event, bool canShoot, int32_t mode) {
    if (!m_scene) return {};
    if (mode == kModeFormation) {
        if (m_targetCount >= kFormationLimit) return {.type = FleetReport::kFormationRefused};
        LaunchFormation();
        return {.type = FleetReport::kFormationLaunched};
    }

    FleetReport report;
    const bool shot = event.type == kEventStylusDown && canShoot;
    // The count is read again at every step: a removal moves the last ship into slot i, and
    // that ship is not stepped again in this pass.
    for (int i = 0; i < m_targetCount; ++i) {
        CTarget* ship = m_targets[i].get();
        if (!ship) continue;
        const int32_t h =
            shot ? ship->HitTest(event.x, event.y, m_scene->ViewX(), m_scene->ViewY()) : 0;
        if (h == 1) {
            // Position and kind are copied out first, because RemoveTarget frees the ship.
            report = {FleetReport::kShipDestroyed, ship->Sprite()->m_x, ship->Sprite()->m_y,
                      ship->m_kind};
            RemoveTarget(i);
            return report;
        }
        if (h == 2) {
            // A near miss replaces the ship with a fast one flying the other way from the same
            // spot. AddShip appends it, which is why the newest entry is the one to report.
            const int32_t x = ship->Sprite()->m_x, y = ship->Sprite()->m_y;
            const uint8_t kind = ship->m_kind;
            RemoveTarget(i);
            Flee(x, y, kind);
            return ReportNewest(FleetReport::kNearMiss);
        }
        ship->Step(*m_scene);
        if (ship->Finished()) RemoveTarget(i);
    }

    // Below the limit about one pass in 30 launches a ship; at the limit no number is drawn.
    if (m_targetCount < kLaunchLimit && Roll(30) == 7) {
        Launch();
        report = ReportNewest(FleetReport::kShipLaunched);
    }
    return report;
}

FleetReport CSaucerFleet::ReportNewest(int32_t type) const {
    FleetReport report{.type = type};
    const CTarget* newest = m_targetCount > 0 ? m_targets[m_targetCount - 1].get() : nullptr;
    if (newest && newest->Sprite()) {
        report.x = newest->Sprite()->m_x;
        report.y = newest->Sprite()->m_y;
        report.kind = newest->m_kind;
    }
    return report;
}

bool CSaucerFleet::AddShip(std::unique_ptr<CTarget> ship, uint8_t layer) {
    // The launch rules keep at most 33 ships; the table's end is guarded all the same.
    if (m_targetCount >= kSlots) {
        ship->Release();
        return false;
    }
    m_scene->AddAnimated(ship->Sprite(), layer);
    // Moving the pointer changes the owner, not the ship's address, so the sprite just given to
    // the scene stays valid.
    m_targets[m_targetCount] = std::move(ship);
    ++m_targetCount;
    return true;
}

void CSaucerFleet::Launch() {
    // Remainders 0 and 1 come from 8 of the 30 rolls each, 2 and 3 from 7, so upward launches are
    // slightly more likely.
    const int32_t s = Roll(30) % 4;
    const int32_t speed = Roll(10) + 2;
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    uint8_t kind = 0;
    const CFrameSet* frames = nullptr;
    switch (s) {
        case 0:
            kind = kSaucerUp;
            frames = m_upSaucerFrames.get();
            startX = Roll(140) + 20;
            startY = 960 + Roll(100);
            endX = Roll(160);
            endY = kTopExit;
            break;
        case 1:
            kind = kPodUp;
            frames = m_upPodFrames.get();
            startX = Roll(80);
            startY = 960 + Roll(100);
            endX = Roll(80);
            endY = kTopExit;
            break;
        case 2:
            kind = kSaucerDown;
            frames = m_downSaucerFrames.get();
            startX = Roll(160);
            startY = -100 - Roll(100);
            endX = Roll(160);
            endY = kBottomExit;
            break;
        default:
            kind = kPodDown;
            frames = m_downPodFrames.get();
            startX = Roll(80);
            startY = -100 - Roll(100);
            endX = Roll(80);
            endY = kBottomExit;
            break;
    }

    auto ship = std::make_unique<CTarget>();
    // Speed runs from 2 to 11, which gives intervals from 84 to 102: a faster ship covers more per
    // move but moves a little less often.
    const uint16_t moveInterval = static_cast<uint16_t>((speed + 40) * 2);
    // With rising speed a saucer's frame interval shrinks from 78 to 69, while a pod's grows from
    // 86 to 113.
    const bool made = IsSaucer(kind)
                          ? ship->Create(*frames, {.x = startX,
                                                   .y = startY,
                                                   .frameInterval = 80 - speed,
                                                   .kind = kind,
                                                   .moveInterval = moveInterval,
                                                   .mode = CAnimatedSprite::kBackAndForth})
                          : ship->Create(*frames, {.x = startX,
                                                   .y = startY,
                                                   .frameInterval = speed * 3 + 80,
                                                   .kind = kind,
                                                   .moveInterval = moveInterval,
                                                   .mode = CAnimatedSprite::kBackAndForthHold,
                                                   .holdFrame = 1,
                                                   .holdTime = 1100,
                                                   .randomHold = true});
    if (!made) return;
    // Ten of the 30 rolls divide by 3, so about a third of the ships fly straight and the rest
    // zigzag.
    const int32_t course = Roll(30) % 3 == 0 ? kPathLine : kPathZigzag;
    ship->SetPath(course,
                  {.startX = startX, .startY = startY, .endX = endX, .endY = endY, .speed = speed});
    AddShip(std::move(ship), LayerOf(kind));
}

// Answers a near miss: a ship of the same type but the opposite direction starts at (x, y) with
// speed 15, above the 11 a normal launch can reach. A kind outside the four gets neither ship nor
// sound.
void CSaucerFleet::Flee(int32_t x, int32_t y, uint8_t kind) {
    uint8_t newKind = 0;
    const CFrameSet* frames = nullptr;
    int32_t endX = 0, endY = 0;
    switch (kind) {
        case kSaucerDown:
            newKind = kSaucerUp;
            frames = m_upSaucerFrames.get();
            endX = Roll(160);
            endY = kTopExit;
            break;
        case kSaucerUp:
            newKind = kSaucerDown;
            frames = m_downSaucerFrames.get();
            endX = Roll(160);
            endY = kBottomExit;
            break;
        case kPodDown:
            newKind = kPodUp;
            frames = m_upPodFrames.get();
            endX = Roll(80);
            endY = kTopExit;
            break;
        case kPodUp:
            newKind = kPodDown;
            frames = m_downPodFrames.get();
            endX = Roll(80);
            endY = kBottomExit;
            break;
        default:
            return;
    }
    auto ship = std::make_unique<CTarget>();
    if (ship->Create(*frames, {.x = x,
                               .y = y,
                               .frameInterval = kFastFrameMs,
                               .kind = newKind,
                               .moveInterval = kFastMoveMs,
                               .mode = CAnimatedSprite::kBackAndForth})) {
        const int32_t course = Roll(30) % 2 == 1 ? kPathZigzag : kPathLine;
        ship->SetPath(course,
                      {.startX = x, .startY = y, .endX = endX, .endY = endY, .speed = kFastSpeed});
        AddShip(std::move(ship), LayerOf(newKind));
    }
    // Drawn whether or not a sound service is set, so the random sequence is the same with and
    // without sound.
    const uint32_t wave =
        SharedRandom().Next() % 2 == 0 ? wav::kNearMiss.id : wav::kNearMissCopy.id;
    if (m_sound) m_sound->Play(wave, false, false);
}

// Sends five pods in a wedge. A pod has the same offset at its start and its end, so the five
// lines are parallel and, with equal speed and interval, the shape holds. Going down, the leader
// starts at y -240 and the pairs at -300 and -360; they end at 1280, 1220 and 1160.
void CSaucerFleet::LaunchFormation() {
    const bool up = Roll(30) % 2 == 1;
    const uint8_t kind = up ? kPodUp : kPodDown;
    const CFrameSet& frames = up ? *m_upPodFrames : *m_downPodFrames;
    int32_t bx = 0, startY = 0, ex = 0, endY = 0;
    if (up) {
        bx = Roll(80);
        startY = 1280;
        ex = Roll(80);
        endY = -320;
    } else {
        bx = Roll(100) + 20;
        startY = -240;
        ex = Roll(120);
        endY = 1280;
    }
    // Going down the followers trail above the leader, going up below it.
    const int32_t trail = up ? 1 : -1;
    for (const Offset& o : kFormation) {
        const int32_t x = bx + o.dx, y = startY + trail * o.dy;
        auto pod = std::make_unique<CTarget>();
        if (!pod->Create(frames, {.x = x,
                                  .y = y,
                                  .frameInterval = kFastFrameMs,
                                  .kind = kind,
                                  .moveInterval = kFastMoveMs,
                                  .mode = CAnimatedSprite::kBackAndForth})) {
            // Pods already added keep flying; just the rest of the formation is dropped.
            return;
        }
        pod->SetPath(kPathLine, {.startX = x,
                                 .startY = y,
                                 .endX = ex + o.dx,
                                 .endY = endY + trail * o.dy,
                                 .speed = kFastSpeed});
        if (!AddShip(std::move(pod), kFormationLayer)) return;
    }
}

void CSaucerFleet::RemoveTarget(int i) {
    if (i < 0 || i >= kSlots || !m_targets[i]) return;
    CTarget& ship = *m_targets[i];
    // The sprite leaves the scene and the animation list before the ship is freed, or they would
    // keep a pointer to a freed sprite.
    m_scene->RemoveSprite(ship.Sprite());
    if (m_scene->m_animationList) m_scene->m_animationList->Remove(ship.Sprite());
    m_scene->DrawTiles();
    ship.Release();
    m_targets[i].reset();
    if (m_targetCount > 0) {
        // With 5 ships and i at 1, the ship in slot 4 moves to slot 1 and the count drops to 4.
        // When i is the last slot, an empty pointer is moved onto itself, which changes nothing.
        m_targets[i] = std::move(m_targets[m_targetCount - 1]);
        --m_targetCount;
    }
}

// Takes the sprites off the scene but leaves the table and the animation list alone, so Show can
// put the same ships back.
void CSaucerFleet::Hide() {
    if (!m_scene) return;
    for (auto& ship : m_targets) {
        if (ship && ship->Sprite()) m_scene->RemoveSprite(ship->Sprite());
    }
}

void CSaucerFleet::Show() {
    if (!m_scene) return;
    for (auto& ship : m_targets) {
        // The sprite's own layer is used rather than LayerOf, because formation pods were added on
        // layer 5 and LayerOf would give 50.
        if (ship && ship->Sprite()) m_scene->AddSprite(ship->Sprite(), ship->Sprite()->m_layer);
    }
}

void CSaucerFleet::Release() {
    SetStatProvider("saucers", nullptr);
    // Every slot, not only those below the count, so nothing can be left behind.
    for (auto& ship : m_targets) {
        if (!ship) continue;
        if (m_scene && ship->Sprite()) {
            m_scene->RemoveSprite(ship->Sprite());
            if (m_scene->m_animationList) m_scene->m_animationList->Remove(ship->Sprite());
        }
        ship->Release();
        ship.reset();
    }
    m_targetCount = 0;
    for (auto* frames :
         {&m_downPodFrames, &m_upPodFrames, &m_downSaucerFrames, &m_upSaucerFrames}) {
        if (*frames) (*frames)->Release();
        frames->reset();
    }
    // Cleared last, since the loop above needs it; a null scene makes Process, Hide and Show do
    // nothing until the next Init.
    m_scene = nullptr;
}
