/*
 * Shows hits as ellipse arcs around the middle of a HUD page. AddHit merges a hit into a recent
 * arc, creates one or takes over the oldest, and Configure gives it colour and width. Refresh sets
 * what changes with time and facing: opacity, rotation, size and place. Update runs Refresh on the
 * arcs once a frame and drops those that have expired. The arcs hold bare pointers to children of
 * the page, so an arc and its child have to be removed together.
 */
#include "knclient/hud/status/HUDDamage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameClock.h"
#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIEllipse.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kTurn = 16384;
constexpr int32_t kQuarterTurn = 4096;
// About fifteen degrees either way count as the same side.
constexpr int32_t kSameSide = 682;
constexpr uint32_t kSmallHitWindow = 400;
constexpr uint32_t kLargeHitWindow = 250;
constexpr float kSmallHit = 15.0f;
constexpr float kLargestMerged = 40.0f;
constexpr float kThickness = 8.0f;
constexpr float kNarrowest = 5.0f;
constexpr float kWidest = 90.0f;
constexpr int32_t kLargestSize = 300;
constexpr float kGrowth = 80.0f;
const UIColor kRed(255, 0, 0, 255);
const UIColor kYellow(255, 255, 0, 255);

// The player object and its yaw; false without a player object.
bool GetFacing(int32_t& facing) {
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return false;
    }
    std::array<int32_t, 3> orientation = player->GetOrientation();
    // Only a client object the session built itself is one (tools and tests
    // hang other things there).
    if (ClientGameObject* client = game->OwnedClientOf(player)) {
        // For such a client object the view pose is written over the object's own orientation, so
        // the arcs turn with the view.
        Vector3d position;
        (void)client->GetViewPose(position, orientation);
    }
    facing = orientation[2];
    return true;
}

// Halves rounding towards minus infinity.
int32_t Half(int32_t value) {
    // Plain division would round -3 / 2 to -1; this gives -2.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDDamage::HUDDamage(UIPage* page, const GameClock& clock) : mPage(page), mClock(clock) {
    // The arcs' storage is taken once, so a frame never allocates.
    mArcs.reserve(kMaxArcs);
}

HUDDamage::~HUDDamage() = default;

void HUDDamage::AddHit(uint16_t source, int32_t direction, float amount, bool hint) {
    if (mPage == nullptr) {
        return;
    }
    const uint32_t now = mClock.now;
    const bool negative = amount < 0.0f;
    amount = std::fabs(amount);
    // Weak hits merge over a longer time: an amount of 14 looks back 400 ms, one of 15 only 250
    // ms.
    const uint32_t window =
        amount < FILE_LOCAL::kSmallHit ? FILE_LOCAL::kSmallHitWindow : FILE_LOCAL::kLargeHitWindow;
    DamageArc* taken = nullptr;
    for (DamageArc& arc : mArcs) {
        const int32_t apart = arc.mDirection - direction;
        if (arc.mSource != source || arc.mNegative != negative || apart <= -FILE_LOCAL::kSameSide ||
            apart >= FILE_LOCAL::kSameSide || now - arc.mTime >= window) {
            continue;
        }
        if (hint) {
            // The recent arc already shows that side.
            return;
        }
        // A hit above 40 never merges and gets an arc of its own, even beside one that matches.
        if (amount <= FILE_LOCAL::kLargestMerged) {
            // A merge keeps the arc's time: it still dies two seconds after
            // its first hit.
            arc.mAmount += amount;
            taken = &arc;
            break;
        }
    }
    if (taken == nullptr) {
        if (mArcs.size() < kMaxArcs) {
            UIRef<UIEllipse> ellipse = MakeUIRef<UIEllipse>();
            ellipse->SetName("DamageArc");
            // The page must accept the ellipse before the arc is stored, because the arc keeps a
            // bare pointer and the local reference ends with this block.
            if (!mPage->AddChild(ellipse.Get())) {
                return;
            }
            mArcs.push_back({direction, now, amount, negative, source, ellipse.Get()});
            taken = &mArcs.back();
        } else {
            // The oldest arc is overwritten field by field and keeps its ellipse, so the page
            // gains no child.
            taken = &*std::min_element(
                mArcs.begin(), mArcs.end(),
                [](const DamageArc& a, const DamageArc& b) { return a.mTime < b.mTime; });
            taken->mDirection = direction;
            taken->mTime = now;
            taken->mSource = source;
            taken->mAmount = amount;
            taken->mNegative = negative;
        }
    }
    int32_t facing = 0;
    if (FILE_LOCAL::GetFacing(facing)) {
        // Passing the arc's own time makes its age 0: it is drawn at full opacity and size 220
        // until the next Update applies its real age.
        Configure(*taken, taken->mTime, facing);
    }
}

