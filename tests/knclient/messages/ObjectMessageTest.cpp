// Layouts of the object life-cycle, player-state and combat messages from the
// world server, and how their readers treat counts and lengths that the
// packet cannot hold.

#include <gtest/gtest.h>

#include <limits>

#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/GameplayTestSupport.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"

// The declared length counts the bits after the opcode, including its own 32: the whole message is
// 73 bits, so mBitLength is 65.
TEST(ObjectMessageTest, ObjectCreateHeaderForms) {
    ObjectCreateMessage orphan;
    orphan.mClassId = 0x123;
    orphan.mObjectGuid = 0xBEEF;
    orphan.SetState({0xA5}, 5);
    const int bits = BitsOf(orphan);
    EXPECT_EQ(bits, 8 + 32 + 1 + 11 + 16 + 5);
    EXPECT_EQ(orphan.mBitLength, static_cast<uint32_t>(bits - 8));

    // The consumer reads the object's state from the packet's own stream.
    KorvaneBitStream packet(orphan.GetData(), orphan.GetSize());
    // ReadFrom is used here in place of ReadBack because the message goes on reading from the
    // packet it was given, so that stream has to outlive the calls below.
    ObjectCreateMessage back;
    back.ReadFrom(packet);
    ASSERT_TRUE(back.IsValid());
    EXPECT_FALSE(back.HasParent());
    EXPECT_EQ(back.mParentGuid, 0);
    EXPECT_EQ(back.mParentSlot, 0u);
    EXPECT_EQ(back.mObjectGuid, 0xBEEF);
    // The state starts right after the guid.
    EXPECT_EQ(back.GetStream().GetReadPosition(), 8 + 32 + 1 + 11 + 16);
    // The header ends at bit 68 and the five state bits are still unread; SkipToEnd moves past
    // them for a consumer that does not want the state.
    EXPECT_FALSE(back.IsFullyRead());
    back.SkipToEnd();
    EXPECT_TRUE(back.IsFullyRead());
}

TEST(ObjectMessageTest, ParentSlotIsAShortIndexAtTheCurrentBit) {
    struct Case {
        uint32_t slot;
        std::vector<uint32_t> bytes;
    };
    // Slots below 128 take one byte with the top bit set, so 127 is FF and 0 is 80. Larger ones
    // take two bytes, high byte first with the top bit clear: 128 is 00 80, and 32767 is the
    // largest that fits in 15 bits.
    const Case cases[] = {{127, {0xFF}}, {128, {0x00, 0x80}}, {0, {0x80}}, {32767, {0x7F, 0xFF}}};
    for (const Case& c : cases) {
        ObjectCreateMessage child;
        child.SetParent(9, c.slot);
        child.Write();
        // Opcode, length, flag, parent, class and guid: 8 + 32 + 1 + 16 + 11 + 16 = 84.
        KorvaneBitStream written(child.GetData(), child.GetSize());
        // Bit 84 lies in the middle of a byte, so this also shows that the slot is written without
        // any alignment.
        written.SetReadPosition(84);
        for (uint32_t expected : c.bytes) {
            EXPECT_EQ(written.ReadUnsigned(8), expected) << c.slot;
        }
        KorvaneBitStream packet(child.GetData(), child.GetSize());
        ObjectCreateMessage back;
        back.ReadFrom(packet);
        EXPECT_TRUE(back.HasParent());
        EXPECT_EQ(back.mParentGuid, 9);
        EXPECT_EQ(back.mParentSlot, c.slot);
        // No state was set, so the header with its slot is the whole message.
        EXPECT_TRUE(back.IsFullyRead());
    }
}

TEST(ObjectMessageTest, ObjectCreateLengthOutsideThePacketIsRefused) {
    // Declared lengths: past the end, and pointing back into the header.
    for (uint32_t length : {1000u, 10u}) {
        // The packet holds 72 bits. A length of 1000 runs far beyond it, and one of 10 would end
        // inside the length field itself.
        const std::vector<uint8_t> bytes =
            PackFields({{23, 8}, {length, 32}, {1, 1}, {5, 11}, {7, 16}, {0, 4}});
        ObjectCreateMessage message;
        EXPECT_THROW(ReadFromBytes(message, bytes), BitStream::EBufferUnderflow) << length;
        // The malformed mark has to be set before the exception leaves the reader, since the
        // caller can still inspect the message afterwards.
        EXPECT_TRUE(message.IsMalformed());
    }
}

