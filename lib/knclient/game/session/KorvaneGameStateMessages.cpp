// World messages that move, re-equip and re-parent the shared objects, and
// the attribute messages.
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Slots an armour change leaves in place: the knife, the fifth slot and the
// carried ball.
bool KeepsSlotOnArmorChange(uint32_t slot) {
    return slot == 4 || slot == 5 || slot == Avatar::kBallSlot;
}
// An avatar whose state has bit 23 or 27 (charging a module, imprinting) is
// blocked from drawing.
bool IsBlocked(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kChargingModule) ||
           avatar.TestAvatarFlag(Avatar::kImprinting);
}
// Upper bound, not included, for slot numbers from the server and for the scan over an avatar's
// children.
constexpr uint32_t kMaxChildSlot = 256;
// Session attributes of KorvaneAttributeMessage.
constexpr uint32_t kAttributeChatSilenced = 82;
// Both ends belong to the range, and the offset from the first one is the counter's index.
constexpr uint32_t kAttributeCombatEngineeringFirst = 83;
constexpr uint32_t kAttributeCombatEngineeringLast = 104;
constexpr uint32_t kAttributeGameState = 112;
// Event posted to a remote avatar to draw after its animation.
constexpr int32_t kEventDrawQueued = 9;

// Marks the hub as applying a server message for the scope.
struct ServerStateScope {
    // The old value is read before the flag is set, and the destructor puts it back on every way
    // out. A nested scope therefore restores true and leaves the outer one in force. The flag is
    // held by reference and must outlive the scope, and copying is barred because a copy would
    // restore it a second time.
    explicit ServerStateScope(bool& flag) : mFlag(flag), mOld(flag) { flag = true; }
    ~ServerStateScope() { mFlag = mOld; }
    ServerStateScope(const ServerStateScope&) = delete;
    ServerStateScope& operator=(const ServerStateScope&) = delete;
    bool& mFlag;
    bool mOld;
};

// The session hands a state message, as it is, to the motion behaviour of
// the object's client half; an object without one lets it pass.
template <class StateMessage>
void HandToBehavior(const GameObject& object, const StateMessage& message) {
    ClientGameObject* client = ClientGameObject::Of(&object);
    if (client != nullptr && client->GetBehavior() != nullptr) {
        client->GetBehavior()->ProcessStatePacket(message);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Shared lookup for the avatar and vehicle state messages. An unknown guid and an object of the
// wrong class are both logged and give null, so a caller that gets an object can rely on its
// class. The two text arguments only fill in the log line.
GameObject* KorvaneGame::FindStateObject(uint16_t guid, uint32_t typeId, const char* what,
                                         const char* kind) {
    GameObject* object = FindObjectByGuid(guid);
    if (object == nullptr) {
        LogError("Network", "Received %s state for object %d, no object exists with that Guid",
                 what, guid);
        return nullptr;
    }
    if (!object->IsKindOf(typeId)) {
        LogError("Network",
                 "Received %s state for object %d, that object is not %s and is of class %s", what,
                 guid, kind, object->GetClassName().c_str());
        return nullptr;
    }
    return object;
}

void GameMessageReceiver::OnReceive(const PlayerStateMessage& message) {
    GameObject* object =
        mGame.FindStateObject(message.mObjectGuid, ObjectClassId::Avatar, "avatar", "an avatar");
    if (object != nullptr) {
        FILE_LOCAL::HandToBehavior(*object, message);
    }
    // The null test matters: with an unknown guid and no player avatar, both sides of the
    // comparison would be null and would match. States of other avatars leave the radar alone.
    if (object != nullptr && object == mGame.GetPlayerAvatar() && mGame.mHud != nullptr) {
        mGame.mHud->radar->ClearRadarBuilding();
    }
}

void GameMessageReceiver::OnReceive(const VehicleStateMessage& message) {
    GameObject* object = mGame.FindStateObject(message.mObjectGuid, ObjectClassId::Vehicle,
                                               "vehicle", "a (frame) vehicle");
    if (object != nullptr) {
        FILE_LOCAL::HandToBehavior(*object, message);
    }
}

// Same path as the plain vehicle state, but the object must be of the frame vehicle class, and the
// message type selects another overload of the behaviour's handler.
void GameMessageReceiver::OnReceive(const FrameVehicleStateMessage& message) {
    GameObject* object = mGame.FindStateObject(message.mObjectGuid, ObjectClassId::FrameVehicle,
                                               "vehicle", "a (frame) vehicle");
    if (object != nullptr) {
        FILE_LOCAL::HandToBehavior(*object, message);
    }
}

void GameMessageReceiver::OnReceive(const ProjectileStateMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        klog::Error("GameObjectNetMessageInterpreter", "OnReceive( ProjectileStateMessage & )",
                    "Recieved ProjectileStateMessage with unknown Guid: %d", message.mObjectGuid);
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Projectile)) {
        klog::Error("GameObjectNetMessageInterpreter", "OnReceive( ProjectileStateMessage & )",
                    "Recieved ProjectileStateMessage for object with Guid: %d, that object is not "
                    "a projectile, it is of type %s",
                    message.mObjectGuid, object->GetClassName().c_str());
        return;
    }
    // The client projectile's behaviour takes the position and, with the end
    // flag, the end state.
    FILE_LOCAL::HandToBehavior(*object, message);
}