void HUDDamage::Configure(DamageArc& arc, uint32_t now, int32_t facing) {
    UIEllipse* ellipse = arc.mEllipse;
    ellipse->SetColor(arc.mNegative ? FILE_LOCAL::kYellow : FILE_LOCAL::kRed);
    ellipse->SetThickness(FILE_LOCAL::kThickness);
    // The amount is held between 5 and 90, so each half of the arc spans from about 0.007 to
    // 0.125.
    const float span =
        std::clamp(arc.mAmount, FILE_LOCAL::kNarrowest, FILE_LOCAL::kWidest) / 720.0f;
    ellipse->SetArc(-span, span);
    (void)Refresh(arc, now, facing);
}

bool HUDDamage::Refresh(DamageArc& arc, uint32_t now, int32_t facing) {
    const uint32_t age = now - arc.mTime;
    // Must precede the subtraction below, which is unsigned and would wrap for an older arc. At
    // exactly 2000 ms the arc is still kept, with opacity 0.
    if (age > kLifetime) {
        return false;
    }
    UIEllipse* ellipse = arc.mEllipse;
    const float opacity = static_cast<float>(kLifetime - age) * 0.0005f;
    ellipse->SetOpacity(opacity);
    int32_t turn = (facing - arc.mDirection + FILE_LOCAL::kQuarterTurn) % FILE_LOCAL::kTurn;
    // The remainder keeps the sign of its left side. Facing 1000 and direction 6000 give -904,
    // which becomes 15480, a rotation of about 0.945.
    if (turn < 0) {
        turn += FILE_LOCAL::kTurn;
    }
    ellipse->SetRotation(static_cast<float>(turn) / static_cast<float>(FILE_LOCAL::kTurn));
    // The ring grows as it fades: 220 at first, 260 after one second, 300 at the end.
    const int32_t size =
        FILE_LOCAL::kLargestSize - static_cast<int32_t>(std::trunc(opacity * FILE_LOCAL::kGrowth));
    ellipse->SetSize(UIPoint(size, size));
    ellipse->SetLocation(UIPoint(FILE_LOCAL::Half(mPage->GetWidth()) - FILE_LOCAL::Half(size),
                                 FILE_LOCAL::Half(mPage->GetHeight()) - FILE_LOCAL::Half(size)));
    return true;
}

void HUDDamage::Update() {
    int32_t facing = 0;
    if (mArcs.empty() || !FILE_LOCAL::GetFacing(facing)) {
        return;
    }
    const uint32_t now = mClock.now;
    // The index advances only past arcs that stay, since erasing moves the next one into the same
    // slot.
    for (size_t i = 0; i < mArcs.size();) {
        if (Refresh(mArcs[i], now, facing)) {
            ++i;
            continue;
        }
        (void)mPage->RemoveChild(mArcs[i].mEllipse);
        mArcs.erase(mArcs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HUDDamage::Clear() {
    if (mPage != nullptr) {
        for (const DamageArc& arc : mArcs) {
            (void)mPage->RemoveChild(arc.mEllipse);
        }
    }
    // Clearing a vector keeps its capacity, so the storage reserved in the constructor serves
    // later hits too.
    mArcs.clear();
}
