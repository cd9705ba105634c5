// Field lists of the world-entry, state, fire, hit, mounting, item, action
// and social messages against their published layouts: name, kind and width
// in wire order, including the variants that switch optional fields on.
#include <gtest/gtest.h>

#include <vector>

#include "core/FileLocal.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/net/MessageLayoutRows.h"
#include "knclient/net/NetMessageTestSupport.h"

namespace {
namespace FILE_LOCAL {

using layoutrows::Built;
using layoutrows::Row;

// Builds the shot for the second opcode 52 row. It differs from a fresh Shot only in test1, and
// that row's layout differs from the one above it in one place: a velocity after projectileKind.
// The shot is passed to Built by value and kept in the maker, so nothing refers to this local
// after the call.
WeaponFireMessage::Shot ShotWithVelocity() {
    WeaponFireMessage::Shot shot;
    // The velocity itself stays at its default. A layout holds names and kinds but no values, so
    // the row checks that the field is there, not what it carries.
    shot.test1 = true;
    return shot;
}

// Builds the shortcut for the second opcode 40 row, where the present flag is followed by a type
// and three texts. The texts are left as they are: a layout lists an empty text just like a filled
// one.
Shortcut FilledShortcut() {
    Shortcut shortcut;
    shortcut.kind = 1;
    return shortcut;
}

// Each row stands alone: ExpectLayouts gets a new message per row, so the order is free and an
// opcode may appear once per state. A layout is compared as one whole string, so where a literal
// is split over two lines the comma and space must survive at the joint, and a width changed from
// u10 to u11 fails the row. Arguments of Built, such as ShotWithVelocity(), are evaluated when the
// table is initialised, while the setters run only when a row's maker is called.
const Row kRows[] = {
    // Character selection and world entry.
    {3, nullptr,
     "worldServerName string, sessionToken bytes32, versionMajor u32, versionMinor u32, "
     "versionBuild u32, buildDate bytevector"},
    {19, nullptr, "value u32"},
    {20, nullptr, "value1 u32, value2 u32, value3 u32, value4 u16, flag flag, value5 u32"},
    {22, nullptr,
     "action u8, bindName string, flagA flag, flagB flag, bindSlot u4, value1 u32, value2 u32, "
     "position position"},
    {47, nullptr, "characterName wstring, head u8, voice u8, gender u2, empire u2"},
    {48, nullptr, "characterId u32, requestCode u32"},
    {49, nullptr,
     "mapName string, secondName string, value1 u16, value2 u32, flag flag, value3 u32"},
    {67, nullptr, ""},
    {74, nullptr, "objectGuid u16, value1 u32, value2 u16, value3 u16, value4 u10"},
    {172, nullptr, ""},

    // Player, vehicle and object state.
    {189, nullptr,
     "objectGuid u16, position position, velocity velocity, angle1 angle8, angle2 angle8, angle3 "
     "angle8, timeStamp u10, stateValue u3, stateFlag1 flag, stateFlag2 flag, stateFlag3 flag, "
     "stateFlag4 flag, value1 u8, value2 u16"},
    {27, nullptr,
     "objectGuid u16, stateValue u3, position position, angle1 angle10, angle2 angle10, angle3 "
     "angle10, velocity velocity, extraPresent flag, value1 u7, value2 u4, controlValue u5, flag1 "
     "flag, flag2 flag"},
    {27, Built<VehicleStateMessage>([](auto& m) { m.SetExtraValue(37); }),
     "objectGuid u16, stateValue u3, position position, angle1 angle10, angle2 angle10, angle3 "
     "angle10, velocity velocity, extraPresent flag, extraValue u5, value1 u7, value2 u4, "
     "controlValue u5, flag1 flag, flag2 flag"},
    {28, nullptr,
     "objectGuid u16, stateValue u3, position position, angle1 angle10, angle2 angle10, angle3 "
     "angle10, velocity velocity, flag1 flag, value1 u2, value2 u2, flag2 flag, flag3 flag, flag4 "
     "flag, tenthsValue u4, float1 raw32, float2 raw32"},
    {30, nullptr, "objectGuid u16, angle1 angle8, angle2 angle8"},
    {29, nullptr, "objectGuid u16, stateWord u32"},
    {109, nullptr,
     "objectGuid u16, value1 u16, float1 raw32, float2 raw32, float3 raw32, angle1 angle10, "
     "angle2 angle10, angle3 angle10, velocity velocity, flag1 flag, subFlagsPresent flag"},
    {109, Built<VehicleSubStateMessage>([](auto& m) { m.SetSubFlags(1); }),
     "objectGuid u16, value1 u16, float1 raw32, float2 raw32, float3 raw32, angle1 angle10, "
     "angle2 angle10, angle3 angle10, velocity velocity, flag1 flag, subFlagsPresent flag, "
     "subFlag1 flag, subFlag2 flag, subFlag3 flag, subFlag4 flag"},
    {63, nullptr,
     "objectGuid u16, position position, velocityX raw32, velocityY raw32, velocityZ raw32, "
     "angle1 angle8, angle2 angle8, angle3 angle8, value1 u8, flag flag, value2 u16"},
    {187, nullptr, "objectGuid u16"},
    {169, nullptr, "objectGuid u16, grenadeState u8"},

    // Weapon fire and fire modes.
    {52, nullptr,
     "timeStamp u10, weaponGuid u16, projectileGuid u16, position position, angle1 u16, angle2 "
     "u16, angle3 u16, rangeValue u16, fraction u8, projectileKind u3"},
    {52, Built<WeaponFireMessage>(nullptr, 0u, ShotWithVelocity()),
     "timeStamp u10, weaponGuid u16, projectileGuid u16, position position, angle1 u16, angle2 "
     "u16, angle3 u16, rangeValue u16, fraction u8, projectileKind u3, velocity velocity"},
    {82, nullptr, "weaponGuid u16"},
    {102, nullptr, "weaponGuid u16"},
    {136, nullptr, "timeStamp u10, weaponGuid u16"},
    {200, nullptr, "objectGuid u16, firstPosition position, secondPosition position"},
    {70, nullptr, "weaponGuid u16, fireModeIndex u3"},
    {71, nullptr, "weaponGuid u16, ammunitionValue u32"},
    {57, nullptr, "weaponGuid u16"},
    {58, nullptr, "weaponGuid u16"},
    {13, nullptr, "weaponGuid u16, value1 u32, value2 u32"},

    // Hits, collisions and damage.
    {9, nullptr,
     "timeStamp u10, projectileGuid u16, hitKind u3, positionsPresent flag, flag1 flag, flag2 "
     "flag, extraPresent flag"},
    {9, Built<HitMessage>([](auto& m) { m.SetPositionsWanted(true); }),
     "timeStamp u10, projectileGuid u16, hitKind u3, positionsPresent flag, referencePosition "
     "position, hitPosition position, targetPresent flag, flag1 flag, flag2 flag, extraPresent "
     "flag"},
    {9, Built<HitMessage>([](auto& m) {
         // A target guid is enough to bring in the whole positions block: this maker does not call
         // SetPositionsWanted, yet the layout expects both positions and targetPresent, then
         // targetGuid. The row above, with positions but no target, closes the block at
         // targetPresent.
         m.SetTargetGuid(44);
         // The extra guid sits outside the positions block. All three opcode 9 rows list
         // extraPresent as a flag, and only here, where a guid is set, does extraGuid follow it.
         m.SetExtraGuid(5);
     }),
     "timeStamp u10, projectileGuid u16, hitKind u3, positionsPresent flag, referencePosition "
     "position, hitPosition position, targetPresent flag, targetGuid u16, flag1 flag, flag2 flag, "
     "extraPresent flag, extraGuid u16"},
    {10, nullptr, "shooterGuid u16, targetGuid u16"},
    {98, nullptr,
     "timeStamp u10, projectileGuid u16, position position, value1 u16, kind u3, velocity "
     "velocity, extraPresent flag, value2 u32"},
    {98, Built<SplashHitMessage>([](auto& m) { m.SetExtraGuid(5); }),
     "timeStamp u10, projectileGuid u16, position position, value1 u16, kind u3, velocity "
     "velocity, extraPresent flag, extraGuid u16, value2 u32"},
    {79, nullptr, "timeStamp u10, guid1 u16, guid2 u16, guid3 u16, position position, kind u3"},
    {92, nullptr, "guid1 u16, guid2 u16, value1 u32, value2 u32, value3 u32"},
    {60, nullptr,
     "collisionKind u2, object1Guid u16, object2Guid u16, value1 u16, value2 u16, "
     "object1VelocityX raw32, object1VelocityY raw32, object1VelocityZ raw32, object2VelocityX "
     "raw32, object2VelocityY raw32, object2VelocityZ raw32, object1Position position, "
     "object2Position position, value3 raw32, value4 raw32, value5 raw32"},
    {12, nullptr,
     "destroyedObjectGuid u16, secondObjectGuid u16, thirdObjectGuid u16, position position"},

    // Mounting and deployment.
    {14, nullptr, "mountingGuid u16, vehicleGuid u16, seat u8"},
    {15, nullptr, "dismountingGuid u16, flag1 flag, flag2 flag"},
    {64, nullptr, "guid1 u16, guid2 u16, guid3 u16, mountPoint u8"},
    {65, nullptr, "guid1 u16, guid2 u16, flag1 flag, flag2 flag, flag3 flag"},
    {124, nullptr, "guid1 u16, guid2 u16"},
    {75, nullptr, "guid1 u16, guid2 u16, deployState u3, value u5, flag flag, position position"},
    {83, nullptr, "guid u16, value1 u16, value2 u32, value3 u32, value4 u2"},

    // Items, inventory and terminals.
    {16, nullptr,
     "userGuid u16, itemGuid u16, guid3 u16, value1 u32, flag flag, firstPosition position, "
     "secondPosition position, angle1 angle8, angle2 angle8, angle3 angle8, value2 u32"},
    // The sender's arguments a..e travel as d, a, b, c, e.
    {17, nullptr, "value4 u16, value1 u16, value2 u16, value3 u16, value5 u16"},
    {54, nullptr, "guid1 u16, guid2 u16, value1 u8, value2 u16"},
    {55, nullptr, "itemGuid u16"},
    {108, nullptr, "guid1 u16, guid2 u16"},
    {56, nullptr, "objectGuid u16, value1 u10, value2 u16, value3 u32"},
    {68, nullptr,
     "terminalGuid u16, transactionType u3, value1 u16, itemName string, value2 u8, value3 u16"},
    {195, nullptr, "objectGuid u16, terminalGuid u16, flag flag"},
    {93, nullptr,
     "weaponGuid u16, value1 u32, position position, angle1 angle8, angle2 angle8, angle3 angle8, "
     "value2 u32"},
    {45, nullptr, "objectGuid u16"},
    {88, nullptr, "objectGuid u16, action u3, implant u2, lastValue u4"},

    // Actions, generic actions and attributes.
    {31, nullptr, "success flag, errorCode u32"},
    {31, Built<ActionResultMessage>([](auto& m) { m.SetResult(true, 0); }), "success flag"},
    {33, nullptr, "actionKind u4, progressValue u32"},
    {34, nullptr, "guid1 u16, guid2 u16, actionKind u4"},
    {35, nullptr, "guid u16, actionKind u4"},
    {167, nullptr, "actionCode u6"},
    {86, nullptr, "objectGuid u16, actionCode u6"},
    {128, nullptr, "actionCode u3, guid1 u16, guid2 u16"},
    {212, nullptr, "objectGuid u16, actionCode u1, position position"},
    {97, nullptr, "guid1 u16, guid2 u16, value u8, count u6"},
    {97, Built<ObjectDetectedMessage>([](auto& m) { m.AddDetected(9); }),
     "guid1 u16, guid2 u16, value u8, count u6, detectedGuid u16"},
    {44, nullptr, "objectGuid u16, attribute u8, value u32"},
    {146, nullptr, "objectGuid u16, attribute u8, text wstring"},
    {36, nullptr, "objectGuid u16, empire u2"},

    // Trade, social, shortcuts and reports.
    {121, nullptr, "tradeType u4"},
    {121, Built<TradeMessage>(nullptr, 1u), "tradeType u4, guid1 u16, guid2 u16, guid3 u16"},
    {121, Built<TradeMessage>(nullptr, 3u), "tradeType u4, guid1 u16, guid2 u16, guid3 u16"},
    {121, Built<TradeMessage>(nullptr, 4u), "tradeType u4, guid2 u16, value u16"},
    {121, Built<TradeMessage>(nullptr, 7u), "tradeType u4, guid2 u16, value u16"},
    {121, Built<TradeMessage>(nullptr, 6u), "tradeType u4, guid2 u16"},
    {121, Built<TradeMessage>(nullptr, 8u), "tradeType u4, guid2 u16"},
    {121, Built<TradeMessage>(nullptr, 9u), "tradeType u4, state u4"},
    {121, Built<TradeMessage>(nullptr, 12u), "tradeType u4"},
    {100, nullptr,
     "guid u16, criteria1 u8, criteria2 u8, criteria3 u8, criteria4 u8, criteria5 u8, criteria6 "
     "u8"},
    {94, nullptr, "guid u16, list u2, action u2, index u4"},
    {94, Built<FavoritesRequest>([](auto& m) { m.mAction = FavoritesRequest::kActionAdd; }),
     "guid u16, list u2, action u2, index u4, name wstring"},
    {40, nullptr, "guid u16, slot u16, present flag"},
    {40, Built<CreateShortcutMessage>(nullptr, FilledShortcut()),
     "guid u16, slot u16, present flag, type u2, text1 string, text2 wstring, text3 wstring"},
    {41, nullptr, "guid u16, bank u4"},
    {222, nullptr, "order u8, accepted flag"},
    {137, nullptr,
     "value1 u32, value2 u32, text bytevector, category1 u4, category2 u4, category3 u4, value3 "
     "u8, position position, summary wstring, description wstring"},
    {176, nullptr, "flag flag, guid u16, value u8, data bytevector"},
    {177, nullptr, ""},
};

}  // namespace FILE_LOCAL
}  // namespace

