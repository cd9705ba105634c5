#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/registry/MyThunk.h"

class ClientAvatar;

// The beam target designator: while its trigger is held it points a beam at
// the spot its owner aims at and fills the action progress bar; once the
// acquisition time has run out with the trigger still held, the target is
// taken and firing stops.  Its own ray-trace filter lets the beam pass
// friendly soldiers and vehicles.
class ClientLazer : public ClientWeapon, public E3D_RayTraceCallback {
public:
    // The session's rows: the server's laze point moves the beam's end.
    void SetLazePoint(const Vector3d& point) override { SetTargetPosition(point); }
    bool GetLazePoint(Vector3d& point) override;
    // As<ClientLazer> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kLazer;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientWeapon::IsOfFamily(family);
    }
    enum StateBit : uint32_t { kAcquiring = 0, kFresh = 1, kRefreshFirstPerson = 2 };
    // The action progress bar's type for the designator.
    static constexpr int32_t kProgressBarType = 11;
    static constexpr uint32_t kTraceFlags = 0xF;
    // The aim comes from this far ahead of the owner's eye.
    static constexpr float kEyeReach = 200.0f;
    // An external camera nearer than 5 units leaves the aim to the eye.
    static constexpr float kCameraNearSquared = 25.0f;

    using ClientWeapon::ClientWeapon;
    // An acquisition still running lets its soldier go.
    ~ClientLazer() override;

    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    void Render(const ClientRenderContext& context) override;

    // --- E3D_RayTraceCallback ---------------------------------------------------
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override { (void)hit, (void)record; }
    // Friendly soldiers and vehicles let the beam through.
    bool FilterHit(uint32_t objectId, const Vector3d& position) override;
    bool AcceptRayTraceHit(uint32_t objectId) const;

    // The server's laze position for this designator: the beam ends there.
    void SetTargetPosition(const Vector3d& position);
    const Vector3d& GetTargetPosition() const { return mTargetPosition; }
    bool HasTargetPosition() const { return mHasTarget; }
    uint32_t GetAcquireTime() const;

    void StartAcquiring();
    void StopAcquiring();
    Vector3d ComputeTargetPosition();
    bool IsAcquiring() const { return TestState(kAcquiring); }
    // How often a target was taken (the trigger held to the end).
    int32_t GetReportCount() const { return mReports; }

private:
    bool TestState(uint32_t bit) const { return ((mState >> bit) & 1u) != 0; }
    void SetState(uint32_t bit, bool on) {
        mState = on ? (mState | (1u << bit)) : (mState & ~(1u << bit));
    }
    GameObject* Owner() const;
    // The soldier holding the designator; null for any other holder.
    ClientAvatar* HoldingSoldier() const;
    void ObserveHolder(GameObject* holder);
    void UpdateBeam();
    void ReportTarget();

    uint32_t mState = 0;
    // The soldier held still while the designator acquires (codes 44, 58).
    GameObject* mObservedHolder = nullptr;
    Vector3d mTargetPosition;
    bool mHasTarget = false;
    uint32_t mAcquireStart = 0;
    uint32_t mAcquireEnd = 0;
    int32_t mReports = 0;
};
