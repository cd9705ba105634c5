// Field lists of the login, squad, outfit, battle-plan, award, effect and
// game-mode messages against their published layouts: name, kind and width
// in wire order, including the variants that switch optional fields on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/net/MessageLayoutRows.h"
#include "knclient/net/NetMessageTestSupport.h"

namespace {
namespace FILE_LOCAL {

using layoutrows::Built;
using layoutrows::Row;

// `count` copies of "name kind".
std::string Times(const std::string& field, int count) {
    // Stays empty for a count of 0 or less. A caller that puts separators on both sides of the
    // result, as kOutfitRecord does, would then get two in a row.
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The separator goes before every copy but the first, so three copies of "values u32" give
        // "values u32, values u32, values u32" with no comma at either end; callers add their own
        // at the joints. The parentheses are needed: without them the field would belong to the
        // else branch alone, and the first copy would be lost.
        text += (i == 0 ? "" : ", ") + field;
    }
    return text;
}

// Builds the world for the second opcode 5 row. An address count of 1 makes the layout list one
// address and port after addressCount. Everything else keeps its default, since only names and
// kinds are compared.
WorldInfo OneAddressWorld() {
    WorldInfo world;
    world.mAddressCount = 1;
    return world;
}

// Builds an action with nothing but its type set, for the table rows through Plan and for the
// length test directly. The type decides which fields follow it on the wire: a size and style for
// 1, coordinates for 2, 5 and 6, a label index for 6 and 7, and nothing for 0, 3, 4 and 8.
BattleplanAction Action(uint32_t type) {
    BattleplanAction action;
    action.mType = type;
    return action;
}

// Gives a maker for a battle plan with one action of the given type. The type is captured by value
// because the maker runs later, inside ExpectLayouts, when this parameter no longer exists.
layoutrows::Maker Plan(uint32_t type) {
    // No constructor arguments are passed, so the message starts as a default plan and gets its
    // action from the setter. The message class has to be named here: the compiler cannot deduce
    // it from a lambda that takes auto&.
    return Built<BattleplanMessage>([type](auto& m) { m.AddAction(Action(type)); });
}

// Common head of the rows made with Plan: the plan's own fields, then the type of its one action.
// The row for a fresh plan spells its layout out, because without actions it ends at count. These
// strings must stay above kRows, and kPlan above kPlanXY: objects in one source file are
// initialised from top to bottom, and the later ones read the text of the earlier ones.
const std::string kPlan = "planId u32, name wstring, drawingId u16, count u8, type u4";
// Head for action types 2, 5 and 6, which go on with a coordinate pair. The number after q is the
// width, so x and y take 11 bits each. The bounds in brackets are part of the kind, so a changed
// bound fails the row even if the width stays the same.
const std::string kPlanXY = kPlan + ", x q11(-4096,12288), y q11(-4096,12288)";
// The full outfit record, expected both for a fresh message and for event 0; events 1, 3, 4 and 5
// have much shorter layouts. The literal before Times ends in a separator and the one after it
// begins with one, because Times adds none at its ends. The eight rank titles are eight entries
// under one name.
const std::string kOutfitRecord =
    "event u3, outfitId u32, name wstring, points1 u32, points2 u32, value u32, " +
    Times("rankTitles wstring", 8) +
    ", motd wstring, byte u8, flag flag, number1 u32, number2 u32, number3 u32, number4 u32, "
    "number5 u32";
// Expected for a fresh statistics message. Kinds 2 and 3 replace everything after kind with a
// single 32-bit number. The eight values are listed one by one under the same name, with no count
// field before them.
const std::string kStatistics = "kind u3, category u5, statId u11, " + Times("values u32", 8);

// Many messages need several rows because a selector, flag or mask picks their fields. In the
// opcode 234 mask, 0x17F has every bit but 0x80 and expects all eight fields, 0x90 expects only
// empire, 0x80 nothing, and 0x1FF, with all nine bits set, again only empire. So 0x80 drops
// everything except empire, which goes with 0x10. For lists such as opcodes 5, 115 and 224, the
// fresh message shows the count without entries, and the variant adds the fields of one entry.
const Row kRows[] = {
    // Login and world entry.
    {1, nullptr,
     "versionMajor u32, versionMinor u32, buildDate string, useToken flag, userName string, "
     "password string, versionRevision u32"},
    {1, Built<LoginMessage>([](auto& m) { m.SetToken({}); }),
     "versionMajor u32, versionMinor u32, buildDate string, useToken flag, token bytes32, "
     "userName string, versionRevision u32"},
    {2, nullptr,
     "token bytes32, errorCode u32, accountStatus u32, accountStatusExtra u32, accountId u32, "
     "userName string, privilegeLevel u32, accountFlag flag"},
    {5, nullptr, "text wstring, worldCount u8"},
    {5, Built<QRNWorldStatusMessage>([](auto& m) { m.AddWorld(OneAddressWorld()); }),
     "text wstring, worldCount u8, name string, load u16, serverType u8, status u8, addressCount "
     "u8, address u32, port u16, empireNeed u2"},
    {4, nullptr, "worldName string, address string, port u16"},
    {183, nullptr, "messageKey string, argument1 string, argument2 string"},

    // Squads and platoons.
    {111, nullptr,
     "responseType u4, error u5, reason u2, playerId u32, otherId u32, name wstring, isActor "
     "flag, hasText flag"},
    {111, Built<SquadMembershipResponse>([](auto& m) { m.SetText(u"x"); }),
     "responseType u4, error u5, reason u2, playerId u32, otherId u32, name wstring, isActor "
     "flag, hasText flag, text wstring"},
    {111, Built<SquadMembershipResponse>([](auto& m) { m.SetResponse(6, 0, 0, 0, 0, u"", 1); }),
     "responseType u4, error u5, reason u2, playerId u32, name wstring, isActor flag"},
    {111, Built<SquadMembershipResponse>([](auto& m) { m.SetResponse(12, 0, 0, 0, 0, u"", 1); }),
     "responseType u4, error u5, reason u2, playerId u32, name wstring, isActor flag"},
    {111, Built<SquadMembershipResponse>([](auto& m) { m.SetResponse(2, 0, 0, 0, 0, u"", 1); }),
     "responseType u4, error u5, reason u2, playerId u32, otherId u32, name wstring, isActor "
     "flag"},
    {112, nullptr,
     "event u3, squadId u16, characterId u32, slot u4, name wstring, zoneId u16, outfitId u32"},
    {112, Built<SquadMemberEvent>([](auto& m) { m.SetEvent(1, 0, 0, 0); }),
     "event u3, squadId u16, characterId u32, slot u4"},
    {112, Built<SquadMemberEvent>([](auto& m) { m.SetEvent(3, 0, 0, 0); }),
     "event u3, squadId u16, characterId u32, slot u4, zoneId u16"},
    {112, Built<SquadMemberEvent>([](auto& m) { m.SetEvent(4, 0, 0, 0); }),
     "event u3, squadId u16, characterId u32, slot u4, outfitId u32"},
    {113, nullptr, "event u2, platoonId u16, squadId u16, position u2"},
    {119, nullptr, "squadId u16, count u4"},
    // Health and armour travel as 7-bit codes of 64 to the hundred percent.
    {119, Built<SquadState>([](auto& m) { m.AddMember({}); }),
     "squadId u16, count u4, characterId u32, health u7, armor u7, position "
     "position, radarState1 u2, radarState2 u2, radarFlag flag, memberValue u16, hasExtra flag"},
    {119, Built<SquadState>([](auto& m) {
         // A default member ends at hasExtra, as the row above expects, so this variant needs a
         // member of its own to change.
         SquadMemberState member;
         // With this set, the member goes on after the hasExtra flag with extraValue and
         // extraFlag, 17 more bits.
         member.mHasExtra = 1;
         // The member is complete before it is handed over, so the result does not depend on
         // whether AddMember keeps a copy.
         m.AddMember(member);
     }),
     "squadId u16, count u4, characterId u32, health u7, armor u7, position "
     "position, radarState1 u2, radarState2 u2, radarFlag flag, memberValue u16, hasExtra flag, "
     "extraValue u16, extraFlag flag"},
    {132, nullptr,
     "event u2, squadId u16, characterId u32, waypointIndex u8, zoneId u16, position position, "
     "waypointType u3"},
    {132, Built<SquadWaypointEvent>([](auto& m) { m.SetEvent(1, 0, 0, 0); }),
     "event u2, squadId u16, characterId u32, waypointIndex u8, followId u32"},
    {132, Built<SquadWaypointEvent>([](auto& m) { m.SetEvent(2, 0, 0, 0); }),
     "event u2, squadId u16, characterId u32, waypointIndex u8"},
    {221, nullptr, "order u8, duration u32, quiet flag"},
    {220, nullptr, "squadId u32, isError flag, order u32, time u32, value u32"},
    {220, Built<SquadMainTerminalResponseMessage>([](auto& m) { m.SetError(3); }),
     "squadId u32, isError flag, errorCode u32"},
    {224, nullptr, "platoonPosition u32, count u32"},
    {224, Built<SquadBindInfoMessage>([](auto& m) { m.AddEntry(1, 2, 3, true); }),
     "platoonPosition u32, count u32, memberSlot u32, zoneId u32, buildingId u16, bindFlag flag"},
    {226, nullptr, "byPlatoon flag, squadId u32, buildingId u32, zoneId u32"},
    {235, nullptr, "definitionId u16, position u4, characterId u32, name wstring"},
    {101, nullptr, "searchId u32, count u8"},
    {101, Built<AvatarSearchResponse>([](auto& m) {
         // The number of results matters here, not their values: the layout repeats "results u32"
         // once for each of the two elements, after a single count.
         m.SetResults(1, {7, 8});
     }),
     "searchId u32, count u8, results u32, results u32"},

    // Outfits and friends.
    {141, nullptr,
     "responseType u3, error u5, reason u3, playerId u32, otherId u32, name wstring, text "
     "wstring, isActor flag"},
    {143, nullptr, kOutfitRecord},
    {143, Built<OutfitEvent>([](auto& m) { m.SetEvent(0, 1); }), kOutfitRecord},
    {143, Built<OutfitEvent>([](auto& m) { m.SetEvent(1, 1); }), "event u3, outfitId u32"},
    {143, Built<OutfitEvent>([](auto& m) { m.SetEvent(3, 1); }), "event u3, outfitId u32"},
    {143, Built<OutfitEvent>([](auto& m) { m.SetEvent(4, 1); }),
     "event u3, outfitId u32, newOutfitId u32"},
    {143, Built<OutfitEvent>([](auto& m) { m.SetEvent(5, 1); }),
     "event u3, outfitId u32, value u32"},
    {144, nullptr,
     "event u2, outfitId u32, characterId u32, name wstring, rank u3, points u32, secondsOffline "
     "u32, hasNoValue flag"},
    {144, Built<OutfitMemberEvent>([](auto& m) { m.SetValue(9); }),
     "event u2, outfitId u32, characterId u32, name wstring, rank u3, points u32, secondsOffline "
     "u32, hasNoValue flag, value u32"},
    {144, Built<OutfitMemberEvent>([](auto& m) { m.SetEvent(1, 0, 0); }),
     "event u2, outfitId u32, characterId u32"},
    {145, nullptr, "outfitId u32, value u32, rank u3, flag flag"},
    {152, nullptr, "event u3, outfitId u32, value1 u32, value2 u32, name wstring, text wstring"},
    {152, Built<OutfitListEvent>([](auto& m) { m.SetEntry(3, 1, 0, 0, u"", u""); }),
     "event u3, outfitId u32"},
    {152, Built<OutfitListEvent>([](auto& m) { m.SetEntry(0, 1, 0, 0, u"", u""); }), "event u3"},
    {202, nullptr, "key u32, value1 u32, value2 u32, value3 u32"},
    {115, nullptr, "action u3, result u4, replace flag, flag flag, count u4"},
    {115, Built<FriendsResponse>([](auto& m) { m.AddEntry(u"x", true); }),
     "action u3, result u4, replace flag, flag flag, count u4, name wstring, online flag"},

    // Battle plans, uplinks and orbital strikes.
    {179, nullptr, "planId u32, name wstring, drawingId u16, count u8"},
    {179, Plan(1), (kPlan + ", size q5(16,0), style u3")},
    {179, Plan(2), kPlanXY},
    {179, Plan(3), kPlan},
    {179, Plan(4), kPlan},
    {179, Plan(5), (kPlanXY + ", radius q11(1024,0)")},
    {179, Plan(6), (kPlanXY + ", style u3, labelIndex u6, text wstring")},
    {179, Plan(7), (kPlan + ", labelIndex u6")},
    {179, Plan(0), kPlan},
    {179, Plan(8), kPlan},
    {162, nullptr, "kind u4, flag flag"},
    {162, Built<UplinkRequest>(nullptr, 4u, 0.0f, 0.0f, uint8_t{1}),
     "kind u4, x q20(0,8192), y q20(0,8192), flag flag"},
    {163, nullptr, "kind u3, result u4"},
    {158, nullptr,
     "kind u3, position position, iconType u8, markerId u16, value1 raw32, value2 raw32, value3 "
     "u32, value4 u32"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(1, 0); }),
     "kind u3, position position, iconType u8, markerId u16, value1 raw32, value2 raw32, value3 "
     "u32, value4 u32, flag flag"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(2, 0); }),
     "kind u3, position position, iconType u8, markerId u16, value1 raw32, value2 raw32, value3 "
     "u32, value4 u32, flag flag"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(3, 0); }), "kind u3, markerId u16"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(4, 0); }), "kind u3, markerId u16"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(5, 0); }), "kind u3"},
    {158, Built<UplinkPositionEvent>([](auto& m) { m.SetKind(6, 0); }), "kind u3"},
    {185, nullptr, "guid u16, hasWaypoint flag"},
    {185, Built<OrbitalStrikeWaypointMessage>([](auto& m) { m.SetWaypoint(1, true, 0, 0); }),
     "guid u16, hasWaypoint flag, x q20(0,8192), y q20(0,8192)"},

    // Experience, awards, statistics and soul marks.
    {127, nullptr, kStatistics},
    {127, Built<AvatarStatisticsMessage>([](auto& m) { m.SetNumber(2, 5); }),
     "kind u3, number u32"},
    {127, Built<AvatarStatisticsMessage>([](auto& m) { m.SetNumber(3, 5); }),
     "kind u3, number u32"},
    {184, nullptr, "amount u15, command flag"},
    {180, nullptr, "guid u16, total u32, flags u3"},
    {207, nullptr,
     "awardId u32, completed flag, qualified flag, progress u32, target u32, extra u8"},
    {207, Built<AvatarAwardMessage>([](auto& m) { m.SetCompleted(1, 2, 3); }),
     "awardId u32, completed flag, completedTime u32, extra u8"},
    {207, Built<AvatarAwardMessage>([](auto& m) { m.SetQualified(1, 2, 3); }),
     "awardId u32, completed flag, qualified flag, qualifiedTime u32, extra u8"},
    {209, nullptr, "guid u16, awardId u32, slot u4"},
    {157, nullptr, "characterId u32, count u32"},
    {157, Built<SoulMarkMessage>([](auto& m) { m.AddMark("t", 1, u"a", 2, u"x"); }),
     "characterId u32, count u32, time string, authorId u32, authorName wstring, type u32, text "
     "wstring"},

    // Effects, sounds, help and game modes.
    {81, nullptr,
     "objectGuid u16, effectName string, fade flag, position position, orientation1 angle8, "
     "orientation2 angle8, orientation3 angle8"},
    {81, Built<TriggerEffectMessage>([](auto& m) { m.SetFade(true, 100); }),
     "objectGuid u16, effectName string, fade flag, fadeIn flag, fadeTime u32, position "
     "position, orientation1 angle8, orientation2 angle8, orientation3 angle8"},
    {81, Built<TriggerEffectMessage>([](auto& m) { m.SetEffect(5, "e"); }),
     "objectGuid u16, effectName string, fade flag"},
    {81, Built<TriggerEffectMessage>([](auto& m) {
         // An effect set this way has no position or orientations in its layout, as the row above
         // shows on its own. This row combines that form with a fade.
         m.SetEffect(5, "e");
         // Passing false does not switch the fade off: fadeIn and fadeTime are still expected,
         // just as with true. They are missing only in the rows that do not call SetFade at all.
         m.SetFade(false, 100);
     }),
     "objectGuid u16, effectName string, fade flag, fadeIn flag, fadeTime u32"},
    {95, nullptr, "avatarGuid u16, favoriteType u2, action u2, result u2"},
    {96, nullptr, "favoriteType u2, avatarGuid u16, line u4, name wstring, armor u3"},
    {96, Built<FavoritesMessage>([](auto& m) { m.SetLine(1, 0, 0, u"", 0, 0); }),
     "favoriteType u2, avatarGuid u16, line u4, name wstring"},
    {96, Built<FavoritesMessage>([](auto& m) { m.SetLine(2, 0, 0, u"", 0, 0); }),
     "favoriteType u2, avatarGuid u16, line u4, name wstring, frameType u4"},
    {105, nullptr, "avatarGuid u16, objectGuid u16, eventCount u32"},
    {105, Built<AvatarFirstTimeEventMessage>(nullptr, std::string("e")),
     "avatarGuid u16, objectGuid u16, eventCount u32, name string"},
    {107, nullptr, "sound u5, position position, range u9, volume u8"},
    {117, nullptr, "zoneId u16, avatarGuid u16"},
    {225, nullptr, "stepCount u32"},
    {225, Built<AudioSequenceMessage>([](auto& m) { m.AddStep({}); }),
     "stepCount u32, firstName string, secondName string, value u32"},
    {228, Built<MissionActionMessage>(nullptr, 0u), "kind u3, name string"},
    {228, Built<MissionActionMessage>(nullptr, 1u), "kind u3, name string"},
    {228, Built<MissionActionMessage>(nullptr, 2u), "kind u3"},
    {228, Built<MissionActionMessage>(nullptr, 3u), "kind u3, floatValue raw32"},
    {228, Built<MissionActionMessage>(nullptr, 4u), "kind u3, floatValue raw32"},
    {228, Built<MissionActionMessage>(nullptr, 5u), "kind u3, intValue u32"},
    {228, Built<MissionActionMessage>(nullptr, 6u), "kind u3, intValue u32"},
    {228, Built<MissionActionMessage>(nullptr, 7u), "kind u3, intValue u32"},
    {234, nullptr, "mask u9"},
    {234, Built<RabbitUpdateMessage>([](auto& m) { m.mMask = 0x17F; }),
     "mask u9, value1 u14, value2 u14, value3 u14, value4 u14, empire u2, name wstring, position "
     "position, value5 u4"},
    {234, Built<RabbitUpdateMessage>([](auto& m) { m.mMask = 0x90; }), "mask u9, empire u2"},
    {234, Built<RabbitUpdateMessage>([](auto& m) { m.mMask = 0x80; }), "mask u9"},
    {234, Built<RabbitUpdateMessage>([](auto& m) { m.mMask = 0x1FF; }), "mask u9, empire u2"},
    {237, nullptr, "mode u2, time u32, entryCount u4"},
    {237, Built<GameScoreUpdateMessage>([](auto& m) { m.mEntries.resize(1); }),
     "mode u2, time u32, entryCount u4, name wstring, empire u2, score u32"},
    {240, nullptr, "helpCount u4, atFront flag"},
    {240, Built<QueueTimedHelpMessage>([](auto& m) { m.AddHelp("h"); }),
     "helpCount u4, name string, atFront flag"},
    {242, nullptr, "target u32, variable u32, index u2, valueMask u5"},
    {242, Built<GameVarUpdate>([](auto& m) { m.mValueMask = 0x1F; }),
     "target u32, variable u32, index u2, valueMask u5, intValue u32, floatValue raw32, text "
     "string, wideText wstring, position position"},
};

}  // namespace FILE_LOCAL
}  // namespace

