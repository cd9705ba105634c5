#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectTypeList.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/registry/ObserverTable.h"

class BitStream;
class FacilityBenefitShield;
class GameObjectStateAutoTargeting;
class GameObjectStateDetected;
class GameObjectManager;
class GameObjectProperties;
class InventoryGrid;
class MyThunk;
class PropertiesManager;

// One queued event of an object.
struct GameObjectEvent {
    int32_t kind;
    int32_t a;
    int32_t b;
};

// The shared world object.  Created, registered and deleted only by
// GameObjectManager; every change of observable state is a notice that goes
// to the first observer (the client object), then to the observers of the
// object and code, then to the observers of the code.
class GameObject : public GameObjectObserver {
public:
    // Status bits of mFlags.
    enum Flag : uint32_t {
        kFlagDestroyed = 0,
        kFlagDestroyedSubState = 1,
        kFlagStale = 2,
        kFlagForcedStale = 3,
        kFlagActive = 4,
        kFlagBusy = 5,
        kFlagInEventList = 6,
        kFlagInUpdateList = 7,
        kFlagBeingDestroyed = 8,
        kFlagAuxState = 9,
        kFlagDestructionAnnounced = 10,
        kFlag11 = 11,
        kFlag12 = 12,
        kFlagBeingRemoved = 13,
        kFlagPlayerObject = 14,
        kFlagVisible = 15,
        kFlag16 = 16,
        kFlagTeleporting = 17,
        kFlag18 = 18,
        kFlag19 = 19,
        kFlagDeconstructing = 20,
        kFlag21 = 21,
        kFlag22 = 22,
        kFlagCloaked = 23,
        kFlag24 = 24,
        kFlagCentroidValid = 25,
        kFlag26 = 26,
        kFlagConstructed = 27,
        kFlagPrivileged = 28,
    };
    static constexpr uint32_t kFlagCount = 29;
    static constexpr int32_t kNeutralEmpire = 3;
    static constexpr float kFreshSeconds = 0.21f;

    // From the type's record: class name, health and maximum health.
    GameObject(GameObjectProperties* properties, uint16_t guid);
    // With a class name of its own (a record may be absent in tools and tests;
    // the accessors then answer the record defaults).
    GameObject(GameObjectProperties* properties, StringRef className, uint16_t guid);
    ~GameObject() override;

    // --- flags ------------------------------------------------------------
    bool TestFlag(uint32_t bit) const;
    void AssignFlag(uint32_t bit, bool on);
    uint32_t GetFlags() const { return mFlags; }

    // --- identity ---------------------------------------------------------
    uint16_t GetGuid() const { return mGuid; }
    StringRef GetClassName() const { return mClassName; }
    GameObjectProperties* GetProperties() const { return mProperties; }
    void SetProperties(GameObjectProperties* properties);
    uint32_t GetTypeId() const { return mTypeId; }
    GameObjectManager* GetManager() const { return mManager; }
    // The manager's records, or the process-wide property manager while the
    // object is not registered.
    PropertiesManager* GetPropertiesManager() const;
    // The manager's engine facade; none without a manager or an engine.
    MyThunk* GetEngine() const;
    uint32_t GetMapId() const { return mMapId; }
    uint32_t GetMapData() const { return mMapData; }
    int32_t GetHoldCount() const { return mHoldCount; }
    void SetHoldCount(int32_t count) { mHoldCount = count; }

    // --- client layer -------------------------------------------------------
    void SetClientObject(void* clientObject) { mClientObject = clientObject; }
    void* GetClientObject() const { return mClientObject; }
    void SetClientAttachment(void* attachment) { mClientAttachment = attachment; }
    void* GetClientAttachment() const { return mClientAttachment; }
    void SetFirstObserver(GameObjectObserver* observer) { mFirstObserver = observer; }
    GameObjectObserver* GetFirstObserver() const { return mFirstObserver; }

