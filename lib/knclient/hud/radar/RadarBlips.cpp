// The radar's blip pass: which objects get a blip and how it looks, the
// shared flashes, the map under the player and the pool images placed into
// the zone map's proximity layers.
#include "knclient/hud/radar/Radar.h"

#include "core/FileLocal.h"

#include <cmath>

#include "core/math/Angle.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

using ColorKey = UIOverlayFlashColor::Keyframe;
using ScaleKey = UIOverlayFlashScale::Keyframe;

// A turn of the blip by a yaw of 16384 a turn: (4096 - yaw) / 16384.
float TurnOf(int32_t yaw) {
    // Yaw 0 gives 4096 / 16384 = 0.25 turns and yaw 4096 gives 0. A larger yaw makes the
    // difference negative, so it is masked before the division.
    return static_cast<float>(MaskHeading(4096 - yaw)) / static_cast<float>(kAngleUnitsPerTurn);
}

// The proximity sublayer index of the map window for a blip layer.
int32_t SublayerIndex(RadarLayer layer) {
    // The blip layers start at index 2 of the map window's proximity sublayers: kGroundObjects (0)
    // becomes 2, kZureModule (3) becomes 5. Renumbering the enum moves blips to other sublayers.
    return static_cast<int32_t>(layer) + 2;
}

}  // namespace FILE_LOCAL
}  // namespace

// Evaluated once per frame by every blip of a kind: one start, one phase.
struct Radar::Flashes {
    // The count given to each SetFlash call has to match its key array, so a key added above needs
    // its count raised here.
    Flashes() {
        const FILE_LOCAL::ColorKey enemyKeys[] = {{500, 0xFFFF0000u}, {500, 0xFFFF4000u}};
        const FILE_LOCAL::ColorKey friendKeys[] = {{250, 0xFF00FF00u}, {250, 0xFF00FF80u}};
        const FILE_LOCAL::ColorKey reviveKeys[] = {{250, 0xFFFFFF00u}, {250, 0xFFF55600u}};
        const FILE_LOCAL::ColorKey captureKeys[] = {
            {0, 0xFF000000u}, {500, 0xFFFFFF00u}, {500, 0xFF000000u}};
        // One key means one steady colour; own vehicles and motion sensors both use this yellow
        // but keep separate flash objects.
        const FILE_LOCAL::ColorKey ownKeys[] = {{100, 0xFFFFFF00u}};
        const FILE_LOCAL::ColorKey virusKeys[] = {{250, 0xFFFF0000u}, {250, 0xFFFFFF00u}};
        enemy.SetFlash(enemyKeys, 2, 0);
        friendly.SetFlash(friendKeys, 2, 0);
        revive.SetFlash(reviveKeys, 2, 0);
        capture.SetFlash(captureKeys, 3, 0);
        ownVehicle.SetFlash(ownKeys, 1, 0);
        motionSensor.SetFlash(ownKeys, 1, 0);
        virus.SetFlash(virusKeys, 2, 0);
        for (uint32_t t = 0; t < module.size(); ++t) {
            // The OR forces the top byte to FF, so the type's colour is opaque whatever its table
            // entry holds there: 0x00FF8000 would become 0xFFFF8000.
            const uint32_t c = ZureModuleTypeColor(t) | 0xFF000000u;
            const FILE_LOCAL::ColorKey keys[] = {
                {0, c}, {500, c}, {0, 0xFF000000u}, {100, 0xFF000000u}};
            module[t].SetFlash(keys, 4, 0);
        }
        const FILE_LOCAL::ScaleKey captureScaleKeys[] = {{0, 1.0f}, {500, 1.5f}, {500, 1.0f}};
        const FILE_LOCAL::ScaleKey moduleScaleKeys[] = {{600, 1.5f}};
        captureScale.SetFlash(captureScaleKeys, 3, 0);
        moduleScale.SetFlash(moduleScaleKeys, 1, 0);
    }
    // kFriendly reaches the default branch. kFixed has no flash and would come out as friendly
    // too, which is why DrawBlips handles it before calling this.
    const UIOverlayFlashColor& Of(RadarColour colour) const {
        switch (colour) {
            case RadarColour::kEnemy:
                return enemy;
            case RadarColour::kRevive:
                return revive;
            case RadarColour::kCapture:
                return capture;
            case RadarColour::kOwnVehicle:
                return ownVehicle;
            case RadarColour::kMotionSensor:
                return motionSensor;
            case RadarColour::kVirus:
                return virus;
            default:
                return friendly;
        }
    }