// Each message is built inside the call and dropped before the next row, so no state passes
// between rows and a variant cannot disturb the fresh message of the same opcode.
TEST(MessageLayoutSocialTest, FieldListsFollowThePublishedLayouts) {
    // The table lies in a named namespace inside the unnamed one, while the tests stand outside
    // both, hence the qualifier. The unnamed namespace needs none.
    layoutrows::ExpectLayouts(FILE_LOCAL::kRows);
}

// The published byte examples of these messages.
TEST(MessageLayoutSocialTest, PublishedByteExamples) {
    // Mask 0x90 carries only the 2-bit empire (3 by default).
    RabbitUpdateMessage rabbit;
    // 0x90 is 0x80 together with 0x10, the one combination with 0x80 in which a field still
    // follows the mask.
    rabbit.mMask = 0x90;
    // The 9-bit mask goes low eight bits first, then its top bit. So 0x90 fills the first byte,
    // and the second holds the top bit 0, the empire 3 as 11 and five bits of padding: 0110 0000,
    // or 0x60. Sent from the top bit down, the mask would have started with 0x48 instead.
    EXPECT_EQ(WrittenBytes(rabbit), (std::vector<uint8_t>{234, 0x90, 0x60}));
    // Mask 0x80 ends the round with nothing more.
    rabbit.mMask = 0x80;
    // This object was packed for the check above, so the packed form is cleared after the mask
    // changes and before it is written again.
    rabbit.ClearPacked();
    // The second byte is still there although no field follows: the ninth mask bit spills into it,
    // and it is 0 like the padding. The empire value is still set in the object but is not sent.
    EXPECT_EQ(WrittenBytes(rabbit), (std::vector<uint8_t>{234, 0x80, 0x00}));
    // A mission action of kind 2 is the opcode and 3 bits.
    MissionActionMessage mission(2);
    // 2 is 010 in three bits, and five bits of padding make 0100 0000, or 0x40. Kinds 0 and 1
    // would go on with a name and the others with a number, so a third byte here would mean a
    // payload was added.
    EXPECT_EQ(WrittenBytes(mission), (std::vector<uint8_t>{228, 0x40}));
}