// Covers names, kinds and order but no values; the byte and length tests below look at the packed
// result. A mismatch is reported and the loop goes on to the next row, but a null message ends the
// run at that row, because ExpectLayouts uses ASSERT_NE there.
TEST(MessageLayoutPlayTest, FieldListsFollowThePublishedLayouts) {
    // The array converts to a span that carries its length, so a new row is checked with no count
    // to update. The failure text adds only the message name and opcode. Trade types 1 and 3
    // expect the same layout, so there the expected string does not tell which row failed.
    layoutrows::ExpectLayouts(FILE_LOCAL::kRows);
}

// The published byte examples of these messages.
TEST(MessageLayoutPlayTest, PublishedByteExamples) {
    // An empty build date is the prefix 0x80 alone; the token is 32 raw bytes
    // even when all are zero.
    ConnectToWorldRequestMessage connect;
    // The opcode comes first, then worldServerName, which is empty in a fresh message and so is
    // its prefix 0x80 alone, just like the build date.
    std::vector<uint8_t> expected{3, 0x80};
    // resize takes the total length, not the number of bytes to add. Two bytes are already there,
    // so it appends 44 zeros to reach 46: 32 for the token and 12 for the three version numbers at
    // four bytes each. This relies on a fresh message having all three versions at 0.
    expected.resize(2 + 32 + 12, 0);
    // The build date is last on the wire and makes 47 bytes. Its prefix has to be appended after
    // the resize, or the zeros would land behind it.
    expected.push_back(0x80);
    // Both length and content are compared, so a stray byte after the date fails as well as a
    // wrong one.
    EXPECT_EQ(WrittenBytes(connect), expected);

    // Success is one bit; a failure is 0 then the code in 32 bits.
    ActionResultMessage result;
    // The code is passed as 0 but not sent: on success the layout is the success flag alone.
    result.SetResult(true, 0);
    // The single 1 bit takes the top of the byte and the seven unused bits are zero: 1000 0000 is
    // 0x80.
    EXPECT_EQ(WrittenBytes(result), (std::vector<uint8_t>{31, 0x80}));
    result.SetResult(false, 7);
    // The same object has already been written above. ClearPacked goes after the change and before
    // the next write, so that the bytes compared next come from the new result and not from the
    // earlier one.
    result.ClearPacked();
    // The code goes low byte first, each byte from its high bit: after the 0 bit come 0000 0111
    // and 24 zeros. Regrouped in eights that is 0000 0011, 1000 0000 and zeros, so the 7 straddles
    // two bytes as 0x03, 0x80. The 33 bits need five bytes after the opcode.
    EXPECT_EQ(WrittenBytes(result), (std::vector<uint8_t>{31, 0x03, 0x80, 0, 0, 0}));

    // A trade type of 12 is its four type bits alone.
    TradeMessage trade(12);
    // 12 is 1100 in four bits, and with four zero bits of padding that gives 0xC0. If the type
    // brought guids with it, as type 1 does, more bytes would follow.
    EXPECT_EQ(WrittenBytes(trade), (std::vector<uint8_t>{121, 0xC0}));
}

