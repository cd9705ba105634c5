/*
 * Checks the layouts of effect, rabbit, game variable, favourites, mission action, sound and list
 * messages. Most of them have optional parts chosen by an object id, a mask or a kind, so the
 * tests vary that selector and compare bit counts. Round trips cover what counts cannot show, such
 * as rounding, clipped texts and the order of list entries.
 */
#include "knclient/messages/TriggerEffectMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"
#include "knclient/messages/FavoritesMessage.h"

TEST(TriggerEffectMessageTest, PlacementFollowsOnlyWithoutAnObject) {
    // 16 + "spark" (8 + 40 after alignment from bit 16) = 64, then the fade bit.
    TriggerEffectMessage onObject;
    onObject.SetEffect(7, "spark");
    EXPECT_EQ(BitsAfterOpcode(onObject), 65);
    onObject.SetFade(true, 250);
    EXPECT_EQ(BitsAfterOpcode(onObject), 65 + 33);

    TriggerEffectMessage atPosition;
    atPosition.SetEffect(0, "spark");
    // Fade presence is separate from its value: passing false still sends the 33 bits of flag and
    // time. Object id 0 is what brings in the 56-bit position and the 24 bits of orientation.
    atPosition.SetFade(false, 250);
    atPosition.SetPlacement(100.0f, 200.0f, 30.0f, 128, 256, 16256);
    EXPECT_EQ(BitsAfterOpcode(atPosition), 65 + 33 + 56 + 24);
    TriggerEffectMessage received;
    RoundTrip(atPosition, received);
    EXPECT_STREQ(received.GetEffectName(), "spark");
    EXPECT_EQ(received.GetPosition()[1], 200.0f);
    EXPECT_EQ(received.GetOrientation(2), 16256u);
}

// The mask itself takes 9 bits. A low-nibble bit adds a 56-bit position unless 0x80 is also set,
// so 0x0F gives 65 bits but 0x8F only 9. The 0x10 part adds 2 bits in either case.
TEST(TriggerEffectMessageTest, RabbitMaskDecidesTheFields) {
    const struct {
        uint32_t mask;
        int bits;
    } cases[] = {{0x80, 9},      {0x90, 11}, {0x8F, 9},
                 {0x0F, 9 + 56}, {0x10, 11}, {0x20, 9 + 8 - 1 + 8},
                 {0x40, 9 + 56}, {0x100, 13}};
    for (const auto& c : cases) {
        RabbitUpdateMessage message;
        message.mMask = c.mask;
        EXPECT_EQ(BitsAfterOpcode(message), c.bits) << c.mask;
    }
}

TEST(TriggerEffectMessageTest, OptionalFieldsFollowTheirKinds) {
    GameVarUpdate none;
    none.mValueMask = 0;
    EXPECT_EQ(BitsAfterOpcode(none), 71);
    GameVarUpdate all;
    all.mValueMask = 0x1F;
    all.mText = "a";
    all.mWideText = u"b";
    GameVarUpdate received;
    RoundTrip(all, received);
    EXPECT_EQ(received.mText, "a");
    EXPECT_EQ(received.mWideText, u"b");

    FavoritesMessage vehicle;
    vehicle.SetLine(FavoritesMessage::kVehicle, 1, 2, u"", 5, 6);
    EXPECT_EQ(BitsAfterOpcode(vehicle), 2 + 16 + 4 + 10);
    FavoritesMessage frame;
    frame.SetLine(FavoritesMessage::kBattleFrame, 1, 2, u"", 5, 6);
    EXPECT_EQ(BitsAfterOpcode(frame), 32 + 4);
    FavoritesMessage inventory;
    inventory.SetLine(FavoritesMessage::kInventory, 1, 2, u"", 5, 6);
    EXPECT_EQ(BitsAfterOpcode(inventory), 32 + 3);

    MissionActionMessage kind2(2);
    EXPECT_EQ(WrittenBytes(kind2).size(), 2u);
    EXPECT_EQ(BitsAfterOpcode(kind2), 3);
    // The default kind 8 travels as kind 0, so it carries the name kind 0 needs.
    MissionActionMessage standard;
    standard.SetName("go");
    MissionActionMessage readBack;
    RoundTrip(standard, readBack);
    EXPECT_EQ(readBack.GetKind(), 0u);
    EXPECT_EQ(readBack.GetName(), "go");
}

TEST(TriggerEffectMessageTest, SoundVolumeIsTruncatedToAByte) {
    TriggerSoundMessage sent;
    sent.SetSound(20, 1.0f, 2.0f, 3.0f, 511, 0.5f);
    TriggerSoundMessage received;
    EXPECT_EQ(RoundTrip(sent, received), 5 + 56 + 9 + 8);
    // 0.5 * 255 is 127.5, and the fraction is dropped, so the volume comes back slightly below one
    // half.
    EXPECT_EQ(received.GetVolume(), 127.0f / 255.0f);
    EXPECT_STREQ(TriggerSoundMessage::SoundName(received.GetSound()), "module_ff_intercept.wav");
    // The 5-bit sound field can carry codes up to 31, but names end at 20, so a received code may
    // have a null name.
    EXPECT_EQ(TriggerSoundMessage::SoundName(21), nullptr);
}

TEST(TriggerEffectMessageTest, ListsRoundTrip) {
    QueueTimedHelpMessage help;
    help.AddHelp("one");
    help.AddHelp("two");
    help.AddHelp("three");
    QueueTimedHelpMessage helpRead;
    RoundTrip(help, helpRead);
    ASSERT_EQ(helpRead.GetHelps().size(), 3u);
    EXPECT_EQ(helpRead.GetHelps()[2], "three");
    EXPECT_TRUE(helpRead.IsAtFront());

    AvatarFirstTimeEventMessage event(4, std::string(300, 'e'), 5);
    AvatarFirstTimeEventMessage eventRead;
    RoundTrip(event, eventRead);
    ASSERT_EQ(eventRead.GetEvents().size(), 1u);
    // A 300-character event name is cut to 255 characters without an error.
    EXPECT_EQ(eventRead.GetEvents()[0].size(), 255u);

    GameScoreUpdateMessage score;
    score.mMode = 0;
    score.mEntries.push_back(GameScoreEntry{u"Eve", 2, 1000});
    GameScoreUpdateMessage scoreRead;
    RoundTrip(score, scoreRead);
    ASSERT_EQ(scoreRead.mEntries.size(), 1u);
    EXPECT_EQ(scoreRead.mEntries[0].mScore, 1000u);

    AudioSequenceMessage audio;
    audio.AddStep(AudioSequenceStep{"a.wav", "b.wav", 3});
    AudioSequenceMessage audioRead;
    RoundTrip(audio, audioRead);
    ASSERT_EQ(audioRead.GetSteps().size(), 1u);
    EXPECT_EQ(audioRead.GetSteps()[0].mSecondName, "b.wav");
}
