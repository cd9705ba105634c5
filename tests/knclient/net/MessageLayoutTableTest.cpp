// The field list of each message class against its published layout: name,
// kind and width in wire order.  The expected rows are written from the
// message tables (field names without their "m"), never from the classes,
// since one field list drives both writing and reading and a round trip
// cannot see a layout that differs from the published one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/FileLocal.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/net/NetMessageLayoutRecorder.h"
#include "knclient/net/NetMessageTestSupport.h"

namespace {
namespace FILE_LOCAL {

// Checks message classes against layouts held as plain strings, using three tests that share no
// state. The first walks a table: each row's opcode creates a fresh message through the catalogue,
// an optional step sets fields on it, and the recorder turns its field list into text that must
// equal the row's expected string. The second does the same for the squad-definition action
// message, which it constructs directly with an action code. The third goes through the real
// writer instead of the recorder and compares bytes. Fields must be set before recording or
// writing, because their values decide which optional fields appear.
struct LayoutRow {
    // Selects the class to create and labels a failure. It need not be unique: an opcode has a
    // second row where one set of field values cannot show its optional fields, as with 8, 78 and
    // 160.
    int opcode;
    // Sets the fields that decide which optional fields are present (null:
    // the class's constructor values).
    std::function<void(NetMessage&)> prepare;
    // Null for the empire-incentive rows, built by Expected.
    const char* layout;
};

// Adapts a setter for one concrete class to the common signature stored in the table, so rows for
// different classes fit one array. M has to be spelled out at the call, since the setters are
// generic lambdas from which it cannot be deduced.
template <class M>
std::function<void(NetMessage&)> With(std::function<void(M&)> set) {
    // The setter is captured by copy because the parameter is gone by the time a test calls the
    // result. The static_cast checks nothing at run time, so M must be the class, or a base of the
    // class, that the catalogue creates for the row's opcode; a mismatch is undefined behaviour,
    // not a test failure.
    return [set](NetMessage& message) { set(static_cast<M&>(message)); };
}

// Unsigned N and counts are "uN", a short index below 128 its one byte "u8",
// an angle "angle8", a raw float "raw32"; a three-part value lists its parts.
const LayoutRow kRows[] = {
    // Object lifecycle and inventory.
    {25, nullptr, "objectGuid u16, mode u3"},
    {39, nullptr,
     "parentGuid u16, childGuid u16, position position, orientationX angle8, orientationY "
     "angle8, orientationZ angle8"},
    {42, nullptr, "parentGuid u16, childGuid u16, slot u8"},
    {50, nullptr, "objectGuid u16, stateCounter u3, lashCounter u3"},
    {51, nullptr, "avatarGuid u16, heldSlot u8, queued flag"},
    {61, nullptr, "objectGuid u16, value u32"},
    {62, nullptr, "avatarGuid u16, exosuit u3, subtype u3"},
    {69, nullptr, "terminalGuid u16, transactionType u3, success flag, errorCode u6"},
    {118, nullptr, "add flag, count u32"},
    {118, With<DeployableObjectsInfoMessage>([](auto& m) { m.AddEntry({}); }),
     "add flag, count u32, guid u16, kind u4, position position, ownerGuid u16"},
    {129, nullptr,
     "killerName wstring, killerCharacterId u32, killerEmpire u2, killerMarked flag, "
     "killerClassId u16, weaponClassId u16, victimName wstring, victimCharacterId u32, "
     "victimEmpire u2, victimMarked flag"},
    {134, nullptr, "objectGuid u16, objectName string, result u32, count u32, maximum u32"},
    {135, With<ObjectDeployedCountMessage>([](auto& m) { m.mCounts[5] = 1; }),
     "buildingGuid u16, count u32, key u32, value u32"},
    {196, nullptr, "objectGuid u16, value u32"},
    {213, nullptr, "zoneCount u16"},
    {213, With<PropertyOverrideMessage>([](auto& m) { m.mZones[1][2]["k"] = "v"; }),
     "zoneCount u16, zoneId u16, classCount u11, classId u11, propertyCount u16, key string, "
     "value string"},

    // Player and vehicle state.
    {8, nullptr,
     "objectGuid u16, position position, velocity velocity, heading angle8, viewPitch angle8, "
     "viewYaw angle8, timestamp u10, noFlags flag"},
    {8, With<PlayerStateMessage>([](auto& m) { m.mCloaked = 1; }),
     "objectGuid u16, position position, velocity velocity, heading angle8, viewPitch angle8, "
     "viewYaw angle8, timestamp u10, noFlags flag, actionFlag flag, jumping flag, jumpThrust "
     "flag, cloaked flag"},
    {66, nullptr,
     "carrierGuid u16, cargoGuid u16, mountingGuid u16, dismountingGuid u16, mountPoint u8, "
     "status u4, orientation u2"},
    {78, nullptr,
     "lockThrottle flag, lockDirection flag, reverse flag, notify flag, inputHoldA u2, "
     "inputHoldB u2, speed u9"},
    {78, With<ServerVehicleOverrideMsg>([](auto& m) { m.mLockDirection = 1; }),
     "lockThrottle flag, lockDirection flag, reverse flag, notify flag, inputHoldA u2, "
     "inputHoldB u2, speed u9, direction raw32"},
    {80, nullptr, "count u8"},
    {80, With<TargetingInfoMessage>([](auto& m) { m.AddEntry(1, 0.5f, 0.5f); }),
     "count u8, guid u16, health u8, armor u8"},
    {85, nullptr, "response u4, requesterGuid u16, zoneId u16, x raw32, y raw32"},
    {85, With<DroppodLaunchResponseMessage>([](auto& m) { m.mResponse = 9; }),
     "response u4, requesterGuid u16, zoneId u16, x raw32, y raw32, queueValue1 u32, "
     "queueValue2 u32"},
    {87, nullptr, "avatarGuid u16, timerName string, duration u32, isPurchaseTimer flag"},
    {90, nullptr, "avatarGuid u16, targetGuid u16, pathIndex u8, flag flag"},
    {91, nullptr,
     "entryCount u3, shuttleState u3, unusedState u3, time1 u32, time2 u32, flag flag, time3 "
     "u32"},
    {104, nullptr,
     "objectGuid u16, startPositionX raw32, startPositionY raw32, startPositionZ raw32, times1 "
     "raw32, times2 raw32, times3 raw32, vectorX raw32, vectorY raw32, vectorZ raw32, "
     "orientation1X angle8, orientation1Y angle8, orientation1Z angle8, orientation2X angle8, "
     "orientation2Y angle8, orientation2Z angle8"},
    {120, nullptr, "avatarGuid u16, avatarLevel u11, avatarActive flag, hasVehicle flag"},
    {120, With<OxygenStateMessage>([](auto& m) { m.mHasVehicle = 1; }),
     "avatarGuid u16, avatarLevel u11, avatarActive flag, hasVehicle flag, vehicleGuid u16, "
     "vehicleLevel u11, vehicleActive flag"},
    {133, nullptr, "avatarGuid u16, vehicleGuid u16, offshoreState u2"},
    {138, nullptr, "objectGuid u16, inStasis flag"},
    {173, nullptr,
     "state u3, timeA u32, timeB u32, position position, mapValue u32, restorePlayer flag"},
    {190, nullptr, "hasState flag, hasLashCounter flag"},
    {190, With<PlayerStateShiftMessage>([](auto& m) {
         // Each flag governs its own group, and the row above shows both groups absent. This one
         // brings in stateCounter, position, heading and velocity directly after its flag.
         m.mHasState = 1;
         // Adds the single lashCounter at the end. Setting both flags in one row also pins the
         // order: the second flag follows the whole state group instead of sitting beside the
         // first flag.
         m.mHasLashCounter = 1;
     }),
     "hasState flag, stateCounter u3, position position, heading angle8, velocity velocity, "
     "hasLashCounter flag, lashCounter u3"},
    {191, nullptr, "avatarGuid u16, flag flag, action u2, pathIndex u32"},
    {191, With<ZipLineMessage>([](auto& m) { m.mAvatarGuid = 7; }),
     "avatarGuid u16, flag flag, action u2, pathIndex u32, positionX raw32, positionY raw32, "
     "positionZ raw32"},

    // Combat.
    {11, nullptr, "objectGuid u16, damage u8, attackerGuid u16, noDirection flag"},
    {77, nullptr, "objectGuid u16, value u32"},
    {84, nullptr,
     "resultValue u2, targetGuid u16, hackerGuid u16, progress u8, value1 u32, action u8, "
     "value2 u32"},
    {106, nullptr, "objectGuid u16, value u32"},
    {116, nullptr, "kind u2, objectGuid u16, value u32"},
    {123, nullptr,
     "template u4, sourceIsObject flag, sourceIsText flag, sourceClassId u11, targetIsObject "
     "flag, targetIsText flag, targetClassId u11, targetEmpire u2, stat u3, amount u32, action "
     "u2"},
    {130, nullptr, "objectGuid u16, action u32, value1 u32, value2 u32"},
    {154, nullptr,
     "avatarGuid u16, vehicleGuid u16, onInvalidTerrain flag, positionX raw32, positionY raw32, "
     "positionZ raw32"},
    {166, nullptr, "damage u8, sourcePosition position"},
    {197, nullptr, "hasPosition flag, sourceGuid u16, classId u11, targetCount u32"},
    {199, nullptr, "projectileGuid u16, position position, velocity velocity"},
    {206, nullptr, "kind u2, position position, zoneId u16, magnitude raw32, duration u32"},
    {211, nullptr, "objectGuid u16, componentId u32, damaged flag"},

    // World, zone and facility state.
    {72, nullptr, "time raw32, rate raw32"},
    {149, nullptr, "cloudCount u32, stormCount u32"},
    {159, nullptr, "zoneId u16, kind u4, spotCount u12"},
    {160, nullptr,
     "zoneId u16, buildingGuid u16, resourceLevel u4, isHacked flag, hackingEmpire u2, "
     "hackTimeLeft u32, empire u2, outfitId u32, statusCode u2, statusFlagA flag, statusFlagB "
     "flag, statusBits u5, benefits u10, timerCount u4, linkedBenefits u32, destroyed flag, "
     "infectionType u4, statusFlagC flag, statusFlagD flag"},
    {160, With<BuildingInfoUpdateMessage>([](auto& m) {
         // A non-zero outfit id brings in outfitName, outfitValue and claimAge between outfitId
         // and statusCode. The row above, with the constructor's value, goes straight from
         // outfitId to statusCode.
         m.mOutfitId = 1;
         // Zero is the value that adds fields here: infectionDetailed and infectionEmpire follow
         // infectionType. The constructor's value leaves them out, as the row above expects, so
         // this assignment is not a redundant reset.
         m.mInfectionType = 0;
     }),
     "zoneId u16, buildingGuid u16, resourceLevel u4, isHacked flag, hackingEmpire u2, "
     "hackTimeLeft u32, empire u2, outfitId u32, outfitName wstring, outfitValue u8, claimAge "
     "u32, statusCode u2, statusFlagA flag, statusFlagB flag, statusBits u5, benefits u10, "
     "timerCount u4, linkedBenefits u32, destroyed flag, infectionType u4, infectionDetailed "
     "flag, infectionEmpire u2, statusFlagC flag, statusFlagD flag"},
    {165, nullptr, "response u4, objectGuid u16, zoneId u16, value u32"},
    {165, With<WarpgateResponse>([](auto& m) { m.SetResponse(4, 0, 0, 0); }),
     "response u4, objectGuid u16, zoneId u16, value u32, queueValue1 u32, queueValue2 u32"},
    {168, nullptr, "zoneId u16, empire u2"},
    {182, nullptr,
     "zoneId u16, capacity u32, empireLimit u32, empirePopulation u32, empireLimit u32, "
     "empirePopulation u32, empireLimit u32, empirePopulation u32, empireLimit u32, "
     "empirePopulation u32"},
    {192, nullptr, "zoneId u16, flagCount u4"},
    {193, nullptr, "zoneId u16, moduleCount u6"},
    {194, nullptr, "shieldGuid u16"},
    {198, nullptr, "zoneId u16, active flag, timeLeft u32"},
    {201, nullptr, "limit1 u8, limit2 u6, limit3 u3"},
    {205, nullptr,
     "zoneId u16, buildingGuid u16, densityLevel u3, enemyDensityLevel u3, densityLevel u3, "
     "enemyDensityLevel u3, densityLevel u3, enemyDensityLevel u3, densityLevel u3, "
     "enemyDensityLevel u3"},
    {210, nullptr, "vehicleGuid u16, flag flag, count u7"},
    {214, nullptr, "linkCount u16"},
    {217, nullptr, "zoneId u16, buildingGuid u16, broadcast flag, broadcast flag, broadcast flag"},
    {223, nullptr, "zoneId u16, locked flag, conditionalLock flag"},
    {227, nullptr, "zoneId u16, connections u2"},

    // Chat, session upkeep and support.
    {18, nullptr, "chatType u8, wide flag, name wstring, text bytevector"},
    {18, With<ChatMsg>([](auto& m) {
         // This chat type is what puts thirdText after the text; the row above, with the
         // constructor's type, ends at text.
         m.mChatType = ChatMsg::kTypeWithThirdText;
         // Switches the text field from bytevector to wstring. The recorder notes kinds and not
         // values, so the wide flag reads the same in both rows and only the kind of the text
         // field shows the change.
         m.SetWideText(u"x");
     }),
     "chatType u8, wide flag, name wstring, text wstring, thirdText wstring"},
    {99, nullptr,
     "channel u7, flag flag, filters flag, filters flag, filters flag, filters flag, filters "
     "flag, filters flag, filters flag, filters flag, filters flag"},
    {103, nullptr, "playerGuid u16, vehicleGuid u16, event u4"},
    {155, nullptr, "kind u32"},
    {156, nullptr, "kind u3, object u32, value1 raw32, value2 raw32, count u2"},
    {174, nullptr, "kind u8, id u32, flag flag, text wstring"},
    {175, nullptr, "id u32, value u32, flag flag, text1 wstring, text2 wstring"},
    {178, nullptr, "host u16, address string, port u16, setting u8"},
    // The relayed line is a chat line (its base class's layout) plus a text.
    {188, nullptr, "chatType u8, wide flag, name wstring, text bytevector, extraText wstring"},
    {204, nullptr, "timeScale u64"},
    {236, nullptr,
     "characterId u32, remove flag, name wstring, certifications u46, knowledgeA u6, knowledgeB "
     "u3, knowledgeC u16"},
    {241, nullptr, "from string, subject string, text string"},

    // Empires.
    {153, nullptr, nullptr},
    {153, With<EmpireIncentivesMessage>([](auto& m) { m.AddZone({}); }), nullptr},
    {203, nullptr, "state u2, timeLeft u32, empire u2"},
    {215, nullptr, "facilityCount u32, benefitCount u32"},
    {216, nullptr, "empire u2"},

    // Squad definitions and replication headers.
    {231, nullptr, "action u6, definitionId u16, index u4"},
    {232, nullptr, "definitionId u16"},
    {233, nullptr, "value u16"},
};

}  // namespace FILE_LOCAL
}  // namespace

