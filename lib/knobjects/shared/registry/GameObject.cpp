/*
 * Holds the state shared by game objects and announces its changes. A typical setter returns early
 * when nothing changes, stores the new value, then sends a message through Deliver to the object's
 * first observer and on to the manager's observers. Health and staleness are small state machines
 * kept in flag bits and timers, with hooks that run on a change of state. Events wait in a queue
 * that is drained at once unless the object is busy. Most work goes on without a manager; the
 * steps that need one are skipped.
 */
#include "knobjects/shared/registry/GameObject.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"

GameObject::GameObject(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, properties != nullptr ? properties->typeName : StringRef(), guid) {}

GameObject::GameObject(GameObjectProperties* properties, StringRef className, uint16_t guid)
    : mGuid(guid), mProperties(properties), mClassName(className) {
    if (properties != nullptr) {
        // Set directly and not through SetHealth, so a new object starts at full health without
        // sending messages.
        mHealth = mMaxHealth = properties->maxHealth;
    }
}

GameObject::~GameObject() = default;

// Takes a flag number, not a mask: 3 tests the bit worth 8. A number at or past kFlagCount throws
// before the shift is made.
bool GameObject::TestFlag(uint32_t bit) const {
    if (bit >= kFlagCount) {
        throw std::out_of_range("GameObject flag number out of range");
    }
    return (mFlags >> bit) & 1u;
}

void GameObject::AssignFlag(uint32_t bit, bool on) {
    if (bit >= kFlagCount) {
        throw std::out_of_range("GameObject flag number out of range");
    }
    mFlags = on ? (mFlags | (1u << bit)) : (mFlags & ~(1u << bit));
}

std::string GameObject::Describe() const {
    char text[160];
    // Object 12 with class name "abc" gives "12 (abc)", and one without a name gives "12 ()".
    // snprintf cuts a text that would overrun the buffer.
    std::snprintf(text, sizeof(text), "%u (%s)", static_cast<unsigned>(mGuid),
                  mClassName.IsNull() ? "" : mClassName.c_str());
    return text;
}

// An object without a manager still gets the global instance here, while GetEngine gives null for
// it.
PropertiesManager* GameObject::GetPropertiesManager() const {
    return mManager != nullptr ? mManager : PropertiesManager::Instance();
}

MyThunk* GameObject::GetEngine() const {
    return mManager != nullptr ? mManager->GetEngine() : nullptr;
}

void GameObject::SetProperties(GameObjectProperties* properties) {
    mProperties = properties;
    // Resolving comes before the message, so observers that react to it find the new record
    // already worked in.
    ResolveProperties();
    SendMessage(GameObject_PropertiesChanged);
}

// --- observers ---------------------------------------------------------------

bool GameObject::AddObserver(GameObjectObserver* observer, uint32_t code) {
    // The observer notes the subscription just when the list took a new entry, which keeps the two
    // sides in step. The result is true either way.
    if (mObservers.Add(observer, code)) {
        observer->RecordSubscription(GameObjectSubscription{this, code});
    }
    return true;
}

void GameObject::RemoveObserver(GameObjectObserver* observer, uint32_t code) {
    int64_t removed = mObservers.Remove(observer, code, false);
    // A negative result means no entry was removed, so neither the observer's record nor the
    // dispatch cursors need a change.
    if (removed < 0) {
        return;
    }
    observer->ForgetSubscription(this, code);
    if (mManager != nullptr) {
        mManager->AdjustDispatchCursors(this, code, static_cast<uint32_t>(removed));
    }
}

// Unlike RemoveObserver, this leaves the observer's own subscription record alone, so the caller
// must deal with that side.
void GameObject::DetachObserver(GameObjectObserver* observer, uint32_t code) {
    int64_t removed = mObservers.Remove(observer, code, true);
    if (removed >= 0 && mManager != nullptr) {
        mManager->AdjustDispatchCursors(this, code, static_cast<uint32_t>(removed));
    }
}

