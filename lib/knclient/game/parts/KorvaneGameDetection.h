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
class SessionFace;
class GameObjectObserver;
class GameObject;
class Avatar;
class TargetingImplantRequest;

// What the player sees of the objects around him: friends and enemies come into
// sight over seconds, the targeting implant reports what is in sight, and the
// audio amplifier marks what it hears.
class KorvaneGameDetection {
public:
    // The observer hears the deletion of the objects the pass keeps.
    KorvaneGameDetection(SessionFace& game, GameObjectObserver& observer)
        : mGame(game), mObserver(observer) {}
    KorvaneGameDetection(const KorvaneGameDetection&) = delete;
    KorvaneGameDetection& operator=(const KorvaneGameDetection&) = delete;

    // Detection levels run from 0 to this many seconds of sight.
    static constexpr float kFullDetection = 3.0f;
    static constexpr float kScanRange2 = 62500.0f;
    static constexpr float kFriendNear2 = 3600.0f;
    static constexpr float kFriendFar2 = 40000.0f;
    static constexpr float kEnemyNear2 = 1600.0f;
    static constexpr float kEnemyFar2 = 40000.0f;
    static constexpr float kEnemyFarTargeting2 = 62500.0f;
    static constexpr float kTraceRange2 = 90000.0f;
    static constexpr float kAimLength = 300.0f;
    // The implant type that widens the sight range.
    static constexpr int32_t kTargetingImplantType = 1;
    // The implant type whose wearer hears enemies within its range (the
    // first value of its record's effect data).
    static constexpr int32_t kAudioAmplifierImplantType = 2;
    // What the session knows of one object it may see.
    struct DetectionState {
        static constexpr uint32_t kInSightRange = 0x10000;
        static constexpr uint32_t kLineOfSight = 0x20000;
        float level = 0.0f;
        float rate = 0.0f;
        uint32_t flags = 0;
        bool detected = false;
        // Game-clock time of the last targeting reply about the object; 0
        // for none.
        uint32_t targetingReplyTime = 0;
    };
    // Per frame while the map window exists.
    void UpdateDetection(float dt);
    // Reports one object the player's weapon detected.
    void ReportDetectedObject(GameObject* object, uint32_t value);
    // Reports every object in sight as entering it.
    void RefreshTargetingImplant();
    uint32_t GetTargetingRefreshTime() const { return mTargetingRefreshTime; }
    bool IsDetected(const GameObject* object) const;
    bool IsInSightList(const GameObject* object) const;
    void GetDetectedObjects(std::vector<GameObject*>& out) const;
    bool RemoveFromSightList(GameObject* object);
    // The detection state of an object; null before the scan first met it.
    const DetectionState* GetDetectionState(const GameObject* object) const;
    bool HasTargetingImplant() const;
    // Game-clock time the player's last targeting request went out.
    uint32_t GetTargetingRequestTime() const { return mTargetingRefreshTime; }
    // The object's detection mark takes the value, flagged when the player's
    // audio amplifier hears it: an enemy of the player's avatar within the
    // active implant's range.
    void RefreshDetection(GameObject& object, uint32_t value);
    // RefreshDetection with the player's audio amplifier already looked up
    // (its avatar, null when none is active, and its slot).
    void RefreshDetection(GameObject& object, uint32_t value, const Avatar* avatar, uint32_t slot);

    // The player's avatar when its implant of the type is active (the slot
    // set); null otherwise.
    Avatar* FindActivePlayerImplant(int32_t type, uint32_t& slot) const;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    enum class DetectStatus { kUnchanged, kVisible, kHidden };
    SessionFace& mGame;
    GameObjectObserver& mObserver;
    DetectStatus DetectFriend(GameObject& object, DetectionState& state, float dt, float d2,
                              const Vector3d& aim, const Vector3d& eye);
    DetectStatus DetectEnemy(GameObject& object, DetectionState& state, float dt, float d2,
                             const Vector3d& aim, const Vector3d& eye,
                             TargetingImplantRequest& implant);
    bool CheckLineOfSight(GameObject& object, DetectionState& state, float d2, const Vector3d& aim,
                          const Vector3d& eye);
    static bool IsInAimCone(const GameObject& object, const Vector3d& aim, const Vector3d& eye,
                            float d2, bool friendly);
    void Undetect(GameObject* object);
    // Forgets every detected and sighted object (and their watches); each
    // is told its mark is cleared.
    void ClearDetection();
    float mDetectionTimer = 0.0f;
    std::map<uint16_t, GameObject*> mDetectedObjects;
    std::vector<GameObject*> mSightList;
    std::map<const GameObject*, DetectionState> mDetection;
    uint32_t mTargetingRefreshTime = 0;
    std::optional<float> mIdentificationRange2;
    bool mSightCastThisFrame = false;
};
