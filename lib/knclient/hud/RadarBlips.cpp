// The radar's blip pass: which objects get a blip and how it looks, the
// shared flashes, the map under the player and the pool images placed into
// the zone map's proximity layers.
#include "knclient/hud/Radar.h"

#include <cmath>

#include "core/Angle.h"
#include "core/GameClock.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/MapSquadLink.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knclient/ui/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/ZureModuleTypes.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIText.h"

namespace {

using ColorKey = UIOverlayFlashColor::Keyframe;
using ScaleKey = UIOverlayFlashScale::Keyframe;

// A turn of the blip by a yaw of 16384 a turn: (4096 - yaw) / 16384.
float TurnOf(int32_t yaw) {
    // Yaw 0 gives 4096 / 16384 = 0.25 of a turn and yaw 4096 gives 0. Both sides are cast to float
    // first, since an integer division would drop the fraction.
    return static_cast<float>(MaskHeading(4096 - yaw)) / static_cast<float>(kAngleUnitsPerTurn);
}

// The proximity sublayer index of the map window for a blip layer.
int32_t SublayerIndex(RadarLayer layer) {
    // Rests on the numeric order of RadarLayer: the layer with value 0 lands in sublayer 2, so
    // reordering the enum moves blips to other sublayers.
    return static_cast<int32_t>(layer) + 2;
}

// The one of the classes the radar tells apart that the object is (by its
// class chain: a record's own class number may be left out); 0 for others.
uint32_t RadarClassOf(const GameObject& object) {
    // The first match wins, so an object that is of two listed kinds counts as the earlier one.
    // MakeBlip has no case for Vehicle or 0; both reach its default branch, where vehicleKind
    // decides.
    for (uint32_t id :
         {ObjectClassId::Avatar, ObjectClassId::MonolithUnit, ObjectClassId::CaptureFlag,
          ObjectClassId::MotionSensor, ObjectClassId::SensorShield, ObjectClassId::Projectile,
          ObjectClassId::TeleportPad, ObjectClassId::ZureModule, ObjectClassId::Vehicle}) {
        if (object.IsKindOf(id)) {
            return id;
        }
    }
    return 0;
}

// The sensor shields of other empires whose area, widened by the cull
// radius, covers the player on both axes: what may hide an enemy inside.
std::vector<RadarSensorShield> GatherShields(const GameObjectManager& objects,
                                             const GameObject& player, float cullRadius) {
    // Large enough not to limit the search: a shield centred far outside the cull radius can still
    // reach into it if its own radius is big.
    constexpr float kAnywhere = 1.0e7f;
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects.FindObjectsInRadius(player.GetPosition(), ObjectClassId::SensorShield, kAnywhere,
                                      found, distances);
    std::vector<RadarSensorShield> shields;
    for (const GameObject* shield : found) {
        // A shield of the player's own empire hides nothing from him, so it is left out here.
        if (shield == nullptr || shield->GetEmpire() == player.GetEmpire()) {
            continue;
        }
        // This is a coarse box test, taken axis by axis. With a shield radius of 30 and a cull
        // radius of 200 the reach is 230, so a shield 220 m off on both axes is kept although it
        // is about 311 m away. radar::IsHidden then decides for each object.
        const float reach = shield->GetRadius() + cullRadius;
        if (std::fabs(shield->GetPosition().x - player.GetPosition().x) <= reach &&
            std::fabs(shield->GetPosition().y - player.GetPosition().y) <= reach) {
            // The values go in as plain numbers, so the list does not depend on the shield objects
            // afterwards. Their order must match the fields of RadarSensorShield.
            shields.push_back({shield->GetPosition().x, shield->GetPosition().y,
                               shield->GetRadius(), shield->GetEmpire()});
        }
    }
    return shields;
}

// The vehicle the player's avatar owns (the finder's target), wherever it
// is on the continent; null for none or a player who is no avatar.
GameObject* FindOwnedVehicle(const GameObjectManager& objects, GameObject& player) {
    if (dynamic_cast<Avatar*>(&player) == nullptr) {
        return nullptr;
    }
    constexpr float kAnywhere = 1.0e7f;
    std::vector<GameObject*> vehicles;
    std::vector<float> distances;
    (void)objects.FindObjectsInRadius(player.GetPosition(), ObjectClassId::Vehicle, kAnywhere,
                                      vehicles, distances);
    for (GameObject* vehicle : vehicles) {
        // Ownership is compared by object identity. If the avatar owns several vehicles, the first
        // one the search returned becomes the target.
        if (vehicle != nullptr && vehicle->GetOwner() == &player) {
            return vehicle;
        }
    }
    return nullptr;
}

}  // namespace

