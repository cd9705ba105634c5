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

constexpr int kActionNameTags = 99;
// Client state of a wreck that may be used (use mode 53).
constexpr uint32_t kStateUsableWreck = 0x200;
constexpr int kActionSquadHomeWaypoint = 100;
constexpr int kActionSquadXpWaypoints = 101;
constexpr int kActionMapSecondary = 102;
constexpr int kActionSquadMemberFirst = 121;
constexpr int kActionSquadMemberLast = 130;
// Shortcut kinds and the chat type of a chat shortcut.
constexpr int32_t kShortcutItem = 0;
constexpr int32_t kShortcutChat = 1;
constexpr int32_t kShortcutImplant = 2;
constexpr int32_t kShortcutChatType = 2;

// Use modes that use the inspected object with the held item.
bool UsesInspectedWithItem(int32_t mode) {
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

bool IsReceptacleMode(int32_t mode) {
    return mode == 99 || mode == 101 || mode == 102 || mode == 103 || mode == 107;
}

}  // namespace FILE_LOCAL
}  // namespace

bool KorvaneGame::DoAction(int action) {
    if (action == kActionUse) {
        UseByMode();
        return true;
    }
    if (action == FILE_LOCAL::kActionNameTags) {
        // The name display owns the cycle rule.
        if (SessionNameDisplay* display = GetNameDisplay()) {
            (void)display->CycleMode();
            mNameDisplayMode = display->GetMode();
        }
        if (mHud != nullptr) {
            mHud->combat->SetNameDisplayMode(mNameDisplayMode);
        }
        if (mOptions != nullptr) {
            mOptions->SetNameDisplayType(mNameDisplayMode);
        }
        return true;
    }
    if (action == FILE_LOCAL::kActionSquadHomeWaypoint ||
        action == FILE_LOCAL::kActionSquadXpWaypoints) {
        if (mOptions != nullptr) {
            const char* name = action == FILE_LOCAL::kActionSquadHomeWaypoint
                                   ? "game show squad home base waypoint"
                                   : "game show squad experience waypoints";
            (void)mOptions->SetBool(name, !mOptions->GetBool(name));
        }
        return true;
    }
    if (action == FILE_LOCAL::kActionMapSecondary) {
        if (mHud != nullptr) {
            mHud->map->ToggleMapWindowSecondary();
        }
        return true;
    }
    if (action >= FILE_LOCAL::kActionSquadMemberFirst &&
        action <= FILE_LOCAL::kActionSquadMemberLast) {
        if (mHud != nullptr && mHud->squads->IsSquadWindowVisible()) {
            bool self = false;
            std::string name = mHud->squads->GetSquadMemberName(
                action - FILE_LOCAL::kActionSquadMemberFirst, self);
            if (!self && !name.empty()) {
                mHud->chat->StartChatTo(name);
            }
        }
        return true;
    }
    if (mPlayerObject != nullptr && mClientObjects != nullptr) {
        mClientObjects->ObjectOf(*mPlayerObject).DoObjectAction(action);
    }
    return true;
}

