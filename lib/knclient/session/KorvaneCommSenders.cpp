// The world session's upstream senders: one per kind of request.  Each builds
// its message on the stack, fills it from its arguments and the fixed values
// of its kind, and hands it to the send path with the delivery its class
// always uses.

#include <cstring>

#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/NetworkTimestamp.h"

namespace kncommsenders_detail {

constexpr bool kReliable = true;
constexpr bool kUnreliable = false;

void CopyThree(float (&to)[3], const float* from) {
    for (int i = 0; i < 3; ++i) {
        to[i] = from != nullptr ? from[i] : 0.0f;
    }
}

void CopyThree(uint32_t (&to)[3], const uint32_t* from) {
    for (int i = 0; i < 3; ++i) {
        to[i] = from != nullptr ? from[i] : 0u;
    }
}

}  // namespace kncommsenders_detail

uint32_t KorvaneComm::CurrentTimestamp() const {
    return mTimestamp ? mTimestamp->Now() : 0u;
}

// ---------------------------------------------------------------- characters and state

void KorvaneComm::SendCharacterCreateRequest(const std::u16string& name, uint8_t head,
                                             uint8_t voice, uint8_t gender, uint8_t empire) {
    CharacterCreateRequestMessage message(name, head, voice, gender, empire);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendCharacterRequest(uint32_t characterId) {
    CharacterRequestMessage message(characterId, 1);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendCharacterRequestAction(uint32_t characterId, bool flag) {
    CharacterRequestMessage message(characterId, flag ? 3u : 0u);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendPlayerStateUpstream(const PlayerStateUpstreamValues& state) {
    PlayerStateMessageUpstream message;
    message.Reset();
    message.mTimestamp = CurrentTimestamp();
    message.mObjectGuid = state.objectGuid;
    kncommsenders_detail::CopyThree(message.mPosition, state.position);
    kncommsenders_detail::CopyThree(message.mVelocity, state.velocity);
    kncommsenders_detail::CopyThree(message.mAngles, state.angles);
    message.mStateValue = state.stateValue;
    message.SetFlag(0, state.flags[0]);
    message.SetFlag(1, state.flags[1]);
    message.SetFlag(2, state.flags[2]);
    message.SetFlag3(state.flags[3]);
    message.mValue1 = state.value1;
    message.mValue2 = state.value2;
    message.ClearPacked();
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendKeepAlive() {
    KeepAliveMessage message(CurrentTimestamp());
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendChildObjectState(uint16_t guid, uint32_t angle1, uint32_t angle2) {
    ChildObjectStateMessage message(guid, angle1, angle2);
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendVehicleState(const VehicleStateValues& state) {
    VehicleStateMessage message;
    message.mObjectGuid = state.objectGuid;
    message.mStateValue = state.stateValue;
    kncommsenders_detail::CopyThree(message.mPosition, state.position);
    kncommsenders_detail::CopyThree(message.mAngles, state.angles);
    kncommsenders_detail::CopyThree(message.mVelocity, state.velocity);
    message.SetExtraValue(state.extraValue);
    message.mValue1 = state.value1 + 1;
    message.SetValue2(state.value2);
    message.SetControlValue(state.controlValue);
    message.mFlag1 = state.flag1;
    message.mFlag2 = state.flag2;
    message.ClearPacked();
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendFrameVehicleState(const FrameVehicleStateValues& state) {
    FrameVehicleStateMessage message;
    message.mObjectGuid = state.objectGuid;
    message.mStateValue = state.stateValue;
    kncommsenders_detail::CopyThree(message.mPosition, state.position);
    kncommsenders_detail::CopyThree(message.mAngles, state.angles);
    kncommsenders_detail::CopyThree(message.mVelocity, state.velocity);
    message.mFlag1 = state.flag1;
    message.mValue1 = state.value1;
    message.mValue2 = state.value2;
    message.mFlag2 = state.flag2;
    message.mFlag3 = state.flag3;
    message.mFlag4 = state.flag4;
    message.SetTenths(state.tenths);
    message.mFloat1 = state.float1;
    message.mFloat2 = state.float2;
    message.ClearPacked();
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendVehicleSubState(const VehicleSubStateValues& state) {
    VehicleSubStateMessage message;
    message.mObjectGuid = state.objectGuid;
    message.mValue1 = state.value1;
    kncommsenders_detail::CopyThree(message.mFloats, state.floats);
    kncommsenders_detail::CopyThree(message.mAngles, state.angles);
    kncommsenders_detail::CopyThree(message.mVelocity, state.velocity);
    message.mFlag1 = state.flag1;
    message.SetSubFlags(state.subFlagMask);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendAvatarGrenadeState(uint16_t guid, uint32_t state) {
    AvatarGrenadeStateMessage message(guid, state);
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

void KorvaneComm::SendAvatarJump() {
    AvatarJumpMessage message(1);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendProjectileState(const ProjectileStateValues& state) {
    ProjectileStateMessage message;
    message.mObjectGuid = state.objectGuid;
    kncommsenders_detail::CopyThree(message.mPosition, state.position);
    kncommsenders_detail::CopyThree(message.mVelocity, state.velocity);
    kncommsenders_detail::CopyThree(message.mAngles, state.angles);
    message.mValue1 = state.value1;
    message.mFlag = state.flag;
    message.mValue2 = state.value2;
    SendNetMessage(message, kncommsenders_detail::kUnreliable);
}

// ---------------------------------------------------------------- weapons

void KorvaneComm::SendChangeFireMode(uint16_t weaponGuid, uint32_t fireMode) {
    ChangeFireModeMessage message(weaponGuid, fireMode);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendChangeFireState(uint16_t weaponGuid, uint32_t firingState) {
    ChangeFireStateMessage message(weaponGuid, firingState);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendWeaponFire(const WeaponFireMessage::Shot& shot) {
    WeaponFireMessage message(CurrentTimestamp(), shot);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendWeaponDryFire(uint16_t weaponGuid) {
    WeaponDryFireMessage message(weaponGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendWeaponJammed(uint16_t weaponGuid) {
    WeaponJammedMessage message(weaponGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendWeaponDelayFire(uint16_t weaponGuid) {
    WeaponDelayFireMessage message(CurrentTimestamp(), weaponGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendWeaponLazeTargetPosition(uint16_t weaponGuid,
                                               const float outermostParentPosition[3],
                                               const float targetPosition[3]) {
    WeaponLazeTargetPositionMessage message(weaponGuid, outermostParentPosition, targetPosition);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDeployObject(uint16_t weaponGuid, uint32_t deployValue,
                                   const float position[3], const uint32_t orientation[3],
                                   uint32_t value) {
    DeployObjectMessage message(weaponGuid, position, orientation, deployValue, value);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendChangeAmmo(uint16_t weaponGuid, uint32_t value) {
    ChangeAmmoMessage message(weaponGuid, value);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendReload(uint16_t weaponGuid) {
    ReloadMessage message(weaponGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendLongRangeProjectileInfo(uint16_t guid, const float position[3],
                                              const float velocity[3]) {
    LongRangeProjectileInfoMessage message(guid, position, velocity);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

// ---------------------------------------------------------------- hits and collisions

void KorvaneComm::ShowTrainingWarningFor(PlayObjectInterface* shooter,
                                         PlayObjectInterface* target) {
    if (shooter == nullptr || !shooter->IsTraining()) {
        return;
    }
    // A missing target is exempt.
    if (target == nullptr || target->IsExemptFromTrainingWarning()) {
        return;
    }
    if (shooter->GetEmpire() != target->GetEmpire()) {
        return;
    }
    if (mReceivers.hud != nullptr) {
        mReceivers.hud->ShowTrainingWarning();
    }
}

void KorvaneComm::SendHit(PlayObjectInterface* shooter, PlayObjectInterface* target,
                          PlayObjectInterface& projectile, const HitValues& values) {
    ShowTrainingWarningFor(shooter, target);
    if (shooter != nullptr && target != nullptr &&
        target->IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        HitHint hint(shooter->GetGuid(), target->GetGuid());
        SendNetMessage(hint, kncommsenders_detail::kUnreliable);
    }
    HitMessage message(CurrentTimestamp(), target != nullptr ? target->GetGuid() : 0,
                       projectile.GetGuid(), values.referencePosition, values.hitPosition,
                       values.flag1, values.hitKind, values.positionsWanted, values.flag2,
                       values.extraGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendSplashHit(PlayObjectInterface* target, PlayObjectInterface& projectile,
                                const SplashHitValues& values) {
    ShowTrainingWarningFor(projectile.GetShooter(), target);
    if (target != nullptr && target->IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        HitHint hint(projectile.GetGuid(), target->GetGuid());
        SendNetMessage(hint, kncommsenders_detail::kUnreliable);
    }
    SplashHitMessage message;
    message.mTimestamp = CurrentTimestamp();
    message.mProjectileGuid = projectile.GetGuid();
    kncommsenders_detail::CopyThree(message.mPosition, values.position);
    message.mValue1 = values.value1;
    message.mKind = values.kind;
    kncommsenders_detail::CopyThree(message.mVelocity, values.velocity);
    message.SetExtraGuid(values.extraGuid);
    message.mValue2 = values.value2;
    for (const SplashHitMessage::Target& entry : values.targets) {
        message.AddTarget(entry);
    }
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendLash(PlayObjectInterface* shooter, PlayObjectInterface* target,
                           const LashValues& values) {
    ShowTrainingWarningFor(shooter, target);
    LashMessage message;
    message.mTimestamp = CurrentTimestamp();
    message.mGuid1 = shooter != nullptr ? shooter->GetGuid() : 0;
    message.mGuid2 = target != nullptr ? target->GetGuid() : 0;
    message.mGuid3 = values.guid3;
    kncommsenders_detail::CopyThree(message.mPosition, values.position);
    message.mKind = values.kind;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendAIDamage(uint16_t guid1, uint16_t guid2, const PlayObjectInterface& source,
                               uint32_t value) {
    AIDamage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    message.mValues[0] = CurrentTimestamp();
    message.mValues[1] = source.GetObjectClassId();
    message.mValues[2] = value;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendCollision(uint32_t kind, const CollisionValues& values) {
    GenericCollisionMsg message;
    message.mCollisionKind = kind;
    message.mObject1Guid = values.object1Guid;
    message.mObject2Guid = values.object2Guid;
    message.mValue1 = values.value1;
    message.mValue2 = values.value2;
    kncommsenders_detail::CopyThree(message.mObject1Velocity, values.object1Velocity);
    kncommsenders_detail::CopyThree(message.mObject2Velocity, values.object2Velocity);
    kncommsenders_detail::CopyThree(message.mObject1Position, values.object1Position);
    kncommsenders_detail::CopyThree(message.mObject2Position, values.object2Position);
    kncommsenders_detail::CopyThree(message.mValues, values.values);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericCollision(const CollisionValues& values) {
    SendCollision(0, values);
}

void KorvaneComm::SendGenericCollisionKind1(const CollisionValues& values) {
    SendCollision(1, values);
}

void KorvaneComm::SendGenericCollisionKind2(const float position1[3], const float position2[3],
                                            const float vector[3]) {
    CollisionValues values;
    kncommsenders_detail::CopyThree(values.object1Position, position1);
    kncommsenders_detail::CopyThree(values.object2Position, position2);
    kncommsenders_detail::CopyThree(values.object1Velocity, vector);
    SendCollision(2, values);
}

void KorvaneComm::SendGenericCollisionKind3(uint16_t guid, uint32_t value) {
    CollisionValues values;
    values.object1Guid = guid;
    values.value1 = value;
    SendCollision(3, values);
}

// ---------------------------------------------------------------- vehicles

void KorvaneComm::SendMountVehicle(uint16_t mountingGuid, uint16_t vehicleGuid, uint32_t seat) {
    MountVehicleMsg message(mountingGuid, vehicleGuid, seat);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDismountVehicle(uint16_t guid, uint8_t flag1, uint8_t flag2) {
    DismountVehicleMsg message(guid, flag1, flag2);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDismountVehicleSimple(uint16_t guid) {
    SendDismountVehicle(guid, 1, 0);
}

void KorvaneComm::SendMountVehicleCargo(uint16_t guid1, uint16_t guid2, uint16_t guid3,
                                        uint32_t mountPoint) {
    MountVehicleCargoMsg message(guid1, guid2, guid3, mountPoint);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDismountVehicleCargo(uint16_t guid1, uint16_t guid2, uint8_t flag1,
                                           uint8_t flag2, uint8_t flag3) {
    DismountVehicleCargoMsg message(guid1, guid2, flag1, flag2, flag3);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDismountVehicleCargoSimple(uint16_t guid1, uint16_t guid2, uint8_t flag2) {
    SendDismountVehicleCargo(guid1, guid2, 1, flag2, 0);
}

void KorvaneComm::SendDismountBuilding(uint16_t guid1, uint16_t guid2) {
    DismountBuildingMsg message(guid1, guid2);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDeployRequest(uint16_t guid1, uint16_t guid2, uint32_t deployState,
                                    uint32_t value, const float position[3], uint8_t flag) {
    DeployRequestMessage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    message.mDeployState = deployState;
    message.mValue = value;
    message.mFlag = flag;
    kncommsenders_detail::CopyThree(message.mPosition, position);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDroppodLaunchRequest(uint16_t guid, uint32_t value1, uint32_t value2,
                                           uint32_t value3) {
    DroppodLaunchRequestMessage message;
    message.mGuid = guid;
    message.mValue1 = value1;
    message.mValue2 = value2;
    message.mValue3 = value3;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendInvalidTerrain(uint16_t avatarGuid, uint16_t vehicleGuid,
                                     uint8_t onInvalidTerrain, const float position[3]) {
    InvalidTerrainMessage message(avatarGuid, vehicleGuid, onInvalidTerrain, position);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendZipLine(uint16_t avatarGuid, uint32_t action, int32_t pathIndex,
                              const float position[3], uint8_t flag) {
    ZipLineMessage message;
    message.mAvatarGuid = avatarGuid;
    message.mAction = action;
    message.mPathIndex = pathIndex;
    kncommsenders_detail::CopyThree(message.mPosition, position);
    message.mFlag = flag;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

// ---------------------------------------------------------------- attributes and actions

void KorvaneComm::SendKorvaneAttribute(uint16_t guid, uint32_t value, uint32_t selector) {
    KorvaneAttributeMessage message(guid, 12, value);
    if (selector != 0) {
        message.mAttribute = selector == 1 ? 10u : selector == 2 ? 11u : selector == 4 ? 13u : 12u;
        SendNetMessage(message, kncommsenders_detail::kReliable);
        return;
    }
    for (uint32_t attribute : {12u, 10u, 11u, 13u}) {
        message.mAttribute = attribute;
        message.ClearPacked();
        SendNetMessage(message, kncommsenders_detail::kReliable);
    }
}

void KorvaneComm::SendActionCancel(uint32_t actionKind, uint16_t guid1, uint16_t guid2) {
    ActionCancelMessage message(guid1, guid2, actionKind);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericObjectAction35(uint16_t weaponGuid) {
    GenericObjectActionMessage message(weaponGuid, 35);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericObjectAction49(uint16_t weaponGuid) {
    GenericObjectActionMessage message(weaponGuid, 49);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericObjectActionAtPosition(uint16_t guid, const float position[3]) {
    GenericObjectActionAtPositionMessage message(guid, 0, position);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericObjectAction2(uint16_t guid1, uint16_t guid2) {
    GenericObjectAction2Message message(3, guid1, guid2);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendGenericAction(uint32_t code) {
    GenericActionMessage message(code);
    if (!message.IsValid()) {
        return;
    }
    SendNetMessage(message, kncommsenders_detail::kReliable);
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
    SendGenericAction(flag ? 36 : 37);
}
void KorvaneComm::SendGenericAction40() {
    SendGenericAction(40);
}

// ---------------------------------------------------------------- items and terminals

void KorvaneComm::SendUseItem(const UseItemValues& values) {
    UseItemMessage message;
    message.mUserGuid = values.userGuid;
    message.mItemGuid = values.itemGuid;
    message.mGuid3 = values.guid3;
    message.mValue1 = values.value1;
    message.mFlag = values.flag;
    kncommsenders_detail::CopyThree(message.mFirstPosition, values.firstPosition);
    kncommsenders_detail::CopyThree(message.mSecondPosition, values.secondPosition);
    kncommsenders_detail::CopyThree(message.mAngles, values.orientation);
    message.mValue2 = values.value2;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendUnuseItem(uint16_t avatarGuid, uint16_t objectGuid) {
    UnuseItemMessage message(avatarGuid, objectGuid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendRequestDestroy(uint16_t guid) {
    RequestDestroyMessage message(guid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendMoveItem(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e) {
    MoveItemMessage message(a, b, c, d, e);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendPickupItem(uint16_t guid1, uint16_t guid2, uint32_t value1, uint32_t value2) {
    PickupItemMessage message;
    message.mGuid1 = guid1;
    message.mGuid2 = guid2;
    message.mValue1 = value1;
    message.mValue2 = value2;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendLootItem(uint16_t guid1, uint16_t guid2) {
    LootItemMessage message(guid1, guid2);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendDropItem(uint16_t guid) {
    DropItemMessage message(guid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendObjectHeld(uint16_t avatarGuid, int32_t heldSlot) {
    ObjectHeldMessage message(heldSlot, avatarGuid, 0);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendItemTransaction(uint16_t terminalGuid, uint32_t transactionType,
                                      uint32_t value1, const char* itemName, uint32_t value2,
                                      uint32_t value3) {
    ItemTransactionMessage message;
    message.mTerminalGuid = terminalGuid;
    message.mTransactionType = transactionType;
    message.mValue1 = value1;
    message.SetItemName(itemName);
    message.mValue2 = value2;
    message.mValue3 = value3;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendProximityTerminalUse(uint16_t objectGuid, uint16_t terminalGuid) {
    ProximityTerminalUseMessage message(objectGuid, terminalGuid, 0);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendFacilityBenefitShieldChargeRequest(uint16_t guid) {
    FacilityBenefitShieldChargeRequestMessage message(guid);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendRespawnAMSInfo(uint16_t vehicleGuid, uint8_t flag, uint32_t count) {
    RespawnAMSInfoMessage message(vehicleGuid, flag, count);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendMissionAction(const std::string& name) {
    MissionActionMessage message(1);
    message.SetName(name);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendAvatarImplant(uint32_t implant) {
    AvatarImplantMessage message(0, 3, implant, 0);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendAvatarImplantWithFlag(uint32_t implant) {
    AvatarImplantMessage message(0, 3, implant, 1);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

// ---------------------------------------------------------------- chat, shortcuts, reports

void KorvaneComm::SendChat(uint32_t chatType, const std::u16string& text) {
    ChatMsg message;
    message.mChatType = chatType;
    message.SetWideText(text);
    if (IsConnected() && chatType != 0) {
        SendNetMessage(message, kncommsenders_detail::kReliable);
        return;
    }
    // Shown here as if the server had sent it; nothing travels.
    if (mReceivers.hud != nullptr) {
        mReceivers.hud->DisplayIncomingChat(message);
    }
}

void KorvaneComm::SendEmote(uint16_t guid, uint32_t emote) {
    EmoteMsg message(guid, emote);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendCreateShortcut(uint16_t guid, const Shortcut& shortcut) {
    CreateShortcutMessage message(shortcut);
    message.mGuid = guid;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendChangeShortcutBank(uint16_t guid, uint32_t bank) {
    ChangeShortcutBankMessage message;
    message.mGuid = guid;
    message.mBank = bank;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendFavoritesRequest(uint16_t guid, uint32_t list, uint32_t index,
                                       const std::u16string& name) {
    FavoritesRequest message;
    message.mGuid = guid;
    message.mList = list;
    message.mAction = FavoritesRequest::kActionAdd;
    message.mIndex = index;
    message.SetName(name);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendFavoritesDelete(uint16_t guid, uint32_t list, uint32_t index) {
    FavoritesRequest message;
    message.mGuid = guid;
    message.mList = list;
    message.mAction = FavoritesRequest::kActionDelete;
    message.mIndex = index;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendSquadOrderResponse(uint32_t order, uint8_t accepted) {
    SquadOrderResponse message(order, accepted);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendAvatarSearchCriteria(uint16_t guid, const uint8_t criteria[6]) {
    AvatarSearchCriteriaMessage message;
    message.mGuid = guid;
    std::memcpy(message.mCriteria, criteria, AvatarSearchCriteriaMessage::kCriteriaSize);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendBugReport(const BugReportValues& report) {
    BugReportMessage message;
    message.mValue1 = report.value1;
    message.mValue2 = report.value2;
    message.mText = report.text;
    for (int i = 0; i < 3; ++i) {
        message.mCategories[i] = report.categories[i];
    }
    message.mValue3 = report.value3;
    kncommsenders_detail::CopyThree(message.mPosition, report.position);
    message.mSummary = report.summary;
    message.mDescription = report.description;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendVoiceHostRequest(uint16_t guid, uint32_t value) {
    VoiceHostRequest message;
    message.mFlag = 0;
    message.mGuid = guid;
    message.mValue = value;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendVoiceHostRequest2(uint16_t guid, uint32_t value,
                                        const std::vector<uint8_t>& data) {
    VoiceHostRequest message;
    message.mFlag = 1;
    message.mGuid = guid;
    message.mValue = value;
    message.mData = data;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendVoiceHostKill() {
    VoiceHostKill message;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

// ---------------------------------------------------------------- spawning and zoning

void KorvaneComm::SendReleaseAvatarRequest() {
    ReleaseAvatarRequestMessage message;
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendSpawnRequest(uint32_t value1, uint16_t value2, uint32_t value4) {
    SpawnRequestMessage message;
    message.SetValue1(value1);
    message.SetValue2(value2);
    message.SetValue4(value4);
    SendNetMessage(message, kncommsenders_detail::kReliable);
}

void KorvaneComm::SendBeginZoning() {
    BeginZoningMessage message;
    SendNetMessage(message, kncommsenders_detail::kReliable);
    if (mTimestamp) {
        mTimestamp->Reset();
    }
    if (mReceivers.game != nullptr) {
        mReceivers.game->SetWeatherEffects(!NetSessionSwitches::AreWeatherEffectsOff());
    }
}
