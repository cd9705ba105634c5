// The server's side of the player's timed actions (hacking, repairing,
// healing, reviving, upgrading): their results, progress and cancels, the
// repair bar of the inspected object, and the vehicle purchase and use
// timers.
#include <memory>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/StringRef.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/Applicator.h"
#include "knobjects/shared/items/ApplicatorProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Kinds kept in the player's current action. They are a separate numbering from the progress types
// below, even though hack and repair have the values 1 and 2 in both.
enum ActionKind : int32_t { kNoAction = 0, kHack = 1, kRepair = 2 };
// Values compared with mActionKind of a progress message and also passed to the HUD as the bar's
// type. The plain and shield entries are the inclusive ends of two ranges, 6 to 9 and 12 to 13; a
// type between them, such as 10, matches no branch and is ignored.
enum ProgressType : uint32_t {
    kProgressHack = 1,
    kProgressRepair = 2,
    kProgressRevive = 5,
    kProgressFirstPlain = 6,
    kProgressLastPlain = 9,
    kProgressShieldFirst = 12,
    kProgressShieldLast = 13,
};
enum CancelType : uint32_t { kCancelNoCertification = 4, kCancelRevive = 5 };
// The mesh state of a capture terminal whose hack finished.
constexpr int32_t kHackedMeshState = 9;
constexpr uint32_t kFullRepair = 100;

// Without a clock the time is 0, so windows computed from it start at 0 instead of failing.
uint32_t Now() {
    const GameClock* clock = GameClock::Get();
    return clock != nullptr ? clock->now : 0;
}

// Assigning a fresh value puts every field back to its default at once, so a field added to the
// struct later is reset too.
void ClearAction(ClientAvatarAction& action) {
    action = ClientAvatarAction();
}

}  // namespace FILE_LOCAL
}  // namespace

// Runs in a fixed order: notify the player object and the HUD, drop the pending use, then settle
// the current action. The first two steps happen even when the player has no avatar. On success a
// hacked capture terminal changes its look; on failure the error code may pick a HUD message.
// Either way an active action ends up cleared.
void GameMessageReceiver::OnReceive(const ActionResultMessage& message) {
    using namespace FILE_LOCAL;
    const bool success = message.IsSuccess();
    if (mGame.mPlayerObject != nullptr) {
        mGame.mPlayerObject->PostEvent(KorvaneGame::kEventActionResult, success ? 1 : 0, 0);
    }
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->OnActionResult(success);
    }
    Avatar* avatar = mGame.PlayerAvatar();
    // Fetched before ClearPendingAction but still read after it, so the code relies on that call
    // leaving the pointer valid. A non-null action also implies that the avatar and mClientObjects
    // exist, which is why the code below uses both without testing them again.
    ClientAvatarAction* action = avatar != nullptr && mGame.mClientObjects != nullptr
                                     ? mGame.mClientObjects->SoldierOf(*avatar).GetCurrentAction()
                                     : nullptr;
    // The result ends the player's pending use of an object.
    if (avatar != nullptr && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(*avatar).ClearPendingAction();
    }
    if (success) {
        if (avatar == nullptr) {
            klog::Debug("KorvaneGame", "OnActionResultMsg(bool)",
                        "mCurrent wasn't an avatar, so ActionResult does nothing but GOE_RELEASE, "
                        "here.");
            return;
        }
        if (action != nullptr && action->active) {
            GameObject* target = action->target;
            if (action->kind == kHack && target != nullptr &&
                target->IsKindOf(ObjectClassId::CaptureTerminal)) {
                (void)mGame.mClientObjects->TerminalOf(*target).SetMeshState(kHackedMeshState);
            }
            // Applies to every active action, not just hacks, so a successful repair is cleared
            // here with no other effect.
            ClearAction(*action);
        }
        return;
    }
    if (action == nullptr || !action->active) {
        return;
    }
    // The code's meaning depends on the action: 0 is an unpowered facility when hacking a
    // terminal, but nothing left to repair when repairing.
    const uint32_t type = message.GetErrorCode();
    const char* key = nullptr;
    GameObject* target = action->target;
    if (action->kind == kHack && target != nullptr &&
        target->IsKindOf(ObjectClassId::CaptureTerminal)) {
        GameObject* building = target->GetParent();
        // A terminal whose parent is missing or is not a building counts as not the player's own.
        // Code 0 then gives no message, while code 1 gives the invalid use one.
        const bool own = building != nullptr && building->IsKindOf(ObjectClassId::Building) &&
                         building->GetEmpire() == avatar->GetEmpire();
        if (own && type == 0) {
            key = "@FacilityUnpowered";
        } else if (!own && type == 1) {
            key = "@CaptureTerminalInvalidUse";
        }
    } else if (action->kind == kRepair) {
        if (type == 0) {
            key = mGame.ActionBar().NoRepairKey();
        } else if (type == 3) {
            key = "@CannotUpgradeOccupiedTurret";
        }
    }
    // Unlisted combinations, such as code 1 on a terminal of the player's own empire, leave the
    // key null: nothing is shown, yet the action is still cleared below.
    if (key != nullptr) {
        mGame.ShowHUDMessage(key);
    }
    ClearAction(*action);
}

