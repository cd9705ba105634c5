// The avatar's side of its implant slots: usable slots, installing,
// enabling, activation and deactivation with their timers, and the queries.
#include "core/FileLocal.h"
#include "core/TimedEvent.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/avatar/Implants.h"

namespace {
namespace FILE_LOCAL {
// These numbers travel in the timed event's type, and OnTimedEvent tells the two timers apart by
// them, so they must differ.
constexpr int kActivationTimer = 0;
constexpr int kDeactivationTimer = 1;
}  // namespace FILE_LOCAL
}  // namespace

void Avatar::SendImplantState(uint32_t slot, int32_t state) {
    // Callers make sure that mImplants is set. The type is read at the time of sending, so the
    // slot must not be cleared before its last state message.
    AvatarImplantStateChangedMessage message(this, static_cast<int32_t>(slot),
                                             mImplants->GetImplantType(slot), state);
    Deliver(message);
}

bool Avatar::SetMaxImplants(uint32_t n) {
    // Three slots are the upper limit. A larger number is refused and leaves the old one, while
    // the present number succeeds without a message.
    if (n > 3) {
        return false;
    }
    if (n == mMaxImplants) {
        return true;
    }
    mMaxImplants = n;
    AvatarMaxImplantsChangedMessage message(this, n);
    Deliver(message);
    return true;
}

bool Avatar::SetImplant(uint32_t slot, int32_t type) {
    if (mImplants == nullptr || slot >= mMaxImplants || !mImplants->SetImplant(slot, type)) {
        return false;
    }
    // The last argument is the previous type, and -1 stands for none. RemoveImplant sends the
    // reverse, -1 as the new type and the old one last.
    AvatarImplantChangedMessage message(this, static_cast<int32_t>(slot), type, -1);
    Deliver(message);
    return true;
}

bool Avatar::RemoveImplant(uint32_t slot) {
    if (mImplants == nullptr || slot >= mMaxImplants) {
        return false;
    }
    // A running implant is shut down while its type is still in the slot, because the state
    // messages of the shutdown carry that type.
    if (mImplants->IsBusy(slot)) {
        DeactivateImplant(slot, true);
    }
    const int32_t previous = mImplants->GetImplantType(slot);
    TimedEventManager* timers =
        GetManager() != nullptr ? GetManager()->GetTimedEventManager() : nullptr;
    // A timer left behind would later reach OnTimedEvent for a slot that is empty or holds another
    // implant.
    for (TimedEvent* timer :
         {mImplants->GetActivationTimer(slot), mImplants->GetDeactivationTimer(slot)}) {
        if (timer != nullptr && timers != nullptr) {
            timers->RemoveTimedEvent(timer, this);
        }
    }
    if (!mImplants->ClearImplant(slot)) {
        return false;
    }
    AvatarImplantChangedMessage message(this, static_cast<int32_t>(slot), -1, previous);
    Deliver(message);
    return true;
}

bool Avatar::SetImplantEnabled(uint32_t slot, bool on) {
    if (mImplants == nullptr || slot >= mMaxImplants) {
        return false;
    }
    // An avatar without health can't switch an implant on, but switching off still works.
    if (on && GetHealth() <= 0.0f) {
        return false;
    }
    // A busy implant goes back to ready first, so receivers see it end before they hear that it is
    // disabled.
    if (!on && mImplants->IsBusy(slot)) {
        DeactivateImplant(slot, true);
    }
    if (!mImplants->SetEnabled(slot, on)) {
        return false;
    }
    // The message reports the state the slot really has after the call, not the value asked for.
    AvatarImplantEnabledMessage message(this, static_cast<int32_t>(slot),
                                        mImplants->GetState(slot) > 0);
    Deliver(message);
    return true;
}

bool Avatar::CanActivateImplant(uint32_t slot, std::string& reason) const {
    return mImplants != nullptr && mImplants->CanActivate(slot, &reason);
}

