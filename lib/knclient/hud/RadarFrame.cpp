// The radar's frame: what it reads of the player's surroundings (the
// objects around him, the sensor shields of other empires, his own
// vehicle) and the order of the frame's steps.
#include "knclient/hud/Radar.h"

#include "core/FileLocal.h"

#include <cmath>

#include "core/GameClock.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/MapSquadLink.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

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

// The sensor shields of other empires whose area, widened by the cull
// radius, covers the player on both axes: what may hide an enemy inside.
std::vector<RadarSensorShield> GatherShields(const GameObjectManager& objects,
                                             const GameObject& player, float cullRadius) {
    constexpr float kAnywhere = 1.0e7f;
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects.FindObjectsInRadius(player.GetPosition(), ObjectClassId::SensorShield, kAnywhere,
                                      found, distances);
    std::vector<RadarSensorShield> shields;
    for (const GameObject* shield : found) {
        if (shield == nullptr || shield->GetEmpire() == player.GetEmpire()) {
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
        if (vehicle != nullptr && vehicle->GetOwner() == &player) {
            return vehicle;
        }
    }
    return nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

RadarObjectFacts Radar::Describe(const GameObject& object) {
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
    if (const auto* avatar = dynamic_cast<const Avatar*>(&object)) {
        facts.armorType = avatar->GetArmorType();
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
    if (player == nullptr || objects == nullptr || GetWidget() == nullptr) {
        return false;
    }
    if (mObjects == nullptr) {
        mObjects = objects;
    }
    StepRange();
    const float px = player->GetPosition().x;
    const float py = player->GetPosition().y;
    const uint32_t zone = OverheadMapUI::PlayerZone();
    ShowMapAt(zone, px, py);
    // The vehicle the player rides turns the radar and gets no blip.
    GameObject* ride = player->GetRootParent();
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
    GameObject* target = FILE_LOCAL::FindOwnedVehicle(*objects, *player);
    for (GameObject* object : found) {
        if (object == nullptr || object == player || object == ride) {
            continue;
        }
        const float dx = object->GetPosition().x - px;
        const float dy = object->GetPosition().y - py;
        if (dx * dx + dy * dy >= mCullRadiusSq) {
            continue;
        }
        facts.push_back(Describe(*object));
        facts.back().finderTarget = object == target;
    }
    RadarCoverage coverage;
    coverage.empire = player->GetEmpire();
    PlaceBlips(facts, coverage, FILE_LOCAL::GatherShields(*objects, *player, mCullRadius), false,
               false, player->HasCarriedBall());
    if (mMapWindow != nullptr) {
        DrawBlips(zone);
        bool targetShown = false;
        for (const RadarBlip& blip : mBlips) {
            targetShown = targetShown || blip.finderTarget;
        }
        const bool hasTarget = target != nullptr && !targetShown;
        PointFinder(hasTarget, ride != nullptr, hasTarget ? target->GetPosition().x - px : 0.0f,
                    hasTarget ? target->GetPosition().y - py : 0.0f, heading);
    }
    TurnToHeading(heading);
    if (dynamic_cast<Avatar*>(player) != nullptr) {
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