void KorvaneGame::UseByMode() {
    struct Dialog {
        int32_t mode;
        const char* key;
        const char* command;
    };
    static constexpr Dialog kDialogs[] = {
        {8, "@ConfirmUseMainTerminalClaim", "ui_hidedialog\nknc_useitemnoconfirm claim"},
        {9, "@ConfirmUseMainTerminalUnclaim", "ui_hidedialog\nknc_useitemnoconfirm unclaim"},
        {10, "@ConfirmUseMainTerminalReclaim", "ui_hidedialog\nknc_useitemnoconfirm reclaim"},
    };
    for (const Dialog& dialog : kDialogs) {
        if (mUseMode == dialog.mode) {
            if (mHost != nullptr) {
                mHost->ShowConfirmDialog(dialog.key, dialog.command);
            }
            return;
        }
    }
    ++mUseCount;
    auto* avatar = PlayerAvatar();
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    GameObject* target = mInspectedObject;
    const bool offline = mStateBits.Test(kBitOffline);
    if (FILE_LOCAL::UsesInspectedWithItem(mUseMode)) {
        UseItem(target, held, false);
    } else if (mUseMode == 27) {
        GameObject* terminal =
            mNearbyTerminals[0] != nullptr ? mNearbyTerminals[0] : mNearbyTerminals[1];
        if (terminal != nullptr) {
            UseItem(terminal, held, false);
        }
    } else if (mUseMode == 53) {
        // A wreck is usable only in its usable state; anything else only by
        // its own empire.
        if (target == nullptr || mPlayerObject == nullptr) {
            return;
        }
        const bool usable =
            target->TestFlag(GameObject::kFlagDestroyed)
                ? mClientObjects != nullptr && (mClientObjects->ObjectOf(*target).GetObjectState() &
                                                FILE_LOCAL::kStateUsableWreck) != 0
                : target->GetEmpire() == mPlayerObject->GetEmpire();
        if (usable) {
            UseItem(target, held, false);
        }
    } else if (mUseMode == 56 || mUseMode == 57) {
        GameObject* vehicle = mUseHintVehicle;
        if (mUseMode == 57) {
            // A cargo or equipment place of the hint vehicle is worked from
            // the container the player sits in.
            if (mUseHintSeatZone == nullptr || vehicle == nullptr ||
                vehicle->TestFlag(GameObject::kFlagDestroyed)) {
                return;
            }
            GameObject* container = mPlayerObject != nullptr ? mPlayerObject->GetParent() : nullptr;
            if (container != nullptr && mClientObjects != nullptr) {
                mClientObjects->ObjectOf(*container).DoObjectAction(kActionUse);
                return;
            }
        }
        if (vehicle != nullptr && avatar != nullptr && CanUseHintVehicle(*avatar, *vehicle)) {
            mClientObjects->SoldierOf(*avatar).Use(vehicle, nullptr, false);
        }
    } else if (mUseMode == 50) {
        if (avatar == nullptr) {
            return;
        }
        if (offline) {
            if (mHud != nullptr && !mHud->map->IsOverheadMapOpen()) {
                mHud->map->ToggleOverheadMap(false);
            }
        } else if (mDeconstructTarget != nullptr) {
            SendUse(avatar->GetGuid(), 0, mDeconstructTarget);
            mStateBits.Set(kBitRespawnPending);
        }
    } else if (mUseMode == 32) {
        if (IsOfClass(target, ObjectClassId::CaptureTerminal)) {
            UseItem(target, nullptr, false);
        }
    } else if (mUseMode == 7 || mUseMode == 44) {
        if (IsOfClass(target, ObjectClassId::MainTerminal)) {
            UseItem(target, nullptr, false);
        }
    } else if (mUseMode == 33) {
        if (IsOfClass(target, ObjectClassId::ZureModule) && avatar != nullptr) {
            if (offline) {
                if (mClientObjects != nullptr) {
                    mClientObjects->SoldierOf(*avatar).Use(target, nullptr, false);
                }
            } else {
                SendUse(avatar->GetGuid(), 0, target);
            }
        }
    } else if (mUseMode == 40 || mUseMode == 41) {
        if (IsOfClass(target, ObjectClassId::Monolith)) {
            if (mUseMode == 40) {
                UseItem(target, held, false);
            }
            if (mHud != nullptr) {
                mHud->notices->ShowMonolithHint(*target);
            }
        }
    } else if (FILE_LOCAL::IsReceptacleMode(mUseMode)) {
        if (IsOfClass(target, ObjectClassId::ZureReceptacle)) {
            if (offline && mClientObjects != nullptr && avatar != nullptr) {
                mClientObjects->SoldierOf(*avatar).Use(target, nullptr, false);
            } else {
                UseItem(target, nullptr, false);
            }
        }
    } else if (avatar != nullptr && avatar->GetParent() != nullptr &&
               avatar->GetParent()->IsKindOf(ObjectClassId::Vehicle) && mClientObjects != nullptr) {
        mClientObjects->ObjectOf(*avatar).DoObjectAction(kActionUse);
    }
}

