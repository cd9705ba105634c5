/*
 * Moves object creation, attachment, inventory, deployment and property messages between members
 * and the bit stream. For a new object, the setters stage parent and state, Write packs the header
 * and state and then fills in the total length, and Read checks that length before the object
 * consumes its own state from the same stream. IsFullyRead and SkipToEnd rely on the start and
 * length left by Read. Messages with lists empty their containers when reading, so a reused
 * message keeps no old entries.
 */
#include "knclient/messages/ObjectCreateMessage.h"

#include "knclient/messages/MessageFieldCodecs.h"

// ---------------------------------------------------------------- ObjectCreateMessage

void ObjectCreateMessage::SetState(const std::vector<uint8_t>& bytes, int bitCount) {
    // The bit count is clamped to what the bytes hold: 3 bytes with a count of 30 give 24 bits,
    // and a negative count gives 0. Write can therefore never run past the end of mState.
    const int available = static_cast<int>(bytes.size()) * 8;
    mState = bytes;
    mStateBits = bitCount < 0 ? 0 : (bitCount > available ? available : bitCount);
    ClearPacked();
}

void ObjectCreateMessage::SetParent(uint16_t parentGuid, uint32_t parentSlot) {
    mHasParent = 1;
    mParentGuid = parentGuid;
    // A slot above the short index range loses its high bits here instead of being refused.
    mParentSlot = parentSlot & MessageFieldCodecs::kMaxShortIndex;
    ClearPacked();
}

void ObjectCreateMessage::ClearParent() {
    mHasParent = 0;
    mParentGuid = 0;
    mParentSlot = 0;
    ClearPacked();
}

void ObjectCreateMessage::TransferFields(NetMessageFields& fields) {
    // Has to remain the first field, because Write later overwrites 32 bits at the position just
    // after the opcode.
    fields.Unsigned("bitLength", mBitLength, 32);
    // The wire flag is the inverse of the member: 1 means there is no parent. The local copy also
    // steers the branch below, in both directions.
    uint8_t noParent = mHasParent == 1 ? 0 : 1;
    fields.Flag("noParent", noParent);
    if (fields.IsReading()) {
        mHasParent = noParent == 1 ? 0 : 1;
    }
    if (noParent == 1) {
        fields.Unsigned("classId", mClassId, 11);
        fields.Unsigned("objectGuid", mObjectGuid, 16);
        // Clears what an earlier read into the same message may have left, since this form carries
        // no parent fields.
        if (fields.IsReading()) {
            mParentGuid = 0;
            mParentSlot = 0;
        }
        return;
    }
    // With a parent, its guid comes before the class id and the slot comes last, so the two forms
    // can't share one tail.
    fields.Unsigned("parentGuid", mParentGuid, 16);
    fields.Unsigned("classId", mClassId, 11);
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    MessageFieldCodecs::ShortIndex(fields, "parentSlot", mParentSlot);
}

void ObjectCreateMessage::Read() {
    KorvaneBitStream& stream = GetStream();
    // Taken before the base class consumes the opcode, so that the 8 opcode bits can be added
    // below; the message need not begin at bit 0 of the stream.
    const int32_t start = stream.GetReadPosition();
    NetMessage::Read();
    if (!IsValid()) {
        return;
    }
    mStartBit = start + 8;
    // Summed in 64 bits because a 32-bit length from the wire could wrap around and pass the
    // checks. The length counts from its own field: a header without parent takes 32 + 1 + 11 + 16
    // = 60 bits, so any value below 60 ends before the read position and is refused.
    const int64_t end = static_cast<int64_t>(mStartBit) + mBitLength;
    if (end < stream.GetReadPosition() || end > stream.GetWritePosition()) {
        // The object's state would run backwards into the header or past the
        // packet: nothing after this point can be trusted.
        MarkMalformed();
        throw BitStream::EBufferUnderflow();
    }
}

void ObjectCreateMessage::Write() {
    // The header goes out first with whatever length mBitLength holds; the true one is known only
    // once the state has been appended.
    NetMessage::Write();
    KorvaneBitStream& stream = GetStream();
    if (mStateBits > 0) {
        stream.WriteBits(mState.data(), mStateBits);
    }
    // When writing, the message starts at bit 0 of its stream, so the length field lies right
    // behind the 8-bit opcode.
    mStartBit = 8;
    // Header bits are included: 60 header bits and 100 state bits give 160. The patch below
    // replaces the provisional length without moving what follows.
    mBitLength = static_cast<uint32_t>(stream.GetWritePosition() - mStartBit);
    stream.WriteBitsAt(mStartBit, mBitLength, 32);
}

