// Game actions of the key maps: the use of what the crosshair shows by the
// use mode, the squad-member addressing and the display toggles.
#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// Key action numbers that DoAction compares against. A number without a branch there goes on to
// the player's own object.
constexpr int kActionNameTags = 99;
// Client state of a wreck that may be used (use mode 53).
constexpr uint32_t kStateUsableWreck = 0x200;
constexpr int kActionSquadHomeWaypoint = 100;
constexpr int kActionSquadXpWaypoints = 101;
constexpr int kActionMapSecondary = 102;
// Ten consecutive actions stand for the squad list's places: 121 is index 0, 125 is index 4 and
// 130 is index 9. The two ends must move together if the key map is renumbered.
constexpr int kActionSquadMemberFirst = 121;
constexpr int kActionSquadMemberLast = 130;
// Shortcut kinds and the chat type of a chat shortcut.
constexpr int32_t kShortcutItem = 0;
constexpr int32_t kShortcutChat = 1;
constexpr int32_t kShortcutImplant = 2;
constexpr int32_t kShortcutChatType = 2;

// Use modes that use the inspected object with the held item.
bool UsesInspectedWithItem(int32_t mode) {
    // These modes share one path in UseByMode: the inspected object and the held item go to
    // UseItem. Modes 11, 12 and 13 are also the ones CommandUseItemNoConfirm switches to after a
    // confirmed dialog, so they have to stay in this list for the confirmed use to go through.
    switch (mode) {
        case 2:
        case 11:
        case 12:
        case 13:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 28:
        case 55:
            return true;
        default:
            return false;
    }
}

// Modes for which UseByMode requires the inspected object to be a ZureReceptacle. Offline the mode
// number itself is handed to the receptacle.
bool IsReceptacleMode(int32_t mode) {
    return mode == 99 || mode == 101 || mode == 102 || mode == 103 || mode == 107;
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes one key action and returns true on all paths, even when the HUD, the options or the player
// object is absent and nothing happens. The result therefore does not tell whether the action had
// an effect.
bool KorvaneGameActions::DoAction(int action) {
    if (action == kActionUse) {
        UseByMode();
        return true;
    }
    if (action == FILE_LOCAL::kActionNameTags) {
        // The name display owns the cycle rule.
        if (SessionNameDisplay* display = mGame.Managers().GetNameDisplay()) {
            (void)display->CycleMode();
            // The mode is copied back after the cycle, and the HUD and the options below are told
            // this copy. Without a name display the copy keeps its old value, and that value is
            // simply told again.
            mGame.mNameDisplayMode = display->GetMode();
        }
        if (mGame.mHud != nullptr) {
            mGame.mHud->combat->SetNameDisplayMode(mGame.mNameDisplayMode);
        }
        if (mGame.mOptions != nullptr) {
            mGame.mOptions->SetNameDisplayType(mGame.mNameDisplayMode);
        }
        return true;
    }
    if (action == FILE_LOCAL::kActionSquadHomeWaypoint ||
        action == FILE_LOCAL::kActionSquadXpWaypoints) {
        // The option itself holds the state of the toggle: it is read, inverted and written back
        // under the same name, so no copy is kept here that could fall out of step.
        if (mGame.mOptions != nullptr) {
            const char* name = action == FILE_LOCAL::kActionSquadHomeWaypoint
                                   ? "game show squad home base waypoint"
                                   : "game show squad experience waypoints";
            (void)mGame.mOptions->SetBool(name, !mGame.mOptions->GetBool(name));
        }
        return true;
    }
    if (action == FILE_LOCAL::kActionMapSecondary) {
        if (mGame.mHud != nullptr) {
            mGame.mHud->map->ToggleMapWindowSecondary();
        }
        return true;
    }
    if (action >= FILE_LOCAL::kActionSquadMemberFirst &&
        action <= FILE_LOCAL::kActionSquadMemberLast) {
        // The squad window must be visible, so a key press cannot address someone from a list the
        // player does not see. The action is consumed either way and does not reach the player's
        // object.
        if (mGame.mHud != nullptr && mGame.mHud->squads->IsSquadWindowVisible()) {
            bool self = false;
            std::string name = mGame.mHud->squads->GetSquadMemberName(
                action - FILE_LOCAL::kActionSquadMemberFirst, self);
            // An empty name means there is nobody to address at that place, and the player himself
            // is left out as well; in both cases no chat is opened.
            if (!self && !name.empty()) {
                mGame.mHud->chat->StartChatTo(name);
            }
        }
        return true;
    }
    // What is not handled above belongs to the object the player controls, which may be something
    // other than an avatar.
    if (mGame.mPlayerObject != nullptr && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*mGame.mPlayerObject).DoObjectAction(action);
    }
    return true;
}

