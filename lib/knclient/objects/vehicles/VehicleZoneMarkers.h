#pragma once
#include <cstdint>
#include <memory>

class ClientAvatar;
class ClientMountZoneHighlight;
class ClientVehicle;
class GameObject;

// The entry markers a vehicle shows a player beside it: its seats' zones
// for a soldier on foot, its cargo bays for the vehicle he drives, its
// equipment places; each shown as available or blocked, and laid on the
// ground under its zone.  Also the permission groups that decide who may use
// the vehicle's equipment or load it as cargo.  The vehicle owns one and
// hands it itself at construction.
class VehicleZoneMarkers {
public:
    explicit VehicleZoneMarkers(ClientVehicle& vehicle);
    ~VehicleZoneMarkers();
    VehicleZoneMarkers(const VehicleZoneMarkers&) = delete;
    VehicleZoneMarkers& operator=(const VehicleZoneMarkers&) = delete;

    // Zone mount refusals that show the blocked marker.
    static bool ShowsBlockedMarker(int32_t reason);
    // Whether the markers of a zone kind show for the player: distances
    // squared, speeds in m/s.
    struct MarkerView {
        bool onFoot = true;
        float squaredDistance = 0.0f;
        float speed = 0.0f;
        bool destroyed = false;
        bool clientReady = true;
        int32_t playerEmpire = 0;
        int32_t vehicleEmpire = 0;
        bool vehiclePrivileged = false;
        bool playerPrivileged = false;
        bool flag16 = false;
        bool wreck = false;
        bool sameZone = true;
        bool flag2Bit5 = false;
    };
    enum class MarkerKind { kAvatar, kCargo, kEquipment };
    static bool MarkersNear(MarkerKind kind, const MarkerView& view, float highlightSquared);
    void UpdateAvatarZoneIndicators(ClientAvatar* player);
    void UpdateCargoZoneIndicators(ClientAvatar* player);
    void UpdateEquipmentZoneIndicators(ClientAvatar* player);
    // The shown markers of the zones whose markers are up lie on the ground
    // under their zones, turned with the vehicle.
    void PlaceZoneMarkers();
    // After the vehicle changed its shape: the shown markers of every
    // avatar and cargo zone are laid again under their zones.
    void RefreshZonePlacement();
    // The ground under the first avatar zone (once, on the first frame): its
    // height raised by a lift (0.25 for a manned turret, else 0.1) and its
    // pitch and roll (angle units, 0..16383) from probes 0.45 to either side
    // along the vehicle's x and y axes.
    void ComputeZoneGroundPose();
    float GetZoneGroundZ() const { return mZoneGroundZ; }
    int32_t GetZoneGroundPitch() const { return mZoneGroundPitch; }
    int32_t GetZoneGroundRoll() const { return mZoneGroundRoll; }

    // The permission groups' answers for an avatar (group 4: equipment, with
    // its owner rule; group 3: loading cargo).
    struct Relation {
        bool isOwner = false;
        bool sameEmpire = false;
        bool sameSquadOrPlatoon = false;
        bool sameOutfit = false;
    };
    static bool PermissionAllows(int32_t value, const Relation& relation, bool ownerRule);
    bool MayUseEquipmentZone(const GameObject* player) const;
    bool MayLoadCargo(const GameObject* avatar) const;
    // Whether the nearest warp gate's field holds the vehicle.
    bool IsInWarpgateField() const;
    // The trunk's marker beside the seat markers: "trunk" while the player
    // may open it, else "trunknoentry", both of the vehicle's first effect
    // package, looked up again whenever the package is made.
    void ResolveTrunkEffects();
    const ClientMountZoneHighlight* GetTrunkMarker() const { return mTrunk.get(); }

private:
    // The equipment rule of the vehicle's kind: spawn, flail and router
    // vehicles not in water, a harvester only where it has work.
    bool EquipmentBlockedByKind() const;
    // Both trunk effects exist in the vehicle's first effect package.
    bool HasTrunkMarker() const;
    std::unique_ptr<ClientMountZoneHighlight> mTrunk;

    ClientVehicle& mVehicle;
    float mZoneGroundZ = 0.0f;
    int32_t mZoneGroundPitch = 0;
    int32_t mZoneGroundRoll = 0;
};