// An active action takes the whole message: only hack and generator repair progress are handled
// for it, and the function returns whatever the type. Revive, plain and shield progress are
// therefore reached only when no action is active.
void GameMessageReceiver::OnReceive(const ActionProgressMessage& message) {
    using namespace FILE_LOCAL;
    Avatar* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    ClientAvatarAction* action = mGame.mClientObjects != nullptr
                                     ? mGame.mClientObjects->SoldierOf(*avatar).GetCurrentAction()
                                     : nullptr;
    const uint32_t type = message.mActionKind;
    const auto percent = static_cast<int32_t>(message.mProgress);
    if (action != nullptr && action->active) {
        GameObject* target = action->target;
        if (target == nullptr) {
            return;
        }
        if (type == kProgressHack && target->IsKindOf(ObjectClassId::CaptureTerminal)) {
            // Each hack message restarts the window at the current time. With the clock at 20000
            // and a terminal that takes 15 seconds, start is 20000 and end is 20000 + 15000 =
            // 35000, since the clock counts milliseconds.
            action->start = Now();
            const float seconds = mGame.mClientObjects->TerminalOf(*target).GetHackSeconds();
            action->end = action->start + static_cast<uint32_t>(seconds * 1000.0f);
            if (mGame.mHud != nullptr) {
                mGame.mHud->player->ShowActionProgressBar(true, static_cast<int32_t>(type));
                mGame.mHud->player->SetActionProgressValue(percent);
            }
        } else if (type == kProgressRepair && target->IsKindOf(ObjectClassId::GeneratorBase)) {
            // The parts of the building's generator heal together with it.
            GameObject* building = target->GetParent();
            GameObject* base = building != nullptr && building->IsKindOf(ObjectClassId::Building)
                                   ? static_cast<Building*>(building)->GetGeneratorBase()
                                   : nullptr;
            if (base != nullptr) {
                // The progress number is used directly as health, so a progress of 40 sets the
                // base and each of its parts to 40.0.
                const auto health = static_cast<float>(message.mProgress);
                base->SetHealth(health);
                for (uint32_t slot = 0; slot < base->GetSlotCount(); ++slot) {
                    // A slot can be empty, so each child is tested before its health is set.
                    if (GameObject* part = base->GetChildAt(slot)) {
                        part->SetHealth(health);
                    }
                }
            }
            if (mGame.mHud != nullptr) {
                mGame.mHud->player->ShowActionText("@RepairProgress");
            }
        }
        return;
    }
    if (type == kProgressRevive) {
        GameObject* held = avatar->GetHeldObject();
        // The applicator may have been put away or switched to another mode by the time the
        // message arrives; then no revive window is opened. The kind test also makes the cast
        // below valid.
        if (held == nullptr || !held->IsKindOf(ObjectClassId::Applicator) ||
            mGame.mClientObjects == nullptr || !mGame.mClientObjects->IsReviveMode(*held)) {
            return;
        }
        const ApplicatorProperties* record =
            static_cast<Applicator*>(held)->GetApplicatorProperties();
        const uint32_t now = Now();
        // The clamp must come before the cast, because a negative time such as -1 would turn into
        // 4294967295. A missing record or a negative time gives a window whose start and end are
        // equal.
        const auto duration =
            record != nullptr ? static_cast<uint32_t>(std::max(record->reviveTime, 0)) : 0u;
        // Replaces any earlier window, so a repeated message starts the revive timing afresh.
        mGame.mActionBar.mReviveWindow = std::make_unique<KorvaneGameActionBar::ReviveWindow>(
            KorvaneGameActionBar::ReviveWindow{now, now + duration});
        if (mGame.mHud != nullptr) {
            mGame.mHud->player->ShowActionText("@ReviveProgress");
            mGame.mHud->player->ShowActionProgressBar(true, static_cast<int32_t>(type));
            // The bar starts from zero and the message's own progress value is not used for a
            // revive.
            mGame.mHud->player->SetActionProgressValue(0);
        }
    } else if (type >= kProgressFirstPlain && type <= kProgressLastPlain) {
        if (mGame.mHud != nullptr) {
            mGame.mHud->player->ShowActionProgressBar(true, static_cast<int32_t>(type));
            mGame.mHud->player->SetActionProgressValue(percent);
        }
    } else if (type >= kProgressShieldFirst && type <= kProgressShieldLast) {
        // Shield progress is shown only while the player is inspecting a shield generator, which
        // then becomes the action bar's object.
        if (mGame.mInspectedObject != nullptr &&
            mGame.mInspectedObject->IsKindOf(ObjectClassId::ShieldGenerator)) {
            mGame.mStateBits.Set(KorvaneGame::kBitActionBar);
            mGame.ActionBar().SetActionBarObject(mGame.mInspectedObject);
            if (mGame.mHud != nullptr) {
                mGame.mHud->player->ShowActionProgressBar(true, static_cast<int32_t>(type));
                mGame.mHud->player->SetActionProgressValue(percent);
            }
        }
    }
}