void Avatar::ActivateImplant(uint32_t slot) {
    // Activation starts from the ready state alone; a slot that is disabled, activating, active or
    // deactivating is left as it is without a message.
    if (mImplants == nullptr || slot >= mMaxImplants || TestAvatarFlag(kImplantProbation) ||
        mImplants->GetState(slot) != Implants::kStateReady) {
        return;
    }
    if (GetArmorType() == 2 && !mImplants->IsHeavyArmorOk(slot)) {
        return;
    }
    if (GetParent() != nullptr && GetParent()->IsKindOf(ObjectClassId::Vehicle) &&
        !mImplants->IsVehicleOk(slot)) {
        return;
    }
    // Kind 9 is the event by which HandleEvent puts an item in the hand, so an implant that
    // forbids weapons doesn't start while one is pending.
    if (HasEvent(9) && !mImplants->IsWeaponOk(slot)) {
        return;
    }
    // The hand is emptied after the last refusal, so an activation that is turned down costs the
    // avatar nothing.
    if (!mImplants->IsWeaponOk(slot) && mHeldObject != nullptr) {
        ReleaseHeld(mHeldObject, true);
    }
    mImplants->BeginActivation(slot);
    // The parent's cloak is dropped only when the avatar itself was cloaked.
    if (!mImplants->IsCloakOk(slot) && IsCloaked()) {
        Uncloak();
        if (GetParent() != nullptr && GetParent()->IsCloaked()) {
            GetParent()->Uncloak();
        }
    }
    TimedEventManager* timers =
        GetManager() != nullptr ? GetManager()->GetTimedEventManager() : nullptr;
    if (timers != nullptr) {
        // The pointer is kept so that a deactivation can cancel the timer. The slot number goes
        // along as user value, and OnTimedEvent reads it back from there.
        mImplants->SetActivationTimer(
            slot,
            timers->AddTimedEvent(FILE_LOCAL::kActivationTimer, mImplants->GetActivationDelay(slot),
                                  0, 0, static_cast<int>(slot), this));
    }
    SendImplantState(slot, Implants::kStateActivating);
}

bool Avatar::DeactivateImplant(uint32_t slot, bool immediate) {
    if (mImplants == nullptr || slot >= mMaxImplants || mImplants->GetImplantType(slot) == -1) {
        return false;
    }
    TimedEventManager* timers =
        GetManager() != nullptr ? GetManager()->GetTimedEventManager() : nullptr;
    auto dropTimer = [&](bool activation) {
        TimedEvent* timer = activation ? mImplants->GetActivationTimer(slot)
                                       : mImplants->GetDeactivationTimer(slot);
        if (timer != nullptr && timers != nullptr) {
            timers->RemoveTimedEvent(timer, this);
        }
        // The stored pointer is cleared even when there is no timer manager, so the slot keeps no
        // reference to a dropped timer.
        if (activation) {
            mImplants->SetActivationTimer(slot, nullptr);
        } else {
            mImplants->SetDeactivationTimer(slot, nullptr);
        }
    };
    // The delayed way ends here in the deactivating state; OnTimedEvent moves the slot on to ready
    // when the timer runs out.
    if (!immediate) {
        dropTimer(true);
        if (timers != nullptr) {
            mImplants->SetDeactivationTimer(
                slot, timers->AddTimedEvent(FILE_LOCAL::kDeactivationTimer,
                                            mImplants->GetDeactivationDelay(slot), 0, 0,
                                            static_cast<int>(slot), this));
        }
        mImplants->BeginDeactivation(slot);
        SendImplantState(slot, Implants::kStateDeactivating);
        return true;
    }
    // The state is read once, and the tests below mean the state on entry, even after
    // BeginDeactivation has run.
    const int32_t state = mImplants->GetState(slot);
    if (state == Implants::kStateActivating) {
        dropTimer(true);
    }
    // This relies on the busy states being numbered in one run from activating to deactivating.
    // Outside it there is nothing to stop, which counts as success.
    if (state < Implants::kStateActivating || state > Implants::kStateDeactivating) {
        return true;
    }
    // From activating or active, receivers get deactivating and then ready; a slot already
    // deactivating sends just ready.
    if (state != Implants::kStateDeactivating) {
        mImplants->BeginDeactivation(slot);
        SendImplantState(slot, Implants::kStateDeactivating);
    }
    dropTimer(false);
    mImplants->FinishDeactivation(slot);
    SendImplantState(slot, Implants::kStateReady);
    return true;
}

