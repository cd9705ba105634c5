// The implant slots of the player's avatar as the server reports them, and
// the requests that switch implants on and off.
#include <string>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/parts/KorvaneGameImplants.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The action field of an AvatarImplantMessage, which decides how its slot and last value are read.
// The last value is an implant type for kInstall, an on/off flag for kEnable, kState and
// kProbation, and a slot count for kMaxSlots; kClear ignores it. SendImplant writes 3 as a
// literal, so kState has to keep that value.
enum ImplantAction : uint32_t {
    kInstall = 0,
    kClear = 1,
    kEnable = 2,
    kState = 3,
    kMaxSlots = 4,
    kProbation = 5,
};

// Initialisation values above this are no implant type.
constexpr uint32_t kMaxInstallValue = 9;

}  // namespace FILE_LOCAL
}  // namespace

// Applies one server report to the avatar it names, which need not be the player's own. The report
// is dropped without a log line when the guid finds no object, the object is no avatar, or the
// session has no player object yet.
void GameMessageReceiver::OnReceive(const AvatarImplantMessage& message) {
    using namespace FILE_LOCAL;
    GameObject* object = Session().FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar) ||
        Session().GetPlayerObject() == nullptr) {
        return;
    }
    auto* avatar = static_cast<Avatar*>(object);
    // kMaxSlots and kProbation concern the whole avatar and never use the slot, so the range check
    // below leaves them out; a slot of 3 or more ends any other action there.
    const uint32_t slot = message.mImplant;
    // The slot indexes the avatar's three slots; the message's own bits allow more.
    if (message.mAction != kMaxSlots && message.mAction != kProbation &&
        slot >= Implants::kSlotCount) {
        SessionFace::LogError("KorvaneGame",
                              "AvatarImplantMessage: implant slot %u is out of range", slot);
        return;
    }
    Implants* implants = avatar->GetImplants();
    switch (message.mAction) {
        case kInstall:
            // A type of 9 is still installed; 10 or more leaves the slot as it was, with no log
            // line.
            if (message.mLastValue <= kMaxInstallValue) {
                (void)avatar->SetImplant(slot, static_cast<int32_t>(message.mLastValue));
            }
            break;
        case kClear:
            // A running implant is switched off while the slot still holds it, and only then is
            // the slot emptied.
            if (implants != nullptr && implants->IsActive(slot)) {
                (void)avatar->DeactivateImplant(slot, true);
            }
            (void)avatar->RemoveImplant(slot);
            break;
        case kEnable: {
            const bool enabled = message.mLastValue != 0;
            // A report that matches the slot's present state stops here, so a repeated enable does
            // not trigger the automatic activation a second time.
            if (implants == nullptr || implants->IsSlotInitialized(slot) == enabled) {
                break;
            }
            (void)avatar->SetImplantEnabled(slot, enabled);
            // Other avatars only get the enabled state; activation is asked for the player's own
            // avatar alone.
            if (enabled && implants->IsAutoActivate(slot) &&
                avatar == Session().GetPlayerObject()) {
                (void)Session().ImplantControl().ActivateImplant(slot);
            }
            break;
        }
        case kState:
            // Switching off also covers an implant that is still activating, not just one already
            // active.
            if (message.mLastValue != 0) {
                avatar->ActivateImplant(slot);
            } else if (implants != nullptr &&
                       (implants->IsActive(slot) || implants->IsActivating(slot))) {
                (void)avatar->DeactivateImplant(slot, true);
            }
            break;
        case kMaxSlots:
            if (!avatar->SetMaxImplants(message.mLastValue)) {
                SessionFace::LogError("KorvaneGame",
                                      "AvatarImplantMessage: slot count %u is out of range",
                                      message.mLastValue);
            }
            break;
        case kProbation:
            avatar->SetImplantProbation(message.mLastValue != 0);
            break;
        default:
            break;
    }
}

// Answers with the shared avatar's own check. An object that is no Avatar gives false and leaves
// the reason untouched, so the caller has no text to show.
bool SoldierPort::CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) {
    auto* shared = As<Avatar>(&avatar);
    return shared != nullptr && shared->CanActivateImplant(slot, reason);
}

