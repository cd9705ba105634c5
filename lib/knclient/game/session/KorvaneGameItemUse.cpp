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

// Turns server messages about used items into HUD views, posted events and avatar updates. Each
// handler looks up its objects by guid and drops the message if one it needs is unknown. The use
// handler branches on the kind of target: avatars first, then vehicles, terminals and lockers,
// then everything else. Views open and close only for the player's own object, while self-use
// notices, plain object uses and shortcut changes apply to whichever avatar the message names.
void GameMessageReceiver::OnReceive(const UseItemMessage& message) {
    GameObject* user = mGame.FindObjectByGuid(message.mUserGuid);
    GameObject* target = mGame.FindObjectByGuid(message.mGuid3);
    if (user == nullptr || !user->IsKindOf(ObjectClassId::Avatar) || target == nullptr) {
        return;
    }
    const bool byPlayer = user == mGame.mPlayerObject;
    if (target->IsKindOf(ObjectClassId::Avatar)) {
        // A use on oneself is the avatar's own notice; on another avatar
        // only a corpse the player searches counts (a living soldier's menu
        // is the player's own avatar's to open).
        if (user == target) {
            // Tested before byPlayer, so another avatar's use on itself is passed on too.
            static_cast<Avatar*>(user)->NotifyUsedObject(mGame.FindObjectByGuid(message.mItemGuid));
            return;
        }
        if (!byPlayer || !target->IsDestroyed()) {
            return;
        }
        // Using a corpse whose view is already open closes it, so a repeated use works as a
        // toggle. Only the opening branch posts the use event.
        if (mGame.mHud != nullptr && mGame.mHud->windows->HasOpenObjectView(*target)) {
            mGame.mHud->windows->CloseObjectView(*target, true);
        } else {
            user->PostEvent(KorvaneGameImplants::kEventUseAvatar, target->GetGuid(), 0);
            // The search begins: the corpse's items beside the player's own.
            if (mGame.mHud != nullptr) {
                // The event above is posted even without a HUD; only the screen depends on it.
                mGame.mHud->windows->OpenUseScreen(*user, *target);
            }
        }
        return;
    }
    if (target->IsKindOf(ObjectClassId::Vehicle) || target->IsKindOf(ObjectClassId::BFMTerminal) ||
        target->IsKindOf(ObjectClassId::Terminal) ||
        target->IsKindOf(ObjectClassId::LockerContainer)) {
        // When someone else uses one of these, nothing happens here, and the return below keeps
        // the general use event from being posted.
        if (byPlayer && mGame.mHud != nullptr) {
            mGame.mHud->windows->OpenUseScreen(*user, *target);
        }
        if (byPlayer && mGame.mObjectManager != nullptr &&
            target->IsKindOf(ObjectClassId::Vehicle)) {
            mGame.mObjectManager->BroadcastCode(Game_Notice292);
        }
        return;
    }
    // Trade containers are the one remaining kind that posts no event.
    if (!target->IsKindOf(ObjectClassId::TradeContainer)) {
        user->PostEvent(KorvaneGameImplants::kEventUseObject, target->GetGuid(), 0);
    }
}

// Returns true only when the use screen was requested. A wrong user or an unknown object is
// logged, while a missing HUD fails silently.
bool KorvaneGameActions::OpenObjectView(uint16_t userGuid, uint16_t itemGuid, uint16_t objectGuid) {
    GameObject* user = mGame.FindObjectByGuid(userGuid);
    GameObject* object = mGame.FindObjectByGuid(objectGuid);
    // The null test on the user comes first because mPlayerObject may be null as well, and two
    // nulls would compare equal.
    if (user == nullptr || user != mGame.mPlayerObject || object == nullptr) {
        KorvaneGame::LogError("Game", "No view opens for the use of object %d by %d with item %d",
                              objectGuid, userGuid, itemGuid);
        return false;
    }
    if (mGame.mHud == nullptr) {
        return false;
    }
    mGame.mHud->windows->OpenUseScreen(*user, *object);
    return true;
}

void GameMessageReceiver::OnReceive(const UnuseItemMessage& message) {
    GameObject* item = mGame.FindObjectByGuid(message.GetObjectGuid());
    // The avatar is matched by guid against the player, so another avatar's release leaves the
    // player's views open.
    if (mGame.mPlayerObject != nullptr &&
        mGame.mPlayerObject->GetGuid() == message.GetAvatarGuid() && item != nullptr &&
        mGame.mHud != nullptr) {
        mGame.mHud->windows->CloseObjectView(*item, true);
    }
}

void GameMessageReceiver::OnReceive(const CreateShortcutMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mGuid);
    // The kind test is what makes the static_cast valid, since the guid may name any object.
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetShortcutRecord(message.mShortcut);
    }
}

void GameMessageReceiver::OnReceive(const ChangeShortcutBankMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mGuid);
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetShortcutBank(message.mBank);
    }
}