    UIOverlayFlashColor enemy;
    UIOverlayFlashColor friendly;
    UIOverlayFlashColor revive;
    UIOverlayFlashColor capture;
    UIOverlayFlashColor ownVehicle;
    UIOverlayFlashColor motionSensor;
    UIOverlayFlashColor virus;
    // Indexed by module type; its size bounds the loop in the constructor and the modulo in
    // DrawBlips.
    std::array<UIOverlayFlashColor, 10> module;
    UIOverlayFlashScale captureScale;
    UIOverlayFlashScale moduleScale;
};

Radar::Flashes& Radar::SharedFlashes() {
    // Built on the first call and kept until the program ends, so radars created later join
    // flashes that are already running.
    static Flashes flashes;
    return flashes;
}

// The order of the tests decides the key: a dead friend the player can revive is "avatarrevive"
// even in type 2 armour, and a medic in that armour stays "max". MakeBlip compares these strings
// to choose colour and rotation, so a changed spelling has to change there too.
std::string Radar::AvatarKey(const RadarObjectFacts& object, bool enemy,
                             const RadarCoverage& coverage) {
    if (object.destroyed && !enemy && coverage.playerCanRevive) {
        return "avatarrevive";
    }
    if (object.armorType == 2) {
        return "max";
    }
    if (!enemy && object.medic && coverage.playerNeedsAid) {
        return "advancedmedic";
    }
    return "soldier";
}

// Fills in what all classes share first, then lets the class override it. On false the blip is
// already partly written, so the caller has to drop it.
bool Radar::MakeBlip(const RadarObjectFacts& object, bool enemy, const RadarCoverage& coverage,
                     RadarBlip& blip) {
    blip.x = object.x;
    blip.y = object.y;
    blip.enemy = enemy;
    blip.colour = enemy ? RadarColour::kEnemy : RadarColour::kFriendly;
    blip.layer = RadarLayer::kGroundObjects;
    // Set for every class before the switch, so a soldier or a vehicle that carries a ball or
    // module pulses as well; the capture and module cases below switch their pulse on regardless.
    blip.capturePulse = object.carriesBall;
    blip.modulePulse = object.carriesModule;
    blip.moduleType = object.moduleType;
    switch (object.classId) {
        case ObjectClassId::Avatar:
            // Dead beyond revival, or in the squad list already: no blip.
            if ((object.destroyed && object.avatarState200) || object.squadMate) {
                return false;
            }
            blip.key = AvatarKey(object, enemy, coverage);
            blip.worldScale = blip.pixelScale = 0.2f;
            blip.layer = RadarLayer::kRadar;
            // Both keys are given to friends only, so this colour never replaces the enemy one.
            if (blip.key == "avatarrevive" || blip.key == "advancedmedic") {
                blip.colour = RadarColour::kRevive;
            } else if (blip.key == "max") {
                // Only this avatar image shows a facing; the others keep rotation 0.
                blip.rotation = FILE_LOCAL::TurnOf(object.yaw);
            }
            return true;
        case ObjectClassId::MonolithUnit:
        case ObjectClassId::CaptureFlag:
            blip.key =
                object.classId == ObjectClassId::MonolithUnit ? "monolithunit" : "captureflag";
            blip.worldScale = blip.pixelScale = 0.4f;
            // Replaces the friend or enemy colour set above, so these objects look the same
            // whoever holds them; blip.enemy still tells the sides apart.
            blip.colour = RadarColour::kCapture;
            blip.layer = RadarLayer::kCapture;
            blip.capturePulse = true;
            return true;
        case ObjectClassId::MotionSensor:
            blip.key = "motionsensor";
            blip.worldScale = 0.3f;
            blip.pixelScale = 0.4f;
            blip.colour = RadarColour::kMotionSensor;
            return true;
        case ObjectClassId::SensorShield:
            blip.key = "sensor_shield";
            blip.worldScale = 0.05f;
            blip.pixelScale = 0.2f;
            blip.colour = RadarColour::kFixed;
            blip.fixedColour = 0xFFFFFF00u;
            return true;
        case ObjectClassId::Projectile:
            blip.key = "missile";
            blip.worldScale = 0.3f;
            blip.pixelScale = 0.4f;
            blip.rotation = FILE_LOCAL::TurnOf(object.yaw);
            // A friendly virus projectile keeps the friendly colour; only an enemy one gets the
            // virus flash.
            if (enemy && object.virusProjectile) {
                blip.colour = RadarColour::kVirus;
            }
            return true;
        case ObjectClassId::TeleportPad:
            blip.key = "router_telepad";
            blip.worldScale = 0.15f;
            blip.pixelScale = 0.1f;
            return true;
        case ObjectClassId::ZureModule:
            blip.key = "zuremodule";
            blip.worldScale = blip.pixelScale = 0.4f;
            blip.colour = RadarColour::kFixed;
            blip.fixedColour = 0xFF000000u | static_cast<uint32_t>(object.moduleType);
            blip.layer = RadarLayer::kZureModule;
            blip.modulePulse = true;
            return true;
        default:
            break;
    }
    // Classes without a case above get a blip only as vehicles; a negative kind marks an object
    // that is none.
    if (object.vehicleKind < 0) {
        return false;
    }
    // The class name is looked up as an image name in StyleOf, and the vehicle flag set next
    // permits the fallback when no image has that name.
    blip.key = object.className;
    blip.vehicle = true;
    blip.worldScale = 0.3f;
    blip.pixelScale = 0.1f;
    blip.rotation = FILE_LOCAL::TurnOf(object.yaw);
    blip.layer = RadarLayer::kRadar;
    blip.finderTarget = object.finderTarget;
    // The finder's target takes the own vehicle colour even when it counts as an enemy.
    if (object.finderTarget) {
        blip.colour = RadarColour::kOwnVehicle;
    }
    return true;
}