void GameObject::ClearObservers() {
    for (const auto& [code, list] : mObservers.GetLists()) {
        for (const ObserverEntry& entry : list) {
            // Observers are told while the lists still stand; the lists are cleared afterwards in
            // one step, since removing entries here would disturb the iteration.
            entry.observer->ForgetSubscription(this, code);
        }
    }
    mObservers.Clear();
}

void GameObject::SendMessage(uint32_t code) {
    // The message lives on the stack, so a receiver must not keep its address after delivery.
    GameObjectMessage message(code, this);
    Deliver(message);
}

// The order is fixed: first observer, then those watching this object, then those watching the
// message code. One message object passes through all three, so a change made by an earlier
// receiver is seen by later ones.
void GameObject::Deliver(GameObjectMessage& message) {
    if (mFirstObserver != nullptr) {
        mFirstObserver->NotifyObjectChanged(&message);
    }
    if (mManager != nullptr) {
        mManager->NotifyObjectObservers(&message);
        mManager->NotifyCodeObservers(&message);
    }
}

void GameObject::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    // Destruction drops just the target, as the subject still exists and may be revived. The owner
    // and destroyer links stay until the Deleting message, after which the pointers would dangle.
    if (message->mCode == GameObject_Destroyed) {
        if (subject != nullptr && subject == mTarget) {
            SetTarget(nullptr, false);
        }
        return;
    }
    if (message->mCode != GameObject_Deleting || subject == nullptr) {
        return;
    }
    if (subject == mOwner) {
        SetOwner(nullptr);
    }
    if (subject == mDestroyedBy) {
        SetDestroyedBy(nullptr);
    }
    if (subject == mDestroyedWith) {
        SetDestroyedWith(nullptr);
    }
    if (subject == mTarget) {
        SetTarget(nullptr, false);
    }
    mStates.RemoveWatched(subject);
}

bool GameObject::PostCreate() {
    if (GetRecord().TestObjectFlag(GameObjectProperties::kHasFacilityBenefitShield)) {
        mShield = std::make_unique<FacilityBenefitShield>(this);
    }
    return true;
}

bool GameObject::IsKindOf(uint32_t typeId) const {
    return typeId == 0;
}

// --- simple setters ----------------------------------------------------------

void GameObject::SetActive(bool active) {
    if (TestFlag(kFlagActive) == active) {
        return;
    }
    AssignFlag(kFlagActive, active);
    SendMessage(GameObject_ActiveChanged);
}

void GameObject::SetPosition(const Vector3d& position) {
    // Updated even when the position is the same. After a move from A to B the previous position
    // is A; a second call with B makes it B too, so the object reads as standing still.
    mPreviousPosition = mPosition;
    if (position == mPosition) {
        return;
    }
    mPosition = position;
    if (mManager != nullptr) {
        mManager->OnObjectMoved(this);
    }
}

void GameObject::SetOrientation(int32_t a, int32_t b, int32_t c) {
    if (mOrientation[0] == a && mOrientation[1] == b && mOrientation[2] == c) {
        return;
    }
    mOrientation = {a, b, c};
    if (mManager != nullptr) {
        mManager->OnObjectTurned(this);
    }
}

void GameObject::SetEmpire(int32_t empire) {
    if (empire == mEmpire) {
        return;
    }
    // Built before the assignment to carry the old empire, but delivered after it, so receivers
    // can compare the old value with the object's new one.
    GameObjectEmpireChangedMessage message(this, mEmpire);
    mEmpire = empire;
    Deliver(message);
}

void GameObject::SetPrivileged(bool on) {
    if (TestFlag(kFlagPrivileged) == on) {
        return;
    }
    if (on) {
        // The empire changes before the flag goes up, so observers of the empire message still see
        // the object as unprivileged.
        SetEmpire(kNeutralEmpire);
        AssignFlag(kFlagPrivileged, true);
    } else {
        SetEmpire(GetEmpire());
        AssignFlag(kFlagPrivileged, false);
    }
    SendMessage(GameObject_PrivilegedChanged);
}

