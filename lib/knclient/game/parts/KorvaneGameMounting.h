#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// The seats, cargo places and path rides the server decides, and the vehicles
// this client sets in motion and reports until they come to rest.
class KorvaneGameMounting {
public:
    explicit KorvaneGameMounting(KorvaneGame& game) : mGame(game) {}
    KorvaneGameMounting(const KorvaneGameMounting&) = delete;
    KorvaneGameMounting& operator=(const KorvaneGameMounting&) = delete;

    // Avatar events the seat changes post (vehicle guid and seat with 6).
    static constexpr int32_t kEventMount = 6;
    static constexpr int32_t kEventDismount = 7;
    static constexpr int32_t kEventBail = 20;
    // A cargo door turns a quarter turn a second.
    static constexpr int32_t kCargoDoorRate = 4096;
    static constexpr uint32_t kCargoMessageMilliseconds = 2000;
    void MountVehicle(uint16_t soldierGuid, uint16_t vehicleGuid, uint32_t seat);
    void DismountVehicle(uint16_t soldierGuid, bool bail);
    // Checks the links of a vehicle mounted as cargo; changes nothing.
    void MountVehicleCargo(uint16_t mountingGuid, uint16_t childGuid, uint16_t value3,
                           uint32_t value4);
    // A vehicle becomes cargo of the carrier at the mount point number.
    void MountVehicle(uint16_t childGuid, uint16_t mountingGuid, uint16_t carrierGuid,
                      int32_t mountPoint);
    // A cargo vehicle leaves its carrier.
    void DismountVehicle(uint16_t childGuid, uint16_t dismountingGuid, bool bail);
    // Where a path ride starts: four units beyond the path's first point,
    // away from the second, facing the second horizontally.
    static void ComputePathMountPose(const Vector3d& first, const Vector3d& second, Vector3d& start,
                                     std::array<int32_t, 3>& angles);
    // A vehicle set in motion here is simulated and reported by this client
    // until it comes to rest or its drive time runs out.
    static constexpr float kDriveSeconds = 10.0f;
    static constexpr float kDriveReportSeconds = 0.25f;
    static constexpr float kDriveDownForce = -98.0f;
    // False for null, and for a listed vehicle (whose timer restarts).
    bool AddDrivenVehicle(GameObject* vehicle);
    void RemoveDrivenVehicle(GameObject* vehicle);
    bool IsDrivenVehicle(const GameObject* vehicle) const;
    void ClearDrivenVehicles();
    // One report of the vehicle; false when it is not listed or there is no
    // player avatar.
    bool UpdateDrivenVehicle(GameObject* vehicle, float dt);
    void UpdateDrivenVehicles(float dt);
    // The drive timer: seconds left while listed, -1 once finished, 0 once
    // removed; nullopt for a vehicle never driven.
    std::optional<float> GetDriveTimer(const GameObject* vehicle) const;
    struct DrivenVehicle {
        GameObject* vehicle;
        float timer;
    };

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    std::vector<DrivenVehicle> mDrivenVehicles;
    // The last timer of vehicles that left the list, until they go away.
    std::map<const GameObject*, float> mDriveTimersLeft;
};