// Published message lengths: bits after the opcode, rounded up to bytes.
TEST(MessageLayoutPlayTest, PublishedMessageLengths) {
    // 8 + 16 + 16 + 16 + 32 + 1 + 56 + 56 + 24 + 32 = 257 bits.
    UseItemMessage use;
    // The sum starts with the 8 bits of the opcode and then follows the wire order, with 24 for
    // the three 8-bit angles. 257 bits are one more than 32 bytes hold, so the size is 33, and
    // losing the one-bit flag would already bring it down to 32.
    EXPECT_EQ(WrittenBytes(use).size(), 33u);
    // An empty shortcut slot: 8 + 16 + 16 + 1 bits.
    CreateShortcutMessage shortcut;
    // The 41 bits round up to 6 bytes. Nothing is set on the message, so the slot counts as empty
    // and the type and three texts behind the present flag are left out.
    EXPECT_EQ(WrittenBytes(shortcut).size(), 6u);
    // Three splash targets of which one has value 0: two entries of
    // 16 + 56 + 32 + 1 bits after the 143 bits of the head.
    SplashHitMessage splash;
    // With the zero in the middle, the size tells three behaviours apart. Stopping at the zero
    // would leave one entry, 248 bits or 31 bytes; skipping it leaves two, 353 bits or 45 bytes;
    // sending all three would take 458 bits or 58 bytes.
    for (uint32_t value : {1u, 0u, 2u}) {
        SplashHitMessage::Target target;
        // The value is what decides whether an entry is sent. The rest of the target stays at its
        // defaults.
        target.value = value;
        splash.AddTarget(target);
    }
    // The 143 bits include the opcode: 8 + 10 + 16 + 56 + 16 + 3 up to kind, then the velocity, 1
    // for extraPresent and 32 for value2. That leaves a single bit for the velocity of a fresh
    // message. Adding 7 before the division rounds up: 360 / 8 = 45.
    EXPECT_EQ(WrittenBytes(splash).size(), (143u + 2u * 105u + 7u) / 8u);
}