void Radar::PlaceBlips(const std::vector<RadarObjectFacts>& objects, const RadarCoverage& coverage,
                       const std::vector<RadarSensorShield>& shields, bool blinded, bool jammed,
                       bool playerCarriesBall) {
    // A jammed radar keeps the alert of its last clear frame; a blinded one
    // raises it.
    if (blinded) {
        mRadarAlert = true;
    } else if (!jammed) {
        mRadarAlert = playerCarriesBall;
    }
    // Cleared before the early return, so a blinded or jammed frame leaves no blips and the next
    // DrawBlips hides the whole pool.
    mBlips.clear();
    if (blinded || jammed) {
        return;
    }
    size_t images = 0;
    for (const RadarObjectFacts& object : objects) {
        // Destroyed objects are dropped here, except avatars, which may still need the revive
        // blip; MakeBlip sorts those out.
        if ((object.destroyed && object.classId != ObjectClassId::Avatar) ||
            radar::IsHidden(object, coverage, shields)) {
            continue;
        }
        // An object of the player's own empire still counts as an enemy when it is flagged
        // hostile.
        const bool enemy = object.empire != coverage.empire || object.hostile;
        // hideEnemies drops every enemy; the other flags each drop one group. An enemy aircraft is
        // tested against the aircraft flag only, never the ground vehicle one.
        if (enemy &&
            (coverage.hideEnemies ||
             (object.classId == ObjectClassId::Projectile && coverage.hideEnemyProjectiles) ||
             (object.vehicleKind >= 0 &&
              (object.aircraft ? coverage.hideEnemyAircraft : coverage.hideEnemyGroundVehicles)))) {
            continue;
        }
        RadarBlip blip;
        if (!MakeBlip(object, enemy, coverage, blip)) {
            continue;
        }
        // A pulse takes a pool image of its own, behind the blip.
        const size_t needed = (blip.capturePulse || blip.modulePulse) ? 2 : 1;
        // The pass ends at the first blip that does not fit, so the order of the objects decides
        // who is shown. With 127 images taken, a pulsing blip needs 129 and stops the pass, even
        // if a plain one later in the list would have fitted.
        if (images + needed > kBlipPool) {
            break;
        }
        images += needed;
        // Reached only by blips that were kept: a hidden ball carrier, or one past the pool's end,
        // does not raise the alert. It can only be raised here, never lowered.
        mRadarAlert = mRadarAlert || blip.capturePulse || blip.modulePulse;
        mBlips.push_back(std::move(blip));
    }
}

// Null means the blip cannot be drawn, and DrawBlips passes over it without using up a pool image.
const UIImageStyle* Radar::StyleOf(const RadarBlip& blip) const {
    if (mMapWindow == nullptr) {
        return nullptr;
    }
    if (const UIImageStyle* style = mMapWindow->FindBlipImage(blip.key)) {
        return style;
    }
    // A vehicle whose class has no blip of its own is drawn as the map
    // draws vehicle kinds without a type: with the soldier blip.
    return blip.vehicle ? mMapWindow->GetSoldierBlip() : nullptr;
}

// Sets style, extents, rotation, position and parent every time, because a pool image may have
// shown a quite different blip the frame before. Colour and scale are left to DrawBlips.
void Radar::PlaceImage(UIOverlayImage& image, const RadarBlip& blip, const UIImageStyle& style,
                       UIOverlayLayer* layer) const {
    const float w = static_cast<float>(style.GetWidth());
    const float h = static_cast<float>(style.GetHeight());
    // The image keeps only a pointer, so the style has to outlive its use by the pool.
    image.mStyle = &style;
    // Half the scaled size to either side centres the image on the blip. A style 64 wide with a
    // world scale of 0.3 spans -9.6 to 9.6, and with a pixel scale of 0.1 -3.2 to 3.2.
    image.SetWorldExtent(-w * blip.worldScale / 2.0f, w * blip.worldScale / 2.0f,
                         -h * blip.worldScale / 2.0f, h * blip.worldScale / 2.0f);
    image.SetPixelExtent(-w * blip.pixelScale / 2.0f, w * blip.pixelScale / 2.0f,
                         -h * blip.pixelScale / 2.0f, h * blip.pixelScale / 2.0f);
    image.SetRotation(blip.rotation);
    image.SetPosition({blip.x, blip.y});
    image.SetVisible(true);
    image.SetParent(layer);
}

