/*
 * Checks the squad and tactics records that AutoReplication packs into a bit stream and applies to
 * a second copy. A source is changed, packed against a baseline stamp so that only newer changes
 * are written, and unpacked into a replica whose values are compared. Stamps come from one rising
 * counter that the records share, so a baseline has to be taken before the change it should
 * reveal. Other tests look at the stamps themselves, at default and reset values, and at the rules
 * for closing a position.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FileLocal.h"
#include "knshare/social/ClientSquadSummaryDefinition.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "knshare/zones/TacticsCell.h"

namespace {
namespace FILE_LOCAL {

// Gives a fresh stream that reads the written bytes from the start. One packed record can so be
// read twice, by hand to check its layout and by UnpackRecord to apply it.
BitStream ReadBackStream(const BitStream& written) {
    return BitStream(written.GetData(), written.GetBytesWritten());
}

// Fills mValue directly and so leaves the field stamps alone. The position becomes a change when
// AppendMember puts it into a list.
SquadMemberDetailDefinition MakePosition(const std::u16string& role, uint32_t character) {
    SquadMemberDetailDefinition position;
    position.mRole.mValue = role;
    position.mAssignedCharacterId.mValue = character;
    return position;
}

// Writes the definition against the baseline and applies it to the replica.
void Replicate(const SquadDetailDefinition& source, SquadDetailDefinition& replica,
               uint64_t baseline) {
    BitStream out(64);
    AutoReplication::PackRecord(out, source, SquadDetailDefinition::GetFieldTable(), baseline);
    BitStream in = ReadBackStream(out);
    AutoReplication::UnpackRecord(in, replica, SquadDetailDefinition::GetFieldTable());
    // Ending at the same bit shows that the reader took exactly what was written. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    ASSERT_EQ(in.GetReadPosition(), out.GetWritePosition());
}

TEST(SquadDefinitionRecordsTest, TablesHaveTheirRowCountsAndDefaults) {
    // Row numbers travel in the stream, so adding, removing or moving a row changes what both ends
    // must agree on.
    EXPECT_EQ(SquadDetailDefinition::GetFieldTable().GetRowCount(), 9u);
    EXPECT_EQ(SquadMemberDetailDefinition::GetFieldTable().GetRowCount(), 6u);
    EXPECT_EQ(ClientSquadSummaryDefinition::GetFieldTable().GetRowCount(), 6u);
    EXPECT_EQ(TacticsCell::GetFieldTable().GetRowCount(), 4u);
    SquadDetailDefinition definition;
    // 9 is 1 + 8: bit 1 is auto approve and bit 8 is follow the leader. Bit 2, approval for the
    // outfit only, starts clear.
    EXPECT_EQ(definition.GetOptions(), 9u);
    EXPECT_TRUE(definition.IsAutoApprove());
    EXPECT_FALSE(definition.IsAutoApproveOutfitOnly());
    EXPECT_TRUE(definition.IsFollowSquadLeader());
    // The list needs this link to pass a change in a position on to the definition.
    EXPECT_EQ(definition.GetMembers().GetParent(), &definition);
    ClientSquadSummaryDefinition summary;
    EXPECT_EQ(summary.GetListRow(), nullptr);
}

TEST(SquadDefinitionRecordsTest, EveryFieldChangedTravelsAsNineValuesWithTheListLast) {
    SquadDetailDefinition source;
    // Taken before the first setter, so that all nine fields end up with newer stamps.
    const uint64_t baseline = AutoReplication::NewStamp();
    AutoReplication::SetField(source, source.mId, uint16_t{77});
    AutoReplication::SetField(source, source.mShortValue, uint16_t{0xABCD});
    AutoReplication::SetField(source, source.mLeaderCharacterId, 123456u);
    AutoReplication::SetField(source, source.mLongValue, 0xDEADBEEFu);
    AutoReplication::SetField(source, source.mLeaderName, std::u16string(u"Leader"));
    source.SetPurpose(u"Hold the bridge");
    source.SetLocation(6);
    source.SetAutoApprove(false);
    CertificationSet required;
    // Bit 45 lies beyond the first 32, so the round trip also shows that the upper part of the set
    // travels.
    required.set(45);
    required.set(3);
    SquadMemberDetailDefinition position = MakePosition(u"medic", 0);
    position.mRequiredCertifications.mValue = required;
    source.AppendMember(position);

    BitStream out(64);
    AutoReplication::PackRecord(out, source, SquadDetailDefinition::GetFieldTable(), baseline);
    BitStream head = ReadBackStream(out);
    // A set bit and an eight-bit count come first. The count equals the number of rows, so the
    // values follow in table order, starting with the 16-bit id.
    EXPECT_EQ(head.ReadUInt32(1), 1u);
    EXPECT_EQ(head.ReadUInt32(8), 9u);
    EXPECT_EQ(head.ReadUInt32(16), 77u);  // no row number before the first value

    SquadDetailDefinition replica;
    BitStream in = ReadBackStream(out);
    AutoReplication::UnpackRecord(in, replica, SquadDetailDefinition::GetFieldTable());
    EXPECT_EQ(in.GetReadPosition(), out.GetWritePosition());
    EXPECT_EQ(replica.GetId(), 77u);
    EXPECT_EQ(replica.mShortValue.Get(), 0xABCDu);
    EXPECT_EQ(replica.GetLeaderCharacterId(), 123456u);
    EXPECT_EQ(replica.mLongValue.Get(), 0xDEADBEEFu);
    EXPECT_EQ(replica.GetLeaderName(), u"Leader");
    EXPECT_EQ(replica.GetPurpose(), u"Hold the bridge");
    EXPECT_EQ(replica.GetLocation(), 6u);
    // The default 9 without the auto approve bit is 8.
    EXPECT_EQ(replica.GetOptions(), 8u);
    ASSERT_EQ(replica.GetMembers().GetCount(), 1u);
    EXPECT_EQ(replica.GetMembers().At(0).GetRole(), u"medic");
    EXPECT_EQ(replica.GetMembers().At(0).GetRequiredCertifications(), required);
}

TEST(SquadDefinitionRecordsTest, AppendedPositionArrivesAsAnInsertAndItsValues) {
    SquadDetailDefinition source;
    SquadDetailDefinition replica;
    source.AppendMember(MakePosition(u"lead", 5));
    Replicate(source, replica, 0);
    // Taken once the replica has the first position, so the next packing holds the second one and
    // nothing older.
    const uint64_t baseline = AutoReplication::CurrentStamp();

    source.AppendMember(MakePosition(u"pilot", 9));
    BitStream out(64);
    AutoReplication::PackRecord(out, source, SquadDetailDefinition::GetFieldTable(), baseline);
    BitStream head = ReadBackStream(out);
    EXPECT_EQ(head.ReadUInt32(1), 1u);
    EXPECT_EQ(head.ReadUInt32(8), 1u);  // only the list changed
    // Just one of nine rows changed, so this time its number is written. In four bits, 8 is the
    // last row counting from 0, the position list.
    EXPECT_EQ(head.ReadUInt32(4), 8u);
    // The insert at index 1 is written ahead of the element values, so the replica has a place for
    // the new position before its role and character arrive.
    EXPECT_EQ(head.ReadUInt32(3), static_cast<uint32_t>(AutoReplication::Insert));
    EXPECT_EQ(head.ReadUInt32(16), 1u);
    EXPECT_EQ(head.ReadUInt32(3), static_cast<uint32_t>(AutoReplication::Elements));
    EXPECT_EQ(head.ReadUInt32(1), 0u);
    EXPECT_EQ(head.ReadUInt32(8), 1u);

    BitStream in = ReadBackStream(out);
    AutoReplication::UnpackRecord(in, replica, SquadDetailDefinition::GetFieldTable());
    ASSERT_EQ(replica.GetMembers().GetCount(), 2u);
    EXPECT_EQ(replica.GetMembers().At(1).GetRole(), u"pilot");
    EXPECT_EQ(replica.GetMembers().At(1).GetAssignedCharacterId(), 9u);
    EXPECT_EQ(replica.GetMembers().At(0).GetRole(), u"lead");
}

TEST(SquadDefinitionRecordsTest, ResetLeavesNoOptionsAndNoPositions) {
    SquadDetailDefinition definition;
    for (int i = 0; i < 10; ++i) {
        definition.AppendMember(SquadMemberDetailDefinition());
    }
    definition.SetPurpose(u"x");
    const uint64_t before = AutoReplication::CurrentStamp();
    definition.Reset();
    // Reset clears the options to 0, which differs from the 9 of a newly built definition.
    EXPECT_EQ(definition.GetOptions(), 0u);
    EXPECT_TRUE(definition.GetPurpose().empty());
    EXPECT_EQ(definition.GetMembers().GetCount(), 0u);
    // Clearing must count as a change. Without newer stamps, packing against the earlier baseline
    // would leave the cleared values out and a replica would keep the old ones.
    EXPECT_GT(definition.mOptions.mStamp, before);
    EXPECT_GT(definition.GetMembers().GetChangeLog().mFloor, before);
    // Covers the ten indices that were in use and one past them.
    for (uint32_t i = 0; i < 11; ++i) {
        EXPECT_FALSE(definition.CanClosePosition(i)) << i;
    }
    // A replica that saw the positions learns that they are gone.
    SquadDetailDefinition replica;
    replica.AppendMember(SquadMemberDetailDefinition());
    Replicate(definition, replica, before);
    EXPECT_EQ(replica.GetMembers().GetCount(), 0u);
    EXPECT_EQ(replica.GetOptions(), 0u);
}

TEST(SquadDefinitionRecordsTest, ClosingNeedsMoreThanTwoOpenPositions) {
    SquadDetailDefinition definition;
    definition.AppendMember(MakePosition(u"a", 0));
    definition.AppendMember(MakePosition(u"b", 42));
    definition.AppendMember(MakePosition(u"c", 43));
    definition.AppendMember(MakePosition(u"d", 0));
    // Position 3 is unassigned but closed, so it doesn't count towards the open ones.
    definition.GetMembers().At(3).SetClosed(true);
    // Three open positions, one of them unassigned.
    EXPECT_TRUE(definition.CanClosePosition(0));
    EXPECT_FALSE(definition.CanClosePosition(1));  // held
    EXPECT_FALSE(definition.CanClosePosition(3));  // closed already
    EXPECT_FALSE(definition.CanClosePosition(4));  // no such position
    // SetClosed doesn't apply the closing rule itself: position 2 is held by 43 and closes all the
    // same, leaving 0 and 1 open.
    definition.GetMembers().At(2).SetClosed(true);
    EXPECT_FALSE(definition.CanClosePosition(0));  // two open
    // Position 0 is open and has no character, so it is free. Position 1 is held by 42, and
    // position 2 is both held and closed.
    EXPECT_TRUE(definition.GetMembers().At(0).IsFree());
    EXPECT_FALSE(definition.GetMembers().At(1).IsFree());
    EXPECT_FALSE(definition.GetMembers().At(2).IsFree());
}

TEST(SquadDefinitionRecordsTest, PositionSettersStampTheRecordAndItsOwners) {
    SquadDetailDefinition definition;
    definition.AppendMember(MakePosition(u"a", 0));
    const uint64_t before = AutoReplication::CurrentStamp();
    SquadMemberDetailDefinition& position = definition.GetMembers().At(0);
    position.SetOrders(u"go");
    EXPECT_GT(position.mOrders.mStamp, before);
    // One setter call gives the position, the list and the definition the same newest stamp.
    // Packing starts from the definition, so the stamp has to climb all the way up for the change
    // to be found.
    EXPECT_EQ(position.mStamp, AutoReplication::CurrentStamp());
    EXPECT_EQ(definition.GetMembers().GetStamp(), AutoReplication::CurrentStamp());
    EXPECT_EQ(definition.GetStamp(), AutoReplication::CurrentStamp());
    // The untouched role keeps its older stamp, so it isn't sent along with the orders.
    EXPECT_LE(position.mRole.mStamp, before);

    // Option setters change only their own bit.
    definition.SetFollowSquadLeader(false);
    definition.SetAutoApproveOutfitOnly(true);
    // From the default 9, clearing bit 8 leaves 1, and setting bit 2 gives 3.
    EXPECT_EQ(definition.GetOptions(), 1u | 2u);
}

TEST(SquadDefinitionRecordsTest, CopiesKeepTheRecordStampAndRestampTheirFields) {
    SquadDetailDefinition source;
    source.AppendMember(MakePosition(u"a", 1));
    source.AppendMember(MakePosition(u"b", 2));
    source.SetPurpose(u"p");
    const uint64_t recordStamp = source.GetStamp();
    // Draws a stamp right before copying, so that the stamps given by the copy can be told from
    // those the source already had.
    const uint64_t atCopy = AutoReplication::NewStamp();
    const SquadDetailDefinition copy(source);
    EXPECT_EQ(copy.GetStamp(), recordStamp);
    // Copied fields take the current stamp without drawing a new one, while the list below draws
    // its own and ends up later.
    EXPECT_EQ(copy.mPurpose.mStamp, atCopy);
    EXPECT_GT(copy.GetMembers().GetStamp(), atCopy);
    EXPECT_EQ(copy.GetPurpose(), u"p");
    ASSERT_EQ(copy.GetMembers().GetCount(), 2u);
    // The copy doesn't inherit the list's change history. Its log starts empty, with the floor at
    // the list's own stamp.
    EXPECT_TRUE(copy.GetMembers().GetChangeLog().mEntries.empty());
    EXPECT_EQ(copy.GetMembers().GetChangeLog().mFloor, copy.GetMembers().GetStamp());
    // The parent must be the copy's own list. A pointer carried over from the source would send
    // later stamps to the wrong definition.
    EXPECT_EQ(copy.GetMembers().At(1).mParent, &copy.GetMembers());
    EXPECT_EQ(copy.GetMembers().At(1).GetRole(), u"b");
    // Positions follow the same rule as the definition: the record stamp is kept, and the fields
    // inside are stamped anew.
    EXPECT_EQ(copy.GetMembers().At(1).mStamp, source.GetMembers().At(1).mStamp);
    EXPECT_EQ(copy.GetMembers().At(1).mRole.mStamp, atCopy);
}

TEST(SquadDefinitionRecordsTest, TacticsLevelsAreFifteenths) {
    TacticsCell cell;
    cell.mSecondLevel.mValue = 15;
    cell.mFirstLevel.mValue = 3;
    // The factor is a rounded fifteenth, so 15 times it is compared with 1 within a tolerance.
    EXPECT_NEAR(cell.GetLevel(1), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cell.GetLevel(1), 15 * 0.06666667f);
    EXPECT_FLOAT_EQ(cell.GetLevel(0), 3 * 0.06666667f);
    // Index 0 reads the first level and 1 the second. Indices 2 and 3 give 0.
    EXPECT_EQ(cell.GetLevel(2), 0.0f);
    EXPECT_EQ(cell.GetLevel(3), 0.0f);
}

TEST(SquadDefinitionRecordsTest, SummaryRowsCarryTheirIdStampedBeforeReading) {
    ClientSquadSummaryDefinition source;
    AutoReplication::SetField(source, source.mId, uint16_t{4});
    AutoReplication::SetField(source, source.mLeaderName, std::u16string(u"Kai"));
    AutoReplication::SetField(source, source.mMemberCount, 3u);
    AutoReplication::SetField(source, source.mSize, 10u);
    BitStream out(32);
    // A baseline of 0 lies before the four changes above, so all of them are written.
    AutoReplication::PackRecord(out, source, ClientSquadSummaryDefinition::GetFieldTable(), 0);
    BitStream in = ReadBackStream(out);
    ClientSquadSummaryDefinition replica;
    AutoReplication::UnpackRecord(in, replica, ClientSquadSummaryDefinition::GetFieldTable());
    EXPECT_EQ(replica.GetId(), 4u);
    EXPECT_EQ(replica.GetLeaderName(), u"Kai");
    EXPECT_EQ(replica.GetMemberCount(), 3u);
    EXPECT_EQ(replica.GetSize(), 10u);
    // The id takes the stamp of the record change, later fields newer ones.
    EXPECT_LT(replica.mId.mStamp, replica.mMemberCount.mStamp);
}

}  // namespace FILE_LOCAL
}  // namespace