// Evaluated once per frame by every blip of a kind: one start, one phase.
struct Radar::Flashes {
    // Each SetFlash call is given the number of keyframes in its array by hand, so adding or
    // removing a keyframe means changing that number too.
    Flashes() {
        const ColorKey enemyKeys[] = {{500, 0xFFFF0000u}, {500, 0xFFFF4000u}};
        const ColorKey friendKeys[] = {{250, 0xFF00FF00u}, {250, 0xFF00FF80u}};
        const ColorKey reviveKeys[] = {{250, 0xFFFFFF00u}, {250, 0xFFF55600u}};
        const ColorKey captureKeys[] = {{0, 0xFF000000u}, {500, 0xFFFFFF00u}, {500, 0xFF000000u}};
        const ColorKey ownKeys[] = {{100, 0xFFFFFF00u}};
        const ColorKey virusKeys[] = {{250, 0xFFFF0000u}, {250, 0xFFFFFF00u}};
        enemy.SetFlash(enemyKeys, 2, 0);
        friendly.SetFlash(friendKeys, 2, 0);
        revive.SetFlash(reviveKeys, 2, 0);
        capture.SetFlash(captureKeys, 3, 0);
        ownVehicle.SetFlash(ownKeys, 1, 0);
        motionSensor.SetFlash(ownKeys, 1, 0);
        virus.SetFlash(virusKeys, 2, 0);
        for (uint32_t t = 0; t < module.size(); ++t) {
            // The OR forces the top byte to full, as in the other keyframes, whatever the type's
            // colour holds there.
            const uint32_t c = ZureModuleTypeColor(t) | 0xFF000000u;
            const ColorKey keys[] = {{0, c}, {500, c}, {0, 0xFF000000u}, {100, 0xFF000000u}};
            module[t].SetFlash(keys, 4, 0);
        }
        const ScaleKey captureScaleKeys[] = {{0, 1.0f}, {500, 1.5f}, {500, 1.0f}};
        const ScaleKey moduleScaleKeys[] = {{600, 1.5f}};
        captureScale.SetFlash(captureScaleKeys, 3, 0);
        moduleScale.SetFlash(moduleScaleKeys, 1, 0);
    }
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
            // Covers kFriendly and any colour without a case of its own. kFixed does not get here
            // from DrawBlips, which sets that colour directly.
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
    // One flash per module type. DrawBlips folds the type by this array's size, so the two stay in
    // step if the size changes.
    std::array<UIOverlayFlashColor, 10> module;
    UIOverlayFlashScale captureScale;
    UIOverlayFlashScale moduleScale;
};

Radar::Flashes& Radar::SharedFlashes() {
    // Built on the first call and kept until the program ends. Every Radar shares this one set,
    // which is what keeps blips of a kind in phase.
    static Flashes flashes;
    return flashes;
}

std::string Radar::AvatarKey(const RadarObjectFacts& object, bool enemy,
                             const RadarCoverage& coverage) {
    // The order of the tests matters: a dead friend the player can revive shows as revivable even
    // in armour type 2. If the player cannot revive, the dead friend falls through to the keys of
    // the living.
    if (object.destroyed && !enemy && coverage.playerCanRevive) {
        return "avatarrevive";
    }
    if (object.armorType == 2) {
        return "max";
    }
    // Reached only for armour other than type 2, so a medic in that armour still shows as "max".
    if (!enemy && object.medic && coverage.playerNeedsAid) {
        return "advancedmedic";
    }
    return "soldier";
}

