/*
 * Defines the wire layout of the mounting, cargo, deployment and drop pod messages. One
 * TransferFields per type serves both reading and writing, so the order and widths of its calls
 * are the format itself, and changing either breaks agreement with the other end.
 */
#include "knclient/messages/MountVehicleMsg.h"

void MountVehicleMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("mountingGuid", mMountingGuid, 16);
    fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
    // The member is 32 bits wide but the wire has room for 0 to 255 only.
    fields.Unsigned("seat", mSeat, 8);
}

void DismountVehicleMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("dismountingGuid", mGuid, 16);
    fields.Flag("flag1", mFlag1);
    fields.Flag("flag2", mFlag2);
}

void MountVehicleCargoMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    fields.Unsigned("guid3", mGuid3, 16);
    fields.Unsigned("mountPoint", mMountPoint, 8);
}

void DismountVehicleCargoMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    // The array has no count on the wire: its three flags go out singly, in index order.
    fields.Flag("flag1", mFlags[0]);
    fields.Flag("flag2", mFlags[1]);
    fields.Flag("flag3", mFlags[2]);
}

void DeployRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    // State and value share one byte's worth of bits: 3 bits for 0 to 7, then 5 bits for 0 to 31.
    fields.Unsigned("deployState", mDeployState, 3);
    fields.Unsigned("value", mValue, 5);
    fields.Flag("flag", mFlag);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
}

void DroppodLaunchRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    // Half the width of its 32-bit member, unlike the two values after it.
    fields.Unsigned("value1", mValue1, 16);
    fields.Unsigned("value2", mValue2, 32);
    fields.Unsigned("value3", mValue3, 32);
    fields.Unsigned("value4", mValue4, 2);
}

void DismountBuildingMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
}