    // --- observers ----------------------------------------------------------
    bool AddObserver(GameObjectObserver* observer, uint32_t code);
    void RemoveObserver(GameObjectObserver* observer, uint32_t code);
    void DetachObserver(GameObjectObserver* observer, uint32_t code);
    ObserverTable::List* FindObservers(uint32_t code) { return mObservers.Find(code); }
    void ClearObservers();
    void SendMessage(uint32_t code);
    // Delivers a notice about this object: first observer, object observers,
    // code observers.  Without a first observer (none attached yet) the first
    // step is skipped.
    void Deliver(GameObjectMessage& message);

    // --- virtual operations -------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;
    virtual bool PostCreate();
    virtual bool IsKindOf(uint32_t typeId) const;
    // Whether the class chain itself declares the id (GameObjectKind), apart
    // from what a class answers to IsKindOf for others' sake; As<T> reads it.
    virtual bool DeclaresKind(uint32_t typeId) const { return (void)typeId, false; }
    virtual StringRef TranslateName(StringRef name) const { return name; }
    virtual void Update() {}
    virtual bool AcceptsPropertiesReload() const { return true; }
    virtual void ResolveProperties() {}
    virtual void Initialize() {}
    virtual void SetText(const char* text) { (void)text; }
    virtual void SetActive(bool active);
    virtual int32_t GetQuantity() const { return 1; }
    virtual void SetQuantity(int32_t quantity) { (void)quantity; }
    virtual int32_t GetShownQuantity() const { return GetQuantity(); }
    virtual void SetPosition(const Vector3d& position);
    virtual void SetOrientation(int32_t a, int32_t b, int32_t c);
    virtual void SetEmpire(int32_t empire);
    virtual int32_t GetEmpire() const { return mEmpire; }
    virtual const char* GetFactionCode() const { return GetEmpireCode(); }
    virtual void SetPrivileged(bool on);
    virtual void SetHealth(float health);
    virtual float GetMaxHealth() const { return mMaxHealth; }
    virtual bool IsDoor() const { return false; }
    virtual bool IsIntact() const { return !TestFlag(kFlagDestroyedSubState); }
    virtual bool CanBeHacked() const { return false; }
    virtual bool CanAct() const { return false; }
    virtual bool CanBeInFavorites() const { return false; }
    virtual int32_t GetSubtype() const { return -1; }
    virtual void SetStale(bool stale);
    virtual void TickStaleness(float seconds);
    virtual bool IsStale() const { return TestFlag(kFlagStale); }
    virtual float GetStaleTime() const { return mStaleTime; }
    virtual void SetStaleTime(float seconds);
    virtual void OnBecameStale() {}
    virtual void OnBecameFresh() {}
    virtual bool CanForceStale() const;
    virtual void ForceStaleIfAllowed();
    virtual void ForceStale();
    virtual void ClearForcedStale();
    virtual void SetDatabaseId(uint32_t id) { (void)id; }
    virtual uint32_t GetDatabaseId() const { return 0; }
    virtual void HandleEvent(int32_t kind, int32_t a, int32_t b);
    virtual uint32_t GetSlotIndexByName(StringRef name) const {
        (void)name;
        return 0;
    }
    virtual bool CanAddChild(GameObject* candidate, uint32_t slot) const;
    virtual void AddChild(GameObject* child, uint32_t slot);
    virtual void ChangeChildSlotIndex(GameObject* child, uint32_t slot);
    virtual uint32_t GetSlotCount() const { return static_cast<uint32_t>(mSlots.size()); }
    virtual bool IsValidSlot(uint32_t index) const { return index < GetSlotCount(); }
    virtual bool IsValidChildSlot(const GameObject* child) const {
        return IsValidSlot(child->mSlotIndex);
    }
    virtual void RemoveChild(GameObject* child);
    virtual void RemoveAllChildren();
    virtual void ToggleCloak();
    virtual bool CanCloak() const;
    virtual uint32_t GetCloakAtMaxSpeed() const;
    virtual uint32_t GetCloakAtZeroSpeed() const;
    virtual float GetMovementAcceleration() const;
    virtual InventoryGrid* GetInventoryGrid() const { return nullptr; }
    virtual void SetAimAngles(const std::array<int32_t, 3>& angles) { mAimAngles = angles; }
    virtual const std::array<int32_t, 3>& GetAimAngles() const { return mAimAngles; }
    virtual void SetAimOrigin(const Vector3d& origin) { mAimOrigin = origin; }
    virtual const Vector3d& GetAimOrigin() const { return mAimOrigin; }
    virtual Vector3d GetSphereCenterVirtual() const { return GetSphereCenter(); }
    virtual int32_t GetHasAi() const;
    virtual bool IsDamageable() const;
    virtual bool HasProjectileImpact() const;
    virtual bool HasProjectileStick() const;
    virtual bool CanBeRepairedWithArmor(bool withArmor) const {
        (void)withArmor;
        return false;
    }
    virtual bool IsHurt() const { return false; }
    virtual bool NeedsRepair() const { return false; }
    virtual int32_t GetDamageType() const;
    virtual int32_t GetRadarStealthLevel() const;
    virtual bool IsAncientTechnology() const { return false; }
    // Damaged components (weapons and battle frames keep a table of them);
    // objects without components ignore both and accept none.
    virtual void SetComponentDamage(int32_t component, uint16_t value, float modifier, bool flag) {
        (void)component;
        (void)value;
        (void)modifier;
        (void)flag;
    }
    virtual void ClearComponentDamage(int32_t component) { (void)component; }
    virtual bool AcceptsComponentDamage(int32_t component) const {
        (void)component;
        return false;
    }
    virtual int32_t GetCarriedBallType() const { return 0; }
    virtual int32_t GetCarriedModuleType() const { return 0; }
    virtual bool CanBePickedUp() const;
    // Whether the roots of the two objects are closer than the sum of their
    // record radii.
    virtual bool IsTouching(const GameObject* other) const;
    virtual void SetWeaponsFiring(bool firing) { (void)firing; }
    virtual bool HasCarriedBall() const { return false; }
    virtual bool IsCarryingModule() const { return false; }
    virtual uint32_t GetUseAction(GameObject* user) const {
        (void)user;
        return 0;
    }
    virtual bool AllowsKind(int32_t kind) const {
        (void)kind;
        return true;
    }
    virtual void SetDisabled(bool on, int32_t reason);
    virtual void Teleport(int32_t kind, const Vector3d& position, int32_t value);
    virtual void SetFlag18(bool on);
    virtual bool IsTeleportSource() const { return false; }
    virtual bool IsTeleportTarget() const { return false; }
    // Fails (false, logged) when the new parent is this object or one of its
    // descendants: the tree stays as it was.
    virtual bool SetParent(GameObject* parent, uint32_t slot);
    virtual void OnAction(GameObject* user, int32_t code) {
        (void)user;
        (void)code;
    }
    virtual void OnDestroyed() {}