bool Radar::MakeBlip(const RadarObjectFacts& object, bool enemy, const RadarCoverage& coverage,
                     RadarBlip& blip) {
    // Sets what the classes have in common first; the cases below override it. On a false return
    // the blip is already partly filled, so the caller has to discard it.
    blip.x = object.x;
    blip.y = object.y;
    blip.enemy = enemy;
    blip.colour = enemy ? RadarColour::kEnemy : RadarColour::kFriendly;
    blip.layer = RadarLayer::kGroundObjects;
    // Set from the carrier before the switch, so an avatar or a vehicle with a ball or module
    // pulses without a line in its own case.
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
            // Colour and rotation follow from the key AvatarKey chose, so a key renamed there must
            // be renamed here as well. Of the avatars only "max" is turned by its yaw.
            if (blip.key == "avatarrevive" || blip.key == "advancedmedic") {
                blip.colour = RadarColour::kRevive;
            } else if (blip.key == "max") {
                blip.rotation = TurnOf(object.yaw);
            }
            return true;
        case ObjectClassId::MonolithUnit:
        case ObjectClassId::CaptureFlag:
            blip.key =
                object.classId == ObjectClassId::MonolithUnit ? "monolithunit" : "captureflag";
            blip.worldScale = blip.pixelScale = 0.4f;
            // Replaces the enemy or friendly colour, so these look the same for every empire;
            // blip.enemy still tells them apart.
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
            // A steady colour in place of a shared flash: DrawBlips reads fixedColour only when
            // the colour is kFixed.
            blip.colour = RadarColour::kFixed;
            blip.fixedColour = 0xFFFFFF00u;
            return true;
        case ObjectClassId::Projectile:
            blip.key = "missile";
            blip.worldScale = 0.3f;
            blip.pixelScale = 0.4f;
            blip.rotation = TurnOf(object.yaw);
            // Needs both conditions; any other projectile keeps the enemy or friendly colour set
            // at the top.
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
            // A module pulses whether or not it is carried, so it takes two pool images and raises
            // the radar alert.
            blip.modulePulse = true;
            return true;
        default:
            break;
    }
    // Classes outside the switch get a blip only if they are vehicles; a negative kind marks an
    // object that is none.
    if (object.vehicleKind < 0) {
        return false;
    }
    // The class name doubles as the image key. The vehicle flag lets StyleOf fall back to the
    // soldier blip when there is no image under that name.
    blip.key = object.className;
    blip.vehicle = true;
    blip.worldScale = 0.3f;
    blip.pixelScale = 0.1f;
    blip.rotation = TurnOf(object.yaw);
    blip.layer = RadarLayer::kRadar;
    // Kept on the blip so that Update can tell whether the player's own vehicle is already visible
    // on the radar.
    blip.finderTarget = object.finderTarget;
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
        // Tested before jammed, so a radar that is both blinded and jammed raises the alert.
        mRadarAlert = true;
    } else if (!jammed) {
        mRadarAlert = playerCarriesBall;
    }
    // Cleared before the early return, so a blinded or jammed radar shows no blips left from the
    // previous frame.
    mBlips.clear();
    if (blinded || jammed) {
        return;
    }
    size_t images = 0;
    for (const RadarObjectFacts& object : objects) {
        // Destroyed objects drop out at once, except avatars: a dead friend may still need the
        // revive blip, and MakeBlip settles that.
        if ((object.destroyed && object.classId != ObjectClassId::Avatar) ||
            radar::IsHidden(object, coverage, shields)) {
            continue;
        }
        // The hostile flag makes an object an enemy even if it belongs to the player's own empire.
        const bool enemy = object.empire != coverage.empire || object.hostile;
        // hideEnemies drops every enemy; the other switches drop only projectiles, aircraft or
        // ground vehicles. Friendly objects pass untouched.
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
        // With 126 images taken a pulsing blip still fits, making 128. With 127 it would need 129,
        // so the pass ends there with one image spare. Later objects get no blip, even those that
        // need one image, so the order of the input decides who is left out.
        if (images + needed > kBlipPool) {
            break;
        }
        images += needed;
        // Comes after the pool check and after the hiding rules, so only a blip that is really
        // placed can raise the alert.
        mRadarAlert = mRadarAlert || blip.capturePulse || blip.modulePulse;
        mBlips.push_back(std::move(blip));
    }
}