// Carries out the use that the current use mode stands for. Modes 8 to 10 only open a question and
// leave; the other modes pick a target and then either go through UseItem or the soldier, send the
// use message themselves, or pass the action to another object. The mode is read afresh from the
// hub, so a caller that wants a different use has to set mUseMode before calling.
void KorvaneGameActions::UseByMode() {
    struct Dialog {
        int32_t mode;
        const char* key;
        const char* command;
    };
    // The last word of a command must match the word CommandUseItemNoConfirm has for the same
    // mode. For mode 8 the dialog's command hides the dialog and then runs the "claim" form, which
    // moves the mode from 8 to 11 and enters this method again, this time past the dialogs.
    static constexpr Dialog kDialogs[] = {
        {8, "@ConfirmUseMainTerminalClaim", "ui_hidedialog\nknc_useitemnoconfirm claim"},
        {9, "@ConfirmUseMainTerminalUnclaim", "ui_hidedialog\nknc_useitemnoconfirm unclaim"},
        {10, "@ConfirmUseMainTerminalReclaim", "ui_hidedialog\nknc_useitemnoconfirm reclaim"},
    };
    for (const Dialog& dialog : kDialogs) {
        if (mGame.mUseMode == dialog.mode) {
            if (mGame.mHost != nullptr) {
                mGame.mHost->ShowConfirmDialog(dialog.key, dialog.command);
            }
            // Leaves even when there is no host to show the dialog, so a use that needs confirming
            // is not carried out unasked.
            return;
        }
    }
    // Counted once the dialog modes are past. The count also grows when the branches below find
    // nothing to use.
    ++mUseCount;
    auto* avatar = mGame.PlayerAvatar();
    // A missing avatar and empty hands both give null here, and UseItem takes a null item as a use
    // without an item.
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    GameObject* target = mGame.mInspectedObject;
    const bool offline = mGame.mStateBits.Test(KorvaneGame::kBitOffline);
    if (FILE_LOCAL::UsesInspectedWithItem(mGame.mUseMode)) {
        UseItem(target, held, false);
    } else if (mGame.mUseMode == 27) {
        // The first terminal entry wins, and the second counts only when the first is empty. With
        // both empty the use does nothing.
        GameObject* terminal = mGame.mNearbyTerminals[0] != nullptr ? mGame.mNearbyTerminals[0]
                                                                    : mGame.mNearbyTerminals[1];
        if (terminal != nullptr) {
            UseItem(terminal, held, false);
        }
    } else if (mGame.mUseMode == 53) {
        // A wreck is usable only in its usable state; anything else only by
        // its own empire.
        if (target == nullptr || mGame.mPlayerObject == nullptr) {
            return;
        }
        const bool usable = target->TestFlag(GameObject::kFlagDestroyed)
                                ? mGame.mClientObjects != nullptr &&
                                      (mGame.mClientObjects->ObjectOf(*target).GetObjectState() &
                                       FILE_LOCAL::kStateUsableWreck) != 0
                                : target->GetEmpire() == mGame.mPlayerObject->GetEmpire();
        if (usable) {
            UseItem(target, held, false);
        }
    } else if (mGame.mUseMode == 56 || mGame.mUseMode == 57) {
        GameObject* vehicle = mGame.mUseHintVehicle;
        if (mGame.mUseMode == 57) {
            // A cargo place of the hint vehicle is worked from the container
            // the player sits in, an equipment place from the vehicle he
            // sits in; a seat or a place reached on foot is used directly.
            const KorvaneGameUseHints& hints = mGame.mUseHints;
            // Mode 57 needs one of the three places to be under the hint, along with a vehicle
            // that is not destroyed. Mode 56 skips this whole block and goes straight to the
            // CanUseHintVehicle test.
            const bool zone = hints.GetUseHintSeatZone() != nullptr ||
                              hints.GetUseHintCargoZone() != nullptr ||
                              hints.GetUseHintEquipmentZone() != nullptr;
            if (!zone || vehicle == nullptr || vehicle->TestFlag(GameObject::kFlagDestroyed)) {
                return;
            }
            GameObject* container =
                mGame.mPlayerObject != nullptr ? mGame.mPlayerObject->GetParent() : nullptr;
            // For a cargo place any container will do, but for an equipment place it must be a
            // vehicle. With only a seat place this is false, as it is for a player on foot, and
            // the hint vehicle is then used directly below.
            const bool worked =
                container != nullptr && (hints.GetUseHintCargoZone() != nullptr ||
                                         (hints.GetUseHintEquipmentZone() != nullptr &&
                                          container->IsKindOf(ObjectClassId::Vehicle)));
            if (worked && mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->ObjectOf(*container).DoObjectAction(kActionUse);
                return;
            }
        }
        if (vehicle != nullptr && avatar != nullptr && CanUseHintVehicle(*avatar, *vehicle)) {
            mGame.mClientObjects->SoldierOf(*avatar).Use(vehicle, nullptr, false);
        }
    } else if (mGame.mUseMode == 50) {
        if (avatar == nullptr) {
            return;
        }
        // Offline there is no server to take the deconstruction, so the overhead map is opened
        // instead. The open test comes first because the call is a toggle.
        if (offline) {
            if (mGame.mHud != nullptr && !mGame.mHud->map->IsOverheadMapOpen()) {
                mGame.mHud->map->ToggleOverheadMap(false);
            }
        } else if (mGame.mDeconstructTarget != nullptr) {
            SendUse(avatar->GetGuid(), 0, mGame.mDeconstructTarget);
            // From here on IsPlayerIncapacitated reports true, although the avatar may still have
            // health.
            mGame.mStateBits.Set(KorvaneGame::kBitRespawnPending);
        }
    } else if (mGame.mUseMode == 32) {
        if (IsOfClass(target, ObjectClassId::CaptureTerminal)) {
            UseItem(target, nullptr, false);
        }
    } else if (mGame.mUseMode == 7 || mGame.mUseMode == 44) {
        if (IsOfClass(target, ObjectClassId::MainTerminal)) {
            UseItem(target, nullptr, false);
        }
    } else if (mGame.mUseMode == 33) {
        if (IsOfClass(target, ObjectClassId::ZureModule) && avatar != nullptr) {
            // Offline the soldier carries out the use on the module locally. Online the request
            // goes straight to the server with item guid 0, without passing through UseItem.
            if (offline) {
                if (mGame.mClientObjects != nullptr) {
                    mGame.mClientObjects->SoldierOf(*avatar).Use(target, nullptr, false);
                }
            } else {
                SendUse(avatar->GetGuid(), 0, target);
            }
        }
    } else if (mGame.mUseMode == 40 || mGame.mUseMode == 41) {
        if (IsOfClass(target, ObjectClassId::Monolith)) {
            // Mode 40 uses the monolith and then shows its hint, while mode 41 shows the hint
            // alone.
            if (mGame.mUseMode == 40) {
                UseItem(target, held, false);
            }
            if (mGame.mHud != nullptr) {
                mGame.mHud->notices->ShowMonolithHint(*target);
            }
        }
    } else if (FILE_LOCAL::IsReceptacleMode(mGame.mUseMode)) {
        if (IsOfClass(target, ObjectClassId::ZureReceptacle)) {
            // Offline nobody answers the use: the receptacle carries the
            // mode out for the player itself.
            if (offline) {
                target->OnAction(mGame.mPlayerObject, mGame.mUseMode);
            } else {
                UseItem(target, nullptr, false);
            }
        }
    } else if (avatar != nullptr && avatar->GetParent() != nullptr &&
               avatar->GetParent()->IsKindOf(ObjectClassId::Vehicle) &&
               mGame.mClientObjects != nullptr) {
        // For a mode that no branch above claims, a player seated in a vehicle still gets the
        // plain use action, performed on his own avatar. On foot such a mode does nothing.
        mGame.mClientObjects->ObjectOf(*avatar).DoObjectAction(kActionUse);
    }
}

