// The reload key's request, the reload animation of the held weapon and
// the timed steps of a weapon action (the magazine hidden and
// shown, the reload's end, the end of the request's wait).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kReloadAction = 71;
// The shared avatar's state kind during which no weapon action starts.
constexpr int32_t kStateNoWeaponAction = 5;
// The shared avatar's state kind during which the ammunition stays as it is.
constexpr int32_t kStateNoAmmoChange = 15;
// The shared avatar's events of a finished reload and of a changed
// ammunition kind.
constexpr int32_t kEventReloaded = 5;
constexpr int32_t kEventAmmoChanged = 15;

uint32_t Milliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<uint32_t>(std::lround(seconds * 1000.0f)) : 0u;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientAvatar::Reload() {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (avatar.TestFlag(GameObject::kFlagBusy) || avatar.GetStates().Has(kStateNoWeaponAction) ||
        mWeaponActionEvent != nullptr) {
        return false;
    }
    mLastRefusedAction = kReloadAction;
    auto* weapon = static_cast<Weapon*>(GetHeldWeaponObject());
    if (weapon == nullptr || weapon->GetAmmoBox(-1) == nullptr) {
        return false;
    }
    const int32_t count = weapon->GetAmmoCount(-1);
    if (count == Weapon::kInfiniteAmmo || count >= static_cast<int32_t>(weapon->GetMaxAmmo(-1)) ||
        !weapon->CanReload(Weapon::kReloadSameType)) {
        return false;
    }
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Offline nobody answers: the rounds move here, then the reload shows.
        if (!mArms.LoadSpareRounds(*weapon)) {
            return false;
        }
        avatar.PostEvent(kEventReloaded, 0, 0);
        return true;
    }
    KorvaneComm* comm = mControls.WorldSession();
    if (comm == nullptr) {
        return false;
    }
    comm->SendReload(weapon->GetGuid());
    // No second weapon action until the server's reload arrives (or the
    // weapon's reload time runs out).
    mWeaponActionEvent = ScheduleTimedEvent(kEventStep, Milliseconds(weapon->GetReloadTime()), 0, 0,
                                            kStepActionWait);
    return true;
}

bool ClientAvatar::ChangeAmmunition() {
    using namespace FILE_LOCAL;
    constexpr int32_t kAction = 68;
    Avatar& avatar = *GetAvatar();
    if (avatar.GetStates().Has(kStateNoAmmoChange) || mWeaponActionEvent != nullptr) {
        return false;
    }
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        if (mLastRefusedAction != kAction) {
            mControls.ShowCenterMessage("@Busy");
        }
        mLastRefusedAction = kAction;
        return false;
    }
    mLastRefusedAction = kAction;
    auto* weapon = static_cast<Weapon*>(GetHeldWeaponObject());
    if (weapon == nullptr || !weapon->CanReload(Weapon::kReloadOtherType)) {
        return false;
    }
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Offline nobody answers: the kinds swap places here.
        if (!mArms.SwapToNextAmmunition(*weapon)) {
            return false;
        }
        avatar.PostEvent(kEventAmmoChanged, 0, 0);
        return true;
    }
    KorvaneComm* comm = mControls.WorldSession();
    if (comm == nullptr) {
        return false;
    }
    comm->SendChangeAmmo(weapon->GetGuid(), 0);
    // A deployable of several kinds changes what it will place, which holds
    // no other weapon action.
    if (weapon->IsDeployable() && weapon->GetAmmoTypeCount(-1) > 1) {
        return true;
    }
    mWeaponActionEvent = ScheduleTimedEvent(kEventStep, Milliseconds(weapon->GetReloadTime()), 0, 0,
                                            kStepActionWait);
    return true;
}

void AvatarArms::StartWeaponActionEvent(float seconds) {
    (void)mSoldier.CancelTimedEvent(mSoldier.mWeaponActionEvent);
    // A destroyed soldier takes no more weapon actions.
    if (mSoldier.GetAvatar()->IsDestroyed()) {
        return;
    }
    mSoldier.mLastRefusedAction = FILE_LOCAL::kReloadAction;
    mSoldier.mWeaponActionEvent =
        mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep, FILE_LOCAL::Milliseconds(seconds), 0,
                                    0, ClientAvatar::kStepActionWait);
}

