/*
 * Declares seven client messages, each a plain set of fields with a TransferFields override that
 * moves them through a NetMessageFields object. Five can be filled by a constructor; the deploy
 * and drop pod requests are default-built and then assigned field by field. Members are often
 * wider than their wire fields, so the widths in the TransferFields bodies set the real ranges.
 */
#pragma once

// Vehicle mounting and deployment messages.  Fields are public members in
// wire order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>

#include "knclient/net/NetMessage.h"

class MountVehicleMsg : public NetMessageOf<14, kStartsValid> {
public:
    MountVehicleMsg() = default;
    MountVehicleMsg(uint16_t mountingGuid, uint16_t vehicleGuid, uint32_t seat)
        : mMountingGuid(mountingGuid), mVehicleGuid(vehicleGuid), mSeat(seat) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mMountingGuid = 0;
    uint16_t mVehicleGuid = 0;
    uint32_t mSeat = 0;
};

class DismountVehicleMsg : public NetMessageOf<15, kStartsValid> {
public:
    DismountVehicleMsg() = default;
    // The flags are whole bytes here but are transferred through Flag, so callers should pass 0 or
    // 1.
    DismountVehicleMsg(uint16_t guid, uint8_t flag1, uint8_t flag2)
        : mGuid(guid), mFlag1(flag1), mFlag2(flag2) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;
};

class MountVehicleCargoMsg : public NetMessageOf<64, kStartsValid> {
public:
    MountVehicleCargoMsg() = default;
    MountVehicleCargoMsg(uint16_t guid1, uint16_t guid2, uint16_t guid3, uint32_t mountPoint)
        : mGuid1(guid1), mGuid2(guid2), mGuid3(guid3), mMountPoint(mountPoint) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint16_t mGuid3 = 0;
    // Sent in 8 bits, so mount points above 255 don't fit.
    uint32_t mMountPoint = 0;
};

class DismountVehicleCargoMsg : public NetMessageOf<65, kStartsValid> {
public:
    DismountVehicleCargoMsg() = default;
    DismountVehicleCargoMsg(uint16_t guid1, uint16_t guid2, uint8_t flag1, uint8_t flag2,
                            uint8_t flag3)
        : mGuid1(guid1), mGuid2(guid2), mFlags{flag1, flag2, flag3} {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    // Kept as an array for the constructor's sake of order: index 0 is flag1 and index 2 is flag3.
    uint8_t mFlags[3] = {0, 0, 0};
};

class DeployRequestMessage : public NetMessageOf<75, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    // The default is 4, not 0, so a producer that leaves it alone still sends a nonzero state. The
    // wire field holds 0 to 7.
    uint32_t mDeployState = 4;
    uint32_t mValue = 0;
    uint8_t mFlag = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

class DroppodLaunchRequestMessage : public NetMessageOf<83, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    // Only 16 bits travel, so the usable range ends at 65535 despite the 32-bit type.
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue3 = 0;
    // Starts at 3, the highest value its two-bit wire field can hold.
    uint32_t mValue4 = 3;
};

class DismountBuildingMsg : public NetMessageOf<124, kStartsValid> {
public:
    DismountBuildingMsg() = default;
    DismountBuildingMsg(uint16_t guid1, uint16_t guid2) : mGuid1(guid1), mGuid2(guid2) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
};
