// What the player could do with the object under his crosshair (or with
// what he carries), as a use-hint code each frame, and the prompt or
// refusal each code shows.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/DispenserTerminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

using Kind = NoticeHud::PromptKind;

// One row per code whose prompt is a fixed key.
struct PromptRow {
    // Compared with mUseMode in ShowUseHint. Codes whose prompt needs a subject, a number or a
    // condition have no row here.
    int32_t code;
    Kind kind;
    // Points at a string literal, so it stays valid for the whole run and a row owns nothing.
    const char* key;
};

// Rows run in ascending code order for the reader only, as the search is linear. Gaps are
// deliberate: 26, 53, 54, 60, 82 and 98 belong to ShowSubjectUseHint, while 50, 58 and 85 are
// dealt with in ShowUseHint itself. A row added for one of those would never be reached.
constexpr PromptRow kPromptRows[] = {
    {2, Kind::kInfo, "@VehiclePurchaseTerminalUseInfo"},
    {3, Kind::kText, "@VehiclePurchaseTerminalCannotUseDueToCaptureFlag"},
    {4, Kind::kHud, "@VehiclePurchaseTerminalCannotUseDueToZureModule"},
    {5, Kind::kText, "@VehiclePurchaseTerminalCannotUseDueToMonolithUnit"},
    {6, Kind::kText, "@VehiclePurchaseTerminalCannotUseDueToBall"},
    {7, Kind::kHud, "@MainTerminal_Use_SquadPlatoonLeaders"},
    {8, Kind::kInfo, "@MainTerminalClaimUseInfo"},
    {9, Kind::kInfo, "@MainTerminalUnclaimUseInfo"},
    {11, Kind::kInfo, "@MainTerminalClaimUseInfo"},
    {12, Kind::kInfo, "@MainTerminalUnclaimUseInfo"},
    {15, Kind::kHud, "@MainTerminalCannotUseNoOutfit"},
    {17, Kind::kHud, "@MainTerminalCannotUseWrongCommandRank"},
    {18, Kind::kHud, "@MainTerminalCannotUseWrongOutfitTitle"},
    {19, Kind::kHud, "@MainTerminalCannotUseNotEnoughMembers"},
    {20, Kind::kHud, "@MainTerminalCannotUseNotEnoughOutfitPoints"},
    {21, Kind::kHud, "@MainTerminalCannotUseCapitolBuilding"},
    {22, Kind::kInfo, "@SpawnTubeUseInfo"},
    {23, Kind::kInfo, "@LockerInfo"},
    {24, Kind::kInfo, "@CertificationTerminalUseInfo"},
    {25, Kind::kInfo, "@PurchaseTerminalUseInfo"},
    {27, Kind::kInfo, "@RearmTerminalUseInfo"},
    {28, Kind::kInfo, "@BFMTerminalUseInfo"},
    {29, Kind::kText, "@BFMCannotRearmWrongEmpire"},
    {31, Kind::kText, "@Terminal_NeedAward"},
    {33, Kind::kHud, "@PickupObject"},
    {34, Kind::kText, "@VMNoPickupHaveCaptureFlag"},
    {35, Kind::kText, "@VMNoPickupHaveVortexModule"},
    {36, Kind::kText, "@VMNoPickupHaveMonolithUnit"},
    {37, Kind::kText, "@VMNoPickupHaveBall"},
    {38, Kind::kText, "@VMNoPickupHeavyArmor"},
    {39, Kind::kText, "@VMNoPickupForceDomeActive"},
    {40, Kind::kUseAction, "@Monolith_SpawnUnit"},
    {41, Kind::kUseAction, "@Monolith_Inspect"},
    {42, Kind::kText, "@Monolith_NoPickup_HasFlag"},
    {43, Kind::kText, "@Monolith_NoPickup_HeavyArmor"},
    {44, Kind::kUseAction, "@Monolith_Capture"},
    {45, Kind::kText, "@Monolith_NoCap_WrongBuilding"},
    {46, Kind::kText, "@Monolith_NoCap_WrongEmpire"},
    {47, Kind::kText, "@Monolith_NoCap_Hacked"},
    {55, Kind::kHud, "@PickupObject"},
    {59, Kind::kText, "@NotCertifiedToDrive"},
    {61, Kind::kText, "@DontHaveAwardPrerequisite"},
    {62, Kind::kText, "@NoPermissionToUseEquipmentMountZone"},
    {63, Kind::kHud, "@VehicleMount_CannotMountDueToInvalidArmorType"},
    {64, Kind::kHud, "@VehicleMount_CannotMountDueToCaptureFlag"},
    {65, Kind::kHud, "@VehicleMount_CannotMountDueToZureModule"},
    {66, Kind::kText, "@VehicleMount_CannotMountDueToMonolithUnit"},
    {67, Kind::kText, "@VehicleMount_BallCarrierCantMount"},
    {68, Kind::kHud, "@VehicleCargoMount_CannotMountDueToInvalidVehicleType"},
    {69, Kind::kHud, "@VehicleCargoMount_CannotMountDueToCaptureFlag"},
    {70, Kind::kHud, "@VehicleCargoMount_CannotMountDueToZureModule"},
    {71, Kind::kText, "@VehicleCargoMount_CannotMountDueToMonolithUnit"},
    {73, Kind::kText, "@VehicleMount_VehicleIsFlying"},
    {74, Kind::kHud, "@VehicleCargoMount_CannotMountDueFrameNotCrouched"},
    {78, Kind::kText, "@VehicleNotAllowed"},
    {79, Kind::kText, "@TrainingZoneKickRankViolationChat"},
    {83, Kind::kText, "@TerminalDestroyedCantUse"},
    {84, Kind::kHud, "@FacilityUnpowered"},
    {86, Kind::kHud, "@BuildingNotCapturedMessage"},
    {87, Kind::kText, "@VehicleMustBeDeployed"},
    {88, Kind::kText, "@NoDeconstructWithFlag"},
    {89, Kind::kText, "@NoDeconstructWithModule"},
    {90, Kind::kText, "@NoDeconstructWithMonolithUnit"},
    {91, Kind::kText, "@NoDeconstructWithBall"},
    {92, Kind::kHud, "@CaptureFlag_Pending"},
    {94, Kind::kHud, "@UplinkErrorInside"},
    {95, Kind::kText, "@UplinkErrorUplinkUnsupported"},
    {96, Kind::kText, "@UplinkTriggerOrbitalStrike"},
    {99, Kind::kHud, "@ReceptaclePlaceModule"},
    {100, Kind::kHud, "@ReceptacleWrongModuleType"},
    {101, Kind::kHud, "@ReceptacleReplaceModule"},
    {102, Kind::kHud, "@ReceptacleRemoveModule"},
    {103, Kind::kHud, "@ReceptacleStealModule"},
    {104, Kind::kHud, "@ReceptacleWrongEmpire"},
    {105, Kind::kHud, "@ReceptacleModuleAlreadyInstalled"},
    {107, Kind::kHud, "@ReceptacleUse"},
    {108, Kind::kHud, "@ReceptacleAlreadyHaveModule"},
    {109, Kind::kHud, "@ReceptacleHasCaptureFlag"},
    {110, Kind::kText, "@ReceptacleHasMonolithUnit"},
    {111, Kind::kText, "@ReceptacleHasBall"},
    {112, Kind::kHud, "@ReceptacleTooManyInWorld"},
    {113, Kind::kHud, "@ReceptacleTooManyInTransit"},
    {114, Kind::kHud, "@ReceptacleUserInHeavyArmor"},
    {115, Kind::kHud, "@ReceptacleUseWrongEmpire"},
    {116, Kind::kHud, "@ReceptacleBuildingHacked"},
    {117, Kind::kText, "@NoUseBlackops"},
    {120, Kind::kHud, "@ShowCradleUserWrongEmpire"},
    {121, Kind::kHud, "@ShowCradleUserSameEmpire"},
    {124, Kind::kHud, "@MainTerminal_Use_SquadPlatoonLeadersOnly"},
    {125, Kind::kText, "@MainTerminal_CannotUse_NoSpawnTubes"},
};