// Sends a use to the server and changes nothing locally. An item guid of 0 stands for a use
// without an item, and a null target is sent as guid 0 and type 0. Without a host the request is
// dropped silently.
void KorvaneGameActions::SendUse(uint16_t userGuid, uint16_t itemGuid, const GameObject* target) {
    if (mGame.mHost == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = userGuid;
    message.mItemGuid = itemGuid;
    message.mGuid3 = target != nullptr ? target->GetGuid() : 0;
    message.mValue1 = target != nullptr ? target->GetTypeId() : 0;
    // All 32 bits set, 0xFFFFFFFF; callers of this method have no way to pass another value.
    message.mValue2 = static_cast<uint32_t>(-1);
    mGame.mHost->SendUpstream(message);
}

// Hands a use to the player's soldier in one of two forms. Without an item, or with the flag off,
// the target must exist and is used at once. With both an item and the flag, CheckItemUse decides
// first and the target may be null, so that test has to cope with a missing target.
void KorvaneGameActions::UseItem(GameObject* target, GameObject* item, bool flag) {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || mGame.mClientObjects == nullptr) {
        return;
    }
    if (item == nullptr || !flag) {
        if (target != nullptr) {
            mGame.mClientObjects->SoldierOf(*avatar).Use(target, item, false);
        }
        return;
    }
    if (CheckItemUse(*avatar, target, *item)) {
        mGame.mClientObjects->SoldierOf(*avatar).Use(target, item, true);
    }
}