void GameObject::SetDestroyedSubState(bool on) {
    if (TestFlag(kFlagDestroyedSubState) == on) {
        return;
    }
    AssignFlag(kFlagDestroyedSubState, on);
    SendMessage(GameObject_DestroyedSubStateChanged);
}

void GameObject::SetScale(float x, float y, float z) {
    if (mScale[0] == x && mScale[1] == y && mScale[2] == z) {
        return;
    }
    mScale = {x, y, z};
    SendMessage(GameObject_ScaleChanged);
}

void GameObject::SetVelocity(const Vector3d& velocity) {
    Vector3d kept = mVelocity;
    mVelocity = velocity;
    const float epsilon = 1e-7f;
    if (std::fabs(velocity.x - mPreviousVelocity.x) >= epsilon ||
        std::fabs(velocity.y - mPreviousVelocity.y) >= epsilon ||
        std::fabs(velocity.z - mPreviousVelocity.z) >= epsilon) {
        mPreviousVelocity = kept;
        SendMessage(GameObject_VelocityChanged);
    }
}

void GameObject::TouchChangeTime() {
    mLastChangeTime = GameClock::Get()->now;
}

// --- health ------------------------------------------------------------------

int32_t GameObject::GetHealthBand() const {
    if (TestFlag(kFlagDestroyed)) {
        return 0;
    }
    float maximum = GetMaxHealth();
    // Written as a negation so that a NaN maximum also ends here.
    if (!(maximum > 0.0f)) {
        // No maximum to compare with: a living object counts as whole.
        return 5;
    }
    // With a maximum of 100, health 30 gives floor(1.2) + 1 = 2 and health 99 gives 4. Band 5
    // needs full health, and the cap keeps health above the maximum in it.
    float quarters = std::floor(mHealth / maximum * 4.0f);
    int32_t band = static_cast<int32_t>(quarters) + 1;
    return band > 5 ? 5 : band;
}

void GameObject::SetHealth(float health) {
    // Anything below 1 counts as dead: 0.6 becomes 0 and destroys the object.
    if (health < 1.0f) {
        health = 0.0f;
    }
    // Both old values are read before mHealth and the destroyed flag change, since the band
    // depends on the two.
    int32_t oldBand = GetHealthBand();
    float oldHealth = mHealth;
    // Setting the health it already has sends nothing, so killing a dead object again stays
    // silent.
    if (std::fabs(mHealth - health) < 1e-7f) {
        return;
    }
    mHealth = health < 0.0f ? 0.0f : health;
    mLastChangeTime = GameClock::Get()->now;
    if (mHealth <= 1e-7f) {
        // Raised before the health message, so its receivers already see a destroyed object in
        // band 0.
        AssignFlag(kFlagDestroyed, true);
        GameObjectHealthChangedMessage changed(this, oldHealth);
        Deliver(changed);
        if (!TestFlag(kFlagDestructionAnnounced)) {
            klog::Debug("GameObject", "SetHealth", "Object %d was destroyed",
                        static_cast<int>(mGuid));
            // The hook runs before observers hear of the destruction. The announced flag is set
            // after both, and the living branch clears it, so a revived object's next death is
            // announced again.
            OnDestroyed();
            SendMessage(GameObject_Destroyed);
            AssignFlag(kFlagDestructionAnnounced, true);
        }
    } else {
        if (TestFlag(kFlagDestroyed)) {
            klog::Debug("GameObject", "SetHealth", "Object %d was revived to %.1f health",
                        static_cast<int>(mGuid), static_cast<double>(mHealth));
            // The traces of the last death are wiped before the health message goes out, so
            // receivers find a living object with no destroyer.
            AssignFlag(kFlagDestroyed, false);
            AssignFlag(kFlag24, false);
            SetDestroyedBy(nullptr);
            SetDestroyedWith(nullptr);
            mDestroyInfo = {0, 0};
        }
        GameObjectHealthChangedMessage changed(this, oldHealth);
        Deliver(changed);
        AssignFlag(kFlagDestructionAnnounced, false);
    }
    // With a maximum of 100, a drop from 80 to 76 stays in band 4 and sends nothing more; a drop
    // from 80 to 60 goes from band 4 to 3 and does.
    if (GetHealthBand() != oldBand) {
        SendMessage(GameObject_HealthBandChanged);
    }
}