const UIImageStyle* Radar::StyleOf(const RadarBlip& blip) const {
    if (mMapWindow == nullptr) {
        return nullptr;
    }
    // The key is looked up afresh for each drawn blip; a key without an image gives null, which
    // DrawBlips skips unless the vehicle fallback applies.
    if (const UIImageStyle* style = mMapWindow->FindBlipImage(blip.key)) {
        return style;
    }
    // A vehicle whose class has no blip of its own is drawn as the map
    // draws vehicle kinds without a type: with the soldier blip.
    return blip.vehicle ? mMapWindow->GetSoldierBlip() : nullptr;
}

void Radar::PlaceImage(UIOverlayImage& image, const RadarBlip& blip, const UIImageStyle& style,
                       UIOverlayLayer* layer) const {
    // The extents are centred on the blip's position, half the scaled size to each side. An image
    // 32 wide gets -4.8 to 4.8 at a world scale of 0.3 and -1.6 to 1.6 at a pixel scale of 0.1.
    const float w = static_cast<float>(style.GetWidth());
    const float h = static_cast<float>(style.GetHeight());
    // The image keeps the style's address, so the style has to outlive its use by the pool.
    image.mStyle = &style;
    image.SetWorldExtent(-w * blip.worldScale / 2.0f, w * blip.worldScale / 2.0f,
                         -h * blip.worldScale / 2.0f, h * blip.worldScale / 2.0f);
    image.SetPixelExtent(-w * blip.pixelScale / 2.0f, w * blip.pixelScale / 2.0f,
                         -h * blip.pixelScale / 2.0f, h * blip.pixelScale / 2.0f);
    image.SetRotation(blip.rotation);
    image.SetPosition({blip.x, blip.y});
    image.SetVisible(true);
    // Set on every draw, because a pool image serves whichever blip comes up and that blip may
    // belong to another layer than the last.
    image.SetParent(layer);
}

void Radar::DrawBlips(uint32_t zone) {
    Flashes& flashes = SharedFlashes();
    size_t used = 0;
    for (const RadarBlip& blip : mBlips) {
        // Without a map window StyleOf returns null for every blip, so the use of mMapWindow below
        // is not reached.
        const UIImageStyle* style = StyleOf(blip);
        if (style == nullptr) {
            // A blip without a style takes no pool image, so fewer images may be used than
            // PlaceBlips counted.
            continue;
        }
        UIOverlayLayer* layer = mMapWindow->GetProximitySublayer(zone, SublayerIndex(blip.layer));
        if (blip.capturePulse || blip.modulePulse) {
            // PlaceBlips already keeps the total within kBlipPool; this check guards the indexing
            // should the list ever be filled otherwise.
            if (used + 2 > kBlipPool) {
                break;
            }
            UIOverlayImage& pulse = *mPool[used++];
            PlaceImage(pulse, blip, *style, layer);
            // A blip with both pulses has room for only one pulse image, and capture wins.
            const bool capture = blip.capturePulse;
            // The remainder keeps the index inside the array: with ten module flashes, type 12
            // uses entry 2.
            const size_t type = static_cast<size_t>(blip.moduleType) % flashes.module.size();
            pulse.CopyColorFrom(capture ? flashes.capture : flashes.module[type], false);
            pulse.GetScaleFlash().Assign(capture ? flashes.captureScale : flashes.moduleScale);
        }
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
        // The same pool slot may have been a pulse in an earlier frame, so its scale is set back
        // to a plain 1.
        image.SetScale(1.0f);
    }
    // The rest of the pool is hidden.
    for (size_t i = used; i < kBlipPool; ++i) {
        if (mPool[i] != nullptr) {
            mPool[i]->SetVisible(false);
        }
    }
}

