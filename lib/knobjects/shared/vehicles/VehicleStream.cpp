// A vehicle's part of the object state stream and of the auxiliary block.
#include <cstdint>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {
using namespace stream_truncation;
}  // namespace FILE_LOCAL
}  // namespace

// Reads the game-wide armour bonus for vehicles. Without a properties manager or a game record it
// gives 0, so a set bonus bit in the stream then adds nothing.
float Vehicle::GetStreamedHealthBonus() {
    PropertiesManager* properties = PropertiesManager::Instance();
    const GameProperties* game = properties != nullptr ? properties->GetGameProperties() : nullptr;
    return game != nullptr ? game->armorBonusPctVehicles : 0.0f;
}

// Packs a health fraction into one byte, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Vehicle::HealthFractionToByte(float fraction) {
    // The negated comparison also catches NaN, which is never greater than anything, and sends it
    // as 0.
    if (!(fraction > 1e-7f)) {
        return 0;
    }
    // Rounding alone would turn a tiny positive fraction into 0 (0.001 gives 0.255 + 0.5, cut to
    // 0). Sending 1 keeps such a vehicle apart from one without health.
    if (fraction <= FILE_LOCAL::kByteToFraction) {
        return 1;
    }
    // Must come before the cast: 1.01 would give about 258, which does not fit the byte.
    if (fraction >= 1.0f) {
        return 255;
    }
    return static_cast<uint8_t>(fraction * 255.0f + 0.5f);
}

// Two bits per permission, the trunk first and then the kinds from driver to passenger in rising
// order. ReadPermissions walks the same order, so the two must change together and be given the
// same withTrunk.
void Vehicle::WritePermissions(BitStream& stream, bool withTrunk) const {
    if (withTrunk) {
        stream.WriteUInt32(static_cast<uint32_t>(GetPermission(kPermissionTrunk)) & 3u, 2);
    }
    for (int32_t kind = kPermissionDriver; kind <= kPermissionPassenger; ++kind) {
        stream.WriteUInt32(static_cast<uint32_t>(GetPermission(kind)) & 3u, 2);
    }
}

void Vehicle::ReadPermissions(BitStream& stream, bool withTrunk) {
    if (withTrunk) {
        SetPermission(static_cast<int32_t>(stream.ReadUInt32(2)), kPermissionTrunk);
    }
    for (int32_t kind = kPermissionDriver; kind <= kPermissionPassenger; ++kind) {
        SetPermission(static_cast<int32_t>(stream.ReadUInt32(2)), kind);
    }
}

// The base part comes first, then up to two optional fields behind tests that ReadAuxState
// repeats. The tests themselves are not sent here, so if the two ends disagree on one, the later
// bits are misread.
void Vehicle::WriteAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    GameObject::WriteAuxState(stream);
    if (IsDamageable()) {
        stream.WriteUInt32(TestFlag(kFlag16) ? 1u : 0u, 1);
    }
    if (TestPropertyFlag(VehicleProperties::kNeutralWhenNotOccupied)) {
        stream.WriteUInt32(static_cast<uint32_t>(GetEmpire()) & 3u, 2);
    }
}

void Vehicle::ReadAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    GameObject::ReadAuxState(stream);
    if (IsDamageable()) {
        SetFlag16(stream.ReadUInt32(1) != 0);
    }
    if (TestPropertyFlag(VehicleProperties::kNeutralWhenNotOccupied)) {
        SetEmpire(static_cast<int32_t>(stream.ReadUInt32(2)));
    }
}