void GameObject::SetMaxHealth(float maxHealth) {
    int32_t oldBand = GetHealthBand();
    // Health is not adjusted to the new maximum, but the band may move: health 50 is band 3 of 100
    // and band 2 of 200.
    mMaxHealth = maxHealth;
    SendMessage(GameObject_MaxHealthChanged);
    if (GetHealthBand() != oldBand) {
        SendMessage(GameObject_HealthBandChanged);
    }
}

// --- freshness ---------------------------------------------------------------

void GameObject::SetStale(bool stale) {
    // The hooks run on a real change, after flag and timers are set. Calling with false on a fresh
    // object still restarts its countdown, without a hook.
    bool was = TestFlag(kFlagStale);
    if (stale) {
        AssignFlag(kFlagStale, true);
        mTimeUntilStale = 0.0f;
        if (!was) {
            OnBecameStale();
        }
    } else {
        AssignFlag(kFlagStale, false);
        mTimeUntilStale = kFreshSeconds;
        mStaleTime = 0.0f;
        if (was) {
            OnBecameFresh();
        }
    }
}

void GameObject::TickStaleness(float seconds) {
    // Counts down while fresh and up once stale. With 1.0 left, a tick of 1.5 makes the object
    // stale, and the extra 0.5 is not carried into mStaleTime; counting starts with the next tick.
    if (mTimeUntilStale > 0.0f) {
        mTimeUntilStale -= seconds;
        if (mTimeUntilStale <= 0.0f) {
            SetStale(true);
        }
    } else {
        mStaleTime += seconds;
    }
}

void GameObject::SetStaleTime(float seconds) {
    if (IsStale()) {
        mStaleTime = seconds;
    }
}

bool GameObject::CanForceStale() const {
    return !TestFlag(kFlagForcedStale) && !TestFlag(kFlagStale);
}

void GameObject::ForceStaleIfAllowed() {
    if (CanForceStale()) {
        ForceStale();
    }
}

void GameObject::ForceStale() {
    // Set before SetStale, so OnBecameStale can tell a forced change from a timeout.
    AssignFlag(kFlagForcedStale, true);
    SetStale(true);
}

void GameObject::ClearForcedStale() {
    // An object that went stale by timeout is left as it is; just a forced one becomes fresh
    // again, with a full countdown.
    if (!TestFlag(kFlagForcedStale)) {
        return;
    }
    AssignFlag(kFlagForcedStale, false);
    SetStale(false);
}

// --- events ------------------------------------------------------------------

void GameObject::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    (void)a;
    (void)b;
    // Kind 0 kills the object through SetHealth, with the messages that brings; other kinds do
    // nothing at this level.
    if (kind == 0) {
        SetHealth(0.0f);
    }
}

// Unless the object is busy, the event, along with those queued before it, has been handled by the
// time this returns.
void GameObject::PostEvent(int32_t kind, int32_t a, int32_t b) {
    mEvents.push_back(GameObjectEvent{kind, a, b});
    ProcessQueuedEvents();
}

void GameObject::ProcessEvents() {
    ProcessQueuedEvents();
}

void GameObject::ProcessQueuedEvents() {
    while (!mEvents.empty()) {
        // Checked before each event, as a handler may make the object busy midway. The remaining
        // events stay queued, and the manager, if there is one, is asked to come back to them.
        if (TestFlag(kFlagBusy)) {
            if (mManager != nullptr) {
                mManager->QueueForEventProcessing(this);
            }
            return;
        }
        // Copied and removed before handling, because a handler may post events, which changes the
        // vector and enters this loop again. With A and B queued, if A's handler posts C, then B
        // and C are handled inside A's handler.
        GameObjectEvent event = mEvents.front();
        mEvents.erase(mEvents.begin());
        HandleEvent(event.kind, event.a, event.b);
    }
}