bool ObjectCreateMessage::IsFullyRead() {
    return static_cast<int64_t>(mStartBit) + mBitLength == GetStream().GetReadPosition();
}

void ObjectCreateMessage::SkipToEnd() {
    KorvaneBitStream& stream = GetStream();
    const int64_t end = static_cast<int64_t>(mStartBit) + mBitLength;
    // The range is checked before the cast to 32 bits, and again here because the position and
    // length are public members that may have changed since Read.
    if (end > stream.GetWritePosition() || end < 0) {
        throw BitStream::EBufferUnderflow();
    }
    stream.SetReadPosition(static_cast<int32_t>(end));
}

// ---------------------------------------------------------------- small messages

void ObjectDeleteMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("mode", mMode, 3);
}

void ObjectAttachMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("parentGuid", mParentGuid, 16);
    fields.Unsigned("childGuid", mChildGuid, 16);
    MessageFieldCodecs::ShortIndex(fields, "slot", mSlot);
}

void SetCurrentAvatarMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("stateCounter", mStateCounter, 3);
    fields.Unsigned("lashCounter", mLashCounter, 3);
}

void ObjectHeldMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    // Masking turns kNothingHeld (-1) into 255, and reading turns 255 back into -1. Slots 0 to 254
    // come through unchanged.
    uint32_t slot = static_cast<uint32_t>(mHeldSlot) & 0xFFu;
    fields.Unsigned("heldSlot", slot, 8);
    if (fields.IsReading()) {
        mHeldSlot = slot == 255 ? kNothingHeld : static_cast<int32_t>(slot);
    }
    fields.Flag("queued", mQueued);
}

void ItemTransactionResultMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("terminalGuid", mTerminalGuid, 16);
    fields.Unsigned("transactionType", mTransactionType, 3);
    fields.Flag("success", mSuccess);
    fields.Unsigned("errorCode", mErrorCode, 6);
}

// ---------------------------------------------------------------- DeployableObjectsInfoMessage

void DeployableObjectsInfoMessage::AddEntry(const Entry& entry) {
    mEntries.push_back(entry);
    ClearPacked();
}

bool DeployableObjectsInfoMessage::GetNextEntry(uint16_t& guid, float position[3], uint32_t& kind,
                                                uint16_t& owner) {
    // At the end the output arguments are left untouched. The cursor is not rewound here; only
    // reading a new message sets it back to the first entry.
    if (mCursor >= mEntries.size()) {
        return false;
    }
    const Entry& entry = mEntries[mCursor++];
    guid = entry.guid;
    kind = entry.kind;
    owner = entry.owner;
    for (int i = 0; i < 3; ++i) {
        position[i] = entry.position[i];
    }
    return true;
}

void DeployableObjectsInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("add", mAdd);
    uint32_t count = static_cast<uint32_t>(mEntries.size());
    // Signed: 0 or less carries no entries.  guid, kind, position and owner:
    // 92 bits an entry at least.
    fields.SignedCount("count", count, 92);
    if (fields.IsReading()) {
        mEntries.clear();
        mCursor = 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Entry incoming;
        // Reading decodes into a local entry and appends it, as the vector was just emptied;
        // writing binds to the stored element, so nothing is added while the loop runs.
        Entry& entry = fields.IsReading() ? incoming : mEntries[i];
        fields.Unsigned("guid", entry.guid, 16);
        fields.Unsigned("kind", entry.kind, 4);
        fields.Position("position", entry.position[0], entry.position[1], entry.position[2]);
        fields.Unsigned("ownerGuid", entry.owner, 16);
        if (fields.IsReading()) {
            mEntries.push_back(incoming);
        }
    }
}

// ---------------------------------------------------------------- DestroyDisplayMessage

