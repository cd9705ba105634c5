// The world session's upstream senders: one per kind of request.  Each builds
// its message on the stack (or takes the one its caller built), fills in the
// fixed values of its kind and hands it to Send, which takes the delivery from
// the class's catalogue row.

#include <cstring>

#include "core/FileLocal.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/BugReportMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/NetworkTimestamp.h"

namespace {
namespace FILE_LOCAL {

// A null source gives three zeros, so senders can take an optional vector without a test of their
// own. The target's size is checked by the compiler, the source's is not: it must hold at least
// three floats.
void CopyThree(float (&to)[3], const float* from) {
    for (int i = 0; i < 3; ++i) {
        to[i] = from != nullptr ? from[i] : 0.0f;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Without a timestamp object the senders still work and stamp their messages with 0.
uint32_t KorvaneComm::CurrentTimestamp() const {
    return mTimestamp ? mTimestamp->Now() : 0u;
}

// ---------------------------------------------------------------- characters and state

void KorvaneComm::SendCharacterCreateRequest(const std::u16string& name, uint8_t head,
                                             uint8_t voice, uint8_t gender, uint8_t empire) {
    CharacterCreateRequestMessage message(name, head, voice, gender, empire);
    Send(message);
}

void KorvaneComm::SendCharacterRequest(uint32_t characterId) {
    // The fixed 1 sets this request apart from SendCharacterRequestAction, which sends the same
    // class with 3 or 0.
    CharacterRequestMessage message(characterId, 1);
    Send(message);
}

void KorvaneComm::SendCharacterRequestAction(uint32_t characterId, bool flag) {
    // A true flag travels as 3, a false one as 0.
    CharacterRequestMessage message(characterId, flag ? 3u : 0u);
    Send(message);
}

void KorvaneComm::SendPlayerStateUpstream(PlayerStateMessageUpstream& message) {
    // The time is stamped at the moment of sending and overwrites whatever the caller put there.
    // ClearPacked comes after the change and before Send, so that nothing packed from the older
    // values is left; the other senders that write into a caller's message directly keep the same
    // order.
    message.mTimestamp = CurrentTimestamp();
    message.ClearPacked();
    Send(message);
}

void KorvaneComm::SendKeepAlive() {
    // A message built here from scratch takes its time in the constructor and needs no
    // ClearPacked.
    KeepAliveMessage message(CurrentTimestamp());
    Send(message);
}

void KorvaneComm::SendChildObjectState(uint16_t guid, uint32_t angle1, uint32_t angle2) {
    ChildObjectStateMessage message(guid, angle1, angle2);
    Send(message);
}

void KorvaneComm::SendVehicleState(VehicleStateMessage& message) {
    // The step is applied to the caller's own message, not to a copy. A value of 4 goes out as 5,
    // and sending the same object again without refilling the field would make it 6.
    message.mValue1 += 1;
    message.ClearPacked();
    Send(message);
}

// In contrast to SendVehicleState, nothing is adjusted here: the message goes out with the values
// the caller set. SendVehicleSubState and SendProjectileState work the same way.
void KorvaneComm::SendFrameVehicleState(FrameVehicleStateMessage& message) {
    Send(message);
}

void KorvaneComm::SendVehicleSubState(VehicleSubStateMessage& message) {
    Send(message);
}

void KorvaneComm::SendAvatarGrenadeState(uint16_t guid, uint32_t state) {
    AvatarGrenadeStateMessage message(guid, state);
    Send(message);
}

void KorvaneComm::SendAvatarJump() {
    // The jump carries a fixed 1 and no guid of the avatar.
    AvatarJumpMessage message(1);
    Send(message);
}

void KorvaneComm::SendProjectileState(ProjectileStateMessage& message) {
    Send(message);
}

// ---------------------------------------------------------------- weapons

void KorvaneComm::SendChangeFireMode(uint16_t weaponGuid, uint32_t fireMode) {
    ChangeFireModeMessage message(weaponGuid, fireMode);
    Send(message);
}

void KorvaneComm::SendChangeFireState(uint16_t weaponGuid, uint32_t firingState) {
    ChangeFireStateMessage message(weaponGuid, firingState);
    Send(message);
}

// For callers that have just the shot's values; the message is built and stamped in one step. The
// overload below serves callers that already hold a message.
void KorvaneComm::SendWeaponFire(const WeaponFireMessage::Shot& shot) {
    WeaponFireMessage message(CurrentTimestamp(), shot);
    Send(message);
}

void KorvaneComm::SendWeaponFire(WeaponFireMessage& message) {
    // Replaces the time in the caller's message, so a message prepared earlier still carries the
    // time of sending.
    message.mTimestamp = CurrentTimestamp();
    message.ClearPacked();
    Send(message);
}

void KorvaneComm::SendWeaponDryFire(uint16_t weaponGuid) {
    WeaponDryFireMessage message(weaponGuid);
    Send(message);
}

void KorvaneComm::SendWeaponJammed(uint16_t weaponGuid) {
    WeaponJammedMessage message(weaponGuid);
    Send(message);
}

void KorvaneComm::SendWeaponDelayFire(uint16_t weaponGuid) {
    // Delayed fire carries the current time in front of the weapon, unlike the dry-fire and jam
    // notices, which send the weapon's guid alone.
    WeaponDelayFireMessage message(CurrentTimestamp(), weaponGuid);
    Send(message);
}

void KorvaneComm::SendWeaponLazeTargetPosition(uint16_t weaponGuid,
                                               const float outermostParentPosition[3],
                                               const float targetPosition[3]) {
    WeaponLazeTargetPositionMessage message(weaponGuid, outermostParentPosition, targetPosition);
    Send(message);
}

void KorvaneComm::SendDeployObject(uint16_t weaponGuid, uint32_t deployValue,
                                   const float position[3], const uint32_t orientation[3],
                                   uint32_t value) {
    // The constructor's order differs from this method's: position and orientation come before the
    // deploy value. The last two arguments have the same type, so the compiler would not notice if
    // they were swapped.
    DeployObjectMessage message(weaponGuid, position, orientation, deployValue, value);
    Send(message);
}

void KorvaneComm::SendChangeAmmo(uint16_t weaponGuid, uint32_t value) {
    ChangeAmmoMessage message(weaponGuid, value);
    Send(message);
}

void KorvaneComm::SendReload(uint16_t weaponGuid) {
    ReloadMessage message(weaponGuid);
    Send(message);
}

void KorvaneComm::SendLongRangeProjectileInfo(uint16_t guid, const float position[3],
                                              const float velocity[3]) {
    LongRangeProjectileInfoMessage message(guid, position, velocity);
    Send(message);
}

// ---------------------------------------------------------------- hits and collisions

void KorvaneComm::ShowTrainingWarningFor(PlayObjectInterface* shooter,
                                         PlayObjectInterface* target) {
    // The warning is local and has no say in whether the hit is sent. It needs a shooter in
    // training, a present target that is not exempt, and the same empire on both sides.
    if (shooter == nullptr || !shooter->IsTraining()) {
        return;
    }
    // A missing target is exempt.
    if (target == nullptr || target->IsExemptFromTrainingWarning()) {
        return;
    }
    // Hitting the other side is what training is for, so only equal empires go on to the warning.
    if (shooter->GetEmpire() != target->GetEmpire()) {
        return;
    }
    if (mReceivers.hud != nullptr) {
        mReceivers.hud->ShowTrainingWarning();
    }
}

void KorvaneComm::SendHit(PlayObjectInterface* shooter, PlayObjectInterface* target,
                          PlayObjectInterface& projectile, HitMessage& message) {
    ShowTrainingWarningFor(shooter, target);
    // An avatar that is hit gets a hint message ahead of the hit itself, naming shooter and
    // target. Other kinds of target, or a missing shooter, skip the hint but not the hit.
    if (shooter != nullptr && target != nullptr &&
        target->IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        HitHint hint(shooter->GetGuid(), target->GetGuid());
        Send(hint);
    }
    // Time, projectile and target are set here from the live objects, so the caller need not fill
    // them. The rest of the message is the caller's.
    message.mTimestamp = CurrentTimestamp();
    message.mProjectileGuid = projectile.GetGuid();
    // A hit on nothing is still reported, with target guid 0.
    message.SetTargetGuid(target != nullptr ? target->GetGuid() : 0);
    Send(message);
}

void KorvaneComm::SendSplashHit(PlayObjectInterface* target, PlayObjectInterface& projectile,
                                SplashHitMessage& message) {
    // No shooter is passed in, so the projectile is asked for it. The result may be null, which
    // ShowTrainingWarningFor accepts.
    ShowTrainingWarningFor(projectile.GetShooter(), target);
    if (target != nullptr && target->IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        // The hint names the projectile as its source, where SendHit names the shooter.
        HitHint hint(projectile.GetGuid(), target->GetGuid());
        Send(hint);
    }
    // The target parameter served the warning and the hint only. The message's own list of targets
    // must already be filled in by the caller and is not touched here.
    message.mTimestamp = CurrentTimestamp();
    message.mProjectileGuid = projectile.GetGuid();
    message.ClearPacked();
    Send(message);
}

void KorvaneComm::SendLash(PlayObjectInterface* shooter, PlayObjectInterface* target,
                           LashMessage& message) {
    // A lash gets the same training warning as a hit, but no hint is sent ahead of it.
    ShowTrainingWarningFor(shooter, target);
    message.mTimestamp = CurrentTimestamp();
    // Either side may be missing and then travels as guid 0.
    message.mGuid1 = shooter != nullptr ? shooter->GetGuid() : 0;
    message.mGuid2 = target != nullptr ? target->GetGuid() : 0;
    message.ClearPacked();
    Send(message);
}

void KorvaneComm::SendAIDamage(uint16_t guid1, uint16_t guid2, const PlayObjectInterface& source,
                               uint32_t value) {
    AIDamage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    // The three values are told apart by position alone: time, then the source's object class,
    // then the caller's value. Keep this order.
    message.mValues[0] = CurrentTimestamp();
    message.mValues[1] = source.GetObjectClassId();
    message.mValues[2] = value;
    Send(message);
}

// Common end of the collision senders: it writes the kind over whatever the message held, clears
// the packed form and sends. Kinds 0 and 1 come with a message filled by the caller; kinds 2 and 3
// are built by their senders from single values.
void KorvaneComm::SendCollision(uint32_t kind, GenericCollisionMsg& message) {
    message.mCollisionKind = kind;
    message.ClearPacked();
    Send(message);
}

void KorvaneComm::SendGenericCollision(GenericCollisionMsg& message) {
    SendCollision(0, message);
}

void KorvaneComm::SendGenericCollisionKind1(GenericCollisionMsg& message) {
    SendCollision(1, message);
}

void KorvaneComm::SendGenericCollisionKind2(uint16_t guid, uint32_t health, const float velocity[3],
                                            const float position[3], const float vector[3]) {
    // Describes one object against no second one: the fields for object 2 are not set and keep
    // what the message's constructor gave them.
    GenericCollisionMsg message;
    message.mObject1Guid = guid;
    message.mValue1 = health;
    // Any of the three vectors may be null and then travels as zeros.
    FILE_LOCAL::CopyThree(message.mObject1Velocity, velocity);
    FILE_LOCAL::CopyThree(message.mObject1Position, position);
    FILE_LOCAL::CopyThree(message.mValues, vector);
    SendCollision(2, message);
}

void KorvaneComm::SendGenericCollisionKind3(uint16_t guid, uint32_t value) {
    // Kind 3 carries just a guid and a value; no vector is set.
    GenericCollisionMsg message;
    message.mObject1Guid = guid;
    message.mValue1 = value;
    SendCollision(3, message);
}

// ---------------------------------------------------------------- vehicles

void KorvaneComm::SendMountVehicle(uint16_t mountingGuid, uint16_t vehicleGuid, uint32_t seat) {
    MountVehicleMsg message(mountingGuid, vehicleGuid, seat);
    Send(message);
}

void KorvaneComm::SendDismountVehicle(uint16_t guid, uint8_t flag1, uint8_t flag2) {
    DismountVehicleMsg message(guid, flag1, flag2);
    Send(message);
}

void KorvaneComm::SendDismountVehicleSimple(uint16_t guid) {
    // The usual dismount is the full one with the first flag 1 and the second 0.
    SendDismountVehicle(guid, 1, 0);
}

void KorvaneComm::SendMountVehicleCargo(uint16_t guid1, uint16_t guid2, uint16_t guid3,
                                        uint32_t mountPoint) {
    MountVehicleCargoMsg message(guid1, guid2, guid3, mountPoint);
    Send(message);
}

void KorvaneComm::SendDismountVehicleCargo(uint16_t guid1, uint16_t guid2, uint8_t flag1,
                                           uint8_t flag2, uint8_t flag3) {
    DismountVehicleCargoMsg message(guid1, guid2, flag1, flag2, flag3);
    Send(message);
}

void KorvaneComm::SendDismountVehicleCargoSimple(uint16_t guid1, uint16_t guid2, uint8_t flag2) {
    // Only the middle flag is left to the caller: passing 1 sends the flags 1, 1, 0, and passing 0
    // sends 1, 0, 0.
    SendDismountVehicleCargo(guid1, guid2, 1, flag2, 0);
}

void KorvaneComm::SendDismountBuilding(uint16_t guid1, uint16_t guid2) {
    DismountBuildingMsg message(guid1, guid2);
    Send(message);
}

void KorvaneComm::SendDeployRequest(uint16_t guid1, uint16_t guid2, uint32_t deployState,
                                    uint32_t value, const float position[3], uint8_t flag) {
    DeployRequestMessage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    message.mDeployState = deployState;
    message.mValue = value;
    message.mFlag = flag;
    // A null position is allowed and goes out as zeros.
    FILE_LOCAL::CopyThree(message.mPosition, position);
    Send(message);
}

void KorvaneComm::SendDroppodLaunchRequest(uint16_t guid, uint32_t value1, uint32_t value2,
                                           uint32_t value3) {
    DroppodLaunchRequestMessage message;
    message.mGuid = guid;
    message.mValue1 = value1;
    message.mValue2 = value2;
    message.mValue3 = value3;
    Send(message);
}

void KorvaneComm::SendInvalidTerrain(uint16_t avatarGuid, uint16_t vehicleGuid,
                                     uint8_t onInvalidTerrain, const float position[3]) {
    InvalidTerrainMessage message(avatarGuid, vehicleGuid, onInvalidTerrain, position);
    Send(message);
}

void KorvaneComm::SendZipLine(uint16_t avatarGuid, uint32_t action, int32_t pathIndex,
                              const float position[3], uint8_t flag) {
    ZipLineMessage message;
    message.mAvatarGuid = avatarGuid;
    message.mAction = action;
    message.mPathIndex = pathIndex;
    // As in SendDeployRequest, a null position becomes zeros.
    FILE_LOCAL::CopyThree(message.mPosition, position);
    message.mFlag = flag;
    Send(message);
}

// ---------------------------------------------------------------- attributes and actions

void KorvaneComm::SendKorvaneAttribute(uint16_t guid, uint32_t value, uint32_t selector) {
    // The 12 is a starting value; both paths below set the attribute again before sending.
    KorvaneAttributeMessage message(guid, 12, value);
    if (selector != 0) {
        // A nonzero selector sends one message: 1 gives attribute 10, 2 gives 11, 4 gives 13, and
        // any other value, such as 3, gives 12.
        message.mAttribute = selector == 1 ? 10u : selector == 2 ? 11u : selector == 4 ? 13u : 12u;
        Send(message);
        return;
    }
    // Selector 0 sends the same value under all four attributes, in the order 12, 10, 11, 13. One
    // message object is reused, so ClearPacked has to run after each change; otherwise a form
    // packed for the previous attribute could go out again.
    for (uint32_t attribute : {12u, 10u, 11u, 13u}) {
        message.mAttribute = attribute;
        message.ClearPacked();
        Send(message);
    }
}

void KorvaneComm::SendActionCancel(uint32_t actionKind, uint16_t guid1, uint16_t guid2) {
    // The action kind is this method's first argument but the constructor's last.
    ActionCancelMessage message(guid1, guid2, actionKind);
    Send(message);
}

void KorvaneComm::SendGenericObjectAction35(uint16_t weaponGuid) {
    // This 35 belongs to the object action message and comes with a guid. SendGenericAction35
    // sends the same number in a different message class, without an object.
    GenericObjectActionMessage message(weaponGuid, 35);
    Send(message);
}

void KorvaneComm::SendGenericObjectAction49(uint16_t weaponGuid) {
    GenericObjectActionMessage message(weaponGuid, 49);
    Send(message);
}

void KorvaneComm::SendGenericObjectActionAtPosition(uint16_t guid, const float position[3]) {
    // The middle value is fixed at 0; only guid and position vary.
    GenericObjectActionAtPositionMessage message(guid, 0, position);
    Send(message);
}

void KorvaneComm::SendGenericObjectAction2(uint16_t guid1, uint16_t guid2) {
    // The fixed 3 goes in front of the two guids.
    GenericObjectAction2Message message(3, guid1, guid2);
    Send(message);
}

// Shared by the numbered senders below, each of which supplies one fixed code or picks between
// two.
void KorvaneComm::SendGenericAction(uint32_t code) {
    GenericActionMessage message(code);
    // A code the message does not accept is dropped silently; the caller gets no sign that nothing
    // was sent.
    if (!message.IsValid()) {
        return;
    }
    Send(message);
}

void KorvaneComm::SendGenericAction10() {
    SendGenericAction(10);
}
void KorvaneComm::SendGenericAction11() {
    SendGenericAction(11);
}
void KorvaneComm::SendGenericAction15() {
    SendGenericAction(15);
}
void KorvaneComm::SendGenericAction16() {
    SendGenericAction(16);
}
void KorvaneComm::SendGenericAction17Or18(bool flag) {
    // True sends 17, false sends 18.
    SendGenericAction(flag ? 17 : 18);
}
void KorvaneComm::SendGenericAction19() {
    SendGenericAction(19);
}
void KorvaneComm::SendGenericAction20() {
    SendGenericAction(20);
}
void KorvaneComm::SendGenericAction21() {
    SendGenericAction(21);
}
void KorvaneComm::SendGenericAction28() {
    SendGenericAction(28);
}
void KorvaneComm::SendGenericAction29() {
    SendGenericAction(29);
}
void KorvaneComm::SendGenericAction30() {
    SendGenericAction(30);
}
void KorvaneComm::SendGenericAction34() {
    SendGenericAction(34);
}
void KorvaneComm::SendGenericAction35() {
    SendGenericAction(35);
}
void KorvaneComm::SendGenericAction36Or37(bool flag) {
    // The same pattern as for 17 and 18: true sends 36, false sends 37.
    SendGenericAction(flag ? 36 : 37);
}
void KorvaneComm::SendGenericAction40() {
    SendGenericAction(40);
}

// ---------------------------------------------------------------- items and terminals

void KorvaneComm::SendUseItem(UseItemMessage& message) {
    Send(message);
}

void KorvaneComm::SendUnuseItem(uint16_t avatarGuid, uint16_t objectGuid) {
    UnuseItemMessage message(avatarGuid, objectGuid);
    Send(message);
}

void KorvaneComm::SendRequestDestroy(uint16_t guid) {
    RequestDestroyMessage message(guid);
    Send(message);
}

void KorvaneComm::SendMoveItem(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e) {
    // Five guids of one type are passed straight through, so a mix-up in their order would compile
    // without complaint.
    MoveItemMessage message(a, b, c, d, e);
    Send(message);
}

void KorvaneComm::SendPickupItem(uint16_t guid1, uint16_t guid2, uint32_t value1, uint32_t value2) {
    PickupItemMessage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    message.mValue1 = value1;
    message.mValue2 = value2;
    Send(message);
}

void KorvaneComm::SendLootItem(uint16_t guid1, uint16_t guid2) {
    LootItemMessage message(guid1, guid2);
    Send(message);
}

void KorvaneComm::SendDropItem(uint16_t guid) {
    DropItemMessage message(guid);
    Send(message);
}

void KorvaneComm::SendObjectHeld(uint16_t avatarGuid, int32_t heldSlot) {
    // The slot comes first in the message although it is the second argument here, and a fixed 0
    // closes it.
    ObjectHeldMessage message(heldSlot, avatarGuid, 0);
    Send(message);
}

void KorvaneComm::SendItemTransaction(uint16_t terminalGuid, uint32_t transactionType,
                                      uint32_t value1, const char* itemName, uint32_t value2,
                                      uint32_t value3) {
    ItemTransactionMessage message;
    message.mTerminalGuid = terminalGuid;
    message.mTransactionType = transactionType;
    message.mValue1 = value1;
    // The name goes in through a setter, while the other fields are written directly.
    message.SetItemName(itemName);
    message.mValue2 = value2;
    message.mValue3 = value3;
    Send(message);
}

void KorvaneComm::SendProximityTerminalUse(uint16_t objectGuid, uint16_t terminalGuid) {
    // The third value is fixed at 0.
    ProximityTerminalUseMessage message(objectGuid, terminalGuid, 0);
    Send(message);
}

void KorvaneComm::SendFacilityBenefitShieldChargeRequest(uint16_t guid) {
    FacilityBenefitShieldChargeRequestMessage message(guid);
    Send(message);
}

void KorvaneComm::SendRespawnAMSInfo(uint16_t vehicleGuid, uint8_t flag, uint32_t count) {
    RespawnAMSInfoMessage message(vehicleGuid, flag, count);
    Send(message);
}

void KorvaneComm::SendMissionAction(const std::string& name) {
    // The action is fixed at 1; the caller chooses just the mission's name.
    MissionActionMessage message(1);
    message.SetName(name);
    Send(message);
}

void KorvaneComm::SendAvatarImplant(uint32_t implant) {
    // Differs from SendAvatarImplantWithFlag in the last value alone: 0 here, 1 there. The leading
    // 0 and 3 are the same in both.
    AvatarImplantMessage message(0, 3, implant, 0);
    Send(message);
}

void KorvaneComm::SendAvatarImplantWithFlag(uint32_t implant) {
    AvatarImplantMessage message(0, 3, implant, 1);
    Send(message);
}

// ---------------------------------------------------------------- chat, shortcuts, reports

void KorvaneComm::SendChat(uint32_t chatType, const std::u16string& text) {
    // Built before the choice below, because the server and the local display take the same
    // message.
    ChatMsg message;
    message.mChatType = chatType;
    message.SetWideText(text);
    // Chat type 0 stays local even on a live connection, and without a connection every type does.
    if (IsConnected() && chatType != 0) {
        Send(message);
        return;
    }
    // Shown here as if the server had sent it; nothing travels.
    if (mReceivers.hud != nullptr) {
        // With no HUD either, the text is dropped.
        mReceivers.hud->DisplayIncomingChat(message);
    }
}

void KorvaneComm::SendEmote(uint16_t guid, uint32_t emote) {
    EmoteMsg message(guid, emote);
    Send(message);
}

void KorvaneComm::SendCreateShortcut(uint16_t guid, const Shortcut& shortcut) {
    CreateShortcutMessage message(shortcut);
    // The constructor takes the shortcut alone, so the guid has to be set before sending.
    message.mGuid = guid;
    Send(message);
}

void KorvaneComm::SendChangeShortcutBank(uint16_t guid, uint32_t bank) {
    ChangeShortcutBankMessage message;
    message.mGuid = guid;
    message.mBank = bank;
    Send(message);
}

void KorvaneComm::SendFavoritesRequest(uint16_t guid, uint32_t list, uint32_t index,
                                       const std::u16string& name) {
    FavoritesRequest message;
    message.mGuid = guid;
    message.mList = list;
    // Adding and deleting share one message class, and this field decides which is meant. Only the
    // add carries a name.
    message.mAction = FavoritesRequest::kActionAdd;
    message.mIndex = index;
    message.SetName(name);
    Send(message);
}

void KorvaneComm::SendFavoritesDelete(uint16_t guid, uint32_t list, uint32_t index) {
    FavoritesRequest message;
    message.mGuid = guid;
    message.mList = list;
    // No name is set: guid, list and index are enough to find the entry.
    message.mAction = FavoritesRequest::kActionDelete;
    message.mIndex = index;
    Send(message);
}

void KorvaneComm::SendSquadOrderResponse(uint32_t order, uint8_t accepted) {
    SquadOrderResponse message(order, accepted);
    Send(message);
}

void KorvaneComm::SendAvatarSearchCriteria(uint16_t guid, const uint8_t criteria[6]) {
    AvatarSearchCriteriaMessage message;
    message.mGuid = guid;
    // The 6 in the parameter list is not enforced by the language, since the array arrives as a
    // pointer. The caller must supply at least kCriteriaSize readable bytes, and null is not
    // allowed.
    std::memcpy(message.mCriteria, criteria, AvatarSearchCriteriaMessage::kCriteriaSize);
    Send(message);
}

void KorvaneComm::SendBugReport(BugReportMessage& message) {
    Send(message);
}

void KorvaneComm::SendVoiceHostRequest(uint16_t guid, uint32_t value) {
    VoiceHostRequest message;
    // Flag 0 marks the request without data; SendVoiceHostRequest2 sends the same class with flag
    // 1 and a data block.
    message.mFlag = 0;
    message.mGuid = guid;
    message.mValue = value;
    Send(message);
}

void KorvaneComm::SendVoiceHostRequest2(uint16_t guid, uint32_t value,
                                        const std::vector<uint8_t>& data) {
    VoiceHostRequest message;
    message.mFlag = 1;
    message.mGuid = guid;
    message.mValue = value;
    // The data is set only along with flag 1, so the two should be changed together.
    message.mData = data;
    Send(message);
}

void KorvaneComm::SendVoiceHostKill() {
    VoiceHostKill message;
    Send(message);
}

// ---------------------------------------------------------------- spawning and zoning

void KorvaneComm::SendReleaseAvatarRequest() {
    ReleaseAvatarRequestMessage message;
    Send(message);
}

void KorvaneComm::SendSpawnRequest(uint32_t value1, uint16_t value2, uint32_t value4) {
    SpawnRequestMessage message;
    message.SetValue1(value1);
    message.SetValue2(value2);
    // The setters skip from 2 to 4: the third value is not set here and keeps the message's own
    // default.
    message.SetValue4(value4);
    Send(message);
}

void KorvaneComm::SendBeginZoning() {
    BeginZoningMessage message;
    // The message leaves before the timestamp is reset. When the server starts the zoning, the
    // dispatcher's OnBeginZoning sends its answer itself and does not come through here, so the
    // reset and the weather step below belong to this path alone.
    Send(message);
    if (mTimestamp) {
        mTimestamp->Reset();
    }
    if (mReceivers.game != nullptr) {
        // The switch says whether the effects are off, the game wants to know whether they are on,
        // hence the negation: a set switch passes false.
        mReceivers.game->SetWeatherEffects(!NetSessionSwitches::AreWeatherEffectsOff());
    }
}