bool AvatarArms::SwapToNextAmmunition(Weapon& weapon) {
    Ammunition* loaded = weapon.GetAmmoBox(-1);
    Ammunition* next = nullptr;
    uint32_t rounds = std::numeric_limits<uint32_t>::max();
    // A reserve that never runs out has no box to take.
    if (loaded == nullptr || !weapon.FindReloadAmmo(Weapon::kReloadOtherType, next, rounds) ||
        next == nullptr) {
        return false;
    }
    GameObject* pack = next->GetParent();
    if (pack == nullptr) {
        return false;
    }
    const uint32_t packSlot = next->GetSlotIndex();
    const uint32_t clipSlot = loaded->GetSlotIndex();
    pack->RemoveChild(next);
    weapon.RemoveChild(loaded);
    // The loaded box goes back where the new one lay.
    pack->AddChild(loaded, packSlot);
    weapon.AddChild(next, clipSlot);
    return true;
}

bool AvatarArms::LoadSpareRounds(Weapon& weapon) {
    const int32_t max = static_cast<int32_t>(weapon.GetMaxAmmo(-1));
    int32_t count = std::max(weapon.GetAmmoCount(-1), 0);
    const int32_t before = count;
    while (count < max) {
        Ammunition* box = nullptr;
        uint32_t rounds = std::numeric_limits<uint32_t>::max();
        if (!weapon.FindReloadAmmo(Weapon::kReloadSameType, box, rounds)) {
            break;
        }
        if (box == nullptr) {
            // A reserve that never runs out fills the clip.
            count = max;
            break;
        }
        // The box with the fewest rounds gives first; an emptied box stays
        // behind with none, which no later search takes.
        const int32_t take = std::min(max - count, box->GetQuantity());
        box->SetQuantity(box->GetQuantity() - take);
        count += take;
    }
    if (count == before) {
        return false;
    }
    weapon.SetAmmoCount(count, -1);
    return true;
}

void AvatarArms::PlayReloadAnimation() {
    using namespace FILE_LOCAL;
    (void)mSoldier.CancelTimedEvent(mSoldier.mWeaponActionEvent);
    Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* held = mSoldier.GetHeldWeaponObject();
    auto* client = As<ClientWeapon>(mSoldier.Of(held));
    if (avatar.IsDestroyed() || client == nullptr) {
        return;
    }
    auto& weapon = static_cast<Weapon&>(*held);
    const Behavior* behavior = mSoldier.GetBehavior();
    if (!mSoldier.IsInView() && (behavior == nullptr || !behavior->IsLocal())) {
        // Nobody sees him: only the weapon's own reload runs.
        weapon.ResetRefire();
        client->StartReload();
        return;
    }
    const int32_t index = client->GetAvatarReloadAnimation();
    mSoldier.mFullBodyAnimation = index;
    mSoldier.Body().QueueBodyAnimation(index, 1.0f, true);
    // The magazine leaves and comes back at the weapon's times, scaled by
    // the soldier's reload speed.
    const float factor = avatar.GetReloadSpeed() > 0.0f ? 1.0f / avatar.GetReloadSpeed() : 1.0f;
    (void)mSoldier.ScheduleTimedEvent(
        ClientAvatar::kEventStep, Milliseconds(client->GetReloadClipHideTime() * factor * 0.001f),
        0, 0, ClientAvatar::kStepClipHidden);
    (void)mSoldier.ScheduleTimedEvent(
        ClientAvatar::kEventStep, Milliseconds(client->GetReloadClipShowTime() * factor * 0.001f),
        0, 0, ClientAvatar::kStepClipShown);
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitReloading)) {
        const float seconds = avatar.GetReloadTime(held);
        (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep, Milliseconds(seconds), 0, 0,
                                          ClientAvatar::kStepReloadDone);
        mSoldier.SetBusyTime(seconds);
        mSoldier.mStateBits.Set(ClientAvatar::kBitReloading);
    }
    client->StartReload();
}

void AvatarArms::OnWeaponStep(int32_t data) {
    switch (data) {
        case ClientAvatar::kStepClipHidden:
        case ClientAvatar::kStepClipShown:
            // The magazine leaves the held weapon's model and comes back.
            if (auto* client = As<ClientWeapon>(mSoldier.Of(mSoldier.GetHeldWeaponObject()))) {
                if (data == ClientAvatar::kStepClipHidden) {
                    client->HideClipMaterials();
                } else {
                    client->ShowClipMaterials();
                }
            }
            break;
        case ClientAvatar::kStepReloadDone:
            mSoldier.mStateBits.Clear(ClientAvatar::kBitReloading);
            break;
        case ClientAvatar::kStepActionWait:
            mSoldier.mWeaponActionEvent = nullptr;
            break;
        default:
            break;
    }
}