namespace {
namespace FILE_LOCAL {

// `count` copies of "name kind".
std::string Repeated(const char* field, int count) {
    // Stays empty when count is zero or negative, since the loop then does not run.
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The separator goes in front of every copy but the first, so none trails. It has to match
        // the recorder's own ", " exactly, because the layouts are compared as whole strings: two
        // copies of "figures u32" give "figures u32, figures u32".
        text += i == 0 ? "" : ", ";
        text += field;
    }
    return text;
}

// Rows too long to spell out: seven figures for each of three empires.
std::string Expected(const LayoutRow& row) {
    // A spelled-out layout is used as it stands. Everything below describes opcode 153 only, so a
    // null layout on a row for another opcode would be compared with the wrong fields.
    if (row.layout != nullptr) {
        return row.layout;
    }
    // The part present with or without zones: 7 figures times 3 empires is 21 fields, and
    // zoneCount makes 22.
    const std::string figures = Repeated("figures u32", 21) + ", zoneCount u32";
    // An empty prepare means that no zone was added, so the layout ends at the count.
    if (row.prepare == nullptr) {
        return figures;
    }
    // Assumes that the row's prepare adds exactly one zone; the function itself is not inspected.
    // One zone contributes its id, two flags and another 21 figures, so the full text has 22 + 3 +
    // 21 = 46 fields. A row adding two zones would need this block twice.
    return figures + ", zoneId u32, flag1 flag, flag2 flag, " + Repeated("zoneFigures u32", 21);
}

}  // namespace FILE_LOCAL
}  // namespace