// Handles a change of held object in one of four ways, tested in this order: an avatar not yet
// active, a blocked one, a remote one and the player's own. The order counts, since a blocked
// avatar is stopped whether it is remote or local.
void GameMessageReceiver::OnReceive(const ObjectHeldMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mAvatarGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Network", "Received ObjectHeldMsg with unknown Guid: %d",
                              message.mAvatarGuid);
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Avatar)) {
        KorvaneGame::LogError(
            "Network",
            "Received ObjectHeldMsg for an object that is not an Avatar, guid: %d, type: %s",
            message.mAvatarGuid, object->GetClassName().c_str());
        return;
    }
    auto& avatar = static_cast<Avatar&>(*object);
    const int32_t slot = message.mHeldSlot;
    // Stays set through every return below, so code called from here can tell that the change
    // comes from the server.
    FILE_LOCAL::ServerStateScope applying(mGame.mApplyingServerState);
    // The sign and the bound are checked before the slot is cast and looked up. A slot of -1, 256
    // or one the avatar doesn't have gives null, just like an empty slot.
    GameObject* inSlot = slot >= 0 && static_cast<uint32_t>(slot) < FILE_LOCAL::kMaxChildSlot &&
                                 avatar.IsValidSlot(slot)
                             ? avatar.GetChildAt(static_cast<uint32_t>(slot))
                             : nullptr;
    // While the avatar is still being set up, the object is put straight into its hand, with no
    // holster step or queued event. An empty slot or an object that can't be carried is logged and
    // changes nothing.
    if (!avatar.TestFlag(GameObject::kFlagActive)) {
        if (inSlot == nullptr) {
            KorvaneGame::LogError(
                "Network",
                "Received ObjectHeldMsg for a character not fully created, and tried to set "
                "held object for holster %d, but nothing is there",
                slot);
        } else if (!inSlot->IsKindOf(ObjectClassId::InventoryObject)) {
            KorvaneGame::LogError(
                "Network",
                "Received ObjectHeldMsg for a character not fully created, tried to set held "
                "object for holster %d, but obj is not inv obj but type %d",
                slot, static_cast<int32_t>(inSlot->GetTypeId()));
        } else {
            avatar.SetHeldObject(inSlot);
        }
        return;
    }
    const bool blocked = FILE_LOCAL::IsBlocked(avatar);
    if (blocked) {
        // A blocked avatar keeps drawing what it holds.
        if (GameObject* held = avatar.GetHeldObject();
            held != nullptr && mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->SoldierOf(avatar).UseHolster(
                static_cast<int32_t>(held->GetSlotIndex()));
        }
        return;
    }
    // Remote avatars have their held object set directly, and an empty slot leaves them as they
    // are.
    if (&avatar != mGame.GetPlayerAvatar()) {
        if (inSlot == nullptr) {
            return;
        }
        // The hand is emptied first, so with a queued draw the avatar holds nothing until the
        // event is handled.
        if (avatar.GetHeldObject() != nullptr) {
            avatar.SetHeldObject(nullptr);
        }
        if (message.mQueued != 0) {
            // The event carries the guid and not a pointer.
            avatar.PostEvent(FILE_LOCAL::kEventDrawQueued, inSlot->GetGuid(), 0);
        } else {
            avatar.SetHeldObject(inSlot);
        }
        return;
    }
    // The player's own avatar isn't given the object here. Its soldier half gets the slot number
    // and carries out the change.
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(avatar).UseHolster(slot);
    }
}

