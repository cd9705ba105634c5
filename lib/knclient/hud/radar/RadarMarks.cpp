// The radar's marks beside the blips: the player blip, compass and field of
// view turned by the heading, the vehicle finder and the squad ring.
#include "knclient/hud/radar/Radar.h"

#include "core/FileLocal.h"

#include "core/math/Angle.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// A heading as a fraction of a turn, the unit of the rotations below: 4096 of 16384 units gives
// 0.25.
float Turns(int32_t angle) {
    return static_cast<float>(MaskHeading(angle)) / static_cast<float>(kAngleUnitsPerTurn);
}

// Packs alpha into the top byte, then red, green and blue; UpdateSquadRing takes the ring's colour
// apart in the same order.
uint32_t Argb(const UIColor& c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace FILE_LOCAL
}  // namespace

// The view heading drives the compass and field of view, the radar's heading the player blip and
// the map. The two can differ when GetHeading picks a vehicle's yaw.
void Radar::TurnToHeading(int32_t viewHeading, int32_t heading) {
    const bool rotate = mRanges.rotate;
    if (mMapPage != nullptr && mMapPage->IsVisible()) {
        if (UIWidget* compass = MapPageChild("Compass")) {
            compass->SetRotation(rotate ? FILE_LOCAL::Turns(viewHeading - 4096) : 0.0f);
        }
        if (UIWidget* fov = MapPageChild("FOV")) {
            fov->SetRotation(FILE_LOCAL::Turns(4096 - viewHeading));
        }
    }
    // Either the blip or the map turns, not both. At heading 0 a fixed map gives the blip 0.25
    // turns; a turning map keeps the blip upright and takes -0.25 itself.
    if (UIWidget* blip = MapPageChild("PlayerBlip")) {
        blip->SetVisible(true);
        blip->SetRotation(rotate ? 0.0f : FILE_LOCAL::Turns(4096 - heading));
    }
    if (mMapWidget != nullptr && mMapWidget->GetMap() != nullptr) {
        mMapWidget->GetMap()->mRotation = rotate ? -FILE_LOCAL::Turns(4096 - heading) : 0.0f;
    }
}

void Radar::PointFinder(bool hasTarget, bool playerRides, float dx, float dy, int32_t heading) {
    UIWidget* finder = MapPageChild("VehicleFinder");
    if (finder == nullptr) {
        return;
    }
    // Update also passes no target when the owned vehicle already has a blip, so the finder shows
    // just for one without.
    if (!hasTarget || playerRides) {
        finder->SetVisible(false);
        return;
    }
    finder->SetVisible(true);
    finder->SetRotation(radar::FinderRotation(dx, dy, heading, mRanges.rotate));
}

void Radar::UpdateSquadRing(int32_t colourChoice, int32_t rangeState, bool flashing, uint32_t now) {
    SessionFace* game = HUDSession();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    if (properties == nullptr || mMapPage == nullptr) {
        return;
    }
    radar::RadarRingInput in;
    in.colourChoice = colourChoice;
    in.rangeState = rangeState;
    in.flashing = flashing;
    in.width = mMapPage->GetSize().x;
    in.height = mMapPage->GetSize().y;
    const ColorManager& colours = mContext.colours;
    in.colourA = FILE_LOCAL::Argb(colours.GetColor(23));
    in.colourB = FILE_LOCAL::Argb(colours.GetColor(24));
    if (!flashing) {
        // Both clocks start over; the pulse's next period is worked out anew.
        mRingFlashStart = mRingPulseStart = now;
        mRingWrapped = false;
        radar::AllowRingPeriodRecompute();
    }
    // The unsigned subtraction stays right when the millisecond clock wraps past zero. A start
    // later than now comes out negative through the signed cast, and SquadRingLook raises that to
    // 0.
    in.t1 = static_cast<float>(static_cast<int32_t>(now - mRingFlashStart)) / 1000.0f;
    in.t2 = static_cast<float>(static_cast<int32_t>(now - mRingPulseStart)) / 1000.0f;
    in.periodStart = static_cast<float>(properties->squadFlashPeriodStartMs) / 1000.0f;
    in.periodEnd = static_cast<float>(properties->squadFlashPeriodEndMs) / 1000.0f;
    in.grace = static_cast<float>(properties->squadXpRangeGracePeriodSeconds);
    bool restart = false;
    mRing = radar::SquadRingLook(in, mRingWrapped, restart);
    // Only the pulse clock starts over; the flash clock runs on, since it measures the grace time
    // over which the period changes.
    if (restart) {
        mRingPulseStart = now;
    }
    UIWidget* glow = MapPageChild("RadarGlow");
    if (glow == nullptr) {
        return;
    }
    glow->SetSize(UIPoint(mRing.width, mRing.height));
    glow->SetLocation(UIPoint(mRing.x, mRing.y));
    glow->SetColor(
        UIColor(static_cast<uint8_t>(mRing.colour >> 16), static_cast<uint8_t>(mRing.colour >> 8),
                static_cast<uint8_t>(mRing.colour), static_cast<uint8_t>(mRing.colour >> 24)));
    // Without mShowSquadRing the size and colour are still written, but the visibility stays as it
    // was.
    if (mShowSquadRing) {
        glow->SetVisible(mRing.shown);
    }
}