TEST(MessageLayoutTableTest, FieldListsFollowThePublishedLayouts) {
    for (const FILE_LOCAL::LayoutRow& row : FILE_LOCAL::kRows) {
        // A new message for each row keeps the fields set by one row from leaking into the next
        // row with the same opcode.
        std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(row.opcode);
        // Fatal, unlike the comparison below, because the message is dereferenced next. An opcode
        // for which nothing is created therefore ends the test and leaves the later rows
        // unchecked.
        ASSERT_NE(message, nullptr) << row.opcode;
        // Calling an empty std::function throws std::bad_function_call, so rows that keep the
        // constructor's values must skip this step.
        if (row.prepare) {
            row.prepare(*message);
        }
        // One string comparison covers names, kinds, widths and order together. It is not fatal,
        // so a single run reports each row that differs, and the class name is looked up only when
        // a row fails.
        EXPECT_EQ(NetMessageLayoutRecorder::Layout(*message), FILE_LOCAL::Expected(row))
            << NetMessageCatalogue::Find(row.opcode)->name << " (" << row.opcode << ")";
    }
}

// Squad-definition actions carry their optional fields by action code.
TEST(MessageLayoutTableTest, SquadDefinitionActionFieldsFollowTheActionCode) {
    const struct {
        // Goes to the constructor and is itself the first recorded field. It is 6 bits wide, so
        // codes for new cases must stay within 0 to 63.
        uint32_t action;
        // What follows the three fields common to all the cases. A non-empty tail starts with its
        // own separator because it is appended directly: action 7 gives "action u6, definitionId
        // u16, index u4, text1 wstring", while the empty tail of action 0 leaves the common part
        // alone.
        const char* tail;
    } cases[] = {
        {0, ""},
        {7, ", text1 wstring"},
        {12, ", memberPosition u4, value32 u32"},
        {19, ", text3 wstring"},
        {20, ", value16 u16"},
        {24, ", memberPosition u4, text4 wstring"},
        {28, ", flag flag"},
        {33, ", value3 u3"},
        {25, ", memberPosition u4, certifications u46"},
        // Its two 3-bit fields: no value3, extra3 comes last.
        {34, ", text2 wstring, certifications u46, value16 u16, extra3 u3"},
    };
    for (const auto& entry : cases) {
        // Built directly, since creation through the catalogue takes only an opcode and could not
        // choose the action.
        SquadDefinitionActionMessage message(entry.action);
        EXPECT_EQ(NetMessageLayoutRecorder::Layout(message),
                  std::string("action u6, definitionId u16, index u4") + entry.tail)
            << entry.action;
    }
}

