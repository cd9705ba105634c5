// Whether the held weapon may fire now, and the force dome's fire lockout.
#include <cmath>
#include <string>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// A null reason is accepted and ignored, so a caller that wants only the yes or no can pass none.
void Refuse(std::string* reason, const char* text) {
    if (reason != nullptr) {
        *reason = text;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The checks run in a fixed order and the first that fails picks the text. A true result leaves
// the reason empty.
bool ClientAvatar::CanFireWeapon(std::string* reason) const {
    using FILE_LOCAL::Refuse;
    // Cleared before the first check, because the teleport refusal below returns without a text
    // and would otherwise leave the caller's old one standing.
    if (reason != nullptr) {
        reason->clear();
    }
    const Avatar& avatar = *GetAvatar();
    if (avatar.TestFlag(GameObject::kFlagTeleporting)) {
        return false;
    }
    if (avatar.TestAvatarFlag(Avatar::kAutorun)) {
        Refuse(reason, "@nouse_heavyrunmode");
        return false;
    }
    // The lockout's last millisecond still refuses; 0 is no lockout (else a
    // clock that starts at 0 would refuse the first shots of the game).
    if (mFireLockoutUntil != 0 && NowMilliseconds() <= mFireLockoutUntil) {
        Refuse(reason, "@nouse_insideforcedome");
        return false;
    }
    GameObject* held = avatar.GetHeldObject();
    // Null both for empty hands and for a held object that is not a weapon, so the grief check
    // treats the two alike.
    const auto* weapon = held != nullptr && held->IsKindOf(ObjectClassId::Weapon)
                             ? static_cast<const Weapon*>(held)
                             : nullptr;
    // While grief time remains, only a weapon that reports IsNoGrief gets past. Empty hands are
    // refused here too, with the equipment lock text rather than the one for no held object.
    if (avatar.GetGriefTimeRemaining() > 0.0f && (weapon == nullptr || !weapon->IsNoGrief())) {
        Refuse(reason, "@nouse_equipmentlock");
        return false;
    }
    // Empty hands refuse only when the avatar has no parent; with a parent the answer can still be
    // yes.
    if (held == nullptr && avatar.GetParent() == nullptr) {
        Refuse(reason, "@nouse_noheldobject");
        return false;
    }
    return true;
}

// Sets the deadline that CanFireWeapon compares with the clock. A new call replaces the old
// deadline and does not add to it. With 2 seconds at clock 10000 the deadline is 12000, and the
// first allowed millisecond is 12001.
void ClientAvatar::SetFireLockout() {
    ClientGameObjectManager* manager = GetClientManager();
    GameProperties* game = manager != nullptr ? manager->GetGameProperties() : nullptr;
    // Without a manager or game properties the penalty falls back to 2 seconds.
    const float seconds = game != nullptr ? game->forceDomeFirePenaltyS : 2.0f;
    mFireLockoutUntil = NowMilliseconds() + static_cast<uint32_t>(std::lround(seconds * 1000.0f));
}

void ClientAvatar::BeginDeployBusy(float seconds) {
    mStateBits.Set(kBitDeployBusy);
    SessionFace* game = Session();
    // Only an offline session schedules the end event here, 1.5 seconds becoming a delay of 1500.
    // Otherwise the busy bit stays set until something else clears it, such as EndDeployBusy.
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        (void)ScheduleTimedEvent(kEventDeployBusyEnd,
                                 static_cast<uint32_t>(std::lround(seconds * 1000.0f)), 0, 0, 0);
    }
    SetBusyTime(seconds);
}

// Clears the bit alone; the time given to SetBusyTime is not touched.
void ClientAvatar::EndDeployBusy() {
    mStateBits.Clear(kBitDeployBusy);
}

uint32_t AvatarArms::GetHackToolColor() const {
    GameObject* held = mSoldier.GetAvatar()->GetHeldObject();
    if (held == nullptr || !held->IsKindOf(ObjectClassId::RemoteElectronicsKit)) {
        return 0;
    }
    // Tested before the selected effect, so the alternate type's colour wins whatever effect is
    // chosen.
    if (static_cast<const Weapon*>(held)->HasAlternateWeaponType()) {
        return 0xff0f8e15u;
    }
    const auto* tool = As<const ClientWeapon>(mSoldier.Of(held));
    // A missing client weapon counts as effect 0 and takes the default colour.
    switch (tool != nullptr ? tool->GetSelectedHackEffect() : 0) {
        case 1:
            return 0xff080abbu;
        case 2:
            return 0xffba0a78u;
        case 3:
            return 0xffb8100cu;
        default:
            return 0xff00c4bau;
    }
}

// Unlike CanFireWeapon, this does not clear the reason first: it is written only by a refusal that
// has a text.
bool ClientAvatar::CanActivateImplant(uint32_t slot, std::string* reason) const {
    using FILE_LOCAL::Refuse;
    const Avatar& avatar = *GetAvatar();
    const Implants* implants = avatar.GetImplants();
    // Slots count from 0, so with a maximum of 3 slot 3 is refused. This must precede the calls
    // below that use the implants and the slot.
    if (implants == nullptr || slot >= avatar.GetMaxImplants()) {
        return false;
    }
    if (avatar.TestAvatarFlag(Avatar::kImplantProbation)) {
        Refuse(reason, "@ImplantOnProbation");
        return false;
    }
    // The avatar's own check needs a string to write to even when the caller passed no reason.
    std::string own;
    if (!avatar.CanActivateImplant(slot, own)) {
        if (!own.empty()) {
            Refuse(reason, own.c_str());
        }
        return false;
    }
    // An empty slot has no implant to be incompatible.
    const bool installed = implants->GetImplantType(slot) >= 0;
    // The worn armour's type, or the suit itself where the armour's record
    // names no type.
    const bool heavy =
        avatar.GetArmorType() == kHeavyExosuit || avatar.GetExosuitType() == kHeavyExosuit;
    if (installed && heavy && !implants->IsHeavyArmorOk(slot)) {
        Refuse(reason, "@ImplantIncompatibleHeavy");
        return false;
    }
    const ClientGameObject* container = GetContainerObject();
    if (installed && container != nullptr &&
        container->GetGameObject()->IsKindOf(ObjectClassId::Vehicle) &&
        !implants->IsVehicleOk(slot)) {
        Refuse(reason, "@ImplantIncompatibleVehicle");
        return false;
    }
    // A queued draw of an item (event kind 9).
    if (installed && avatar.HasEvent(9) && !implants->IsWeaponOk(slot)) {
        Refuse(reason, "@ImplantIncompatibleDrawingWeapon");
        return false;
    }
    return true;
}