void Radar::ShowMapAt(uint32_t zone, float x, float y) {
    if (mMapWidget == nullptr || mMapWindow == nullptr) {
        return;
    }
    // The zone map is requested only when the zone changes, not on every frame.
    if (static_cast<int32_t>(zone) != mMapWindow->GetOverlayZone()) {
        mMapWindow->ShowZoneMap(zone);
    }
    UIOverlayMap* map = mMapWindow->GetZoneMap(zone);
    // Without a map for the zone the widget keeps the map and centre it had.
    if (map == nullptr) {
        return;
    }
    if (map != mMapWidget->GetMap()) {
        mMapWidget->SetMap(map);
        // The zoom has to be applied again for the new map, even if the shown range has not
        // changed.
        ApplyMapZoom();
        // The pool's images belong to the old map's layers.
        for (auto& image : mPool) {
            if (image != nullptr) {
                // Detached here and attached again by PlaceImage to a layer of the new map, for
                // those images this frame needs.
                image->SetParent(nullptr);
                image->SetVisible(false);
            }
        }
    } else if (map->scale != mMapScale) {
        ApplyMapZoom();
    }
    // On a wrapping map 8200 wide, x = 8210 becomes 10. The checks for a positive size keep fmod
    // from dividing by zero, which would give NaN.
    if (map->wrap && map->GetMapWidth() > 0.0f && map->GetMapHeight() > 0.0f) {
        x = std::fmod(x, map->GetMapWidth());
        y = std::fmod(y, map->GetMapHeight());
    }
    mMapWidget->SetCenter(x, y, 0.0f);
    // The label is optional: a missing child or one of another type gives null and is passed over.
    // The text uses the wrapped position.
    if (auto* grid = dynamic_cast<UIText*>(MapPageChild("GridLocation"))) {
        const float point[2] = {x, y};
        grid->SetLocalText(mMapWindow->GetGridReference(point, zone));
    }
}

UIOverlayImage* Radar::GetPoolImage(size_t index) const {
    // An index past the end gives null. The pool keeps ownership, so callers must not delete the
    // image.
    return index < mPool.size() ? mPool[index].get() : nullptr;
}

size_t Radar::GetShownImageCount() const {
    size_t shown = 0;
    for (const auto& image : mPool) {
        // An image counts only if it is visible and attached to a layer. Pulses count too, so the
        // result can be higher than the number of blips.
        shown += image != nullptr && image->IsVisible() && image->GetParent() != nullptr ? 1 : 0;
    }
    return shown;
}

RadarObjectFacts Radar::Describe(const GameObject& object) {
    RadarObjectFacts facts;
    // Copies the live object into plain facts, so PlaceBlips can work without the objects.
    // finderTarget is left for Update, which knows the player's vehicle.
    facts.classId = RadarClassOf(object);
    facts.x = object.GetPosition().x;
    facts.y = object.GetPosition().y;
    facts.yaw = object.GetOrientation()[2];
    facts.empire = object.GetEmpire();
    facts.destroyed = object.IsDestroyed();
    facts.carriesBall = object.HasCarriedBall();
    facts.carriesModule = object.IsCarryingModule();
    facts.moduleType = object.GetCarriedModuleType();
    facts.cloaked = object.IsCloaked();
    facts.revealed = object.TestFlag(GameObject::kFlag11);
    facts.radarStealthLevel = object.GetRadarStealthLevel();
    if (const auto* avatar = dynamic_cast<const Avatar*>(&object)) {
        facts.armorType = avatar->GetArmorType();
        // Without a squad link the field keeps its default.
        if (MapSquadLink* squads = MapSquadLink::Get()) {
            facts.squadMate = squads->IsSquadOrPlatoonMate(object);
        }
    }
    if (dynamic_cast<const Vehicle*>(&object) != nullptr) {
        // The client vehicle's kind has not joined the object model: every
        // vehicle reads as kind 1, which the stealth rules treat alike.
        facts.vehicleKind = 1;
        facts.aircraft = object.IsKindOf(ObjectClassId::FlightVehicle);
        facts.className = object.GetClassName().c_str();
    }
    return facts;
}

