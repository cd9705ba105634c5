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
class Vehicle;
class VehicleMountZone;
class VehicleEquipmentMountZone;
class VehicleCargoMountZone;

// The use prompt of the frame: what the player may use here (a vehicle's seat,
// trunk, cargo place or equipment, a strike's countdown) and its hint code.
class KorvaneGameUseHints {
public:
    explicit KorvaneGameUseHints(KorvaneGame& game) : mGame(game) {}
    KorvaneGameUseHints(const KorvaneGameUseHints&) = delete;
    KorvaneGameUseHints& operator=(const KorvaneGameUseHints&) = delete;

    static constexpr size_t kBitStrikeTargetChosen = 17;
    static constexpr size_t kBitStrikeCountdown = 19;
    static constexpr size_t kBitDriverUseA = 20;
    static constexpr size_t kBitDriverUseB = 26;
    static constexpr int32_t kUseHintStrikeCountdown = 97;
    // This frame's use-hint code (mUseMode).
    void UpdateUseHint();
    // Shows the prompt of this frame's code.
    void ShowUseHint();
    // The vehicle hint the nearby-object scan chose (0: none).
    void SetUseHintCode(int32_t code) { mUseHintCode = code; }
    int32_t GetUseHintCode() const { return mUseHintCode; }
    // An orbital strike falls at the game-clock time; the countdown runs.
    void StartStrikeCountdown(uint32_t time);
    static constexpr float kUseHintRange2 = 225.0f;
    static constexpr float kUseHintHeight = 1.6f;
    static constexpr float kTrunkReach = 2.25f;
    static constexpr int32_t kUseHintMount = 57;
    static constexpr int32_t kUseHintTrunk = 56;
    // A hinted vehicle inside a building: parked in its bay, or in a
    // building being captured.
    static constexpr int32_t kUseHintInBay = 84;
    static constexpr int32_t kUseHintBuildingCaptured = 85;
    // An equipment zone refused by the vehicle's access permissions, or
    // one that waits for the vehicle to deploy.
    static constexpr int32_t kUseHintEquipmentRefused = 62;
    static constexpr int32_t kUseHintNotDeployed = 58;
    // The client vehicle's own state bit that keeps its equipment closed.
    static constexpr uint32_t kClientBitEquipmentClosed = 27;
    const VehicleEquipmentMountZone* GetUseHintEquipmentZone() const {
        return mUseHintEquipmentZone;
    }
    const VehicleCargoMountZone* GetUseHintCargoZone() const { return mUseHintCargoZone; }
    // A driver's cargo hints: the place's reach, and the codes of a refusal.
    static constexpr float kCargoReach = 2.5f;
    static constexpr int32_t kUseHintCargoClassRefused = 68;
    static constexpr int32_t kUseHintCargoVehicleRefuses = 70;
    static constexpr int32_t kUseHintCargoRefused1 = 69;
    static constexpr int32_t kUseHintCargoRefused2 = 71;
    static constexpr int32_t kUseHintCargoRefused = 72;
    // Equipment zone flag: the zone serves aircraft in the air.
    static constexpr uint32_t kZoneFlagAirborne = 8;
    // Vehicle kind never offered equipment from the driver's seat.
    static constexpr int32_t kVehicleKindNoEquipment = 34;
    static constexpr int32_t kFlightStateTransition = 4;
    // The nearby-object scan's vehicle step: the hint code, the vehicle and
    // the seat zone it speaks of.
    void UpdateVehicleUseHint(const std::vector<GameObject*>& nearby);
    // Forgets the hinted vehicle and zones (and their watch).
    void ClearUseHintVehicle();
    // Watches the hinted vehicle's codes 58 and 44.
    void WatchUseHintVehicle();
    const VehicleMountZone* GetUseHintSeatZone() const { return mUseHintSeatZone; }
    // The use-hint code a seat refusal reason gives; 0 for none.
    static int32_t SeatRefusalHint(int32_t reason);

    VehicleMountZone* mUseHintSeatZone = nullptr;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // The prompts of the codes that speak of the targeted soldier or the
    // hinted vehicle; false for any other code.
    bool ShowSubjectUseHint(int32_t code);
    // The hint's vehicle and code, for a driver or on foot.
    void ChooseVehicleUseHint(const std::vector<GameObject*>& nearby);
    void ChooseEquipmentUseHint(Vehicle& vehicle, GameObject& avatar,
                                VehicleEquipmentMountZone* zone, float distance);
    // The driver's part: a carrier's cargo place or equipment zone.
    void ChooseDrivingUseHint(Vehicle& driven, const std::vector<GameObject*>& nearby);
    bool FitsFlightState(GameObject& carrier, const VehicleEquipmentMountZone& zone);
    // Keeps the vehicle the hint speaks of (its zones cleared when it changes).
    void SetUseHintVehicleKept(GameObject* vehicle);
    int32_t mUseHintCode = 0;
    float mUseHintDistance = 3.4028235e38f;
    bool mUseHintWatched = false;
    uint32_t mOrbitalStrikeTime = 0;
    VehicleCargoMountZone* mUseHintCargoZone = nullptr;
    VehicleEquipmentMountZone* mUseHintEquipmentZone = nullptr;
};