// Changes the exosuit and takes away what the avatar carried, apart from the kept slots. Unknown
// objects and objects that aren't avatars are ignored without a log line.
void GameMessageReceiver::OnReceive(const ArmorChangedMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mAvatarGuid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    auto& avatar = static_cast<Avatar&>(*object);
    const auto type = static_cast<int32_t>(message.mExosuit);
    // A repeat of the present armour must stop here, or it would strip the avatar's slots for no
    // change.
    if (type == avatar.GetArmorType()) {
        return;
    }
    GameObject* held = avatar.GetHeldObject();
    // Done while the weapon is still in the avatar's hand, because the loop below may detach it. A
    // weapon with an active deployable keeps its first-person state.
    if (IsOfClass(held, ObjectClassId::Weapon) && mGame.mClientObjects != nullptr &&
        !static_cast<Weapon*>(held)->IsDeployableActive()) {
        mGame.mClientObjects->WeaponOf(*held).DropFirstPersonState();
    }
    // The children are gathered first and detached afterwards, so the slots don't change while
    // they are being scanned.
    std::vector<GameObject*> removed;
    for (uint32_t slot = 0; slot < FILE_LOCAL::kMaxChildSlot; ++slot) {
        GameObject* child = avatar.GetChildAt(slot);
        if (child != nullptr && !FILE_LOCAL::KeepsSlotOnArmorChange(slot)) {
            removed.push_back(child);
        }
    }
    for (GameObject* child : removed) {
        // The objects are detached and hidden but not destroyed here.
        child->RemoveFromParent();
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*child).SetShown(false);
        }
    }
    // The new type is set last, once the old contents are out of the slots.
    avatar.SetExosuit(type, 0);
}

void GameMessageReceiver::OnReceive(const PlayerStasisMessage& message) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    // Stasis is applied only while the player object is the avatar itself and the message names
    // its guid. A message for any other object is dropped.
    if (avatar == nullptr || avatar != mGame.mPlayerObject ||
        avatar->GetGuid() != message.mObjectGuid || mGame.mClientObjects == nullptr) {
        return;
    }
    mGame.mClientObjects->SoldierOf(*avatar).SetStasis(message.mInStasis != 0);
}

// Carries two independent parts, each with its own flag: a lash counter and a full state. A
// message may bring either one alone.
void GameMessageReceiver::OnReceive(const PlayerStateShiftMessage& message) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    // Stored before the state flag is tested, so a message without a state still updates it.
    if (message.mHasLashCounter != 0) {
        mGame.mAvatarValueB = message.mLashCounter;
    }
    if (message.mHasState == 0) {
        return;
    }
    // An avatar with a parent isn't moved, as the server's position applies only to one standing
    // on its own. The state counter below is taken in both cases, cut to its low three bits: 10 is
    // kept as 2.
    if (avatar->GetParent() == nullptr) {
        avatar->SetPosition(
            Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]));
        // Only the heading is sent, so the other two angles are reset to 0.
        avatar->SetOrientation(0, 0, static_cast<int32_t>(message.mHeading));
        const Vector3d velocity(message.mVelocity[0], message.mVelocity[1], message.mVelocity[2]);
        avatar->SetVelocity(velocity);
        if (mGame.mClientObjects != nullptr) {
            // Comes after position, orientation and velocity are set, so the client half settles
            // from the shifted state.
            mGame.mClientObjects->ObjectOf(*avatar).SettleAfterShift(velocity);
        }
    }
    // The kind goes back with every state report.
    mGame.mAvatarValueA = message.mStateCounter & 7u;
}