TEST(ObjectMessageTest, HeldSlotAndSmallForms) {
    ObjectHeldMessage held(-1, 4, 0);
    ObjectHeldMessage heldBack;
    ReadBack(held, heldBack);
    // The slot is signed on the wire; read as unsigned, -1 would come back as a large positive
    // number.
    EXPECT_EQ(heldBack.mHeldSlot, -1);

    DeployableObjectsInfoMessage none;
    none.mAdd = 0;
    // An empty list still sends its 32-bit count after the flag.
    EXPECT_EQ(BitsOf(none), 8 + 1 + 32);
    DeployableObjectsInfoMessage noneBack;
    ReadBack(none, noneBack);
    EXPECT_EQ(noneBack.mAdd, 0);
    uint16_t guid = 0;
    float position[3];
    uint32_t kind = 0;
    uint16_t owner = 0;
    // With no entries the call returns false, which is how a caller's loop over the entries ends.
    EXPECT_FALSE(noneBack.GetNextEntry(guid, position, kind, owner));

    PropertyOverrideMessage empty;
    EXPECT_EQ(WrittenBytes(empty), (std::vector<uint8_t>{213, 0, 0}));

    TargetingInfoMessage targets;
    EXPECT_EQ(WrittenBytes(targets), (std::vector<uint8_t>{80, 0}));
    // Fractions are sent as a byte, so 1.0 becomes 255. NaN has no meaningful integer value and
    // must become 0.
    targets.AddEntry(3, 1.0f, std::numeric_limits<float>::quiet_NaN());
    TargetingInfoMessage targetsBack;
    ReadBack(targets, targetsBack);
    ASSERT_EQ(targetsBack.mEntries.size(), 1u);
    EXPECT_EQ(targetsBack.mEntries[0].health, 255u);
    EXPECT_EQ(targetsBack.mEntries[0].armor, 0u);
}

TEST(ObjectMessageTest, CountsLargerThanThePacketAreRefusedBeforeAnyList) {
    // Fifty million entries are declared with only a few bits behind the count. The reader must
    // compare the two before it reserves or fills a list, or a tiny packet could claim a huge
    // amount of memory.
    const std::vector<uint8_t> deployables = PackFields({{118, 8}, {1, 1}, {50000000, 32}, {0, 7}});
    DeployableObjectsInfoMessage info;
    EXPECT_THROW(ReadFromBytes(info, deployables), BitStream::EBufferUnderflow);
    EXPECT_TRUE(info.GetEntries().empty());

    // A negative count carries no entries.
    const std::vector<uint8_t> negative = PackFields({{118, 8}, {1, 1}, {0xFFFFFFF0u, 32}, {0, 7}});
    // 0xFFFFFFF0 is -16 as a signed count. It is taken as no entries, and the message stays valid
    // instead of throwing.
    DeployableObjectsInfoMessage negativeInfo;
    ReadFromBytes(negativeInfo, negative);
    EXPECT_TRUE(negativeInfo.IsValid());
    EXPECT_TRUE(negativeInfo.GetEntries().empty());

    const std::vector<uint8_t> lash =
        PackFields({{197, 8}, {0, 1}, {4, 16}, {2, 11}, {0x7FFFFFFF, 32}, {1, 16}});
    // 0x7FFFFFFF is the largest positive signed count, so multiplying it by an entry size in 32
    // bits would overflow; the check has to hold even then.
    ChainLashMessage chain;
    EXPECT_THROW(ReadFromBytes(chain, lash), BitStream::EBufferUnderflow);

    const std::vector<uint8_t> zones = PackFields({{213, 8}, {60000, 16}, {1, 16}});
    // A 16-bit count needs the same check: 60000 is declared with 16 bits left.
    PropertyOverrideMessage overrides;
    EXPECT_THROW(ReadFromBytes(overrides, zones), BitStream::EBufferUnderflow);
}

TEST(ObjectMessageTest, DeployedCountsAndNames) {
    ObjectDeployedCountMessage counts;
    // Key 5 is added before key 2, yet 2 must come first on the wire, because entries go out in
    // key order. The read position below skips the opcode, a 16-bit field and the 32-bit count.
    counts.mCounts[5] = 50;
    counts.mCounts[2] = 20;
    counts.Write();
    KorvaneBitStream written(counts.GetData(), counts.GetSize());
    written.SetReadPosition(8 + 16 + 32);
    EXPECT_EQ(written.ReadUnsigned(32), 2u);

    // A repeated key keeps its first value.
    const std::vector<uint8_t> repeated =
        PackFields({{135, 8}, {1, 16}, {2, 32}, {7, 32}, {1, 32}, {7, 32}, {2, 32}});
    ObjectDeployedCountMessage repeatedBack;
    // Key 7 arrives twice, with 1 and then 2; one entry remains and holds 1.
    ReadFromBytes(repeatedBack, repeated);
    ASSERT_EQ(repeatedBack.mCounts.size(), 1u);
    EXPECT_EQ(repeatedBack.mCounts[7], 1u);

    ObjectDeployedMessage deployed;
    deployed.mObjectName.assign(300, 'm');
    deployed.mResult = 3;
    deployed.mMaximum = 9;
    // The writer sends what its 256-byte buffer holds; a server may send more.
    KorvaneBitStream stream;
    stream.WriteUnsigned(134, 8);
    stream.WriteUnsigned(1, 16);
    const std::string longName(300, 'm');
    stream.WriteString(longName.data(), 300);
    stream.WriteUnsigned(3, 32);
    stream.WriteUnsigned(4, 32);
    stream.WriteUnsigned(9, 32);
    ObjectDeployedMessage back;
    ReadFromBytes(back, std::vector<uint8_t>(stream.Data(), stream.Data() + stream.WrittenBytes()));
    // The name is cut to 255 characters, but all 300 are consumed, so the numbers behind it are
    // still read correctly.
    EXPECT_EQ(back.mObjectName.size(), 255u);
    EXPECT_EQ(back.mResult, 3u);
    EXPECT_EQ(back.mMaximum, 9u);
}

