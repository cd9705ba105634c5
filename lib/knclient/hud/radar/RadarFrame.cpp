// The radar's frame: what covers the player (a facility's sphere of
// influence, a viral jam, his battle frame's sensors, a shield generator's
// radar), what it reads of the objects around him, the automatic range and
// the order of the frame's steps.
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/radar/Radar.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/options/Settings.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// The radar-benefit kind of the facility search, and the virus that jams
// the radar of a facility's sphere of influence.
constexpr int32_t kRadarBenefit = BuildingManager::kCommBenefit;
constexpr int32_t kRadarVirus = 3;
// A building whose power state is 1 has no power: its virus jams nothing.
constexpr int32_t kUnpowered = 1;
// The battle frame's sensor components.
constexpr int32_t kSensorsAll = 17;
constexpr int32_t kSensorsAircraft = 18;
constexpr int32_t kSensorsGround = 19;
constexpr int32_t kSensorsProjectiles = 20;
constexpr int32_t kSensorRange = 21;
// The orbital shuttle shows only while it flies its shown stretch.
constexpr int32_t kShuttleKind = kVehicleOrbitalShuttle;
constexpr int32_t kShuttleFirstShown = 10;
constexpr int32_t kShuttleLastShown = 14;
// A seat in the implant terminal counts as indoors.
constexpr int32_t kIndoorVehicleKind = kVehicleImplantTerminal;
// The reveal implant (its client state bit 30 shows on the radar).
constexpr int32_t kRevealImplant = 2;
// The client object's flag and state bits the stealth rules read.
constexpr uint32_t kClientFlag100 = 8;
constexpr uint32_t kClientReveal = 9;
constexpr uint32_t kClientImplantReveal = 30;
// The automatic range's modes.
constexpr int32_t kIndoor = 1;
constexpr int32_t kCourtyard = 2;
constexpr int32_t kOutdoor = 3;