// The order and widths here are the format ReadStateFromStream expects. Fields that hang on a
// property flag, the trunk or the resource maximum carry no marker, so both ends must get the same
// answers from those tests.
void Vehicle::WriteStateToStream(BitStream& stream, bool detailed) {
    using namespace FILE_LOCAL;
    GameObject::WriteStateToStream(stream, detailed);
    stream.WriteUInt32(mMaxHealthBonus > 0.0f ? 1u : 0u, 1);
    if (detailed) {
        stream.WriteUInt32(TruncateToBits(GetHealth(), 16), 16);
        // The signed value travels as its 32-bit pattern; the reader casts it back to int32_t, so
        // negative values survive.
        stream.WriteUInt32(static_cast<uint32_t>(TruncateToInt32(mAuxValue)), 32);
    } else if (GetParent() == nullptr) {
        const float maximum = GetMaxHealth();
        // A maximum of 0 sends an empty health byte instead of dividing by zero.
        const float fraction = maximum > 0.0f ? GetHealth() / maximum : 0.0f;
        stream.WriteUInt32(HealthFractionToByte(fraction), 8);
    }
    stream.WriteUInt32(TestVehicleFlag(kVehicleFlag1) ? 1u : 0u, 1);
    stream.WriteUInt32(TestVehicleFlag(kVehicleFlag2) ? 1u : 0u, 1);
    if (TestPropertyFlag(VehicleProperties::kCanVehicleBeDeployed)) {
        stream.WriteUInt32(static_cast<uint32_t>(GetDeployState()) & 0xFFu, 8);
    }
    // Guid 0 stands for no target and costs one bit; a real target costs 17.
    const uint16_t target = GetAutoTargetGuid();
    stream.WriteUInt32(target != 0 ? 1u : 0u, 1);
    if (target != 0) {
        stream.WriteUInt32(target, 16);
    }
    WritePermissions(stream, HasTrunk());
    const float maximum = GetMaxResourceLevel();
    // The level is sent as a prefix code: 1 for empty, 01 for full, and 00 followed by the
    // four-bit step for anything between, six bits in all.
    if (detailed && maximum > 0.0f) {
        const bool empty = mResourceLevel <= 0.0f;
        stream.WriteUInt32(empty ? 1u : 0u, 1);
        if (!empty) {
            const bool full = mResourceLevel >= maximum;
            stream.WriteUInt32(full ? 1u : 0u, 1);
            if (!full) {
                stream.WriteUInt32(static_cast<uint32_t>(mResourceStep) & 0xFu, 4);
            }
        }
    }
    stream.WriteUInt32(TestVehicleFlag(kVehicleFlag4) ? 1u : 0u, 1);
    stream.WriteUInt32(IsCloaked() ? 1u : 0u, 1);
}

// Takes the fields in the order WriteStateToStream put them. The writer asks GetParent() where
// this method uses hasParent, so the argument must match the sender's state or the reading slips
// by the 8 health bits.
void Vehicle::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    using namespace FILE_LOCAL;
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    // The stream only tells whether a bonus applies; its size is game-wide.
    SetMaxHealthBonus(stream.ReadUInt32(1) != 0 ? GetStreamedHealthBonus() : 0.0f);
    if (detailed) {
        SetHealth(static_cast<float>(stream.ReadUInt32(16)));
        SetAuxValue(static_cast<float>(static_cast<int32_t>(stream.ReadUInt32(32))));
    } else if (!hasParent) {
        SetHealth(GetMaxHealth() * static_cast<float>(stream.ReadUInt32(8)) * kByteToFraction);
    }
    SetFlag1(stream.ReadUInt32(1) != 0);
    SetFlag2(stream.ReadUInt32(1) != 0);
    if (TestPropertyFlag(VehicleProperties::kCanVehicleBeDeployed)) {
        SetDeployState(static_cast<int32_t>(stream.ReadUInt32(8)));
    }
    if (stream.ReadUInt32(1) != 0) {
        StartAutoTargeting(static_cast<uint16_t>(stream.ReadUInt32(16)));
    }
    ReadPermissions(stream, HasTrunk());
    const float maximum = GetMaxResourceLevel();
    if (detailed && maximum > 0.0f) {
        if (stream.ReadUInt32(1) != 0) {
            // Empty and full arrive as messages rather than as a step; the second bit exists only
            // when the first is clear.
            SendMessage(Vehicle_ResourceEmpty);
        } else if (stream.ReadUInt32(1) != 0) {
            SendMessage(Vehicle_ResourceFull);
        } else {
            SetResourceStep(static_cast<int32_t>(stream.ReadUInt32(4)));
        }
    }
    SetFlag4(stream.ReadUInt32(1) != 0);
    if (stream.ReadUInt32(1) != 0) {
        SetCloakFlag();
    }
}
