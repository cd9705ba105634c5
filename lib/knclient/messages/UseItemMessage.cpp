/*
 * Lays out item, inventory and terminal messages on the wire. Each TransferFields runs through its
 * members in a fixed order, for reading and writing alike, and no field depends on another, so the
 * same fields travel whatever their values. Where a width is smaller than the member's type, only
 * the low bits travel. Changing an order or a width changes the format for both ends.
 */
#include "knclient/messages/UseItemMessage.h"

#include <cstring>

void UseItemMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("userGuid", mUserGuid, 16);
    fields.Unsigned("itemGuid", mItemGuid, 16);
    fields.Unsigned("guid3", mGuid3, 16);
    fields.Unsigned("value1", mValue1, 32);
    fields.Flag("flag", mFlag);
    fields.Position("firstPosition", mFirstPosition[0], mFirstPosition[1], mFirstPosition[2]);
    fields.Position("secondPosition", mSecondPosition[0], mSecondPosition[1], mSecondPosition[2]);
    fields.Angles8(mAngles);
    fields.Unsigned("value2", mValue2, 32);
}

void MoveItemMessage::TransferFields(NetMessageFields& fields) {
    // mValues is already in wire order, while the names follow the constructor's argument
    // positions: MoveItemMessage(1, 2, 3, 4, 5) stores and sends 4, 1, 2, 3, 5, and the leading 4
    // is value4.
    static const char* const kNames[5] = {"value4", "value1", "value2", "value3", "value5"};
    for (int i = 0; i < 5; ++i) {
        fields.Unsigned(kNames[i], mValues[i], 16);
    }
}

void ObjectDetachMessage::TransferFields(NetMessageFields& fields) {
    // Parent first, then child: both are 16-bit guids, so a swap would still read without
    // complaint.
    fields.Unsigned("parentGuid", mParentGuid, 16);
    fields.Unsigned("childGuid", mChildGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Angle8("orientationX", mOrientation[0]);
    fields.Angle8("orientationY", mOrientation[1]);
    fields.Angle8("orientationZ", mOrientation[2]);
}

void RequestDestroyMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
}

void PickupItemMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    // Eight bits of a 32-bit member: 300 would arrive as 44.
    fields.Unsigned("value1", mValue1, 8);
    fields.Unsigned("value2", mValue2, 16);
}

void DropItemMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("itemGuid", mItemGuid, 16);
}

void InventoryStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    // Ten bits hold 0 to 1023.
    fields.Unsigned("value1", mValue1, 10);
    fields.Unsigned("value2", mValue2, 16);
    fields.Unsigned("value3", mValue3, 32);
}

void ItemTransactionMessage::SetItemName(const char* name) {
    // Clearing the array first removes the rest of a longer earlier name and keeps the 64th byte
    // zero as terminator; a null name leaves the text empty.
    std::memset(mItemName, 0, sizeof mItemName);
    if (name != nullptr) {
        std::strncpy(mItemName, name, kNameCapacity - 1);
    }
    ClearPacked();
}

void ItemTransactionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("terminalGuid", mTerminalGuid, 16);
    fields.Unsigned("transactionType", mTransactionType, 3);
    fields.Unsigned("value1", mValue1, 16);
    fields.CharString("itemName", mItemName, kNameCapacity);
    fields.Unsigned("value2", mValue2, 8);
    fields.Unsigned("value3", mValue3, 16);
}

// The fields take 16 + 3 + 2 + 4 = 25 bits, so the action runs to 7, the implant to 3 and the last
// value to 15.
void AvatarImplantMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("action", mAction, 3);
    fields.Unsigned("implant", mImplant, 2);
    fields.Unsigned("lastValue", mLastValue, 4);
}

DeployObjectMessage::DeployObjectMessage(uint16_t weaponGuid, const float position[3],
                                         const uint32_t orientation[3], uint32_t value1,
                                         uint32_t value2)
    : mWeaponGuid(weaponGuid), mValue1(value1), mValue2(value2) {
    // Both array parameters are really pointers, so the caller must supply three readable elements
    // for each; the message keeps copies.
    for (int i = 0; i < 3; ++i) {
        mPosition[i] = position[i];
        mAngles[i] = orientation[i];
    }
}

void DeployObjectMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    // Goes ahead of the position, unlike in the constructor, where both values come last.
    fields.Unsigned("value1", mValue1, 32);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Angles8(mAngles);
    fields.Unsigned("value2", mValue2, 32);
}

void FacilityBenefitShieldChargeRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("shieldGuid", mObjectGuid, 16);
}

void ProximityTerminalUseMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("terminalGuid", mTerminalGuid, 16);
    fields.Flag("flag", mFlag);
}

void OrderTerminalBugMessage::TransferFields(NetMessageFields& fields) {
    // Two bits hold 0 to 3, which leaves room for 3 as the mark for no empire.
    fields.Unsigned("buildingEmpire", mBuildingEmpire, 2);
    fields.Unsigned("captureEmpire", mCaptureEmpire, 2);
    fields.Unsigned("hackingEmpire", mHackingEmpire, 2);
}