void DestroyDisplayMessage::TransferFields(NetMessageFields& fields) {
    fields.WideString("killerName", mKillerName);
    fields.Unsigned("killerCharacterId", mKillerCharacterId, 32);
    // Two bits hold 0 to 3, which just covers the default of 3 in both empire fields.
    fields.Unsigned("killerEmpire", mKillerEmpire, 2);
    fields.Flag("killerMarked", mKillerMarked);
    fields.Unsigned("killerClassId", mKillerClassId, 16);
    fields.Unsigned("weaponClassId", mWeaponClassId, 16);
    fields.WideString("victimName", mVictimName);
    fields.Unsigned("victimCharacterId", mVictimCharacterId, 32);
    fields.Unsigned("victimEmpire", mVictimEmpire, 2);
    fields.Flag("victimMarked", mVictimMarked);
}

// ---------------------------------------------------------------- deployments

void ObjectDeployedMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    MessageFieldCodecs::BufferedText(fields, "objectName", mObjectName, kNameCapacity);
    fields.Unsigned("result", mResult, 32);
    fields.Unsigned("count", mCount, 32);
    fields.Unsigned("maximum", mMaximum, 32);
}

void ObjectDeployedCountMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("buildingGuid", mBuildingGuid, 16);
    uint32_t count = static_cast<uint32_t>(mCounts.size());
    // Each pair takes 32 + 32 = 64 bits, the minimum size passed along with the count.
    fields.Count("count", count, 32, 64);
    if (!fields.IsReading()) {
        for (auto& [key, value] : mCounts) {
            // Map keys are const, while the field call needs a variable it could write to, hence
            // the copy.
            uint32_t k = key;
            fields.Unsigned("key", k, 32);
            fields.Unsigned("value", value, 32);
        }
        return;
    }
    mCounts.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        uint32_t value = 0;
        fields.Unsigned("key", key, 32);
        fields.Unsigned("value", value, 32);
        // The first of two pairs with the same key stays.
        mCounts.emplace(key, value);
    }
}

// ---------------------------------------------------------------- PropertyOverrideMessage

void PropertyOverrideMessage::TransferFields(NetMessageFields& fields) {
    uint32_t zoneCount = static_cast<uint32_t>(mZones.size());
    // Zone id and class count: 27 bits; class id and property count: 27 bits;
    // a key and a value: two length prefixes.
    fields.Count("zoneCount", zoneCount, 16, 27);
    // Writing and reading use separate loops because the maps are walked in key order when writing
    // but built up entry by entry when reading. Both must keep the same nesting of ids, counts and
    // pairs.
    if (!fields.IsReading()) {
        for (auto& [zoneId, classes] : mZones) {
            uint32_t zone = zoneId;
            fields.Unsigned("zoneId", zone, 16);
            uint32_t classCount = static_cast<uint32_t>(classes.size());
            fields.Count("classCount", classCount, 11, 27);
            for (auto& [classId, properties] : classes) {
                uint32_t cls = classId;
                fields.Unsigned("classId", cls, 11);
                uint32_t propertyCount = static_cast<uint32_t>(properties.size());
                fields.Count("propertyCount", propertyCount, 16, 16);
                for (auto& [key, value] : properties) {
                    std::string k = key;
                    fields.Text("key", k);
                    fields.Text("value", value);
                }
            }
        }
        return;
    }
    mZones.clear();
    mCount = 0;
    for (uint32_t z = 0; z < zoneCount; ++z) {
        uint32_t zoneId = 0;
        fields.Unsigned("zoneId", zoneId, 16);
        // Creates the zone even if no classes follow, and a zone id that repeats adds to the
        // earlier one. Class ids below behave the same way.
        Classes& classes = mZones[zoneId];
        uint32_t classCount = 0;
        fields.Count("classCount", classCount, 11, 27);
        for (uint32_t c = 0; c < classCount; ++c) {
            uint32_t classId = 0;
            fields.Unsigned("classId", classId, 11);
            Properties& properties = classes[classId];
            uint32_t propertyCount = 0;
            fields.Count("propertyCount", propertyCount, 16, 16);
            for (uint32_t p = 0; p < propertyCount; ++p) {
                std::string key;
                std::string value;
                fields.Text("key", key);
                fields.Text("value", value);
                // For a repeated key the first value stays, yet the counter still rises: two pairs
                // with one key store one property and count 2.
                properties.emplace(std::move(key), std::move(value));
                ++mCount;
            }
        }
    }
}