void KorvaneGame::SendUse(uint16_t userGuid, uint16_t itemGuid, const GameObject* target) {
    if (mHost == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = userGuid;
    message.mItemGuid = itemGuid;
    message.mGuid3 = target != nullptr ? target->GetGuid() : 0;
    message.mValue1 = target != nullptr ? target->GetTypeId() : 0;
    message.mValue2 = static_cast<uint32_t>(-1);
    mHost->SendUpstream(message);
}

void KorvaneGame::UseItem(GameObject* target, GameObject* item, bool flag) {
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr || mClientObjects == nullptr) {
        return;
    }
    if (item == nullptr || !flag) {
        if (target != nullptr) {
            mClientObjects->SoldierOf(*avatar).Use(target, item, false);
        }
        return;
    }
    if (CheckItemUse(*avatar, target, *item)) {
        mClientObjects->SoldierOf(*avatar).Use(target, item, true);
    }
}

void KorvaneGame::UseShortcut(int32_t slot) {
    auto* avatar = PlayerAvatar();
    if (avatar == nullptr || avatar->TestAvatarFlag(Avatar::kChargingModule) ||
        avatar->TestAvatarFlag(Avatar::kImprinting) || slot < 0) {
        return;
    }
    const Shortcut& shortcut = avatar->GetShortcut(static_cast<uint32_t>(slot));
    switch (shortcut.kind) {
        case FILE_LOCAL::kShortcutItem: {
            GameObject* item = nullptr;
            for (uint32_t i = 0; i < 256 && item == nullptr; ++i) {
                GameObject* child = avatar->GetChildAt(i);
                if (child != nullptr && shortcut.name == child->GetClassName().c_str()) {
                    item = child;
                }
            }
            if (item == nullptr) {
                return;
            }
            if (!avatar->CanUseObject(item)) {
                if (mHud != nullptr) {
                    mHud->notices->ShowNoCertification();
                }
                return;
            }
            SendUse(avatar->GetGuid(), item->GetGuid(), avatar);
            break;
        }
        case FILE_LOCAL::kShortcutChat:
            if (mHud != nullptr) {
                mHud->chat->SendChatLine(shortcut.text, FILE_LOCAL::kShortcutChatType);
            }
            break;
        case FILE_LOCAL::kShortcutImplant:
            UseImplantShortcut(*avatar, shortcut.name);
            break;
        default:
            break;
    }
}

void KorvaneGame::UseImplantShortcut(Avatar& avatar, const std::string& name) {
    Implants* implants = avatar.GetImplants();
    const int type = ImplantTypeFromName(StringRef(name.c_str()));
    if (implants == nullptr || type < 0) {
        return;
    }
    for (uint32_t slot = 0; slot < Implants::kSlotCount; ++slot) {
        if (implants->GetImplantType(slot) != type) {
            continue;
        }
        std::string reason;
        if (implants->IsActive(slot)) {
            if (!avatar.TestAvatarFlag(Avatar::kImplantProbation) &&
                implants->IsSlotInitialized(slot)) {
                SendImplant(slot, false);
            }
        } else if (CanPlayerActivateImplant(avatar, slot, reason)) {
            SendImplant(slot, true);
        } else if (!reason.empty() && mHost != nullptr) {
            mHost->PrintChat(reason);
        }
        return;
    }
}

void KorvaneGame::SendImplant(uint32_t slot, bool activate) {
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    if (session == nullptr) {
        return;
    }
    if (activate) {
        session->SendAvatarImplantWithFlag(slot);
    } else {
        session->SendAvatarImplant(slot);
    }
}
