// Layouts of the play messages the client sends and receives: exact bit
// lengths, presence rules and value encodings.

#include <gtest/gtest.h>

#include <limits>

#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/BugReportMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/GameplayTestSupport.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/messages/WeaponFireMessage.h"

TEST(GameplayMessageTest, FixedLengths) {
    UseItemMessage use;
    use.mFlag = 0;
    EXPECT_EQ(BitsOf(use), 257);
    // 257 bits need one bit more than 32 bytes, so the size rounds up to 33.
    EXPECT_EQ(use.GetSize(), 33u);

    CreateShortcutMessage empty{Shortcut{}};
    // BitsOf counts the 8-bit opcode, unlike BitsAfterOpcode. A shortcut with nothing in it ends
    // after a single flag bit.
    EXPECT_EQ(BitsOf(empty), 8 + 16 + 16 + 1);

    ReloadMessage reload(0x1234);
    // The guid goes low byte first, then come a 32-bit zero and a 32-bit value that defaults to
    // all ones.
    EXPECT_EQ(WrittenBytes(reload),
              (std::vector<uint8_t>{13, 0x34, 0x12, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    VoiceHostKill kill;
    // Nothing but the opcode.
    EXPECT_EQ(BitsOf(kill), 8);
}

TEST(GameplayMessageTest, VehicleStateControlAndExtraValue) {
    EXPECT_EQ(VehicleStateMessage::EncodeControl(1.0f), 30u);
    // Decoding the top code gives the next float above 1, and the exact comparison holds the
    // arithmetic to that rounding.
    EXPECT_EQ(VehicleStateMessage::DecodeControl(30), 1.0000001f);
    EXPECT_EQ(VehicleStateMessage::EncodeControl(-1.0f), 0u);
    EXPECT_EQ(VehicleStateMessage::DecodeControl(0), -1.0f);
    // Values beyond the range are held to its end, while NaN takes code 0.
    EXPECT_EQ(VehicleStateMessage::EncodeControl(5.0f), 30u);
    EXPECT_EQ(VehicleStateMessage::EncodeControl(std::numeric_limits<float>::quiet_NaN()), 0u);
    // Every code survives a decode and a second encode.
    for (uint32_t k = 0; k <= 30; ++k) {
        // Without this a control value would drift a little each time it was received and sent on.
        EXPECT_EQ(VehicleStateMessage::EncodeControl(VehicleStateMessage::DecodeControl(k)), k);
    }

    VehicleStateMessage none;
    const int base = BitsOf(none);
    VehicleStateMessage extra;
    extra.SetExtraValue(37);
    // The presence flag is written even when there is no value, so it is already in base and only
    // the 5 value bits are added.
    EXPECT_EQ(BitsOf(extra), base + 5);
    // Guid 16, state 3, position 56, angles 30, velocity 1: the flag follows at 106.
    EXPECT_EQ(BitsAt(extra, 8 + 106, 6), (1u << 5) | 5u);

    VehicleStateMessage control;
    control.SetControlValue(1.0f);
    VehicleStateMessage back;
    ReadBack(control, back);
    // The value has gone through code 30, so it returns as the decoded float and not as the 1.0
    // that was set.
    EXPECT_EQ(back.GetControlValue(), 1.0000001f);
}

TEST(GameplayMessageTest, FrameVehicleTenths) {
    struct Case {
        float value;
        uint32_t code;
    };
    // The code has 4 bits: 1.7 becomes 17, which loses its 16 and arrives as 1, or 0.1 after
    // decoding.
    for (const Case& c : {Case{1.5f, 15}, Case{1.7f, 1}, Case{0.0f, 0}}) {
        FrameVehicleStateMessage sent;
        sent.SetTenths(c.value);
        FrameVehicleStateMessage back;
        ReadBack(sent, back);
        EXPECT_FLOAT_EQ(back.GetTenths(), static_cast<float>(c.code) * 0.1f) << c.value;
    }
}

TEST(GameplayMessageTest, VehicleSubStateFlagsFromMask) {
    VehicleSubStateMessage without;
    const int base = BitsOf(without);
    VehicleSubStateMessage with;
    with.SetSubFlags(0b0101);
    // The four flags are sent together once the mask is not zero; their presence flag is already
    // part of base.
    EXPECT_EQ(BitsOf(with), base + 4);
    VehicleSubStateMessage back;
    // A leftover flag that the packet must clear, since bit 1 of the mask is 0.
    back.mSubFlags[1] = 1;
    ReadBack(with, back);
    EXPECT_EQ(back.mSubFlagsPresent, 1);
    EXPECT_EQ(back.mSubFlags[0], 1);
    EXPECT_EQ(back.mSubFlags[1], 0);
    EXPECT_EQ(back.mSubFlags[2], 1);
}

TEST(GameplayMessageTest, PlayerStateUpstreamFlagsAndTimestamp) {
    PlayerStateMessageUpstream sent;
    // The timestamp has 10 bits, so 1030 wraps at 1024 and reads as 6.
    sent.mTimestamp = 1030;
    sent.SetFlag(1, true);
    sent.SetFlag3(true);
    PlayerStateMessageUpstream back;
    ReadBack(sent, back);
    EXPECT_EQ(back.mTimestamp, 6u);
    // Flag 1 lands in bit 1 and flag 3 in bit 3.
    EXPECT_EQ(back.GetStateFlags(), 0b1010u);
    EXPECT_EQ(BitsOf(sent), 8 + 16 + 56 + 1 + 24 + 10 + 3 + 4 + 8 + 16);
}

TEST(GameplayMessageTest, WeaponFireFractionKindAndVelocity) {
    EXPECT_EQ(WeaponFireMessage::EncodeFraction(1.0f), 255u);
    EXPECT_EQ(WeaponFireMessage::EncodeFraction(-0.2f), 0u);
    // Infinity is treated as bad input and gives 0; it is not held to 255 like a large fraction.
    EXPECT_EQ(WeaponFireMessage::EncodeFraction(std::numeric_limits<float>::infinity()), 0u);
    // The product 7.5 becomes 8, so the fraction is not simply cut off.
    EXPECT_EQ(WeaponFireMessage::RangeValue(2.5f, 3.0f), 8u);
    EXPECT_EQ(WeaponFireMessage::RangeValue(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0u);

    WeaponFireMessage::Shot shot;
    shot.fraction = 1.0f;
    shot.test2 = true;
    WeaponFireMessage kind2(1030, shot);
    // Setting test2 alone selects kind 2.
    EXPECT_EQ(kind2.mKind, 2u);
    const int kind2Bits = BitsOf(kind2);
    EXPECT_EQ(kind2Bits, 8 + 10 + 16 + 16 + 56 + 48 + 16 + 8 + 3);
    WeaponFireMessage back;
    ReadBack(kind2, back);
    EXPECT_EQ(back.GetFraction(), 1.0f);
    EXPECT_EQ(back.mTimestamp, 6u);

    shot.test3 = true;
    shot.weaponIsType37 = true;
    WeaponFireMessage kind3(0, shot);
    // test2 is still set from above, so test3 takes precedence when both hold.
    EXPECT_EQ(kind3.mKind, 3u);
    EXPECT_EQ(BitsOf(kind3), kind2Bits + 1);
    shot.velocity[0] = 10.0f;
    WeaponFireMessage moving(0, shot);
    // A velocity that is not zero adds 42 bits on top of the one bit this shot already gained over
    // kind 2.
    EXPECT_EQ(BitsOf(moving), kind2Bits + 43);
}

TEST(GameplayMessageTest, FireStateOpcodeFollowsTheWeapon) {
    // Bit 0 of the state chooses the opcode: 0b11 sends 57 and 0b10 sends 58, so one class covers
    // two opcodes.
    ChangeFireStateMessage firing(7, 0b11);
    EXPECT_EQ(WrittenBytes(firing)[0], 57);
    ChangeFireStateMessage stopped(7, 0b10);
    const std::vector<uint8_t> bytes = WrittenBytes(stopped);
    EXPECT_EQ(bytes[0], 58);
    ChangeFireStateMessage received;
    ReadFromBytes(received, bytes);
    EXPECT_TRUE(received.IsValid());
    std::vector<uint8_t> other = bytes;
    // Only the opcode changes and the body stays well formed, so the rejection can come from
    // nothing else.
    other[0] = 59;
    ChangeFireStateMessage wrong;
    ReadFromBytes(wrong, other);
    EXPECT_FALSE(wrong.IsValid());
}

TEST(GameplayMessageTest, HitPresenceRules) {
    const float reference[3] = {10.0f, 20.0f, 30.0f};
    const float hit[3] = {11.0f, 21.0f, 31.0f};
    struct Case {
        uint16_t target;
        bool wanted;
        uint16_t extra;
        int bits;
    };
    // The 41 bits that every hit sends, the opcode included.
    const int fixed = 8 + 10 + 16 + 3 + 1 + 1 + 1 + 1;
    // Positions take 112 bits, two at 56 each, and are sent when there is a target or when they
    // are asked for. A target adds its 16-bit guid and a nonzero extra guid adds 16 more, so the
    // four lengths are 41, 154, 170 and 186.
    const Case cases[] = {
        {0, false, 0, fixed},
        {0, true, 0, fixed + 112 + 1},
        {44, false, 0, fixed + 112 + 1 + 16},
        {44, true, 9, fixed + 112 + 1 + 16 + 16},
    };
    for (const Case& c : cases) {
        HitMessage message(5, c.target, 77, reference, hit, 1, 2, c.wanted, 0, c.extra);
        EXPECT_EQ(BitsOf(message), c.bits) << c.target << c.wanted;
        HitMessage back;
        ReadBack(message, back);
        EXPECT_EQ(back.GetTargetGuid(), c.target);
        EXPECT_EQ(back.GetExtraGuid(), c.extra);
        EXPECT_EQ(back.HasPositions(), c.target != 0 || c.wanted);
    }
}

TEST(GameplayMessageTest, SplashHitSkipsTargetsWithoutValue) {
    SplashHitMessage splash;
    const int base = BitsOf(splash);
    SplashHitMessage::Target target;
    target.guid = 3;
    target.value = 9;
    splash.AddTarget(target);
    // A target whose value is 0 is left out of the packet altogether.
    target.value = 0;
    splash.AddTarget(target);
    target.value = 4;
    target.extraGuid = 12;
    splash.AddTarget(target);
    // Two targets of 105 bits remain, and the second adds 16 bits for its extra guid, which makes
    // 226 bits over base.
    EXPECT_EQ(BitsOf(splash), base + (16 + 56 + 32 + 1) * 2 + 16);
}

TEST(GameplayMessageTest, LashWithoutGuidsReadsInvalid) {
    LashMessage lash;
    lash.mGuid1 = 4;
    // One zero guid is enough to make the message invalid on reading.
    lash.mGuid2 = 0;
    lash.mKind = 5;
    LashMessage back;
    ReadBack(lash, back);
    EXPECT_FALSE(back.IsValid());
    // The fields are still read in full; only the validity changes.
    EXPECT_EQ(back.mKind, 5u);
    lash.mGuid2 = 6;
    // lash was already packed by the first ReadBack, so that state has to be dropped before the
    // new guid can go out.
    lash.ClearPacked();
    LashMessage good;
    ReadBack(lash, good);
    EXPECT_TRUE(good.IsValid());
}

TEST(GameplayMessageTest, MountingFieldWidths) {
    DeployRequestMessage deploy;
    deploy.mDeployState = 9;
    deploy.mValue = 40;
    DeployRequestMessage back;
    ReadBack(deploy, back);
    // 9 is 8 + 1 and loses the 8; in the same way 40 is 32 + 8 and loses the 32.
    EXPECT_EQ(back.mDeployState, 1u);
    EXPECT_EQ(back.mValue, 8u);

    DroppodLaunchRequestMessage droppod;
    const int bits = BitsOf(droppod);
    EXPECT_EQ(bits, 8 + 16 + 16 + 32 + 32 + 2);
    // The last two bits of a default request are both ones.
    EXPECT_EQ(BitsAt(droppod, bits - 2, 2), 3u);

    DismountVehicleMsg dismount(1, 2, 1);
    EXPECT_EQ(BitsAt(dismount, 24, 2), 0b01u);  // flag 1 = 0, then flag 2 = 1
}

TEST(GameplayMessageTest, ItemFieldWidths) {
    ItemTransactionMessage transaction;
    transaction.mTransactionType = 9;
    ItemTransactionMessage back;
    // The receiver starts with a name so that the empty one in the packet is seen to replace it.
    back.SetItemName("kept");
    ReadBack(transaction, back);
    EXPECT_EQ(back.mTransactionType, 1u);
    // The empty name: prefix 0x80 after the 35 bits of guid, type and value 1,
    // aligned: the prefix sits at bit 43 and the next field at bit 56.
    EXPECT_EQ(BitsAt(transaction, 43, 8), 0x80u);
    EXPECT_STREQ(back.GetItemName(), "");

    // The setter cuts the name to 63 characters, which shows in the sender before any write.
    transaction.SetItemName(std::string(80, 'n').c_str());
    EXPECT_EQ(std::string(transaction.GetItemName()).size(), 63u);

    AvatarImplantMessage implant(0, 3, 6, 0);
    AvatarImplantMessage implantBack;
    ReadBack(implant, implantBack);
    // 6 is 0b110 and keeps its low two bits, giving 2.
    EXPECT_EQ(implantBack.mImplant, 2u);

    MoveItemMessage move(1, 2, 3, 4, 5);
    // The wire order differs from the constructor's: the fourth argument goes first, then the
    // first three, then the fifth.
    EXPECT_EQ(WrittenBytes(move), (std::vector<uint8_t>{17, 4, 0, 1, 0, 2, 0, 3, 0, 5, 0}));
}

TEST(GameplayMessageTest, ActionCodesAreChecked) {
    // The width is the number of bits needed to write the argument itself: 7 is 0b111 and takes 3,
    // while 46 and 62 lie between 32 and 63 and take 6.
    EXPECT_EQ(ActionCodeWidth(62), 6);
    EXPECT_EQ(ActionCodeWidth(1), 1);
    EXPECT_EQ(ActionCodeWidth(5), 3);
    EXPECT_EQ(ActionCodeWidth(46), 6);
    EXPECT_EQ(ActionCodeWidth(7), 3);
    EXPECT_EQ(ActionCodeWidth(53), 6);

    // 46 is the first code refused and 45 the last accepted. A refused message has opcode 0, so
    // callers should look at IsValid before sending.
    GenericActionMessage refused(46);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(refused.GetOpcode(), 0);
    GenericActionMessage last(45);
    EXPECT_TRUE(last.IsValid());
    EXPECT_EQ(BitsOf(last), 14);
    EXPECT_EQ(BitsAt(last, 8, 6), 45u);

    GenericObjectActionMessage object(3, 62);
    EXPECT_FALSE(object.IsValid());
    EXPECT_EQ(object.GetOpcode(), 0);
    const float position[3] = {1.0f, 2.0f, 3.0f};
    // The checked codes differ by message: 1 is refused here although the range for other action
    // messages may begin lower.
    GenericObjectActionAtPositionMessage atPosition(3, 1, position);
    EXPECT_FALSE(atPosition.IsValid());
    GenericObjectAction2Message two(5, 1, 2);
    EXPECT_FALSE(two.IsValid());
}

TEST(GameplayMessageTest, ActionResultAndDetectedList) {
    ActionResultMessage success;
    success.mSuccess = 1;
    success.mErrorCode = 9;
    // On success the error code is not sent, even though it was set to 9.
    EXPECT_EQ(BitsOf(success), 9);
    ActionResultMessage back;
    back.mErrorCode = 5;
    ReadBack(success, back);
    // The reader sets the missing code to 0, so the stale 5 does not outlive a successful result.
    EXPECT_EQ(back.mErrorCode, 0u);
    ActionResultMessage failure;
    failure.mErrorCode = 7;
    EXPECT_EQ(BitsOf(failure), 41);
    EXPECT_EQ(BitsAt(failure, 9, 32), 7u);

    ObjectDetectedMessage detected(1, 2, 3);
    // One more than the list holds; the 51st guid is dropped.
    for (uint16_t i = 0; i < 51; ++i) {
        detected.AddDetected(i);
    }
    EXPECT_EQ(detected.GetDetected().size(), 50u);
    // The count sits behind the opcode and 40 further bits, and its 6 bits could express up to 63,
    // so the limit of 50 comes from the message and not from the field.
    EXPECT_EQ(BitsAt(detected, 8 + 40, 6), 50u);
}

TEST(GameplayMessageTest, ChatThirdTextAndNarrowForm) {
    ChatMsg wide;
    // Type 41 carries the third text; type 3 at the end of this test does not.
    wide.mChatType = 41;
    wide.mName = u"ab";
    wide.SetWideText(u"hi");
    wide.mThirdText = u"x";
    ChatMsg back;
    ReadBack(wide, back);
    EXPECT_TRUE(back.IsWide());
    EXPECT_EQ(back.GetWideText(), u"hi");
    EXPECT_EQ(back.mThirdText, u"x");

    ChatMsg narrow;
    narrow.mChatType = 41;
    narrow.SetText("hey");
    narrow.mThirdText = u"z";
    ChatMsg narrowBack;
    ReadBack(narrow, narrowBack);
    EXPECT_FALSE(narrowBack.IsWide());
    EXPECT_EQ(narrowBack.GetNarrowText(), "hey");
    EXPECT_EQ(narrowBack.mThirdText, u"z");
    // Asking a narrow message for its wide text converts it in place, so IsWide is true
    // afterwards. The checks for the narrow form must therefore come before this call.
    EXPECT_EQ(narrowBack.GetWideText(), u"hey");
    EXPECT_TRUE(narrowBack.IsWide());

    ChatMsg other;
    other.mChatType = 3;
    other.SetWideText(u"\u4E2D");
    // This character has no narrow form, so the getter returns an error key in place of the text.
    EXPECT_EQ(other.GetNarrowText(), "@ERRNoWCharToCharConversion");
    other.mThirdText = u"not sent";
    ChatMsg otherBack;
    ReadBack(other, otherBack);
    EXPECT_TRUE(otherBack.mThirdText.empty());
}

TEST(GameplayMessageTest, TradeTypesAndTruncatedTexts) {
    TradeMessage high(12);
    EXPECT_EQ(BitsOf(high), 12);
    TradeMessage back;
    ReadBack(high, back);
    // 12 would fit in the 4 type bits, so the 10 comes from a limit and not from lost bits.
    EXPECT_EQ(back.mTradeType, 10u);

    TradeMessage status(TradeMessage::kStatus);
    status.mState = 3;
    // A status trade adds 4 bits of state to the 12 bits of a bare trade.
    EXPECT_EQ(BitsOf(status), 16);

    BugReportMessage report;
    report.mDescription.assign(3000, u'd');
    report.mSummary.assign(200, u's');
    report.mValue3 = 0xAB;
    BugReportMessage reportBack;
    report.Write();
    // Read by hand and not through ReadBack, because the packet's read position is needed
    // afterwards.
    KorvaneBitStream packet(report.GetData(), report.GetSize());
    reportBack.ReadFrom(packet);
    EXPECT_EQ(reportBack.mDescription.size(), 2048u);
    EXPECT_EQ(reportBack.mSummary.size(), 128u);
    // This value arrives intact only if both cut texts leave the stream at the right place.
    EXPECT_EQ(reportBack.mValue3, 0xABu);
    // The reader ends exactly where the writer stopped, so the shortened texts leave nothing
    // behind.
    EXPECT_EQ(packet.GetReadPosition(), report.GetStream().GetWritePosition());

    Shortcut shortcut;
    shortcut.position = 4;
    shortcut.kind = 2;
    shortcut.name = "macro";
    shortcut.label = u"abcdef";
    CreateShortcutMessage create(shortcut);
    CreateShortcutMessage createBack;
    ReadBack(create, createBack);
    EXPECT_EQ(createBack.mShortcut.kind, 2);
    EXPECT_EQ(createBack.mShortcut.name, "macro");
    // Only the first three characters of the label survive the trip.
    EXPECT_EQ(createBack.mShortcut.label, u"abc");

    FavoritesRequest favourite;
    favourite.SetName(std::u16string(50, u'f'));
    // The setter keeps 36 of the 50 characters.
    EXPECT_EQ(favourite.GetName().size(), 36u);
}
