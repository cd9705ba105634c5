#pragma once

// Vehicle mounting and deployment messages.  Fields are public members in
// wire order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>

#include "knclient/net/NetMessage.h"

class MountVehicleMsg : public NetMessage {
public:
    static constexpr int kOpcode = 14;

    MountVehicleMsg() : NetMessage(kOpcode, true) {}
    MountVehicleMsg(uint16_t mountingGuid, uint16_t vehicleGuid, uint32_t seat)
        : NetMessage(kOpcode, true),
          mMountingGuid(mountingGuid),
          mVehicleGuid(vehicleGuid),
          mSeat(seat) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mMountingGuid = 0;
    uint16_t mVehicleGuid = 0;
    uint32_t mSeat = 0;
};

class DismountVehicleMsg : public NetMessage {
public:
    static constexpr int kOpcode = 15;

    DismountVehicleMsg() : NetMessage(kOpcode, true) {}
    DismountVehicleMsg(uint16_t guid, uint8_t flag1, uint8_t flag2)
        : NetMessage(kOpcode, true), mGuid(guid), mFlag1(flag1), mFlag2(flag2) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;
};

class MountVehicleCargoMsg : public NetMessage {
public:
    static constexpr int kOpcode = 64;

    MountVehicleCargoMsg() : NetMessage(kOpcode, true) {}
    MountVehicleCargoMsg(uint16_t guid1, uint16_t guid2, uint16_t guid3, uint32_t mountPoint)
        : NetMessage(kOpcode, true),
          mGuid1(guid1),
          mGuid2(guid2),
          mGuid3(guid3),
          mMountPoint(mountPoint) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint16_t mGuid3 = 0;
    uint32_t mMountPoint = 0;
};

class DismountVehicleCargoMsg : public NetMessage {
public:
    static constexpr int kOpcode = 65;

    DismountVehicleCargoMsg() : NetMessage(kOpcode, true) {}
    DismountVehicleCargoMsg(uint16_t guid1, uint16_t guid2, uint8_t flag1, uint8_t flag2,
                            uint8_t flag3)
        : NetMessage(kOpcode, true), mGuid1(guid1), mGuid2(guid2), mFlags{flag1, flag2, flag3} {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint8_t mFlags[3] = {0, 0, 0};
};

class DeployRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 75;

    DeployRequestMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mDeployState = 4;
    uint32_t mValue = 0;
    uint8_t mFlag = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

class DroppodLaunchRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 83;

    DroppodLaunchRequestMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue3 = 0;
    uint32_t mValue4 = 3;
};

class DismountBuildingMsg : public NetMessage {
public:
    static constexpr int kOpcode = 124;

    DismountBuildingMsg() : NetMessage(kOpcode, true) {}
    DismountBuildingMsg(uint16_t guid1, uint16_t guid2)
        : NetMessage(kOpcode, true), mGuid1(guid1), mGuid2(guid2) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
};
