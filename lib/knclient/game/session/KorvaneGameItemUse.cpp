// The server's answers to the uses of items, corpses, lockers, vehicles and
// terminals: the views they open and the use events they post; and the
// shortcut-bar entries it keeps for the items.
#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void KorvaneGame::OnReceive(const UseItemMessage& message) {
    GameObject* user = FindObjectByGuid(message.mUserGuid);
    GameObject* target = FindObjectByGuid(message.mGuid3);
    if (user == nullptr || !user->IsKindOf(ObjectClassId::Avatar) || target == nullptr) {
        return;
    }
    const bool byPlayer = user == mPlayerObject;
    if (target->IsKindOf(ObjectClassId::Avatar)) {
        // A use on oneself is the avatar's own notice; on another avatar
        // only a corpse the player searches counts.
        if (user == target) {
            static_cast<Avatar*>(user)->NotifyUsedObject(FindObjectByGuid(message.mItemGuid));
            return;
        }
        if (!byPlayer) {
            return;
        }
        if (!target->IsDestroyed()) {
            // A living soldier: the HUD offers what the player can do with him.
            if (mHud != nullptr) {
                mHud->windows->OpenUseScreen(*user, *target);
            }
            return;
        }
        if (mHud != nullptr && mHud->windows->HasOpenObjectView(*target)) {
            mHud->windows->CloseObjectView(*target, true);
        } else {
            user->PostEvent(kEventUseAvatar, target->GetGuid(), 0);
            // The search begins: the corpse's items beside the player's own.
            if (mHud != nullptr) {
                mHud->windows->OpenUseScreen(*user, *target);
            }
        }
        return;
    }
    if (target->IsKindOf(ObjectClassId::Vehicle) || target->IsKindOf(ObjectClassId::BFMTerminal) ||
        target->IsKindOf(ObjectClassId::Terminal) ||
        target->IsKindOf(ObjectClassId::LockerContainer)) {
        if (byPlayer && mHud != nullptr) {
            mHud->windows->OpenUseScreen(*user, *target);
        }
        if (byPlayer && mObjectManager != nullptr && target->IsKindOf(ObjectClassId::Vehicle)) {
            mObjectManager->BroadcastCode(Game_Notice292);
        }
        return;
    }
    if (!target->IsKindOf(ObjectClassId::TradeContainer)) {
        user->PostEvent(kEventUseObject, target->GetGuid(), 0);
    }
}

bool KorvaneGame::OpenObjectView(uint16_t userGuid, uint16_t itemGuid, uint16_t objectGuid) {
    GameObject* user = FindObjectByGuid(userGuid);
    GameObject* object = FindObjectByGuid(objectGuid);
    if (user == nullptr || user != mPlayerObject || object == nullptr) {
        LogError("Game", "No view opens for the use of object %d by %d with item %d", objectGuid,
                 userGuid, itemGuid);
        return false;
    }
    if (mHud == nullptr) {
        return false;
    }
    mHud->windows->OpenUseScreen(*user, *object);
    return true;
}

void KorvaneGame::OnReceive(const UnuseItemMessage& message) {
    GameObject* item = FindObjectByGuid(message.GetObjectGuid());
    if (mPlayerObject != nullptr && mPlayerObject->GetGuid() == message.GetAvatarGuid() &&
        item != nullptr && mHud != nullptr) {
        mHud->windows->CloseObjectView(*item, true);
    }
}

void KorvaneGame::OnReceive(const CreateShortcutMessage& message) {
    GameObject* object = FindObjectByGuid(message.mGuid);
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetShortcutRecord(message.mShortcut);
    }
}

void KorvaneGame::OnReceive(const ChangeShortcutBankMessage& message) {
    GameObject* object = FindObjectByGuid(message.mGuid);
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetShortcutBank(message.mBank);
    }
}
