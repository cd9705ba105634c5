#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class GameObject;

// A timed or conditional state that an object carries (guiding, targeting,
// hacked, detected ...), kept by kind in the object's state set.  A state
// may watch other objects; when a watched object goes away, the state ends.
class GameObjectState {
public:
    // The kinds in use; the set's mask has one bit per kind.
    enum Kind : int32_t {
        kGuiding = 2,
        kGuided = 3,
        kTargeting = 4,
        kGuidanceTarget = 6,
        kHacking = 8,
        kHacked = 9,
        kAutoTargeting = 10,
        kDetected = 11,
        kAutoHolstering = 12,
        kBotAI = 13,
        kTraining = 14,
    };
    static constexpr int32_t kKindLimit = 32;

    GameObjectState(int32_t kind, const char* name);
    GameObjectState(const GameObjectState&) = delete;
    GameObjectState& operator=(const GameObjectState&) = delete;
    // The owner stops watching every watched object.
    virtual ~GameObjectState();
    // False to end the state.
    virtual bool Update(float seconds);
    virtual void OnAdded() {}

    // Stores the sub-state and announces it (GameObject_SubStateChanged), changed or not.
    void SetSubState(int32_t subState);
    // The owner watches the object's GameObject_Destroyed and GameObject_Deleting for this state.
    void AddTarget(GameObject* object);
    bool Watches(GameObject* object) const { return mWatched.count(object) != 0; }

    int32_t GetKind() const { return mKind; }
    const char* GetName() const { return mName; }
    int32_t GetSubState() const { return mSubState; }
    GameObject* GetOwner() const { return mOwner; }
    GameObject* GetTarget() const { return mTarget; }
    void SetTarget(GameObject* target) { mTarget = target; }
    float GetElapsed() const { return mElapsed; }
    void SetElapsed(float seconds) { mElapsed = seconds; }

private:
    friend class GameObjectStateSet;

    GameObject* mTarget = nullptr;
    GameObject* mOwner = nullptr;
    float mElapsed = 0.0f;
    int32_t mKind;
    const char* mName;
    std::set<GameObject*> mWatched;
    int32_t mSubState = 0;
};

// The states of one object, at most one per kind, with a presence mask.
class GameObjectStateSet {
public:
    explicit GameObjectStateSet(GameObject* owner) : mOwner(owner) {}
    GameObjectStateSet(const GameObjectStateSet&) = delete;
    GameObjectStateSet& operator=(const GameObjectStateSet&) = delete;
    // Deletes the states without notices.
    ~GameObjectStateSet();

    bool Has(int32_t kind) const;
    GameObjectState* FindState(int32_t kind) const;
    // GameObject_StateUpdated, the older state of the kind ends, the state joins (its
    // target watched), then GameObject_StateChanged (kind, 1).  The set owns the state; one
    // of a kind out of range is destroyed and null given back.
    GameObjectState* AddState(std::unique_ptr<GameObjectState> state);
    // GameObject_StateChanged (kind, 0), then the state is deleted; nothing for an absent kind.
    void RemoveState(int32_t kind);
    GameObjectState* AddDummyState(int32_t kind);
    // Updates every state with the frame time; false when none wants more
    // (a destroyed owner's states vanish without notices).
    bool Tick(float seconds);
    // Ends every state that watches the object.
    void RemoveWatched(GameObject* object);
    // Deletes every state without notices.
    void Clear();

    uint32_t GetMask() const { return mMask; }
    size_t GetCount() const { return mStates.size(); }
    GameObject* GetOwner() const { return mOwner; }

private:
    using StateMap = std::map<int32_t, std::unique_ptr<GameObjectState>>;
    void EndState(StateMap::iterator it);

    StateMap mStates;
    GameObject* mOwner;
    uint32_t mMask = 0;
    bool mIterating = false;
};