// Scans from the front, so if a code were entered twice the first row would win. The result points
// into the constant table and is null for a code without a row, which the caller must test.
const PromptRow* FindRow(int32_t code) {
    const auto* end = std::end(kPromptRows);
    const auto* found = std::find_if(std::begin(kPromptRows), end,
                                     [code](const PromptRow& row) { return row.code == code; });
    return found != end ? found : nullptr;
}

// Codes that show nothing, and codes whose prompt needs records that the
// client objects, buildings and squads own (shown by them once they exist).
constexpr int32_t kSilentCodes[] = {14, 81, 10, 13, 16, 30, 32, 57, 80};

// A silent code differs from an unknown one: it ends ShowUseHint at once, while an unlisted code,
// 0 included, goes on to the squad order and spectator messages.
bool IsSilent(int32_t code) {
    return std::find(std::begin(kSilentCodes), std::end(kSilentCodes), code) !=
           std::end(kSilentCodes);
}

// A flag number for TestFlag, not a bit mask. An avatar with this flag set gets no hint beyond the
// strike countdown.
constexpr uint32_t kFlagOutOfPlay = 8;

}  // namespace FILE_LOCAL
}  // namespace

// The time is an absolute moment on the GameClock scale in milliseconds, not a duration. The state
// bit makes UpdateUseHint choose the countdown code each time it runs, until ShowUseHint finds the
// moment reached and clears the bit.
void KorvaneGameUseHints::StartStrikeCountdown(uint32_t time) {
    mOrbitalStrikeTime = time;
    mGame.mStateBits.Set(kBitStrikeCountdown);
}

