/*
 * Keeps the state of a carried module: its type, a byte of flags and two timers. SetParent derives
 * the installed and loose flags from the new parent, and GetUseAction decides whether an avatar
 * may pick the module up. The stream methods send this state after the Ball part, and reading goes
 * through the setters where a change has to be announced.
 */
#include "knobjects/shared/buildings/zure/ZureModule.h"

#include <cctype>
#include <cstring>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/zure/ZureModuleProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

ZureModule::ZureModule(ZureModuleProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mZureModuleProperties(properties) {}

ZureModule::~ZureModule() = default;

// The lookup by class name replaces the record given to the constructor and may find none, so
// users of the pointer check it for null. Without a manager the old pointer stays.
void ZureModule::ResolveProperties() {
    Ball::ResolveProperties();
    if (GetManager() != nullptr) {
        mZureModuleProperties = GetManager()->FindZureModuleProperties(GetClassName());
    }
}

// Matches whole words, ignoring case: "Vehicle" gives 4. The length check keeps "bind" and
// "bind_point" apart. Null or unknown names give 0.
int32_t ZureModule::ModuleTypeFromName(const char* name) {
    static const struct {
        const char* word;
        int32_t type;
    } kWords[] = {{"bind", 2},    {"defender", 3}, {"vehicle", 4},    {"weapon", 5},
                  {"healing", 6}, {"pain", 7},     {"bind_point", 8}, {"fortifier", 9}};
    if (name == nullptr) {
        return 0;
    }
    for (const auto& entry : kWords) {
        const size_t length = std::strlen(entry.word);
        if (std::strlen(name) != length) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < length && same; ++i) {
            // Only the name is lowered, so the words in the table must be in lower case.
            same = std::tolower(static_cast<unsigned char>(name[i])) == entry.word[i];
        }
        if (same) {
            return entry.type;
        }
    }
    return 0;
}

void ZureModule::SetActive(bool active) {
    Ball::SetActive(active);
    if (!active || mZureModuleProperties == nullptr) {
        return;
    }
    const int32_t type = ModuleTypeFromName(mZureModuleProperties->moduleType.c_str());
    // An unknown name keeps the current type. The field is written directly, so unlike
    // SetModuleType this sends no message.
    if (type != 0) {
        mModuleType = type;
    }
}

void ZureModule::AssignModuleFlag(uint32_t bit, bool on) {
    // The flags fill one byte, so bit must be below 8; bit 3, for example, gives the mask 8.
    const auto mask = static_cast<uint8_t>(1u << bit);
    mModuleFlags =
        on ? static_cast<uint8_t>(mModuleFlags | mask) : static_cast<uint8_t>(mModuleFlags & ~mask);
}

void ZureModule::SetModuleType(int32_t type) {
    if (type == mModuleType) {
        return;
    }
    mModuleType = type;
    SendMessage(GameObject_ModuleCarrierChanged);
}

void ZureModule::SetFlag4(bool on) {
    if (TestModuleFlag(kStreamedBit4) == on) {
        return;
    }
    AssignModuleFlag(kStreamedBit4, on);
    SendMessage(ZureModule_StateChanged);
}

int32_t ZureModule::GetTimerRemaining() const {
    // Goes negative once the end has passed: end 1000 at time 1200 gives -200.
    return static_cast<int32_t>(mTimerEnd - Now());
}

void ZureModule::StartRespawnTimer() {
    // Without a record the timer is 0, so the respawn time is reached at once.
    const uint32_t timer = mZureModuleProperties != nullptr ? mZureModuleProperties->minTimer : 0;
    mRespawnEnd = Now() + timer;
    SendMessage(ZureModule_RespawnTimerStarted);
}

int32_t ZureModule::GetRespawnRemaining() const {
    return static_cast<int32_t>(mRespawnEnd - Now());
}

