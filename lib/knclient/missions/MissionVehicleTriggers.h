#pragma once
#include <set>

#include "knclient/missions/MissionWatchers.h"

// Triggers on the player's vehicles: mounting, leaving, and driving to a
// stop.  All follow the player's object (its parent changes, 55).

// "vehicle_stop": the vehicle the player drives slows below speed 1 after
// having gone faster than 1; once per stop, never for a passenger.
class MissionTriggerVehicleStop : public MissionTriggerPlayerObserver {
public:
    explicit MissionTriggerVehicleStop(Mission* mission);
    ~MissionTriggerVehicleStop() override;
    void Activate() override;
    void Deactivate() override;

    GameObject* mVehicle = nullptr;
    bool mMoving = false;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
    void OnOtherMessage(GameObjectMessage& message) override;

private:
    void FindDrivenVehicle();
    void SetVehicle(GameObject* vehicle);
};

// "vehicle_mount": the player sits in a vehicle, of a class and at one of
// the named mount points when given (mount points count only with a class).
class MissionTriggerVehicleMount : public MissionTriggerPlayerObserver {
public:
    MissionTriggerVehicleMount(Mission* mission, StringRef vehicleClass,
                               std::set<StringRef> mountPoints);
    void Activate() override;
    bool DescribeArgs(std::string& text) const override;

    const StringRef mClass;
    const std::set<StringRef> mMountPoints;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;

private:
    void Test(GameObject* parent, uint32_t seat);
};

// "vehicle_dismount": the player leaves its parent; with a class, a vehicle
// of that class.
class MissionTriggerVehicleDismount : public MissionTriggerPlayerObserver {
public:
    MissionTriggerVehicleDismount(Mission* mission, StringRef vehicleClass);
    bool DescribeArgs(std::string& text) const override;

    const StringRef mClass;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "vehicle_deploy" / "vehicle_undeploy": the vehicle the player controls
// reaches the deployed (3) or undeployed (0) state; never at activation.
class MissionTriggerVehicleDeploy : public MissionTriggerPlayerObserver {
public:
    static constexpr int32_t kDeployed = 3;
    static constexpr int32_t kUndeployed = 0;

    MissionTriggerVehicleDeploy(Mission* mission, bool deploy);
    ~MissionTriggerVehicleDeploy() override;
    void Activate() override;
    void Deactivate() override;

    const bool mDeploy;
    GameObject* mVehicle = nullptr;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
    void OnOtherMessage(GameObjectMessage& message) override;

private:
    void FollowControlledVehicle();
    void SetVehicle(GameObject* vehicle);
};
