// The hacking tool's prompt: what a hack of the aimed-at object would do, or
// why it cannot be done.
#include <string>

#include "core/GameClock.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/MainTerminal.h"

// Decides each time whether a hack prompt belongs on the HUD and returns true when the hacking
// case has been dealt with, even if no text was shown. Guards come first, then the action from
// GetHackAction picks a countdown, a refusal or the normal path. Only the normal path asks
// CheckHackTarget, whose code selects the prompt and sets or clears kClientFlagHackAllowed on the
// avatar's client object.
bool KorvaneGameWorldDraw::ShowHackHint() {
    auto* avatar = mGame.PlayerAvatar();
    GameObject* target = mGame.mInspectedObject;
    if (mGame.mPlayerObject == nullptr || target == nullptr || !target->IsHackable() ||
        avatar == nullptr || !avatar->TestFlag(GameObject::kFlagActive) || avatar->IsDestroyed() ||
        mGame.mHud == nullptr || mGame.mClientObjects == nullptr ||
        (mGame.mNearbyState & KorvaneGame::kNearbyHacking) == 0) {
        return false;
    }
    GameObject* held = avatar->GetHeldObject();
    if (held == nullptr || !held->IsKindOf(RemoteElectronicsKit::kTypeId)) {
        return false;
    }
    // A hack already under way claims the prompt without drawing a new one, and leaves the allowed
    // flag as it was.
    if (mGame.mClientObjects->SoldierOf(*avatar).IsAvatarHacking()) {
        return true;
    }
    using Kind = NoticeHud::PromptKind;
    const int32_t action = GetHackAction(avatar, target);
    // The kind test must precede the cast to MainTerminal below. The count is signed 64-bit, so a
    // switch time of 5000 at clock 4200 gives 800, and one already past gives a negative number
    // instead of wrapping.
    if (action == -6 && target->IsKindOf(ObjectClassId::MainTerminal)) {
        const int64_t left =
            static_cast<int64_t>(static_cast<MainTerminal*>(target)->GetVirusSwitchTime()) -
            static_cast<int64_t>(GameClock::Get()->now);
        mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@HackSwitchTimeNotReached",
                                           {std::to_string(left)});
        return true;
    }
    if (action == kHackVehicleOccupied || action == kHackLevelTooLow) {
        mGame.mHud->notices->ShowUsePrompt(
            Kind::kTransient,
            action == kHackVehicleOccupied ? "@JackInvalid_VehicleOccupied" : "@NotEnoughHackCerts",
            {});
        return true;
    }
    if (action < kHackCancel) {
        return false;
    }
    // Offline there are no links to check.
    const int32_t check =
        mGame.mStateBits.Test(KorvaneGame::kBitOffline) ? 0 : CheckHackTarget(avatar, target);
    // Indexed by check - 4, so the order must follow CheckHackTarget's codes 4 to 7: code 6, a
    // raised force dome, picks entry 2.
    static constexpr const char* kRefusals[] = {
        "@HackThisFacilityNotLinkedToFriendlyFacility", "@HackCantHackCapitol",
        "@HackCantHackCapitolWithActiveForceDome", "@HackMaxNeutralBases"};
    if (check == 0) {
        mGame.mHud->notices->ShowUsePrompt(Kind::kText, HackActionText(action), {});
    } else if (check >= 4 && check <= 7) {
        mGame.mHud->notices->ShowUsePrompt(Kind::kTransient, kRefusals[check - 4], {});
    }
    // Codes 1 to 3 show no text, but they still clear the flag here.
    if (check <= 7) {
        mGame.mClientObjects->ObjectOf(*avatar).SetClientFlags(kClientFlagHackAllowed, check == 0);
    }
    return true;
}