// Picks one code by priority and leaves it in mUseMode for ShowUseHint. The first group of tests
// is a single else-if chain; the steps after it run only while the code is still 0, so their order
// is their rank.
void KorvaneGameUseHints::UpdateUseHint() {
    // Clearing first keeps the last frame's code from surviving the early returns, and lets 0 mean
    // "nothing chosen yet" further down.
    mGame.mUseMode = 0;
    // Tested ahead of the player checks, so a running countdown is still shown when the player is
    // destroyed, busy or absent.
    if (mGame.mStateBits.Test(kBitStrikeCountdown)) {
        mGame.mUseMode = kUseHintStrikeCountdown;
        return;
    }
    GameObject* player = mGame.mPlayerObject;
    auto* avatar = mGame.PlayerAvatar();
    // The player object and the avatar are tested apart because the player may control something
    // that is not an avatar; the branches below that need no avatar still work then.
    if (player == nullptr || player->TestFlag(GameObject::kFlagDestroyed)) {
        return;
    }
    // Without client objects the busy test is skipped, and only the out-of-play flag can hold the
    // hints back.
    if (avatar != nullptr && (avatar->TestFlag(FILE_LOCAL::kFlagOutOfPlay) ||
                              (mGame.mClientObjects != nullptr &&
                               mGame.mClientObjects->SoldierOf(*avatar).IsAvatarBusy()))) {
        return;
    }
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    const bool holdsUplink = IsOfClass(held, ObjectClassId::UplinkDevice);
    GameObject* target = mGame.mInspectedObject;
    // A zone that forbids uplinks outranks a target already chosen: with both true the code is 95,
    // not 96. With no world to ask, the zone counts as allowing them.
    if (holdsUplink && mGame.mWorld != nullptr && !mGame.mWorld->ZoneAllowsUplinks(mGame.mZone)) {
        mGame.mUseMode = 95;
    } else if (mGame.mStateBits.Test(kBitStrikeTargetChosen)) {
        mGame.mUseMode = 96;
    } else if ((mGame.mNearbyState & KorvaneGame::kNearbyDeconstruct) != 0) {
        // Without client objects the refusal is 0, which reads as "may deconstruct".
        const int32_t refusal =
            mGame.mClientObjects != nullptr
                ? mGame.mClientObjects->SoldierOf(*player).GetDeconstructRefusal()
                : 0;
        if (refusal != 0) {
            // The refusal numbers don't follow the order of the codes: 1 gives 88 (flag), 2 gives
            // 90 (monolith unit), 3 gives 89 (module) and any other non-zero value gives 91
            // (ball).
            mGame.mUseMode = refusal == 1 ? 88 : refusal == 2 ? 90 : refusal == 3 ? 89 : 91;
        } else if (!mGame.mStateBits.Test(KorvaneGame::kBitRespawnPending)) {
            mGame.mUseMode = 50;
        }
    } else if (target != nullptr && !target->IsKindOf(ObjectClassId::Vehicle) &&
               !target->GetRootParent()->IsKindOf(ObjectClassId::Vehicle) &&
               mGame.mClientObjects != nullptr) {
        // Reached only for targets that neither are vehicles nor hang under one at their root. An
        // answer of 0 leaves the fallbacks open.
        mGame.mUseMode = mGame.mClientObjects->TerminalOf(*target).GetUseHint(*player);
    }
    if (mGame.mUseMode == 0 && avatar != nullptr) {
        GameObject* container = avatar->GetParent();
        // The class test must come first, because the cast to Vehicle is unchecked and the avatar
        // may have no parent at all.
        if (IsOfClass(container, ObjectClassId::Vehicle) &&
            static_cast<Vehicle*>(container)->IsChildInDriverSeat(avatar) &&
            (mGame.mStateBits.Test(kBitDriverUseA) || mGame.mStateBits.Test(kBitDriverUseB))) {
            mGame.mUseMode = 27;
        }
    }
    // The stored code needs no avatar, but gives way to whatever the steps above found.
    if (mGame.mUseMode == 0 && mUseHintCode != 0) {
        mGame.mUseMode = mUseHintCode;
    }
    // Last in rank, so being inside is reported only when nothing else is on offer. Dereferencing
    // avatar needs no test of its own: the held uplink was read from it.
    if (mGame.mUseMode == 0 && holdsUplink && mGame.mClientObjects != nullptr &&
        !mGame.mClientObjects->ObjectOf(*avatar).IsOutside()) {
        mGame.mUseMode = 94;
    }
}