TEST(ObjectMessageTest, PlayerStateLengths) {
    PlayerStateMessage still;
    // 116 bits, the length when none of the optional parts is sent.
    const int base = 8 + 16 + 56 + 1 + 24 + 10 + 1;
    EXPECT_EQ(BitsOf(still), base);
    PlayerStateMessage cloaked;
    cloaked.mCloaked = 1;
    EXPECT_EQ(BitsOf(cloaked), base + 4);
    PlayerStateMessage back;
    // A stale value in the receiver: reading has to overwrite it, not merge the new state into the
    // old.
    back.mJumping = 1;
    ReadBack(cloaked, back);
    EXPECT_EQ(back.mCloaked, 1);
    EXPECT_EQ(back.mJumping, 0);
    PlayerStateMessage moving;
    // Very small velocities count as standing still: 0.01 adds nothing, while 0.02 adds 42 bits.
    moving.mVelocity[0] = 0.01f;
    EXPECT_EQ(BitsOf(moving), base);
    moving.mVelocity[0] = 0.02f;
    // Assigning a public field does not mark the message as changed. Without this call the next
    // write would keep the bytes already packed.
    moving.ClearPacked();
    EXPECT_EQ(BitsOf(moving), base + 42);
}

TEST(ObjectMessageTest, StateMessagePresenceRules) {
    ZipLineMessage zip;
    zip.mPathIndex = -1;
    // A path index of -1 still takes its full 32 bits.
    EXPECT_EQ(BitsOf(zip), 8 + 16 + 1 + 2 + 32);
    ZipLineMessage zipBack;
    ReadBack(zip, zipBack);
    EXPECT_EQ(zipBack.mPathIndex, -1);
    zip.mAvatarGuid = 3;
    zip.ClearPacked();
    // Setting the avatar guid brings in another 96 bits.
    EXPECT_EQ(BitsOf(zip), 8 + 16 + 1 + 2 + 32 + 96);

    OrbitalShuttleTimeMsg shuttle(1);
    shuttle.mEntries[0].offset = -20;
    const std::vector<uint8_t> first = WrittenBytes(shuttle);
    // Forces a second real packing. Equal bytes show that writing leaves the entries, including
    // the negative offset, as they were.
    shuttle.ClearPacked();
    EXPECT_EQ(WrittenBytes(shuttle), first);
    OrbitalShuttleTimeMsg shuttleBack;
    ReadFromBytes(shuttleBack, first);
    ASSERT_EQ(shuttleBack.mEntries.size(), 1u);
    EXPECT_EQ(shuttleBack.mEntries[0].offset, -20);

    DroppodLaunchResponseMessage response;
    response.mResponse = 4;
    const int plain = BitsOf(response);
    // Response 9 carries 64 bits that response 4 does not.
    response.mResponse = 9;
    response.ClearPacked();
    EXPECT_EQ(BitsOf(response), plain + 64);

    ServerVehicleOverrideMsg override;
    EXPECT_EQ(BitsOf(override), 8 + 4 + 2 + 2 + 9);
    EXPECT_TRUE(override.ReleasesControls());
    override.mLockDirection = 1;
    // Nothing else clears the packed form after the write above, so this setter has to do it for
    // the extra 32 bits to appear.
    override.SetDirection(-0.5f);
    EXPECT_EQ(BitsOf(override), 8 + 4 + 2 + 2 + 9 + 32);
    ServerVehicleOverrideMsg overrideBack;
    ReadBack(override, overrideBack);
    EXPECT_FLOAT_EQ(overrideBack.GetDirection(), -0.5f);

    // Levels are sent in thousandths, so 1.5 becomes 1500. 9.0 would be 9000 and is held at 2047,
    // the largest 11-bit value, while infinity gives 0 and not that cap.
    EXPECT_EQ(OxygenStateMessage::EncodeLevel(1.5f), 1500u);
    EXPECT_EQ(OxygenStateMessage::EncodeLevel(9.0f), 2047u);
    EXPECT_EQ(OxygenStateMessage::EncodeLevel(std::numeric_limits<float>::infinity()), 0u);
}