void GameObject::RemoveEvents(int32_t kind) {
    std::erase_if(mEvents, [kind](const GameObjectEvent& event) { return event.kind == kind; });
}

bool GameObject::HasEvent(int32_t kind) const {
    for (const GameObjectEvent& event : mEvents) {
        if (event.kind == kind) {
            return true;
        }
    }
    return false;
}

bool GameObject::HasEventWith(int32_t kind, int32_t a) const {
    for (const GameObjectEvent& event : mEvents) {
        if (event.kind == kind && event.a == a) {
            return true;
        }
    }
    return false;
}

void GameObject::SetBeingDestroyed(bool on) {
    if (TestFlag(kFlagBeingDestroyed) == on) {
        return;
    }
    AssignFlag(kFlagBeingDestroyed, on);
    // Without a first observer the flag changes silently, and the manager's observers are not told
    // either.
    if (mFirstObserver != nullptr) {
        SendMessage(GameObject_BeingDestroyed);
    }
}

void GameObject::DestroySelf() {
    if (mManager != nullptr) {
        mManager->DestroyGameObject(this, true);
    }
}

// --- empires -----------------------------------------------------------------

// The codes come from the one empire table (EmpireNames).
const char* GameObject::GetEmpireCode() const {
    // Neutral and out-of-range empires give null here, whereas GetEmpireAtom gives the atom of
    // "NE" for them.
    return mEmpire >= 0 && mEmpire < 3 ? EmpireCode(mEmpire) : nullptr;
}

StringRef GameObject::GetEmpireAtom() const {
    return InternName(EmpireCode(mEmpire));
}

int32_t GameObject::EmpireFromCode(const char* name) {
    // The leading colons pick the free function; without them the method would call itself.
    return ::EmpireFromCode(name);
}

void GameObject::SetEmpireByName(const char* name) {
    SetEmpire(EmpireFromCode(name));
}

// --- flags with notices ------------------------------------------------------

void GameObject::ToggleCloak() {
    // CanCloak is asked just on the way in, so an object that may no longer cloak can still drop
    // its cloak.
    if (IsCloaked()) {
        AssignFlag(kFlagCloaked, false);
        SendMessage(GameObject_CloakChanged);
    } else if (CanCloak()) {
        AssignFlag(kFlagCloaked, true);
        SendMessage(GameObject_CloakChanged);
    }
}

void GameObject::SetCloakFlag() {
    if (CanCloak() && !IsCloaked()) {
        AssignFlag(kFlagCloaked, true);
        SendMessage(GameObject_CloakChanged);
    }
}

void GameObject::Uncloak() {
    if (IsCloaked()) {
        AssignFlag(kFlagCloaked, false);
        SendMessage(GameObject_CloakChanged);
    }
}

void GameObject::SetDisabled(bool on, int32_t reason) {
    if (on) {
        // Reasons form a set, so disabling twice for one reason is undone by a single enable. The
        // message goes out on each call and tells what this call did, not whether other reasons
        // remain.
        mDisableReasons.insert(reason);
    } else {
        mDisableReasons.erase(reason);
    }
    GameObjectDisabledMessage message(this, on, reason);
    Deliver(message);
}

void GameObject::Teleport(int32_t kind, const Vector3d& position, int32_t value) {
    if (TestFlag(kFlagTeleporting)) {
        return;
    }
    // Raised before the move, so whoever hears of the new position can see it is a teleport. It
    // stays set on return, and further teleports are ignored until it is cleared, for example by
    // SetTeleporting.
    AssignFlag(kFlagTeleporting, true);
    SetPosition(position);
    GameObjectTeleportedMessage message(this, kind, value);
    Deliver(message);
}

void GameObject::SetFlag18(bool on) {
    if (TestFlag(kFlag18) != on) {
        AssignFlag(kFlag18, on);
        SendMessage(GameObject_Flag18Changed);
    }
}