    // --- state stream -----------------------------------------------------------
    // Each class writes or reads its base class's part first, then its own.
    virtual void WriteStateToStream(BitStream& stream, bool detailed);
    virtual void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent);
    virtual void WriteStateAfterChildren(BitStream& stream, bool detailed) {
        (void)stream;
        (void)detailed;
    }
    virtual void ReadStateAfterChildren(BitStream& stream, bool detailed, bool hasParent) {
        (void)stream;
        (void)detailed;
        (void)hasParent;
    }
    // The hack state of objects with flag 9, then that of their children.
    virtual void WriteAuxState(BitStream& stream);
    virtual void ReadAuxState(BitStream& stream);

    // --- object block ---------------------------------------------------------
    // Type number, identifier, slot (with a parent), state, children, tail.
    // False (logged) when a slot cannot be sent.
    bool WriteToStream(BitStream& stream, bool detailed);
    // The block after its slot: state, children and tail (a create message
    // carries the type and identifier in its own header).
    bool WriteBodyToStream(BitStream& stream, bool detailed);
    // The state and the subtree, creating the children.  A child that fails
    // is destroyed with what it made; false on the first failure.  Reads past
    // the end throw the stream's underflow (children in reading are destroyed
    // first).
    bool ReadFromStream(BitStream& stream, bool detailed, bool hasParent);
    // One byte with the top bit set below 128, else two bytes high first.
    static void WriteSlotIndex(BitStream& stream, uint32_t slot);
    static uint32_t ReadSlotIndex(BitStream& stream);
    // The children a block carries: every occupied slot in the detailed
    // form, those below GetSlotCount in the plain form.
    std::vector<GameObject*> GetStreamedChildren(bool detailed) const;

    // --- state records ---------------------------------------------------------
    GameObjectStateSet& GetStates() { return mStates; }
    const GameObjectStateSet& GetStates() const { return mStates; }
    bool IsAutoTargeting() const;
    bool IsHacked() const;
    bool IsDetected() const;
    bool IsTraining() const;
    // Null (and no state) when no object has the identifier.
    GameObjectStateAutoTargeting* StartAutoTargeting(uint16_t guid);
    void StopAutoTargeting();
    uint16_t GetAutoTargetGuid() const;
    // Adds a Detected state when none is present; restarts the present one.
    GameObjectStateDetected* SetDetected(uint16_t detectorGuid, float duration);
    bool IsDetectedByHackedSensor() const;
    GameObjectState* AddBotAiState();
    void SetTraining(bool on);
    // Vehicles and hackable objects other than capture terminals take a new
    // Hacked state (duration -1: no limit) and announce it (GameObject_Hacked).
    void SetHacked(int32_t empire, GameObject* hacker, float duration, int32_t a, uint8_t value);
    int32_t GetHackingEmpire() const;
    bool IsHackedWith(int32_t value) const;
    GameObject* GetGuidedObject() const;

    // --- non-virtual operations ---------------------------------------------
    void SetDestroyedSubState(bool on);
    void SetMaxHealth(float maxHealth);
    // Construction only: health and maximum from the type's record, no notice.
    void SetInitialHealth(float maxHealth) { mHealth = mMaxHealth = maxHealth; }
    float GetHealth() const { return mHealth; }
    int32_t GetHealthBand() const;
    void TouchChangeTime();
    uint32_t GetLastChangeTime() const { return mLastChangeTime; }
    void SetScale(float x, float y, float z);
    const std::array<float, 3>& GetScale() const { return mScale; }
    const Vector3d& GetPosition() const { return mPosition; }
    const Vector3d& GetPreviousPosition() const { return mPreviousPosition; }
    const std::array<int32_t, 3>& GetOrientation() const { return mOrientation; }
    void SetVelocity(const Vector3d& velocity);
    const Vector3d& GetVelocity() const { return mVelocity; }
    // Turns the direction of motion by the fraction a + b (clamped to 0..1,
    // not a number gives 0) towards the point, keeping the speed.
    void SteerVelocityTowards(const Vector3d& point, float a, float b);
    bool IsAutolockSteerTowardCentroid() const;

    const char* GetEmpireCode() const;
    StringRef GetEmpireAtom() const;
    void SetEmpireByName(const char* name);
    static int32_t EmpireFromCode(const char* name);

    void PostEvent(int32_t kind, int32_t a, int32_t b);
    void ProcessEvents();
    void RemoveEvents(int32_t kind);
    bool HasEvent(int32_t kind) const;
    bool HasEventWith(int32_t kind, int32_t a) const;
    const std::vector<GameObjectEvent>& GetEvents() const { return mEvents; }

    void SetBeingDestroyed(bool on);
    bool IsBeingDestroyed() const { return TestFlag(kFlagBeingDestroyed); }
    bool IsDestroyed() const { return TestFlag(kFlagDestroyed); }

    GameObject* GetParent() const { return mParent; }
    // True while AddChild takes the object from its old parent on its way
    // to the new one.
    bool IsChangingParent() const { return mChangingParent; }
    uint32_t GetSlotIndex() const { return mSlotIndex; }
    uint32_t GetChildCount() const { return mChildCount; }
    GameObject* GetRootParent();
    bool IsDescendantOf(const GameObject* object) const;
    void RemoveFromParent();
    GameObject* GetChildAt(uint32_t index) const;
    GameObject* GetController() const { return mController; }
    GameObject* GetRootController();
    bool IsControlledBy(const GameObject* object) const;
    void SetController(GameObject* controller);
    void ReleaseControlledObjects();
    const std::vector<GameObject*>& GetControlled() const { return mControlled; }
    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner);
    GameObject* GetTarget() const { return mTarget; }
    void SetTarget(GameObject* target, bool force);
    void SetDestroyInfo(GameObject* first, GameObject* second, uint32_t value1, uint32_t value2);
    void SetDestroyedBy(GameObject* object);
    void SetDestroyedWith(GameObject* object);
    GameObject* GetDestroyedBy() const { return mDestroyedBy; }
    GameObject* GetDestroyedWith() const { return mDestroyedWith; }

    bool IsCloaked() const { return TestFlag(kFlagCloaked); }
    void SetCloakFlag();
    void Uncloak();

    // --- record values --------------------------------------------------------
    // The type's record, or a record of defaults when the object has none.
    const GameObjectProperties& GetRecord() const;
    uint32_t GetObjectClassId() const;
    StringRef GetSuffixedName() const;
    float GetRadius() const;
    float GetUseRadius() const;
    int32_t GetUseTime() const;
    float GetDamageRadius() const;
    bool IsXpActive() const;
    StringRef GetXpEvent() const;
    bool IsHackable() const;
    bool IsAllowed() const;
    bool CanBeRepairedByNanoDispenser() const;
    // Bit n of the record's purchase empires (empires 0..2).
    bool IsPurchasableByEmpire(int32_t empire) const;
    // A raw key of the record's table of unparsed values, interned.
    bool LookupProperty(StringRef key, StringRef& value) const;
    // The record's sphere offset turned by the orientation, added to the
    // position (unturned while the first two angles are 0).
    Vector3d GetSphereCenter() const;
    // A local offset turned by the orientation, moved to the sphere centre.
    void LocalToWorld(const Vector3d& local, Vector3d& out) const;

    // --- shields and links ------------------------------------------------------
    // Clamped to 0 .. the record's max_shield_strength; GameObject_ShieldStrengthChanged on a
    // change.
    void SetShieldStrength(float strength);
    float GetShieldStrength() const { return mShieldStrength; }
    float GetShieldMaximumFromHealth() const;
    FacilityBenefitShield* GetShield() const { return mShield.get(); }
    void SetLinkedObject(GameObject* object);
    void SetLinkedObjectByGuid(uint16_t guid);
    GameObject* GetLinkedObject() const { return mLinked.Get(); }

    bool IsDisabled() const { return !mDisableReasons.empty(); }
    const std::set<int32_t>& GetDisableReasons() const { return mDisableReasons; }
    void SetFlag11(bool on);
    void SetFlag12(bool on);
    void SetFlag16(bool on);
    void SetFlag21(bool on);
    void SetVisible(bool on);
    void SetTeleporting(bool on);
    void SetExtraStatus(uint32_t value);
    uint32_t GetExtraStatus() const { return mExtraStatus; }
    void Deconstruct(int32_t value);
    void ClearDeconstruct() { AssignFlag(kFlagDeconstructing, false); }
    void SetConstructed(bool on);
    void NotifyShieldChanged() { SendMessage(GameObject_ShieldChanged); }
    void DestroySelf();
    // Writes "<identifier> (<class>)" for log lines.
    std::string Describe() const;

    // Nearest non-null entry to `point` (ties keep the earlier one); an empty
    // list gives null and the largest float.
    static GameObject* FindNearestInList(const std::vector<GameObject*>& list,
                                         float& outSquaredDistance, const Vector3d& point);
    // Nearest of a list to this object (within `radius` when given) or to a
    // point; a distance exactly at the radius passes.
    GameObject* FindNearestTo(const std::vector<GameObject*>& list, float radius) const;
    GameObject* FindNearestTo(const std::vector<GameObject*>& list) const;
    GameObject* FindNearestTo(const std::vector<GameObject*>& list, const Vector3d& point,
                              float radius) const;

    // The client layer answers GameObject_CentroidRequested with SetCentroid; valid until it
    // clears the flag again (once a frame).
    const Vector3d& GetCentroid();
    void SetCentroid(const Vector3d& centroid);