// Drops the pending use, then wipes the leftover fields of an action that is already inactive. An
// action still marked active keeps its target and times.
void GameMessageReceiver::OnReceive(const ActionCancelAcknowledgeMessage& message) {
    (void)message;
    GameObject* avatar = mGame.GetPlayerAvatar();
    ClientAvatarAction* action = avatar != nullptr && mGame.mClientObjects != nullptr
                                     ? mGame.mClientObjects->SoldierOf(*avatar).GetCurrentAction()
                                     : nullptr;
    if (avatar != nullptr && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(*avatar).ClearPendingAction();
    }
    if (action != nullptr && !action->active) {
        action->kind = FILE_LOCAL::kNoAction;
        action->target = nullptr;
        action->start = 0;
        action->end = 0;
    }
}

// Handles two cancel types and ignores the rest.
void GameMessageReceiver::OnReceive(const ActionCancelMessage& message) {
    using namespace FILE_LOCAL;
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    if (message.mActionKind == kCancelNoCertification) {
        // The object the avatar could not use goes back to its holster.
        GameObject* object = mGame.FindObjectByGuid(message.mGuid2);
        if (object != nullptr && mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->SoldierOf(*avatar).UseHolster(
                static_cast<int32_t>(object->GetSlotIndex()));
        }
        // The notice is shown even when the object was not found and no holster was used.
        if (mGame.mHud != nullptr) {
            mGame.mHud->notices->ShowNoCertification();
        }
    } else if (message.mActionKind == kCancelRevive) {
        if (mGame.mHud != nullptr) {
            mGame.mHud->player->ShowActionProgressBar(false, static_cast<int32_t>(kProgressRevive));
        }
        // Undoes what revive progress set up: the bar is hidden above and the timing window is
        // dropped here.
        mGame.mActionBar.mReviveWindow.reset();
    }
}

