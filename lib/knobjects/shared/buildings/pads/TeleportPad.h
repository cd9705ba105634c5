#pragma once
#include <cstdint>
#include <set>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;
class Vehicle;

// A teleport pad of a router vehicle: one pad sits on the router, the other
// is deployed elsewhere; an avatar on one pad is moved to the other.  The
// pad remembers the objects that recently arrived or left (its arrivals), so
// that nobody bounces straight back, and lives while its deployer lives or
// while it is active (flag 19).  Flag 18 marks it deployed.
class TeleportPad : public GameObjectKind<GameObject, ObjectClassId::TeleportPad> {
public:
    static constexpr uint32_t kDeployTimeout = 60000;
    static constexpr uint32_t kDeployWarning = 10000;
    // Pads farther apart than this (300 units) do not teleport.
    static constexpr float kMaxTeleportDistanceSquared = 90000.0f;
    // An arrival that moves farther than this from the pad leaves its set.
    static constexpr float kArrivalLeaveDistance = 3.0f;
    static constexpr float kPadInterference = 25.0f;
    static constexpr int32_t kTeleportValue = 2000;
    static constexpr float kPadHeightOffset = 0.05f;

    using GameObjectKind::GameObjectKind;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // An avatar parent becomes the deployer; a router parent the linked
    // router (the pad is then on the router).
    bool SetParent(GameObject* parent, uint32_t slot) override;
    // When deployed and linked, the router takes the pad as its link 0 (on
    // the router) or 1 (elsewhere).
    void SetFlag18(bool on) override;
    // Active and loose.
    bool IsDamageable() const override;
    // Neither deployed nor active.
    bool CanBePickedUp() const override;
    bool IsTeleportSource() const override { return true; }
    bool IsTeleportTarget() const override { return true; }
    bool IsTouching(const GameObject* other) const override;
    // After the base part: on-router bit, deployer identifier (16 bits),
    // flag 18, flag 19 (TeleportPad_ActiveChanged when it changes).
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    // Moves the object to the router's other pad; true when it moved.  The
    // client's prediction: the server's stream has the last word.
    bool Teleport(GameObject* object);
    // TeleportPad_DeployerChanged on a change; the pad watches the deployer's GameObject_Deleting,
    // Avatar_KeptVisibleChanged, GameObject_DeconstructChanged and Avatar_CorpseReleased.
    void SetDeployer(GameObject* deployer);
    GameObject* GetDeployer() const { return mDeployer; }
    // Adds the object to the arrivals and watches its GameObject_Deleting and
    // GameObject_VelocityChanged.
    void AddArrival(GameObject* object);
    bool HasArrival(const GameObject* object) const {
        return mArrivals.count(const_cast<GameObject*>(object)) != 0;
    }
    const std::set<GameObject*>& GetArrivals() const { return mArrivals; }
    bool IsOnRouter() const { return mOnRouter != 0; }
    bool IsActive() const { return TestFlag(kFlag19); }
    // The router in the linked object, null when the link holds none.
    Vehicle* GetRouter() const;
    // The router's other pad, null without one.
    TeleportPad* GetDestination() const;
    // 0 apart, 1 touching the router or another pad, 2 (without another
    // object) when the router is out of range.
    int32_t GetTouchState(const GameObject* other) const;
    static uint32_t GetDeployTimeout() { return kDeployTimeout; }
    static uint32_t GetDeployWarning() { return kDeployWarning; }

private:
    void RemoveArrival(GameObject* object, bool unsubscribe);
    Vector3d GetPadPoint() const;

    GameObject* mDeployer = nullptr;
    std::set<GameObject*> mArrivals;
    uint32_t mOnRouter = 0;
};