private:
    friend class GameObjectManager;
    friend class GameObjectTypeList;

    bool SetParentUnchecked(GameObject* parent, uint32_t slot);
    void PlaceChild(GameObject* child, uint32_t slot, const char* method);
    void ProcessQueuedEvents();
    void WatchLink(GameObject* oldObject, GameObject* newObject, uint32_t code);

    // What destroying an object reads comes first, within its first two cache
    // lines, so that tearing down many objects fetches little of each.
    uint32_t mFlags = 1u << kFlagStale;
    uint16_t mGuid;
    bool mInTypeList = false;
    // In the manager's list of destroyed objects awaiting deletion.
    bool mInDestroyedList = false;
    uint32_t mTypeId = 0;
    uint32_t mMapId = 0;
    GameObject* mParent = nullptr;
    GameObjectObserver* mFirstObserver = nullptr;
    GameObjectTypeLink mTypeLink;
    std::vector<GameObject*> mSlots;
    uint32_t mChildCount = 0;
    int32_t mHoldCount = 0;
    GameObjectManager* mManager = nullptr;
    void* mClientObject = nullptr;
    void* mClientAttachment = nullptr;
    ObserverTable mObservers;
    uint32_t mSlotIndex = 0;
    GameObject* mController = nullptr;
    GameObjectProperties* mProperties;
    StringRef mClassName;
    GameObject* mOwner = nullptr;
    // Positions in the manager's current event and update lists, valid while
    // the flags kFlagInEventList and kFlagInUpdateList are set; they let a
    // deleted object leave those lists without a search.
    uint32_t mEventListIndex = 0;
    uint32_t mUpdateListIndex = 0;
    uint32_t mMapData = 0;
    std::array<float, 3> mScale{1.0f, 1.0f, 1.0f};
    int32_t mEmpire = kNeutralEmpire;
    float mHealth = 0.0f;
    float mMaxHealth = 0.0f;
    uint32_t mLastChangeTime = 0;
    Vector3d mPosition;
    std::array<int32_t, 3> mOrientation{0, 0, 0};
    Vector3d mCentroid;
    float mTimeUntilStale = 0.0f;
    float mStaleTime = 0.0f;
    std::vector<GameObject*> mControlled;
    std::vector<GameObjectEvent> mEvents;
    GameObject* mDestroyedBy = nullptr;
    GameObject* mDestroyedWith = nullptr;
    std::array<uint32_t, 2> mDestroyInfo{0, 0};
    Vector3d mPreviousPosition;
    Vector3d mPreviousVelocity;
    Vector3d mVelocity;
    GameObject* mTarget = nullptr;
    GameObjectStateSet mStates{this};
    std::array<int32_t, 3> mAimAngles{0, 0, 0};
    Vector3d mAimOrigin;
    float mShieldStrength = 0.0f;
    std::set<int32_t> mDisableReasons;
    uint32_t mExtraStatus = 0;
    std::unique_ptr<FacilityBenefitShield> mShield;
    ObserverSmartPtr<GameObject> mLinked;
    bool mChangingParent = false;
};

// The opening every object class shares: its class id, its base's
// constructors and the IsKindOf step that adds the id to the base's chain,
// written once.  A class derives from GameObjectKind<Base, id> instead of
// Base and names the base GameObjectKind in its constructors.
template <class Base, uint32_t TypeId>
class GameObjectKind : public Base {
public:
    static constexpr uint32_t kTypeId = TypeId;

    using Base::Base;
    bool IsKindOf(uint32_t typeId) const override {
        return typeId == kTypeId || Base::IsKindOf(typeId);
    }
    bool DeclaresKind(uint32_t typeId) const override {
        return typeId == kTypeId || Base::DeclaresKind(typeId);
    }
};

// The object as one of its classes, or null (also for a null object): the
// typed accessor for a caller that knows which family it asks for.  T is a
// class declared through GameObjectKind, so its id names it alone.
template <class T>
T* As(GameObject* object) {
    return object != nullptr && object->DeclaresKind(T::kTypeId) ? static_cast<T*>(object)
                                                                 : nullptr;
}
template <class T>
const T* As(const GameObject* object) {
    return object != nullptr && object->DeclaresKind(T::kTypeId) ? static_cast<const T*>(object)
                                                                 : nullptr;
}