TEST(ObjectMessageTest, DamageFeedbackNamesTheSourceOneWay) {
    struct Case {
        uint8_t isObject;
        uint8_t isText;
        int sourceBits;
    };
    const int fixed = 8 + 4 + 2 + 2 + 16 + 3 + 32 + 2;  // target by guid
    // When both flags are set the object form wins, so the first case sends a 16-bit guid and no
    // text. With neither flag set, the source takes 11 bits.
    for (const Case& c : {Case{1, 1, 16}, Case{0, 1, 8 + 8 + 32}, Case{0, 0, 11}}) {
        DamageFeedbackMessage feedback;
        feedback.mSourceIsObject = c.isObject;
        feedback.mSourceIsText = c.isText;
        feedback.mSourceName = u"ab";
        feedback.mTargetIsObject = 1;
        const int bits = BitsOf(feedback);
        // A text starts with its prefix and is aligned; count up to the end.
        if (c.isObject == 0 && c.isText == 1) {
            // Only a lower bound is checked, because padding depends on where the text starts: 8
            // bits of prefix and two 16-bit characters are certain.
            EXPECT_GE(bits, fixed + 8 + 32);
        } else {
            EXPECT_EQ(bits, fixed + c.sourceBits);
        }
        DamageFeedbackMessage back;
        ReadBack(feedback, back);
        // The name is set on the sender in all three cases but must arrive only when the text form
        // was chosen.
        EXPECT_EQ(back.mSourceName, c.isObject == 0 && c.isText == 1 ? u"ab" : u"");
    }
    DamageFeedbackMessage byClass;
    byClass.mTargetIsObject = 0;
    byClass.mTargetEmpire = 2;
    // A target that is not an object takes 11 + 2 bits in place of the 16-bit guid, and the source
    // here uses its 11-bit form.
    EXPECT_EQ(BitsOf(byClass), 8 + 4 + 2 + 11 + 2 + 11 + 2 + 3 + 32 + 2);
}

TEST(ObjectMessageTest, CombatDefaultsAndChecks) {
    ComponentDamageMessage clear;
    clear.mIntensity = 3.0f;
    clear.mDamageKind = 4;
    // The message stops after its final flag, so the intensity and damage kind set above are not
    // sent.
    EXPECT_EQ(BitsOf(clear), 8 + 16 + 32 + 1);
    ComponentDamageMessage clearBack;
    // Values the reader must replace with the defaults 1.0 and 0, since the packet has none to
    // offer.
    clearBack.mIntensity = 5.0f;
    clearBack.mDamageKind = 6;
    ReadBack(clear, clearBack);
    EXPECT_EQ(clearBack.mIntensity, 1.0f);
    EXPECT_EQ(clearBack.mDamageKind, 0u);

    ChainLashMessage chain;
    EXPECT_EQ(BitsOf(chain), 8 + 1 + 16 + 11 + 32);

    TriggerBotAction bot(1, 0, 0, 0);
    EXPECT_FALSE(bot.IsValid());

    const float position[3] = {1.0f, 2.0f, 3.0f};
    // The two projectiles differ only in the sign of this x component, so it alone decides whether
    // the message read back is valid.
    const float backwards[3] = {-1.0f, 0.0f, 0.0f};
    LongRangeProjectileInfoMessage bad(5, position, backwards);
    LongRangeProjectileInfoMessage badBack;
    ReadBack(bad, badBack);
    EXPECT_FALSE(badBack.IsValid());
    const float forwards[3] = {1.0f, 0.0f, 0.0f};
    LongRangeProjectileInfoMessage good(5, position, forwards);
    LongRangeProjectileInfoMessage goodBack;
    ReadBack(good, goodBack);
    EXPECT_TRUE(goodBack.IsValid());

    ActOfGodMessage quake;
    EXPECT_EQ(quake.mDuration, 15000u);
    quake.mMagnitude = 4.9f;
    EXPECT_EQ(quake.GetMagnitudeInteger(), 4);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast;
    // ordinary values are simply truncated, 4.9 to 4.
    quake.mMagnitude = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(quake.GetMagnitudeInteger(), 0);

    EXPECT_STREQ(TriggerEnvironmentalDamageMessage::EffectName(1), "water_damage");
    EXPECT_EQ(TriggerEnvironmentalDamageMessage::EffectName(3), nullptr);
}
