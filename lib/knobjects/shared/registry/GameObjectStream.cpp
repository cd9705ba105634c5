// The object state stream: an object, its state and its subtree as one
// bit-packed block, and the auxiliary block of hack states.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/StreamTruncation.h"

namespace {
namespace FILE_LOCAL {

// These widths are shared by the writing and reading code; changing one makes streams written with
// the old width unreadable.
constexpr int kTypeNumberBits = 11;
constexpr int kGuidBits = 16;
constexpr int kChildCountBits = 10;
constexpr uint32_t kMaxChildCount = (1u << kChildCountBits) - 1;
// The two-byte slot form gives up one of its 16 bits as a marker, which leaves 15 for the slot.
constexpr uint32_t kMaxSlot = 0x7FFF;
// The remaining time of a hack without a time limit.
constexpr uint32_t kNoHackTimeLimit = 0xFFFFFFFFu;

// Keeps a null pointer out of the %s arguments of the log calls.
const char* NameOf(StringRef name) {
    return name.IsNull() ? "" : name.c_str();
}

bool IsMannedTurret(const GameObject& object) {
    static const char kPrefix[] = "portable_manned_turret";
    const StringRef name = object.GetClassName();
    // The terminator is left out of the compared length, so any class name that begins with the
    // prefix matches. Writer and reader both ask this to decide whether the shield strength is in
    // the stream, so they have to get the same answer.
    return object.IsKindOf(ObjectClassId::Vehicle) && !name.IsNull() &&
           std::strncmp(name.c_str(), kPrefix, sizeof(kPrefix) - 1) == 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// The top bit of the first byte marks the short form. Slot 5 is sent as 0x85; slot 300 (0x12C) as
// 0x01 and 0x2C, which reads back as 1 * 256 + 44. Slots above kMaxSlot would lose their high
// bits, so WriteToStream refuses them first.
void GameObject::WriteSlotIndex(BitStream& stream, uint32_t slot) {
    if (slot < 0x80) {
        stream.WriteUInt32(slot | 0x80u, 8);
    } else {
        stream.WriteUInt32((slot >> 8) & 0x7Fu, 8);
        stream.WriteUInt32(slot & 0xFFu, 8);
    }
}

uint32_t GameObject::ReadSlotIndex(BitStream& stream) {
    const uint32_t first = stream.ReadUInt32(8);
    if ((first & 0x80u) != 0) {
        return first & 0x7Fu;
    }
    return first * 256u + stream.ReadUInt32(8);
}

std::vector<GameObject*> GameObject::GetStreamedChildren(bool detailed) const {
    std::vector<GameObject*> children;
    // A detailed stream covers every slot held, a plain one stops at GetSlotCount.
    const size_t visible =
        detailed ? mSlots.size() : std::min<size_t>(mSlots.size(), GetSlotCount());
    for (size_t i = 0; i < visible; ++i) {
        // A slot can hold an object whose parent is another one; such an object isn't part of this
        // subtree.
        if (mSlots[i] != nullptr && mSlots[i]->mParent == this) {
            children.push_back(mSlots[i]);
        }
    }
    return children;
}

bool GameObject::WriteToStream(BitStream& stream, bool detailed) {
    using namespace FILE_LOCAL;
    // Checked before the first bit is written, so a refused object leaves nothing of itself in the
    // stream.
    if (mParent != nullptr && mSlotIndex > kMaxSlot) {
        klog::Error("GameObject", "WriteToStream",
                    "Object %d of type %s sits in slot %u, which can't be sent",
                    static_cast<int>(mGuid), NameOf(mClassName), mSlotIndex);
        return false;
    }
    stream.WriteUInt32(GetObjectClassId() & ((1u << kTypeNumberBits) - 1), kTypeNumberBits);
    stream.WriteUInt32(mGuid, kGuidBits);
    // Only a child has a slot; a root starts with type number and identifier alone.
    if (mParent != nullptr) {
        WriteSlotIndex(stream, mSlotIndex);
    }
    return WriteBodyToStream(stream, detailed);
}

// ReadFromStream takes the parts in this same order: state, child flag, count, children, then the
// state after the children. False means some object below was refused, and the count already
// written then no longer matches the blocks that follow.
bool GameObject::WriteBodyToStream(BitStream& stream, bool detailed) {
    using namespace FILE_LOCAL;
    WriteStateToStream(stream, detailed);
    std::vector<GameObject*> children = GetStreamedChildren(detailed);
    if (children.size() > kMaxChildCount) {
        klog::Error("GameObject", "WriteToStream",
                    "Object %d of type %s has %zu children; %u are sent", static_cast<int>(mGuid),
                    NameOf(mClassName), children.size(), kMaxChildCount);
        // Cut before the count is written, so that count and blocks agree.
        children.resize(kMaxChildCount);
    }
    // An object without children costs one bit here instead of a ten-bit count.
    stream.WriteUInt32(children.empty() ? 0u : 1u, 1);
    if (!children.empty()) {
        stream.WriteUInt32(static_cast<uint32_t>(children.size()), kChildCountBits);
    }
    bool written = true;
    for (GameObject* child : children) {
        // The call stands left of the &&, so the remaining children are still written after one
        // has failed.
        written = child->WriteToStream(stream, detailed) && written;
    }
    WriteStateAfterChildren(stream, detailed);
    return written;
}

// Starts at the state: the type number, the identifier and a child's slot must already have been
// read, as the loop below does for each child. False leaves the stream somewhere inside the block,
// so nothing after it can be read.
bool GameObject::ReadFromStream(BitStream& stream, bool detailed, bool hasParent) {
    using namespace FILE_LOCAL;
    ReadStateFromStream(stream, detailed, hasParent);
    uint32_t count = 0;
    if (stream.ReadUInt32(1) != 0) {
        count = stream.ReadUInt32(kChildCountBits);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t number = stream.ReadUInt32(kTypeNumberBits);
        const uint16_t guid = static_cast<uint16_t>(stream.ReadUInt32(kGuidBits));
        const uint32_t slot = ReadSlotIndex(stream);
        StringRef typeName;
        // Nothing in the stream gives the length of a child's block, so an unknown type can't be
        // skipped and reading stops.
        if (mManager == nullptr || !mManager->FindTypeName(number, typeName)) {
            return false;
        }
        // The child has to exist before its state is read, since its own type decides which fields
        // follow, such as those of a shield.
        GameObject* child = mManager->CreateGameObject(typeName, guid, 0);
        if (child == nullptr) {
            return false;
        }
        // A child that cannot be read completely goes again: nothing it made
        // keeps an identifier without a place in the tree.
        bool read = false;
        try {
            read = child->ReadFromStream(stream, detailed, true);
        } catch (...) {
            mManager->DestroyGameObject(child, true);
            throw;
        }
        if (!read) {
            klog::Error("GameObject", "ReadFromStream",
                        "Object %d of type %s, error in child's ReadFromStream",
                        static_cast<int>(mGuid), NameOf(mClassName));
            mManager->DestroyGameObject(child, true);
            return false;
        }
        // The child joins the tree only once it is complete. While it is being read its parent
        // isn't set yet, which is why hasParent is passed down instead of being taken from
        // mParent.
        AddChild(child, slot);
    }
    ReadStateAfterChildren(stream, detailed, hasParent);
    SetActive(true);
    return true;
}

void GameObject::WriteStateToStream(BitStream& stream, bool detailed) {
    using namespace FILE_LOCAL;
    // Position, orientation and velocity are sent for a root only. The reader skips them by
    // hasParent, so the two tests have to agree.
    if (mParent == nullptr) {
        // 20 bits over 8192 units give steps of about 0.008; the height uses 16 bits over 1024,
        // steps of about 0.016.
        stream.WriteUInt32(QuantizeFloat(mPosition.x, 0.0f, 8192.0f, 20), 20);
        stream.WriteUInt32(QuantizeFloat(mPosition.y, 0.0f, 8192.0f, 20), 20);
        stream.WriteUInt32(QuantizeFloat(mPosition.z, 0.0f, 1024.0f, 16), 16);
        for (int32_t angle : mOrientation) {
            // The low seven bits are dropped, so angles move in steps of 128 units: 4200 is sent
            // as 32 and comes back as 4096.
            stream.WriteUInt32(static_cast<uint32_t>(angle >> 7) & 0xFFu, 8);
        }
        // An object at rest saves the 42 bits of its velocity.
        const bool moving = mVelocity.Length() > 0.01f;
        stream.WriteUInt32(moving ? 1u : 0u, 1);
        if (moving) {
            stream.WriteUInt32(QuantizeFloat(mVelocity.x, -256.0f, 256.0f, 14), 14);
            stream.WriteUInt32(QuantizeFloat(mVelocity.y, -256.0f, 256.0f, 14), 14);
            stream.WriteUInt32(QuantizeFloat(mVelocity.z, -256.0f, 256.0f, 14), 14);
        }
    }
    stream.WriteUInt32(static_cast<uint32_t>(GetEmpire()) & 3u, 2);
    stream.WriteUInt32(TestFlag(kFlagPrivileged) ? 1u : 0u, 1);
    const bool destroyed = TestFlag(kFlagDestroyed);
    stream.WriteUInt32(destroyed ? 1u : 0u, 1);
    // The same bit has two meanings: the destroyed sub-state for a destroyed object, constructed
    // for any other.
    const bool subState = destroyed ? TestFlag(kFlagDestroyedSubState) : TestFlag(kFlagConstructed);
    stream.WriteUInt32(subState ? 1u : 0u, 1);
    // The stream doesn't say whether there is a shield; the object on the reading side must have
    // one exactly when this one does.
    if (mShield != nullptr) {
        if (detailed || IsMannedTurret(*this)) {
            stream.WriteUInt32(stream_truncation::TruncateToBits(mShield->GetStrength(), 16), 16);
        }
        stream.WriteUInt32(mShield->GetStrength() > 0.0f ? 1u : 0u, 1);
    }
    stream.WriteUInt32(TestFlag(kFlag11) ? 1u : 0u, 1);
    GameObject* linked = mLinked.Get();
    stream.WriteUInt32(linked != nullptr ? 1u : 0u, 1);
    if (linked != nullptr) {
        stream.WriteUInt32(linked->mGuid, kGuidBits);
    }
    // Unlike the linked object, the owner has no presence bit: the identifier is always written
    // and 0 means none.
    stream.WriteUInt32(mOwner != nullptr ? mOwner->mGuid : 0u, kGuidBits);
}

// Mirrors WriteStateToStream field by field; a field added, moved or resized in one has to change
// in the other, or everything after it is misread.
void GameObject::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    using namespace FILE_LOCAL;
    if (!hasParent) {
        Vector3d position;
        position.x = DequantizeFloat(stream.ReadUInt32(20), 0.0f, 8192.0f, 20);
        position.y = DequantizeFloat(stream.ReadUInt32(20), 0.0f, 8192.0f, 20);
        position.z = DequantizeFloat(stream.ReadUInt32(16), 0.0f, 1024.0f, 16);
        int32_t angles[3];
        for (int32_t& angle : angles) {
            angle = static_cast<int32_t>(stream.ReadUInt32(8) << 7);
        }
        Vector3d velocity;
        if (stream.ReadUInt32(1) != 0) {
            velocity.x = DequantizeFloat(stream.ReadUInt32(14), -256.0f, 256.0f, 14);
            velocity.y = DequantizeFloat(stream.ReadUInt32(14), -256.0f, 256.0f, 14);
            velocity.z = DequantizeFloat(stream.ReadUInt32(14), -256.0f, 256.0f, 14);
        }
        SetPosition(position);
        SetOrientation(angles[0], angles[1], angles[2]);
        SetVelocity(velocity);
    }
    SetEmpire(static_cast<int32_t>(stream.ReadUInt32(2)));
    SetPrivileged(stream.ReadUInt32(1) != 0);
    if (stream.ReadUInt32(1) != 0) {
        // The destroyed bit is applied as a health of 0 rather than by assigning the flag.
        SetHealth(0.0f);
        SetDestroyedSubState(stream.ReadUInt32(1) != 0);
    } else {
        const bool constructed = stream.ReadUInt32(1) != 0;
        AssignFlag(kFlagConstructed, constructed);
        if (constructed && GetRecord().TestObjectFlag(GameObjectProperties::kConstructOnCreate)) {
            SetFlag21(true);
        }
    }
    if (mShield != nullptr) {
        if (detailed || IsMannedTurret(*this)) {
            mShield->SetStrength(static_cast<float>(stream.ReadUInt32(16)));
        }
        mShield->SetActive(stream.ReadUInt32(1) != 0);
    }
    SetFlag11(stream.ReadUInt32(1) != 0);
    // A cleared bit leaves an existing link as it was.
    if (stream.ReadUInt32(1) != 0) {
        SetLinkedObjectByGuid(static_cast<uint16_t>(stream.ReadUInt32(kGuidBits)));
    }
    const uint16_t ownerGuid = static_cast<uint16_t>(stream.ReadUInt32(kGuidBits));
    // An owner that can't be found is passed over and the current one stays; 0 doesn't clear it
    // either.
    if (ownerGuid != 0 && mManager != nullptr) {
        if (GameObject* owner = mManager->GetObjectOfType(ownerGuid, 7)) {
            SetOwner(owner);
        }
    }
}

// Neither the flag nor the hackable test leaves a trace in the stream, so both sides must agree on
// them, and on the slot order of the children, for the bits to line up.
void GameObject::WriteAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    if (IsHackable()) {
        const auto* hacked =
            static_cast<GameObjectStateHacked*>(mStates.FindState(GameObjectState::kHacked));
        stream.WriteUInt32(hacked != nullptr ? 1u : 0u, 1);
        if (hacked != nullptr) {
            stream.WriteUInt32(static_cast<uint32_t>(hacked->GetEmpire()) & 3u, 2);
            // All bits set means "no time limit", so a finite time stops one
            // short of it.
            const float remaining = hacked->GetRemaining();
            // 12.5 s left are sent as 12500. GetRemaining gives a negative value only for a hack
            // without a limit.
            const uint32_t milliseconds =
                remaining < 0.0f
                    ? FILE_LOCAL::kNoHackTimeLimit
                    : std::min(stream_truncation::TruncateToBits(remaining * 1000.0f, 32),
                               FILE_LOCAL::kNoHackTimeLimit - 1u);
            stream.WriteUInt32(milliseconds, 32);
            stream.WriteUInt32(hacked->GetValue(), 8);
        }
    }
    for (GameObject* child : mSlots) {
        if (child != nullptr && child->mParent == this && child->TestFlag(kFlagAuxState)) {
            child->WriteAuxState(stream);
        }
    }
}

void GameObject::ReadAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    if (IsHackable()) {
        if (stream.ReadUInt32(1) != 0) {
            const int32_t empire = static_cast<int32_t>(stream.ReadUInt32(2));
            const uint32_t milliseconds = stream.ReadUInt32(32);
            const float seconds = milliseconds == FILE_LOCAL::kNoHackTimeLimit
                                      ? -1.0f
                                      : static_cast<float>(milliseconds) * 0.001f;
            const uint8_t value = static_cast<uint8_t>(stream.ReadUInt32(8));
            // The remaining time becomes the full duration of a new state whose elapsed time
            // starts at 0, so the hack ends when the sender's would. The fourth argument isn't in
            // the stream and is passed as 0.
            SetHacked(empire, nullptr, seconds, 0, value);
        } else {
            // A cleared bit is news as well: it ends a hack the object still carries.
            mStates.RemoveState(GameObjectState::kHacked);
        }
    }
    // Children taken first: a hack notice may rearrange the slots.
    std::vector<GameObject*> children;
    for (GameObject* child : mSlots) {
        if (child != nullptr && child->mParent == this && child->TestFlag(kFlagAuxState)) {
            children.push_back(child);
        }
    }
    // Read in slot order, the order in which WriteAuxState wrote them.
    for (GameObject* child : children) {
        child->ReadAuxState(stream);
    }
}