// The published byte examples.
TEST(MessageLayoutTableTest, PublishedByteExamples) {
    // A targeting report with no entries: the opcode and one zero byte.
    TargetingInfoMessage targeting;
    // The parentheses around the expected vector are needed: braces do not protect commas in macro
    // arguments, so the list would otherwise be split into extra arguments.
    EXPECT_EQ(WrittenBytes(targeting), (std::vector<uint8_t>{80, 0}));
    // Property overrides with no zone: the opcode and 16 zero bits.
    PropertyOverrideMessage overrides;
    EXPECT_EQ(WrittenBytes(overrides), (std::vector<uint8_t>{213, 0, 0}));
    // A parent slot of 127 is the byte 0xFF, of 128 the bytes 0x00 0x80.
    ObjectAttachMessage attach;
    // The largest slot that fits the one-byte form. 127 is 0x7F, and with the top bit set it
    // becomes 0xFF. The four zero bytes before it are the two 16-bit guids, which are left at
    // their constructor values.
    attach.mSlot = 127;
    EXPECT_EQ(WrittenBytes(attach), (std::vector<uint8_t>{42, 0, 0, 0, 0, 0xFF}));
    // The smallest slot that needs two bytes. The top bit of the first byte is now clear, and 0x00
    // 0x80 read in that order is 0x0080, or 128, so the message grows from six bytes to seven.
    attach.mSlot = 128;
    // Writing leaves the message marked as packed, and a packed message is not written again.
    // Without this call the second comparison would still see the bytes for slot 127, so it
    // belongs between changing a field and the next write.
    attach.ClearPacked();
    EXPECT_EQ(WrittenBytes(attach), (std::vector<uint8_t>{42, 0, 0, 0, 0, 0x00, 0x80}));
}