// With client objects present the avatar's soldier port decides, which lets it differ from the
// shared check; without them the avatar is asked directly.
bool KorvaneGameImplants::CanPlayerActivateImplant(Avatar& avatar, uint32_t slot,
                                                   std::string& reason) {
    return mGame.GetClientObjects() != nullptr
               ? mGame.GetClientObjects()->SoldierOf(avatar).CanActivateImplant(avatar, slot,
                                                                                reason)
               : avatar.CanActivateImplant(slot, reason);
}

// Asks for the implant rather than switching it on here: the avatar's state follows when a kState
// report reaches OnReceive. A refusal prints its reason to the chat if the check gave one.
bool KorvaneGameImplants::ActivateImplant(uint32_t slot) {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || slot >= Implants::kSlotCount) {
        return false;
    }
    std::string reason;
    if (CanPlayerActivateImplant(*avatar, slot, reason)) {
        SendImplant(slot, true);
        return true;
    }
    if (!reason.empty()) {
        mGame.PrintChatLine(reason);
    }
    return false;
}

bool KorvaneGameImplants::DeactivateImplant(uint32_t slot) {
    auto* avatar = mGame.PlayerAvatar();
    Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    // The null test has to come first: non-null implants also prove that the avatar exists, which
    // the probation test relies on.
    if (implants == nullptr || slot >= Implants::kSlotCount ||
        avatar->TestAvatarFlag(Avatar::kImplantProbation) || !implants->IsSlotInitialized(slot) ||
        implants->IsAutomatic(slot) || !implants->IsActive(slot)) {
        return false;
    }
    SendImplant(slot, false);
    return true;
}

// Returns true when at least one slot qualified for a switch-off request; during probation none is
// tried.
bool KorvaneGameImplants::DeactivateAllImplants() {
    auto* avatar = mGame.PlayerAvatar();
    Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    if (implants == nullptr || avatar->TestAvatarFlag(Avatar::kImplantProbation)) {
        return false;
    }
    bool sent = false;
    // Both limits apply: with a maximum of 2, slots 0 and 1 are visited, while a maximum above the
    // three slots still ends at slot 2.
    for (uint32_t slot = 0; slot < avatar->GetMaxImplants() && slot < Implants::kSlotCount;
         ++slot) {
        // Always-on implants, and those that go with a drawn weapon, stay on.
        if (implants->IsSlotInitialized(slot) && !implants->IsWeaponOk(slot) &&
            !implants->IsAutomatic(slot) && implants->IsActive(slot)) {
            SendImplant(slot, false);
            sent = true;
        }
    }
    return sent;
}

// Activating slot 2 sends action 3, slot 2, flag 1. Without a game host the request is silently
// dropped.
void KorvaneGameImplants::SendImplant(uint32_t slot, bool activate) {
    if (mGame.GetGameHost() == nullptr) {
        return;
    }
    // Action 3: switch the slot's implant on (flag 1) or off (flag 0).
    AvatarImplantMessage message(0, 3, slot, activate ? 1 : 0);
    mGame.GetGameHost()->SendUpstream(message);
}

// Walks all the slots, whatever the avatar's current maximum, and requests those that are
// initialized and whose record carries the autoactivate flag. Requests go through the world
// session, not SendImplant; without a session the checks still run but nothing is sent.
void KorvaneGameImplants::SwitchOnAutomaticImplants() {
    auto* avatar = mGame.PlayerAvatar();
    Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    if (implants == nullptr) {
        return;
    }
    KorvaneComm* session =
        mGame.GetGameHost() != nullptr ? mGame.GetGameHost()->GetWorldSession() : nullptr;
    for (uint32_t slot = 0; slot < Implants::kSlotCount; ++slot) {
        const ImplantProperties* record = implants->GetProperties(slot);
        if (!implants->IsSlotInitialized(slot) || record == nullptr ||
            !record->TestImplantFlag(ImplantProperties::kAutoactivate)) {
            continue;
        }
        std::string reason;
        if (!avatar->CanActivateImplant(slot, reason)) {
            // Only a slot the activation check allows is tried; its text is
            // shown when the second check refuses.
            continue;
        }
        // Emptied so that text left by the first check cannot be taken for the second one's.
        reason.clear();
        if (avatar->CanActivateImplant(slot, reason)) {
            if (session != nullptr) {
                session->SendAvatarImplantWithFlag(slot);
            }
        } else if (!reason.empty() && mGame.GetGameHost() != nullptr) {
            mGame.GetGameHost()->PrintChat(reason);
        }
    }
}