// Published message lengths: bits after the opcode, rounded up to bytes.
TEST(MessageLayoutSocialTest, PublishedMessageLengths) {
    // Turns a count of payload bits into the full message size: it adds the 8 opcode bits, then 7
    // so that the division rounds up. Callers therefore leave the opcode out of their sums. For 58
    // bits this is 73 / 8, which gives 9.
    const auto bytes = [](unsigned bits) { return (8u + bits + 7u) / 8u; };
    // A waypoint deletion: 2 + 16 + 32 + 8 bits.
    SquadWaypointEvent waypoint;
    // Event 2 stops after waypointIndex. Event 1 would add a 32-bit followId, and a fresh message
    // a zone, a position and a type.
    waypoint.SetEvent(2, 1, 2, 3);
    // 58 bits and the opcode make 66, so 9 bytes; with a followId it would be 13.
    EXPECT_EQ(WrittenBytes(waypoint).size(), bytes(2 + 16 + 32 + 8));
    // An outfit event 3: 3 + 32 bits.
    OutfitEvent outfit;
    // Event 3 carries no more than the event and the outfit id. Events 4 and 5 each add one more
    // 32-bit value.
    outfit.SetEvent(3, 1);
    // 35 bits and the opcode make 43, so 6 bytes, against 10 if another 32-bit value followed.
    EXPECT_EQ(WrittenBytes(outfit).size(), bytes(3 + 32));
    // A battle-plan action of type 3 or 4 is exactly 4 bits.
    BattleplanMessage plan;
    // Both actions go into one plan, so their 4-bit types lie side by side and fill one byte
    // between them. Padding after each action would show up as an extra byte.
    plan.AddAction(FILE_LOCAL::Action(3));
    plan.AddAction(FILE_LOCAL::Action(4));
    // The second term is the empty name, which is its one-byte prefix; the others are planId,
    // drawingId, count and the two types. With the opcode this is exactly 80 bits, or 10 bytes, so
    // there is no slack and a single extra bit would make it 11.
    EXPECT_EQ(WrittenBytes(plan).size(), bytes(32 + 8 + 16 + 8 + 4 + 4));
    // Uplink requests: kind 4 is 4 + 20 + 20 + 1 bits, any other 4 + 1.
    UplinkRequest target(4, 0.0f, 0.0f, 1);
    // 45 bits and the opcode make 53, so 7 bytes. The coordinates take their full 20 bits each
    // even though both are 0.
    EXPECT_EQ(WrittenBytes(target).size(), bytes(4 + 20 + 20 + 1));
    // Coordinates are passed here as well, but for kind 2 they are not sent.
    UplinkRequest other(2, 0.0f, 0.0f, 1);
    // 5 bits and the opcode make 13, so 2 bytes; the two coordinates would raise that to 7.
    EXPECT_EQ(WrittenBytes(other).size(), bytes(4 + 1));
    // A cleared orbital-strike waypoint: 17 bits.
    OrbitalStrikeWaypointMessage strike;
    // Nothing is set, so hasWaypoint is off and only the 16-bit guid and that flag are sent: 25
    // bits with the opcode, or 4 bytes. A set waypoint would add 40 bits of coordinates and make
    // it 9.
    EXPECT_EQ(WrittenBytes(strike).size(), bytes(17));
    // A game variable with mask 0 ends after the 5-bit mask.
    GameVarUpdate variable;
    // The mask is not set here, so the check also relies on a fresh message having it at 0. 71
    // bits and the opcode make 79, so 10 bytes with one bit to spare.
    EXPECT_EQ(WrittenBytes(variable).size(), bytes(32 + 32 + 2 + 5));
    // A terminal response carrying an error: one 32-bit value after the bit.
    SquadMainTerminalResponseMessage response(0);
    // The error replaces the normal payload instead of adding to it: order, time and value
    // disappear, and errorCode takes their place.
    response.SetError(1);
    // 65 bits and the opcode make 73, so 10 bytes. Without an error the three 32-bit fields would
    // bring it to 137 bits, or 18 bytes.
    EXPECT_EQ(WrittenBytes(response).size(), bytes(32 + 1 + 32));
}