// Runs the shortcut stored in a slot: an item from the avatar's children, a chat line or an
// implant. Nothing runs while the avatar is charging a module or imprinting. The slot is tested
// for being negative before the cast, since -1 would otherwise turn into 4294967295.
void KorvaneGameActions::UseShortcut(int32_t slot) {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || avatar->TestAvatarFlag(Avatar::kChargingModule) ||
        avatar->TestAvatarFlag(Avatar::kImprinting) || slot < 0) {
        return;
    }
    const Shortcut& shortcut = avatar->GetShortcut(static_cast<uint32_t>(slot));
    switch (shortcut.kind) {
        case FILE_LOCAL::kShortcutItem: {
            GameObject* item = nullptr;
            // Searches child places 0 to 255 and stops at the first whose class name equals the
            // shortcut's name. Of two items of the same class, the one at the lower place is used.
            // Empty places are skipped.
            for (uint32_t i = 0; i < 256 && item == nullptr; ++i) {
                GameObject* child = avatar->GetChildAt(i);
                if (child != nullptr && shortcut.name == child->GetClassName().c_str()) {
                    item = child;
                }
            }
            if (item == nullptr) {
                return;
            }
            // Permission is tested ahead of the certification, so an item that fails both shows
            // only the first message.
            if (!item->IsAllowed()) {
                mGame.ShowHUDMessage("@NotAllowed");
                return;
            }
            if (!avatar->CanUseObject(item)) {
                if (mGame.mHud != nullptr) {
                    mGame.mHud->notices->ShowNoCertification();
                }
                return;
            }
            // The avatar is both user and target: the message carries his guid twice, with the
            // item's guid between them.
            SendUse(avatar->GetGuid(), item->GetGuid(), avatar);
            break;
        }
        case FILE_LOCAL::kShortcutChat:
            if (mGame.mHud != nullptr) {
                mGame.mHud->chat->SendChatLine(shortcut.text, FILE_LOCAL::kShortcutChatType);
            }
            break;
        case FILE_LOCAL::kShortcutImplant:
            UseImplantShortcut(*avatar, shortcut.name);
            break;
        default:
            break;
    }
}

// Switches the named implant on or off, depending on whether it is active now.
void KorvaneGameActions::UseImplantShortcut(Avatar& avatar, const std::string& name) {
    Implants* implants = avatar.GetImplants();
    const int type = ImplantTypeFromName(StringRef(name.c_str()));
    // A negative type means the name is not known. It must stop here, before it is compared with
    // the slots.
    if (implants == nullptr || type < 0) {
        return;
    }
    for (uint32_t slot = 0; slot < Implants::kSlotCount; ++slot) {
        // Only the first slot with the wanted type is considered. The return at the end of the
        // loop body leaves even when nothing was sent, so a second slot of that type is never
        // tried.
        if (implants->GetImplantType(slot) != type) {
            continue;
        }
        std::string reason;
        // Switching off asks for three things: no probation on the avatar, an initialized slot and
        // an implant that is not automatic. If one fails, the request is dropped without a
        // message.
        if (implants->IsActive(slot)) {
            // An always-on implant stays on.
            if (!avatar.TestAvatarFlag(Avatar::kImplantProbation) &&
                implants->IsSlotInitialized(slot) && !implants->IsAutomatic(slot)) {
                mGame.mImplants.SendImplant(slot, false);
            }
        } else if (mGame.mImplants.CanPlayerActivateImplant(avatar, slot, reason)) {
            mGame.mImplants.SendImplant(slot, true);
        } else if (!reason.empty() && mGame.mHost != nullptr) {
            // The reason is filled in by the failed activation test above. An empty one means a
            // refusal without text, and nothing is printed.
            mGame.mHost->PrintChat(reason);
        }
        return;
    }
}