void GameObject::SetFlag11(bool on) {
    if (TestFlag(kFlag11) != on) {
        AssignFlag(kFlag11, on);
        SendMessage(GameObject_Flag11Changed);
    }
}

void GameObject::SetFlag12(bool on) {
    if (TestFlag(kFlag12) != on) {
        AssignFlag(kFlag12, on);
        SendMessage(GameObject_Flag12Changed);
    }
}

void GameObject::SetFlag16(bool on) {
    if (TestFlag(kFlag16) != on) {
        AssignFlag(kFlag16, on);
        SendMessage(GameObject_Flag16Changed);
    }
}

void GameObject::SetFlag21(bool on) {
    if (TestFlag(kFlag21) != on) {
        AssignFlag(kFlag21, on);
        SendMessage(GameObject_Flag21Changed);
    }
}

void GameObject::SetVisible(bool on) {
    if (TestFlag(kFlagVisible) != on) {
        AssignFlag(kFlagVisible, on);
        VisibilityChangedMessage message(this, on);
        Deliver(message);
    }
}

void GameObject::SetTeleporting(bool on) {
    if (TestFlag(kFlagTeleporting) != on) {
        AssignFlag(kFlagTeleporting, on);
        // Sent with the same zeros for setting and clearing, so a receiver must read the flag to
        // learn which it was.
        GameObjectTeleportedMessage message(this, 0, 0);
        Deliver(message);
    }
}

void GameObject::SetExtraStatus(uint32_t value) {
    if (value != mExtraStatus) {
        mExtraStatus = value;
        SendMessage(GameObject_ExtraStatusChanged);
    }
}

void GameObject::Deconstruct(int32_t value) {
    if (TestFlag(kFlagDeconstructing)) {
        return;
    }
    // Delivered before the flag is set, so receivers still see the object as not yet
    // deconstructing.
    DeconstructChangedMessage message(this, value);
    Deliver(message);
    AssignFlag(kFlagDeconstructing, true);
}

void GameObject::SetConstructed(bool on) {
    AssignFlag(kFlagConstructed, on);
}

GameObject* GameObject::FindNearestInList(const std::vector<GameObject*>& list,
                                          float& outSquaredDistance, const Vector3d& point) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* candidate : list) {
        if (candidate == nullptr) {
            continue;
        }
        float dx = candidate->mPosition.x - point.x;
        float dy = candidate->mPosition.y - point.y;
        float dz = candidate->mPosition.z - point.z;
        float distance = dx * dx + dy * dy + dz * dz;
        // The null test takes the first candidate whatever its distance. On a tie the earlier one
        // in the list stays.
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // With no usable candidate this is the largest float and the result is null.
    outSquaredDistance = bestDistance;
    return best;
}

GameObject* GameObject::FindNearestTo(const std::vector<GameObject*>& list, float radius) const {
    return FindNearestTo(list, mPosition, radius);
}

GameObject* GameObject::FindNearestTo(const std::vector<GameObject*>& list) const {
    float distance = 0.0f;
    return FindNearestInList(list, distance, mPosition);
}

GameObject* GameObject::FindNearestTo(const std::vector<GameObject*>& list, const Vector3d& point,
                                      float radius) const {
    float distance = 0.0f;
    GameObject* nearest = FindNearestInList(list, distance, point);
    // Compares squares to avoid a root. With radius 10, an object 10 away is kept (100 against
    // 100) and one 11 away is refused (121).
    return radius * radius < distance ? nullptr : nearest;
}

const Vector3d& GameObject::GetCentroid() {
    if (!TestFlag(kFlagCentroidValid)) {
        // Asks observers for the value: one that calls SetCentroid during delivery has its answer
        // returned below. If none does, the stored value is returned and the next call asks again.
        SendMessage(GameObject_CentroidRequested);
    }
    return mCentroid;
}

void GameObject::SetCentroid(const Vector3d& centroid) {
    mCentroid = centroid;
    AssignFlag(kFlagCentroidValid, true);
}