bool Avatar::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr || mImplants == nullptr) {
        return true;
    }
    const uint32_t slot = static_cast<uint32_t>(event->userValue);
    if (event->type == FILE_LOCAL::kActivationTimer) {
        // The timer has run out, so its pointer is forgotten before anything else and no later
        // call tries to remove it.
        mImplants->SetActivationTimer(slot, nullptr);
        // Active is announced only if the slot really completed its activation.
        if (mImplants->FinishActivation(slot)) {
            SendImplantState(slot, Implants::kStateActive);
        }
    } else if (event->type == FILE_LOCAL::kDeactivationTimer) {
        mImplants->SetDeactivationTimer(slot, nullptr);
        if (mImplants->FinishDeactivation(slot)) {
            SendImplantState(slot, Implants::kStateReady);
        }
    }
    return true;
}

bool Avatar::FindImplant(int32_t type, uint32_t& slot) const {
    // The null test sits in the loop condition, so without implants the search finds nothing. The
    // first match wins, and slot is written on success alone.
    for (uint32_t n = 0; mImplants != nullptr && n < mMaxImplants; ++n) {
        if (mImplants->GetImplantType(n) == type) {
            slot = n;
            return true;
        }
    }
    return false;
}

bool Avatar::FindEnabledImplant(int32_t type, uint32_t& slot) const {
    uint32_t n = 0;
    // A successful FindImplant implies that mImplants is set, so the order of these two tests
    // matters. States above 0 count as enabled.
    if (!FindImplant(type, n) || mImplants->GetState(n) <= 0) {
        return false;
    }
    slot = n;
    return true;
}

bool Avatar::FindActiveImplant(int32_t type, uint32_t& slot) const {
    uint32_t n = 0;
    if (!FindImplant(type, n) || mImplants->GetState(n) != Implants::kStateActive) {
        return false;
    }
    slot = n;
    return true;
}

bool Avatar::FindUsableImplant(int32_t type, uint32_t& slot) const {
    uint32_t n = 0;
    if (!FindImplant(type, n)) {
        return false;
    }
    const int32_t state = mImplants->GetState(n);
    // An automatic implant is usable as soon as it is enabled; another kind has to be active.
    if (!((state > 0 && mImplants->IsAutomatic(n)) || state == Implants::kStateActive)) {
        return false;
    }
    slot = n;
    return true;
}

bool Avatar::HasWeaponBlockingImplantIn(int32_t state) const {
    for (uint32_t n = 0; mImplants != nullptr && n < mMaxImplants; ++n) {
        if (mImplants->GetState(n) == state && !mImplants->IsWeaponOk(n)) {
            return true;
        }
    }
    return false;
}

bool Avatar::IsActivatingWeaponBlockingImplant() const {
    return HasWeaponBlockingImplantIn(Implants::kStateActivating);
}

bool Avatar::IsActiveWeaponBlockingImplant() const {
    return HasWeaponBlockingImplantIn(Implants::kStateActive);
}

bool Avatar::IsDeactivatingWeaponBlockingImplant() const {
    return HasWeaponBlockingImplantIn(Implants::kStateDeactivating);
}

bool Avatar::FindWeaponBlockingImplant(uint32_t& slot) const {
    for (uint32_t n = 0; mImplants != nullptr && n < mMaxImplants; ++n) {
        // Busy takes in more than the single state that HasWeaponBlockingImplantIn compares.
        // SetHeldObjectIfAllowed uses this wider test to refuse a weapon.
        if (mImplants->IsBusy(n) && !mImplants->IsWeaponOk(n)) {
            slot = n;
            return true;
        }
    }
    return false;
}

void Avatar::RefreshImplantProperties() {
    if (mImplants != nullptr) {
        mImplants->RefreshProperties();
    }
}