// The one of the classes the radar tells apart that the object is (by its
// class chain: a record's own class number may be left out); 0 for others.
uint32_t RadarClassOf(const GameObject& object) {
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

// The vehicle kind of a class name (the rules' small number).
int32_t KindOf(const GameObject& vehicle) {
    const int32_t kind = VehicleTypeFromName(vehicle.GetClassName());
    return kind >= 0 && kind < kVehicleOther ? kind : kVehicleOther;
}

// A living medic: the advanced medical state with his applicator out.
bool IsMedic(const Avatar& avatar) {
    const GameObject* held = avatar.GetHeldObject();
    return avatar.TestAvatarFlag(Avatar::kAdvancedMedical) && held != nullptr &&
           held->IsKindOf(ObjectClassId::Applicator);
}

// The sensor shields of other empires whose area, widened by the cull
// radius, covers the player on both axes: what may hide an enemy inside.
// A shield whose status blinds it hides nobody.
std::vector<RadarSensorShield> GatherShields(const GameObjectManager& objects,
                                             const GameObject& player, float cullRadius) {
    constexpr float kAnywhere = 1.0e7f;
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects.FindObjectsInRadius(player.GetPosition(), ObjectClassId::SensorShield, kAnywhere,
                                      found, distances);
    std::vector<RadarSensorShield> shields;
    for (const GameObject* shield : found) {
        if (shield == nullptr || shield->GetEmpire() == player.GetEmpire() ||
            shield->TestFlag(GameObject::kFlag11)) {
            continue;
        }
        const float reach = shield->GetRadius() + cullRadius;
        if (std::fabs(shield->GetPosition().x - player.GetPosition().x) <= reach &&
            std::fabs(shield->GetPosition().y - player.GetPosition().y) <= reach) {
            shields.push_back({shield->GetPosition().x, shield->GetPosition().y,
                               shield->GetRadius(), shield->GetEmpire()});
        }
    }
    return shields;
}

// The vehicle the player's avatar owns (the finder's target), wherever it
// is on the continent, when its type lets the radar show it to its driver;
// null for none or a player who is no avatar.
GameObject* FindOwnedVehicle(const GameObjectManager& objects, GameObject& player) {
    if (As<Avatar>(&player) == nullptr) {
        return nullptr;
    }
    constexpr float kAnywhere = 1.0e7f;
    std::vector<GameObject*> vehicles;
    std::vector<float> distances;
    (void)objects.FindObjectsInRadius(player.GetPosition(), ObjectClassId::Vehicle, kAnywhere,
                                      vehicles, distances);
    for (GameObject* vehicle : vehicles) {
        if (vehicle == nullptr || vehicle->GetOwner() != &player) {
            continue;
        }
        // A type without its client record keeps the record's default: shown.
        const ClientGameObject* client = ClientGameObject::Of(vehicle);
        const auto* record =
            client != nullptr
                ? dynamic_cast<const ClientVehicleProperties*>(client->GetProperties())
                : nullptr;
        if (record == nullptr ||
            record->TestVehicleFlag(ClientVehicleProperties::kRadarIndicatesLocationForDriver)) {
            return vehicle;
        }
    }
    return nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

RadarObjectFacts Radar::Describe(const GameObject& object, const ClientGameObject* client) {
    RadarObjectFacts facts;
    facts.classId = FILE_LOCAL::RadarClassOf(object);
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
    if (client != nullptr) {
        facts.clientFlag100 = client->TestFlag(FILE_LOCAL::kClientFlag100);
        facts.clientReveal = client->TestFlag(FILE_LOCAL::kClientReveal);
        facts.implantReveal = client->TestFlag(FILE_LOCAL::kClientImplantReveal);
        facts.coveringGenerator =
            static_cast<uint16_t>(std::max<int16_t>(client->GetForceFieldId(), 0));
        facts.hasGeneratorRadar = client->GetShieldState();
        facts.speed = client->GetSpeed();
    }
    if (const auto* avatar = As<const Avatar>(&object)) {
        facts.armorType = avatar->GetArmorType();
        facts.avatarState80 = avatar->TestAvatarFlag(Avatar::kWalking);
        facts.avatarState100 = avatar->TestAvatarFlag(Avatar::kMoving);
        facts.avatarState200 = avatar->TestAvatarFlag(Avatar::kCorpseReleased);
        facts.medic = FILE_LOCAL::IsMedic(*avatar);
        if (MapSquadLink* squads = MapSquadLink::Get()) {
            facts.squadMate = squads->IsSquadOrPlatoonMate(object);
        }
    }
    if (const auto* projectile = As<const Projectile>(&object)) {
        facts.virusProjectile = projectile->IsVirusProjectile();
    }
    if (const auto* vehicle = As<const Vehicle>(&object)) {
        facts.vehicleKind = FILE_LOCAL::KindOf(object);
        facts.aircraft = object.IsKindOf(ObjectClassId::FlightVehicle);
        facts.deployState = vehicle->GetDeployState();
        facts.maxForwardSpeed = vehicle->GetMaxForwardSpeed();
        facts.className = object.GetClassName().c_str();
    }
    return facts;
}

int32_t Radar::GetHeading(const GameObject* vehicle, const GameObject& player,
                          int32_t playerHeading) const {
    const auto* ride = As<const Vehicle>(vehicle);
    if (ride == nullptr) {
        return playerHeading;
    }
    return radar::ChooseHeading(true, FILE_LOCAL::KindOf(*ride), ride->GetDeployState(),
                                ride->IsChildInUsableSeat(&player), ride->GetOrientation()[2],
                                playerHeading);
}

RadarCoverage Radar::ReadCoverage(GameObjectManager& objects, GameObject& player,
                                  const ClientGameObject* client) {
    using namespace FILE_LOCAL;
    RadarCoverage coverage;
    coverage.empire = player.GetEmpire();
    // The facility whose sphere of influence holds the player, whether it
    // gives his empire radar, and whether a radar virus in its powered main
    // terminal jams the radar there.
    mInFacilitySoi = false;
    mFacilityRadar = false;
    mJammed = false;
    if (const BuildingManager* buildings = objects.GetBuildingManager()) {
        bool inside = false;
        bool benefit = false;
        const Building* building =
            buildings->FindSoiBuilding(&player, inside, benefit, kRadarBenefit, nullptr);
        mInFacilitySoi = inside;
        mFacilityRadar = inside && benefit;
        mJammed = inside && building != nullptr && building->HasVirus(kRadarVirus) &&
                  building->GetPowerState() != kUnpowered;
    }
    coverage.inFacilitySoi = mInFacilitySoi;
    coverage.facilityRadar = mFacilityRadar;
    // A battle frame's damaged sensors hide enemies and shorten the reach.
    if (const auto* frame = As<const FrameVehicle>(&player)) {
        coverage.hideEnemies = frame->IsComponentDamaged(kSensorsAll);
        coverage.hideEnemyAircraft = frame->IsComponentDamaged(kSensorsAircraft);
        coverage.hideEnemyGroundVehicles = frame->IsComponentDamaged(kSensorsGround);
        coverage.hideEnemyProjectiles = frame->IsComponentDamaged(kSensorsProjectiles);
        const float reach = frame->GetComponentValue(kSensorRange) * kMaxCullRadius;
        coverage.cullRadiusSq = std::min(mCullRadiusSq, reach * reach);
    } else {
        coverage.cullRadiusSq = mCullRadiusSq;
    }
    mGeneratorRadar = client != nullptr && client->HasGeneratorRadar();
    coverage.generatorRadar = mGeneratorRadar;
    if (client != nullptr) {
        coverage.coveringGenerator =
            static_cast<uint16_t>(std::max<int16_t>(client->GetForceFieldId(), 0));
    }
    if (const auto* avatar = As<const Avatar>(&player)) {
        uint32_t slot = 0;
        coverage.playerHasRevealImplant = avatar->FindActiveImplant(kRevealImplant, slot);
        coverage.playerCanRevive = !avatar->IsDestroyed() && IsMedic(*avatar);
        coverage.playerNeedsAid = avatar->IsDestroyed() || coverage.playerCanRevive;
    }
    return coverage;
}

void Radar::UpdateAutoRange(GameObject& player, const GameObject* ride, ClientObjectHost* clients) {
    using namespace FILE_LOCAL;
    SessionFace* game = HUDSession();
    const bool automatic = Settings::GetInstance().GetBool("game radar auto");
    const bool seatedIndoors = ride != nullptr && KindOf(*ride) == kIndoorVehicleKind;
    const bool outside =
        (clients == nullptr || clients->ObjectOf(player).IsOutside()) && !seatedIndoors;
    if (outside) {
        if (automatic) {
            GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
            float target = mTargetRange;
            if (world != nullptr && world->IsBaseSurface(player.GetPosition())) {
                if (mAutoMode != kCourtyard) {
                    target = mRanges.courtyardRange;
                }
                mAutoMode = kCourtyard;
            } else {
                if (mAutoMode != kOutdoor) {
                    target = mRanges.outdoorRange;
                }
                mAutoMode = kOutdoor;
            }
            if (target != mRange) {
                SetRange(target, false);
            }
        }
        ClearCurrentBuilding();
        return;
    }
    if (automatic && mAutoMode != kIndoor) {
        SetRange(mRanges.indoorRange, false);
    }
    mAutoMode = kIndoor;
    if (mCurrentBuilding == nullptr) {
        const KorvaneEngine* engine = KorvaneEngine::Instance();
        ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
        const int32_t guid = engine != nullptr ? engine->GetSelectedBuilding() : -1;
        if (zones != nullptr && game != nullptr && guid > 0) {
            mCurrentBuilding = ClientInfoOf(zones->FindBuildingInfo(
                static_cast<uint32_t>(game->GetZone()), static_cast<uint32_t>(guid)));
        }
    }
    if (mCurrentBuilding != nullptr) {
        const Vector3d& at = player.GetPosition();
        const float point[3] = {at.x, at.y, at.z};
        if (mCurrentBuilding->UpdateLevelIcons(point)) {
            ShowFloorObjects(mCurrentBuilding->GetGuid());
        }
    }
}

void Radar::ClearCurrentBuilding() {
    if (mCurrentBuilding == nullptr) {
        return;
    }
    mCurrentBuilding->HideLevelIcons();
    mCurrentBuilding = nullptr;
    ShowFloorObjects(0);
}

void Radar::ShowFloorObjects(uint32_t buildingGuid) {
    if (mMapWindow == nullptr) {
        return;
    }
    UIOverlayLayer* floor = mMapWindow->GetProximitySublayer(OverheadMapUI::PlayerZone(), 1);
    if (floor == nullptr) {
        return;
    }
    // Teleporters of the building, on the level the player stands on.
    for (UIOverlayObject* mark = floor->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        const OverheadMapUI::TeleporterRecord* record =
            mMapWindow->FindTeleporterRecord(mark->mKey);
        const bool shown =
            record != nullptr && record->leaf == buildingGuid &&
            (buildingGuid == 0 || (mCurrentBuilding != nullptr &&
                                   static_cast<int32_t>(mCurrentBuilding->GetShownLevel()) ==
                                       mCurrentBuilding->GetLevelIndex(record->height)));
        mark->SetVisible(shown);
    }
}

bool Radar::Update(GameObjectManager* objects, float dt) {
    using namespace FILE_LOCAL;
    (void)dt;
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr || objects == nullptr || GetWidget() == nullptr) {
        return false;
    }
    if (mObjects == nullptr) {
        mObjects = objects;
    }
    ClientObjectHost* clients = game->GetClientObjects();
    const ClientGameObject* self = game->OwnedClientOf(player);
    // 1. The range moves towards the wanted one.
    StepRange();
    // 2-4. What covers the player.
    const RadarCoverage coverage = ReadCoverage(*objects, *player, self);
    // 5. The zone's map under the player.
    const float px = player->GetPosition().x;
    const float py = player->GetPosition().y;
    const uint32_t zone = OverheadMapUI::PlayerZone();
    ShowMapAt(zone, px, py);
    // 6. The view's heading, and the radar's: the vehicle the player rides
    // may turn it, gets no blip and hides the finder.
    GameObject* ride = player->GetRootParent();
    if (ride == player) {
        ride = nullptr;
    }
    int32_t view = player->GetOrientation()[2];
    if (self != nullptr) {
        Vector3d eye;
        std::array<int32_t, 3> angles = player->GetOrientation();
        (void)self->GetViewPose(eye, angles);
        view = angles[2];
    }
    const int32_t heading = GetHeading(ride, *player, view);
    if (const UIWidget* fov = MapPageChild("FOV"); fov != nullptr && fov->GetSize() != mFovSize) {
        mFovSize = fov->GetSize();
        RefreshRange();
    }
    // 8. The automatic range by where the player stands.
    UpdateAutoRange(*player, ride, clients);
    // 9. The blips, while the map window is there to hold them.
    if (mMapWindow != nullptr) {
        const bool blinded = player->TestFlag(GameObject::kFlag11);
        std::vector<RadarObjectFacts> facts;
        GameObject* target = FindOwnedVehicle(*objects, *player);
        if (!blinded && !mJammed) {
            std::vector<GameObject*> found;
            std::vector<float> distances;
            (void)objects->FindObjectsInRadius(player->GetPosition(), ObjectClassId::GameObject,
                                               mCullRadius, found, distances);
            facts.reserve(found.size());
            for (GameObject* object : found) {
                if (object == nullptr || object == player || object == ride ||
                    RadarClassOf(*object) == 0) {
                    continue;
                }
                const ClientGameObject* client = game->OwnedClientOf(object);
                if (client == nullptr || client->HasContainer()) {
                    continue;
                }
                Vector3d at = object->GetPosition();
                if (object->IsKindOf(ObjectClassId::FlightVehicle) &&
                    KindOf(*object) == kShuttleKind) {
                    const int32_t state =
                        clients != nullptr ? clients->VehicleOf(*object).GetFlightState() : 0;
                    if (state < kShuttleFirstShown || state > kShuttleLastShown) {
                        continue;
                    }
                    at = client->GetReportedPosition();
                }
                const float dx = at.x - px;
                const float dy = at.y - py;
                if (dx * dx + dy * dy >= coverage.cullRadiusSq) {
                    continue;
                }
                facts.push_back(Describe(*object, client));
                facts.back().x = at.x;
                facts.back().y = at.y;
                facts.back().finderTarget = object == target;
            }
        }
        const bool carrier = As<Avatar>(player) != nullptr && player->HasCarriedBall();
        PlaceBlips(facts, coverage, GatherShields(*objects, *player, mCullRadius), blinded, mJammed,
                   carrier);
        DrawBlips(zone);
        // The finder keeps its last state in a frame without a blip pass.
        if (!blinded && !mJammed) {
            bool targetShown = false;
            for (const RadarBlip& blip : mBlips) {
                targetShown = targetShown || blip.finderTarget;
            }
            const bool hasTarget = target != nullptr && !targetShown;
            PointFinder(hasTarget, ride != nullptr, hasTarget ? target->GetPosition().x - px : 0.0f,
                        hasTarget ? target->GetPosition().y - py : 0.0f, heading);
        }
    }
    // 7, 10. The compass and field of view by the view, the player blip and
    // the map by the radar's heading.
    TurnToHeading(view, heading);
    // 11. The squad ring.
    if (As<Avatar>(player) != nullptr) {
        int32_t choice = 0;
        int32_t rangeState = 0;
        bool flashing = false;
        if (MapSquadLink* squads = MapSquadLink::Get()) {
            (void)squads->GetPlayerSquadRing(choice, rangeState, flashing);
        }
        UpdateSquadRing(choice, rangeState, flashing, mContext.clock.now);
    }
    return true;
}