bool ZureModule::SetParent(GameObject* parent, uint32_t slot) {
    // Read before the base call changes the parent, to be compared with the new state below.
    const bool wasInstalled = IsInstalled();
    const bool result = Ball::SetParent(parent, slot);
    if (!result) {
        return false;
    }
    // A parent that is no receptacle clears both flags, so the module is neither installed nor
    // loose. Moving between two receptacles sends no message, because the installed state stays
    // the same.
    const bool installed = parent != nullptr && parent->IsKindOf(kReceptacleTypeId);
    AssignModuleFlag(kInstalledBit, installed);
    AssignModuleFlag(kLooseBit, parent == nullptr);
    if (installed != wasInstalled) {
        SendMessage(ZureModule_CarrierChanged);
    }
    return true;
}

uint32_t ZureModule::GetUseAction(GameObject* user) const {
    if (IsDestroyed() || GetParent() != nullptr || IsInstalled() || !TestFlag(kFlagVisible) ||
        user == nullptr || !user->IsKindOf(Avatar::kTypeId) || user->GetParent() != nullptr) {
        return 0;
    }
    const auto* avatar = static_cast<const Avatar*>(user);
    if (avatar->TestAvatarFlag(Avatar::kSpectator)) {
        return 0;
    }
    const float radius = GetUseRadius();
    const Vector3d offset = user->GetPosition() - GetPosition();
    // A distance exactly at the radius still passes.
    if (offset.Dot(offset) > radius * radius) {
        return 0;
    }
    // Checked before the carried ball, so a user in exosuit type 2 gets the armour answer even
    // when carrying one.
    if (avatar->GetExosuitType() == 2) {
        return kUseHeavyArmor;
    }
    if (!user->HasCarriedBall()) {
        return kUsePickup;
    }
    return CarriedBallUse(user->GetCarriedBallType());
}

uint32_t ZureModule::CarriedBallUse(int32_t ballType) {
    return ByBallType<uint32_t>(ballType, kUseHasCaptureFlag, kUseHasMonolithUnit, kUseHasModule,
                                kUseHasBall);
}

void ZureModule::WriteStateToStream(BitStream& stream, bool detailed) {
    Ball::WriteStateToStream(stream, detailed);
    // Four bits hold types 0 to 15, enough for the highest named type, 9.
    stream.WriteUInt32(static_cast<uint32_t>(mModuleType) & 0xFu, 4);
    stream.WriteUInt32(static_cast<uint32_t>(mModuleValue), 32);
    stream.WriteUInt32(TestModuleFlag(kSettledBit) ? 1u : 0u, 1);
    stream.WriteUInt32(TestModuleFlag(kStreamedBit2) ? 1u : 0u, 1);
    stream.WriteUInt32(TestModuleFlag(kStreamedBit4) ? 1u : 0u, 1);
    // Time left is sent instead of the end time, so the reader can rebuild the end on its own
    // clock.
    stream.WriteUInt32(static_cast<uint32_t>(GetTimerRemaining()), 32);
    stream.WriteUInt32(static_cast<uint32_t>(GetRespawnRemaining()), 32);
}

// Reads fields in exactly the written order and widths; a difference would shift everything after
// it. Type and flag 4 use setters that announce changes, while the others are stored silently.
void ZureModule::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    Ball::ReadStateFromStream(stream, detailed, hasParent);
    SetModuleType(static_cast<int32_t>(stream.ReadUInt32(4)));
    mModuleValue = static_cast<int32_t>(stream.ReadUInt32(32));
    AssignModuleFlag(kSettledBit, stream.ReadUInt32(1) != 0);
    AssignModuleFlag(kStreamedBit2, stream.ReadUInt32(1) != 0);
    SetFlag4(stream.ReadUInt32(1) != 0);
    // One clock reading serves both timers. A time left of -200 travels as a large unsigned
    // number, and the 32-bit sum wraps round: at time 5000 the end becomes 4800.
    const uint32_t now = Now();
    mTimerEnd = now + stream.ReadUInt32(32);
    mRespawnEnd = now + stream.ReadUInt32(32);
}