// Returns true when the code is one of its own, even if the subject was missing and nothing was
// shown. The caller then stops, so such a code can't fall through to the spectator's reminder. The
// caller must have made sure that mHud is set.
bool KorvaneGameUseHints::ShowSubjectUseHint(int32_t code) {
    using Kind = NoticeHud::PromptKind;
    GameObject* target = mGame.mInspectedObject;
    const GameObject* player = mGame.mPlayerObject;
    switch (code) {
        case 26:
            // A dispenser names the item it hands out.
            if (const auto* dispenser = As<const DispenserTerminal>(target); dispenser != nullptr) {
                mGame.mHud->notices->ShowUsePrompt(Kind::kInfo, "@DispenserTerminalUseInfo",
                                                   {dispenser->GetItemName().c_str()});
            }
            return true;
        case 53:
            // A fallen soldier can be looted; a living one of the player's
            // empire offers its interactions.
            if (target != nullptr && target->TestFlag(GameObject::kFlagDestroyed)) {
                mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@LootInfo", {});
            } else if (target != nullptr && player != nullptr &&
                       target->GetEmpire() == player->GetEmpire()) {
                mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@AvatarInteraction", {});
            }
            return true;
        case 54: {
            const auto* avatar = mGame.PlayerAvatar();
            const GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
            // Holding an applicator towards a target of the player's own empire suppresses the
            // loot refusal. Every other case, a missing target included, shows it.
            const bool healing = IsOfClass(held, ObjectClassId::Applicator) && target != nullptr &&
                                 player != nullptr && target->GetEmpire() == player->GetEmpire();
            if (!healing) {
                mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@LootUnavailable", {});
            }
            return true;
        }
        case kUseHintTrunk:
            // The trunk opens to those the vehicle's access settings admit.
            if (mGame.mUseHintVehicle != nullptr && player != nullptr &&
                mGame.mClientObjects != nullptr) {
                // Taken from the field again because player is a pointer to const here, while the
                // access check is handed a non-const reference.
                GameObject& asker = *mGame.mPlayerObject;
                if (mGame.mClientObjects->VehicleOf(*mGame.mUseHintVehicle)
                        .RefusesEquipmentAccess(asker)) {
                    mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@NoTrunk_Permission", {});
                } else {
                    mGame.mHud->notices->ShowUsePrompt(
                        Kind::kHud, "@UseTrunk", {mGame.mUseHintVehicle->GetClassName().c_str()});
                }
            }
            return true;
        case 60: {
            const auto* vehicle = As<const Vehicle>(mGame.mUseHintVehicle);
            const VehicleProperties* properties =
                vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
            // With no vehicle or no properties the rank falls back to 0 and the prompt is still
            // shown, unlike the cases above, which stay quiet without their subject.
            const uint32_t rank = properties != nullptr ? properties->minBattleRank : 0;
            mGame.mHud->notices->ShowUsePrompt(
                Kind::kText,
                KorvaneGame::KeyWithArguments("@MinBattleRankRequiredToMount",
                                              {std::to_string(rank)}),
                {});
            return true;
        }
        case 82:
            // How long the targeted capture terminal's capture still runs,
            // and for which empire.
            if (const auto* terminal = As<const CaptureTerminal>(target); terminal != nullptr) {
                // The arguments are positional: the capturing empire's number first, then the time
                // remaining.
                mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@CaptureTerminalTimeRemaining",
                                                   {std::to_string(terminal->GetCapturingEmpire()),
                                                    std::to_string(terminal->GetTimeRemaining())});
            }
            return true;
        case 98:
            // The HUD knows the module the receptacle holds.
            mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@ReceptacleInfo", {});
            return true;
        default:
            return false;
    }
}