void Radar::DrawBlips(uint32_t zone) {
    Flashes& flashes = SharedFlashes();
    size_t used = 0;
    for (const RadarBlip& blip : mBlips) {
        const UIImageStyle* style = StyleOf(blip);
        if (style == nullptr) {
            continue;
        }
        // The map window needs no test here, since StyleOf finds no style without one.
        UIOverlayLayer* layer =
            mMapWindow->GetProximitySublayer(zone, FILE_LOCAL::SublayerIndex(blip.layer));
        if (blip.capturePulse || blip.modulePulse) {
            if (used + 2 > kBlipPool) {
                break;
            }
            UIOverlayImage& pulse = *mPool[used++];
            PlaceImage(pulse, blip, *style, layer);
            // An object with both pulses shows the capture one; there is one pulse image per blip.
            const bool capture = blip.capturePulse;
            // The modulo keeps the index within the ten module flashes whatever the type holds.
            const size_t type = static_cast<size_t>(blip.moduleType) % flashes.module.size();
            pulse.CopyColorFrom(capture ? flashes.capture : flashes.module[type], false);
            pulse.GetScaleFlash().Assign(capture ? flashes.captureScale : flashes.moduleScale);
        }
        // Stops a plain blip when the pool is used up. After a pulse there is always room, as the
        // test above reserved both images.
        if (used >= kBlipPool) {
            break;
        }
        UIOverlayImage& image = *mPool[used++];
        PlaceImage(image, blip, *style, layer);
        if (blip.colour == RadarColour::kFixed) {
            image.SetColor(blip.fixedColour, false);
        } else {
            image.CopyColorFrom(flashes.Of(blip.colour), false);
        }
        // The same pool slot may have been a pulse last frame, so its scale has to be set back to
        // 1.
        image.SetScale(1.0f);
    }
    // The rest of the pool is hidden.
    for (size_t i = used; i < kBlipPool; ++i) {
        // Slots may be empty, so each is tested before it is hidden.
        if (mPool[i] != nullptr) {
            mPool[i]->SetVisible(false);
        }
    }
}

// Run this before DrawBlips in a frame: on a change of map it detaches and hides the whole pool,
// which would wipe out blips already placed.
void Radar::ShowMapAt(uint32_t zone, float x, float y) {
    if (mMapWidget == nullptr || mMapWindow == nullptr) {
        return;
    }
    if (static_cast<int32_t>(zone) != mMapWindow->GetOverlayZone()) {
        mMapWindow->ShowZoneMap(zone);
    }
    UIOverlayMap* map = mMapWindow->GetZoneMap(zone);
    // Without a map for the zone the widget keeps its previous map and centre.
    if (map == nullptr) {
        return;
    }
    if (map != mMapWidget->GetMap()) {
        mMapWidget->SetMap(map);
        ApplyMapZoom();
        // The pool's images belong to the old map's layers.
        for (auto& image : mPool) {
            if (image != nullptr) {
                image->SetParent(nullptr);
                image->SetVisible(false);
            }
        }
    } else if (map->scale != mMapScale) {
        ApplyMapZoom();
    }
    // On a wrapping map the position is folded back into the map: with a width of 8192, x = 8200
    // becomes 8. The size tests keep fmod from dividing by zero, which would give NaN. The centre
    // and the grid reference below both use the folded position.
    if (map->wrap && map->GetMapWidth() > 0.0f && map->GetMapHeight() > 0.0f) {
        x = std::fmod(x, map->GetMapWidth());
        y = std::fmod(y, map->GetMapHeight());
    }
    mMapWidget->SetCenter(x, y, 0.0f);
    if (auto* grid = As<UIText>(MapPageChild("GridLocation"))) {
        const float point[2] = {x, y};
        grid->SetLocalText(mMapWindow->GetGridReference(point, zone));
    }
}

// Null for an index past the pool and for an empty slot; the pool keeps ownership of the image.
UIOverlayImage* Radar::GetPoolImage(size_t index) const {
    return index < mPool.size() ? mPool[index].get() : nullptr;
}

size_t Radar::GetShownImageCount() const {
    size_t shown = 0;
    for (const auto& image : mPool) {
        // An image counts only if it is both visible and attached to a layer. A pulsing blip
        // counts twice, once for each of its images.
        shown += image != nullptr && image->IsVisible() && image->GetParent() != nullptr ? 1 : 0;
    }
    return shown;
}