// Each entry is handled separately, and a guid the client doesn't know skips that entry without
// ending the loop.
void GameMessageReceiver::OnReceive(const TargetingInfoMessage& message) {
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    for (const TargetingInfoMessage::Entry& entry : message.mEntries) {
        GameObject* object = mGame.mObjectManager->GetObject(entry.guid);
        if (object == nullptr) {
            continue;
        }
        // The entry holds a share of the maximum, not points: 0.5 with a maximum of 200 sets 100.
        object->SetHealth(entry.GetHealth() * object->GetMaxHealth());
        // Only objects the detection pass watches keep a state (it drops
        // them when they go).
        const auto state = mGame.mDetector.mDetection.find(object);
        // Looked up with find and not by index, which would add an entry for an object that isn't
        // being watched.
        if (state != mGame.mDetector.mDetection.end()) {
            state->second.targetingReplyTime = GameClock::Get()->now;
        }
        if (object->IsKindOf(ObjectClassId::Avatar)) {
            auto* avatar = static_cast<Avatar*>(object);
            avatar->SetArmorIntegrity(entry.GetArmor() * avatar->GetMaxArmorIntegrity(), false);
        }
    }
}

// When the guid finds an object, the attribute belongs to that object. The session attributes are
// read only when it finds none, so their numbers can't be mistaken for an object's own attributes.
void GameMessageReceiver::OnReceive(const KorvaneAttributeMessage& message) {
    const uint32_t attribute = message.mAttribute;
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object != nullptr) {
        // The client half has the first say. The player's panel is refreshed only when that half
        // didn't take the attribute and the object is the player's own.
        bool taken =
            mGame.mClientObjects != nullptr &&
            mGame.mClientObjects->ObjectOf(*object).ApplyAttribute(attribute, message.mValue);
        if (!taken && object == mGame.mPlayerObject && mGame.mHud != nullptr) {
            mGame.mHud->player->RefreshPlayerAttribute(attribute);
        }
    } else if (attribute == FILE_LOCAL::kAttributeChatSilenced) {
        mGame.Respawn().SetChatSilenced(message.mValue != 0);
    } else if (attribute >= FILE_LOCAL::kAttributeCombatEngineeringFirst &&
               attribute <= FILE_LOCAL::kAttributeCombatEngineeringLast) {
        if (mGame.mHud != nullptr) {
            // Attribute 83 becomes counter 0, 90 becomes 7 and 104 becomes 21.
            mGame.mHud->player->SetCombatEngineeringCounter(
                static_cast<int32_t>(attribute - FILE_LOCAL::kAttributeCombatEngineeringFirst),
                static_cast<int32_t>(message.mValue));
        }
    } else if (attribute == FILE_LOCAL::kAttributeGameState && mGame.mGameState != nullptr) {
        // The result is kept and acted on only after the game state has also taken the attribute,
        // so objects that answer the broadcast find both updated.
        const bool changed =
            mGame.mGameState->AddOverride(attribute, message.mValue, message.mObjectGuid);
        (void)mGame.mGameState->SetGameStateAttribute(message);
        // A value that changes nothing isn't broadcast, which spares all objects a needless
        // notice.
        if (changed && mGame.mObjectManager != nullptr) {
            mGame.mObjectManager->BroadcastCode(Game_ServerSettingChanged);
        }
    }
    // The map's shield generator window reads the deployables' answers,
    // whether the client knows the object or not.
    if ((attribute == 0 || (attribute >= 108 && attribute <= 111)) && mGame.mHud != nullptr) {
        // Stands outside the chain above, so it also runs for attributes already handled there.
        mGame.mHud->map->OnUnknownObjectAttribute(message.mObjectGuid, attribute, message.mValue);
    }
}

void GameMessageReceiver::OnReceive(const KorvaneStringAttributeMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    // The attribute number and the object's class must agree: 0 sets the text of an avatar and 1
    // that of a building. Any other pair is ignored.
    const bool avatarText = message.mAttribute == 0 && object->IsKindOf(ObjectClassId::Avatar);
    const bool buildingText = message.mAttribute == 1 && object->IsKindOf(ObjectClassId::Building);
    if (avatarText || buildingText) {
        // Objects keep their text as UTF-8, while the message brings wide characters.
        object->SetText(WideToUtf8(message.mText).c_str());
    }
}