void KorvaneGameUseHints::ShowUseHint() {
    // The HUD test must stay on the left: ShowHackHint runs only when there is a HUD. When it
    // returns true, no use prompt is shown in this call, and a finished strike countdown is not
    // cleared either.
    if (mGame.mHud == nullptr || mGame.WorldDraw().ShowHackHint()) {
        return;
    }
    const int32_t code = mGame.mUseMode;
    using Kind = NoticeHud::PromptKind;
    if (code == kUseHintStrikeCountdown) {
        const uint32_t now = GameClock::Get()->now;
        // Comparing before subtracting keeps the unsigned difference below from wrapping once the
        // moment has passed.
        if (now < mOrbitalStrikeTime) {
            // Whole seconds left, rounded up.
            const uint32_t seconds = (mOrbitalStrikeTime - now + 999) / 1000;
            mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@UplinkOrbitalStrikeCountdown",
                                               {std::to_string(seconds)});
        } else {
            // Nothing is shown in this call. With the bit gone, the next UpdateUseHint chooses
            // among the ordinary hints again.
            mGame.mStateBits.Clear(kBitStrikeCountdown);
        }
        return;
    }
    if (code == 50) {
        // Asked again because the nearby state can change after the code was chosen;
        // TakePlayerControl, for one, clears this bit.
        if ((mGame.mNearbyState & KorvaneGame::kNearbyDeconstruct) != 0) {
            mGame.mHud->notices->ShowUsePrompt(Kind::kHud, "@DeconstructAvatarMessage", {});
        }
        return;
    }
    if (code == 58 || code == 85) {
        // The class name of what the prompt speaks of.
        GameObject* subject = code == 85 && mGame.mInspectedObject != nullptr
                                  ? mGame.mInspectedObject
                                  : mGame.mUseHintVehicle;
        if (subject != nullptr) {
            mGame.mHud->notices->ShowUsePrompt(
                Kind::kHud, code == 58 ? "@DeployVehicleToUseEquipment" : "@BuildingHackedMessage",
                {subject->GetClassName().c_str()});
        }
        return;
    }
    // Comes before the table so that a code with a subject is settled first; only codes it disowns
    // are looked up as fixed keys.
    if (ShowSubjectUseHint(code)) {
        return;
    }
    if (const FILE_LOCAL::PromptRow* row = FILE_LOCAL::FindRow(code); row != nullptr) {
        mGame.mHud->notices->ShowUsePrompt(row->kind, row->key, {});
        return;
    }
    if (FILE_LOCAL::IsSilent(code)) {
        return;
    }
    // Any other code, none included: while the squad order window says the
    // soldier cannot follow the order, why not; else the spectator's
    // reminder.
    const auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    if (mGame.mStateBits.Test(GameSquadHost::kOrderBlockedStateBit)) {
        // Without a squad handler the order is 0, which matches neither pair below, so no reason
        // is shown.
        const uint32_t order =
            mGame.mSquadHandler != nullptr ? mGame.mSquadHandler->GetCurrentOrder() : 0;
        std::string reason;
        bool can = true;
        // Orders 2 and 6 share the rematrix check, 3 and 7 the recall check. For any other order,
        // can stays true and nothing is shown.
        if (order == 2 || order == 6) {
            can = avatar->CanBeRematrixed(reason);
        } else if (order == 3 || order == 7) {
            can = avatar->CanBeRecalled(reason);
        }
        // A refusal that comes without a reason is dropped rather than shown as an empty message.
        if (!can && !reason.empty()) {
            mGame.mHud->notices->ShowUsePrompt(Kind::kTransient, reason, {});
        }
        // Returns even when no reason was shown, so a blocked order hides the spectator's
        // reminder.
        return;
    }
    // State bit 27 silences the reminder even for a spectator.
    if (!mGame.mStateBits.Test(27) && avatar->TestAvatarFlag(Avatar::kSpectator)) {
        mGame.mHud->notices->ShowUsePrompt(Kind::kTransient, "@SpectatorHUDMessage", {});
    }
}
