#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientAvatar;
class ClientAvatarProperties;
class PlayerStateMessage;

// What the player's behaviour asks of parts the avatar does not own: the
// UI's mouse scale, the mouse options, a seat's view limits and the fall
// report.  The seat answers come from the client vehicle the soldier sits
// in; the program installs the options' answers; tests install fakes.
class LocalPlayerServices {
public:
    virtual ~LocalPlayerServices() = default;
    virtual float GetMouseScale() { return 1.0f; }
    virtual bool IsMouseFreelook() { return true; }
    virtual float GetMouseSensitivity() { return 1.0f; }
    // Up, down, left and right of the seat the avatar sits in; false when
    // the container is no client vehicle.
    virtual bool GetSeatViewLimits(ClientGameObject& container, ClientGameObject& avatar,
                                   std::array<int32_t, 4>& limits);
    // How a vehicle seat turns the avatar's axis input: the number of the
    // avatar's seat records and, with one, its mount's turn rate and clamp
    // (the seat's first weapon mount: its tracking speed and whether it
    // limits the mouse).
    struct SeatTurn {
        int32_t records = 0;
        bool hasMount = false;
        int32_t rate = 0;
        bool clamp = false;
    };
    virtual SeatTurn GetSeatTurn(ClientGameObject& vehicle, ClientGameObject& avatar);
    // The hard-landing report (a collision of kind 2 to the world server).
    virtual void SendFallImpact(ClientAvatar& avatar, const Vector3d& velocity);
};

// Moves the player's own soldier from the player's input: body yaw, view
// pitch and yaw with their rate limits and clamps, eye height, movement with
// water drag, and the hard landings it reports.
class LocalPlayerBehavior : public Behavior {
public:
    static constexpr BehaviorKind kKind = BehaviorKind::kLocalPlayer;
    bool IsOfKind(BehaviorKind kind) const override {
        return kind == kKind || Behavior::IsOfKind(kind);
    }
    enum StateFlag : uint32_t {
        kSettled = 0x1,
        kImpactArmed = 0x2,
        kImpactActive = 0x4,
        kSuspended = 0x8,
        kForceImpactReport = 0x10,
        kForceMouseLook = 0x20,
    };
    static constexpr float kMaxSpeed = 36.0f;
    static constexpr int32_t kMaxViewPitch = 3414;
    static constexpr uint32_t kSettleDelayMs = 2000;

    explicit LocalPlayerBehavior(const ClientAvatarProperties* properties = nullptr);

    bool Update(float dt) override;
    using Behavior::ProcessStatePacket;
    void ProcessStatePacket(const PlayerStateMessage& message) override;
    void Suspend() override { mFlags |= kSuspended; }
    void Resume() override;
    bool IsLocal() const override { return true; }

    void ComputeFallThresholds(const ClientAvatarProperties* properties);
    void AccumulateContactImpulse(const Vector3d& impulse);
    void AddContactImpulse(const Vector3d& impulse) { AccumulateContactImpulse(impulse); }
    void ClearContactImpulse() { mContactSum = Vector3d(); }
    const Vector3d& GetContactImpulse() const { return mContactSum; }
    void OnContactImpulse(const ClientAvatarProperties* properties, const Vector3d& impulse,
                          const Vector3d& point, const Vector3d& velocity);
    void ReportFallImpact();

    // The threshold of a fall height: mass x 588.6 x sqrt(0.20387359 x h).
    static float FallThreshold(float mass, float height);
    // The turn and pitch factor of a heavy exosuit at speed v.
    static float HeavyTurnFactor(float v, float walk, float run, float minimum, float maximum);
    // The velocity capped at 36.
    static Vector3d CapVelocity(const Vector3d& velocity);

    void SetMouseInput(float yaw, float pitch) {
        mMouseYaw = yaw;
        mMousePitch = pitch;
    }
    // The mouse's movement since the last frame grows the inputs the next
    // Update reads and clears.
    void AddMouseInput(float yaw, float pitch) {
        mMouseYaw += yaw;
        mMousePitch += pitch;
    }
    float GetMouseYawInput() const { return mMouseYaw; }
    float GetMousePitchInput() const { return mMousePitch; }
    void SetAxes(float turn, float pitch) {
        mTurnAxis = turn;
        mPitchAxis = pitch;
    }
    uint32_t GetFlags() const { return mFlags; }
    void SetFlag(uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
    void SetInputBit(uint32_t bit) { mFlags |= 1u << bit; }
    float GetThreshold(size_t band) const { return mThresholds.at(band); }
    uint32_t GetSettleTime() const { return mSettleTime; }
    int32_t GetImpactContacts() const { return mImpactContacts; }

    static void SetServices(LocalPlayerServices* services);
    static LocalPlayerServices& Services();

private:
    ClientAvatar* OwnerAvatar() const;
    void ClearImpact();
    void Turn(float dt, std::array<int32_t, 3>& view, int32_t& bodyYaw);
    // view: the soldier's view angles (pitch and yaw against the body),
    // which steer a flying soldier.
    void MoveAvatar(float dt, int32_t bodyYaw, const std::array<int32_t, 3>& view);
    // The seat's axis turning; false when the soldier is not in a vehicle.
    bool SeatedAxisTurn(float dt, int32_t& y, int32_t& p);
    // The soldier, or the vehicle he sits in with its riders, stays at full
    // detail while drawn.
    void KeepFullDetail(ClientGameObject* container);
    void FinishFrame(float dt, bool seated, int32_t bodyYaw, const std::array<int32_t, 3>& view);

    uint32_t mFlags = kSettled | kImpactArmed;
    Vector3d mLastPosition{-10000.0f, -10000.0f, -10000.0f};
    std::array<float, 5> mThresholds{};
    std::array<float, 5> mDamages{};
    Vector3d mContactSum;
    Vector3d mImpactPoint;
    Vector3d mImpactVelocity;
    Vector3d mImpactImpulse;
    int32_t mImpactContacts = 0;
    int32_t mImpactSpare = 0;
    bool mImpactBegun = false;
    uint32_t mSettleTime = 0;
    float mMouseYaw = 0.0f;
    float mMousePitch = 0.0f;
    float mTurnAxis = 0.0f;
    float mPitchAxis = 0.0f;
    const ClientAvatarProperties* mProperties;
};