bool Radar::Update(GameObjectManager* objects, float dt) {
    (void)dt;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    // Nothing has been changed at this point, so after a false return the blips and the alert are
    // still those of the last completed frame.
    if (player == nullptr || objects == nullptr || GetWidget() == nullptr) {
        return false;
    }
    // Adopts the manager only if none was set, which gives the zoom broadcasts a target. A null
    // passed to SetObjectManager therefore lasts only until the next full Update.
    if (mObjects == nullptr) {
        mObjects = objects;
    }
    // The range moves 2 m a call, so going from 100 m to 200 m takes 50 frames.
    StepRange();
    const float px = player->GetPosition().x;
    const float py = player->GetPosition().y;
    const uint32_t zone = OverheadMapUI::PlayerZone();
    // Must come before DrawBlips: on a map change it detaches and hides the whole pool, which
    // would wipe out blips already drawn.
    ShowMapAt(zone, px, py);
    // The vehicle the player rides turns the radar and gets no blip.
    GameObject* ride = player->GetRootParent();
    // A root parent equal to the player means he rides nothing.
    if (ride == player) {
        ride = nullptr;
    }
    const int32_t heading =
        ride != nullptr ? ride->GetOrientation()[2] : player->GetOrientation()[2];
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects->FindObjectsInRadius(player->GetPosition(), ObjectClassId::GameObject,
                                       mCullRadius, found, distances);
    std::vector<RadarObjectFacts> facts;
    facts.reserve(found.size());
    // Searched separately from the objects nearby, because the vehicle may be far outside the cull
    // radius.
    GameObject* target = FindOwnedVehicle(*objects, *player);
    for (GameObject* object : found) {
        if (object == nullptr || object == player || object == ride) {
            continue;
        }
        const float dx = object->GetPosition().x - px;
        const float dy = object->GetPosition().y - py;
        // Height is ignored, and an object exactly on the circle is left out: at a radius of 200,
        // an offset of 120 and 160 gives 14400 + 25600 = 40000, which is not below the square.
        if (dx * dx + dy * dy >= mCullRadiusSq) {
            continue;
        }
        facts.push_back(Describe(*object));
        facts.back().finderTarget = object == target;
    }
    RadarCoverage coverage;
    coverage.empire = player->GetEmpire();
    PlaceBlips(facts, coverage, GatherShields(*objects, *player, mCullRadius), false, false,
               player->HasCarriedBall());
    if (mMapWindow != nullptr) {
        DrawBlips(zone);
        // Asked of the placed blips rather than of the objects found, so a vehicle that was hidden
        // or did not fit the pool counts as not shown.
        bool targetShown = false;
        for (const RadarBlip& blip : mBlips) {
            targetShown = targetShown || blip.finderTarget;
        }
        // The finder points only at a vehicle without a blip. One the player is riding was skipped
        // above and so has none; the second argument tells PointFinder that he rides.
        const bool hasTarget = target != nullptr && !targetShown;
        PointFinder(hasTarget, ride != nullptr, hasTarget ? target->GetPosition().x - px : 0.0f,
                    hasTarget ? target->GetPosition().y - py : 0.0f, heading);
    }
    TurnToHeading(heading);
    if (dynamic_cast<Avatar*>(player) != nullptr) {
        // These zeros are what UpdateSquadRing receives when there is no squad link, so the ring
        // is still updated each frame for an avatar.
        int32_t choice = 0;
        int32_t rangeState = 0;
        bool flashing = false;
        if (MapSquadLink* squads = MapSquadLink::Get()) {
            (void)squads->GetPlayerSquadRing(choice, rangeState, flashing);
        }
        UpdateSquadRing(choice, rangeState, flashing, GameClock::Instance()->now);
    }
    return true;
}