// With no avatar or empty hands the repair text is returned, so the result is never null.
const char* KorvaneGameActionBar::NoRepairKey() {
    // A medic's applicator heals; every other tool repairs.
    const Avatar* avatar = mGame.PlayerAvatar();
    const GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    return held != nullptr && held->IsKindOf(ObjectClassId::Applicator) ? "@NoHealRequired"
                                                                        : "@NoRepairRequired";
}

void KorvaneGameActionBar::ShowNoRepairMessage() {
    mGame.ShowHUDMessage(NoRepairKey());
}

// Reverses ShowRepairBar. The state bit and the bar's object are reset even without a HUD, so the
// two stay in step.
void KorvaneGameActionBar::HideRepairBar() {
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->ShowActionProgressBar(false, FILE_LOCAL::kProgressRepair);
    }
    mGame.mStateBits.Clear(KorvaneGame::kBitActionBar);
    SetActionBarObject(nullptr);
}

// The percentage goes to the HUD only; the subject is remembered as the action bar's object until
// HideRepairBar clears it.
void KorvaneGameActionBar::ShowRepairBar(GameObject* subject, uint32_t percent) {
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->ShowActionProgressBar(true, FILE_LOCAL::kProgressRepair);
        mGame.mHud->player->SetActionProgressValue(static_cast<int32_t>(percent));
    }
    mGame.mStateBits.Set(KorvaneGame::kBitActionBar);
    SetActionBarObject(subject);
}

void GameMessageReceiver::OnReceive(const RepairMessage& message) {
    GameObject* repaired = mGame.FindObjectByGuid(message.mObjectGuid);
    if (repaired == nullptr) {
        return;
    }
    GameObject* inspected = mGame.mInspectedObject;
    // A landing pad also stands for whatever shares its root parent, so repairing another part of
    // the same structure shows progress while the player looks at the pad. The bar's subject is
    // then the pad, not the repaired object.
    const bool padOfSameRoot = inspected != nullptr &&
                               inspected->IsKindOf(ObjectClassId::VehicleLandingPad) &&
                               inspected->GetRootParent() == repaired->GetRootParent();
    if (inspected == repaired || padOfSameRoot) {
        mGame.ActionBar().ShowRepairBar(inspected, message.mValue);
        // At 99 the bar stays up. At 100 or more it is updated, the nothing-to-repair message
        // appears and the bar is hidden again, leaving no action bar object.
        if (message.mValue >= FILE_LOCAL::kFullRepair) {
            mGame.ActionBar().ShowNoRepairMessage();
            mGame.ActionBar().HideRepairBar();
        }
        return;
    }
    // A repair of some other known object takes the bar down, whereas an unknown guid returned
    // earlier and left it alone.
    mGame.ActionBar().HideRepairBar();
}

// The message carries a duration, but the avatar stores an end time in wall clock seconds: at 1000
// with a duration of 300, the timer is set to 1300. Without a clock the base is 0 and the bare
// duration is stored.
void GameMessageReceiver::OnReceive(const AvatarVehicleTimerMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mAvatarGuid);
    // The guid may name any object, so its kind is checked before the cast to Avatar.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    auto* avatar = static_cast<Avatar*>(object);
    const GameClock* clock = GameClock::Get();
    const uint32_t wall = clock != nullptr ? static_cast<uint32_t>(clock->wallSeconds) : 0u;
    const StringRef name(message.mTimerName.c_str());
    if (message.mIsPurchaseTimer != 0) {
        avatar->SetPurchaseTimer(name, wall + message.mDuration);
    } else {
        avatar->SetUseTimer(name, wall + message.mDuration);
    }
}
