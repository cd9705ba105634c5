/*
 * Checks that records and lists packed against a baseline stamp rebuild the same values on a
 * replica, down to the exact bit count of the stream. A typical test changes a source, packs it
 * with PackRecord or Pack, reopens the bytes through ReadBack, unpacks them into a second object
 * and compares the two. Stamps carry the control: a change moves a stamp past the current one, and
 * packing sends what is newer than the baseline it is given. So a baseline has to be read before
 * the changes it should reveal. Other tests write commands by hand to reach malformed input,
 * observer calls and size limits that a normal source would not produce.
 */
#include "knshare/AutoReplication.h"

#include "core/FileLocal.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace FILE_LOCAL {

using AutoReplication::Field;
using AutoReplication::FieldTable;

// One field of each of six kinds, so a single record exercises every encoding used here except the
// nested list and the id kind.
struct Member : AutoReplication::Record {
    Field<bool> mClosed;
    Field<std::u16string> mRole;
    Field<uint32_t> mCharacter;
    Field<uint64_t> mCertifications;
    Field<uint32_t> mLevel;
    Field<uint16_t> mShort;

    // The table is a function-local static, built on the first call and then shared. Source and
    // replica therefore read the same rows, which they must, since a stream names a field by its
    // row number or not at all.
    static const FieldTable<Member>& GetFieldTable() {
        // The order of the Add calls fixes the row numbers, and with them the layout of the
        // stream: mClosed is row 0 and mShort is row 5. Moving a line changes what the bit counts
        // and hand-written streams below mean.
        static const FieldTable<Member> table =
            FieldTable<Member>()
                .Add<AutoReplication::FlagKind, &Member::mClosed>()
                .Add<AutoReplication::TextKind, &Member::mRole>()
                .Add<AutoReplication::NumberKind, &Member::mCharacter>()
                .Add<AutoReplication::CertificationSetKind, &Member::mCertifications>()
                .Add<AutoReplication::NibbleKind, &Member::mLevel>()
                .Add<AutoReplication::ShortNumberKind, &Member::mShort>();
        return table;
    }
};

// Seventeen numbers, so that rows from 15 on need the 8-bit form.
struct WideRecord : AutoReplication::Record {
    // Row 14 (f14) is the last that a 4-bit row number can name, because the value 15 is taken as
    // the escape. f15 and f16 both need the longer form.
    Field<uint32_t> f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16;

    // Rows are added in the order of the digits, so the number in a field's name is also its row
    // number; the stream written by hand for row 17 relies on there being no such row.
    static const FieldTable<WideRecord>& GetFieldTable() {
        using K = AutoReplication::NumberKind;
        static const FieldTable<WideRecord> table = FieldTable<WideRecord>()
                                                        .Add<K, &WideRecord::f0>()
                                                        .Add<K, &WideRecord::f1>()
                                                        .Add<K, &WideRecord::f2>()
                                                        .Add<K, &WideRecord::f3>()
                                                        .Add<K, &WideRecord::f4>()
                                                        .Add<K, &WideRecord::f5>()
                                                        .Add<K, &WideRecord::f6>()
                                                        .Add<K, &WideRecord::f7>()
                                                        .Add<K, &WideRecord::f8>()
                                                        .Add<K, &WideRecord::f9>()
                                                        .Add<K, &WideRecord::f10>()
                                                        .Add<K, &WideRecord::f11>()
                                                        .Add<K, &WideRecord::f12>()
                                                        .Add<K, &WideRecord::f13>()
                                                        .Add<K, &WideRecord::f14>()
                                                        .Add<K, &WideRecord::f15>()
                                                        .Add<K, &WideRecord::f16>();
        return table;
    }
};

using MemberList = AutoReplication::Vector<Member>;

// A record that owns a list. The list is itself a row of the table, so one PackRecord call on the
// owner carries both the plain fields and the members.
struct Definition : AutoReplication::CustomContainer {
    // Links the list to its owner, so that a change to an element also moves the owner's stamp.
    // Without the link the owner could look unchanged and the change inside the list would not be
    // sent.
    Definition() { mMembers.SetParent(this); }

    Field<uint16_t> mId;
    Field<std::u16string> mName;
    MemberList mMembers;

    static const FieldTable<Definition>& GetFieldTable() {
        static const FieldTable<Definition> table =
            FieldTable<Definition>()
                .Add<AutoReplication::ShortNumberIdKind, &Definition::mId>()
                .Add<AutoReplication::TextKind, &Definition::mName>()
                .AddVector<&Definition::mMembers>();
        return table;
    }
};

// Turns each callback into a short string in order of arrival, so one comparison checks the order,
// the number and the indexes of the calls. mCalls is never emptied here, so a test that unpacks
// twice has to compare before the second pass.
class RecordingObserver : public AutoReplication::ContainerObserver {
public:
    void OnElementChanged(AutoReplication::VectorBase&, uint32_t index) override {
        mCalls.push_back("changed " + std::to_string(index));
    }
    void OnElementRemoved(AutoReplication::VectorBase&, uint32_t index) override {
        mCalls.push_back("removed " + std::to_string(index));
    }
    void OnCleared(AutoReplication::VectorBase&) override { mCalls.push_back("cleared"); }
    void OnContainerChanged(AutoReplication::VectorBase&) override {
        mCalls.push_back("container");
    }
    std::vector<std::string> mCalls;
};

using ObservedList =
    AutoReplication::Vector<Member, AutoReplication::Indexed, AutoReplication::SingleCallback>;

// Fills the values directly instead of through SetField. The tests that append such members still
// expect the values to reach the replica, so it is the append that has to make the whole element
// count as new.
Member MakeMember(uint32_t character, const std::u16string& role) {
    Member member;
    member.mCharacter.mValue = character;
    member.mRole.mValue = role;
    return member;
}

// A stream that reads back what was written.
BitStream ReadBack(const BitStream& written) {
    // The length passed on is in whole bytes, so the reader can hold a few padding bits after the
    // last one written. Tests of how much was consumed therefore compare bit positions rather than
    // look for the end of the stream.
    return BitStream(written.GetData(), written.GetBytesWritten());
}

TEST(AutoReplicationTest, UnchangedRecordIsOneZeroBit) {
    Member member;
    // Taken after the member exists, so nothing in it is newer than the baseline.
    const uint64_t baseline = AutoReplication::CurrentStamp();
    BitStream stream(16);
    AutoReplication::PackRecord(stream, member, Member::GetFieldTable(), baseline);
    EXPECT_EQ(stream.GetWritePosition(), 1);
    // The first bit written is the highest bit of the first byte, hence the mask 0x80.
    EXPECT_EQ(stream.GetData()[0] & 0x80, 0);
}

// When the count equals the number of rows, every field follows in table order and row numbers
// would add nothing. The expected total leaves no room for them: six rows at 4 bits each would
// cost 24 more.
TEST(AutoReplicationTest, FullyChangedRecordCarriesNoRowNumbers) {
    Member source;
    const uint64_t baseline = AutoReplication::CurrentStamp();
    AutoReplication::SetField(source, source.mClosed, true);
    AutoReplication::SetField(source, source.mRole, std::u16string(u"medic"));
    AutoReplication::SetField(source, source.mCharacter, 4242u);
    // Sets the highest and the lowest bits of a 46-bit value, so a field written even one bit too
    // narrow would lose bit 45 and fail the comparison below.
    AutoReplication::SetField(source, source.mCertifications, (1ull << 45) | 3u);
    AutoReplication::SetField(source, source.mLevel, 9u);
    AutoReplication::SetField(source, source.mShort, uint16_t{700});
    BitStream stream(16);
    AutoReplication::PackRecord(stream, source, Member::GetFieldTable(), baseline);
    // bit, count 6, flag, text (prefix at bit 10, aligned to 24, 5 units),
    // 32, 46, 4, 16.
    EXPECT_EQ(stream.GetWritePosition(), 24 + 80 + 32 + 46 + 4 + 16);
    BitStream in = ReadBack(stream);
    Member replica;
    AutoReplication::UnpackRecord(in, replica, Member::GetFieldTable());
    EXPECT_TRUE(replica.mClosed.Get());
    EXPECT_EQ(replica.mRole.Get(), u"medic");
    EXPECT_EQ(replica.mCharacter.Get(), 4242u);
    EXPECT_EQ(replica.mCertifications.Get(), (1ull << 45) | 3u);
    EXPECT_EQ(replica.mLevel.Get(), 9u);
    EXPECT_EQ(replica.mShort.Get(), 700u);

    BitStream bad(4);
    bad.WriteUInt32(1, 1);
    // A count of 7 is one more than the table's six rows. It has to be refused before any row is
    // looked up.
    bad.WriteUInt32(7, 8);
    BitStream badIn = ReadBack(bad);
    EXPECT_THROW(AutoReplication::UnpackRecord(badIn, replica, Member::GetFieldTable()),
                 AutoReplication::EStreamCorrupt);
}

TEST(AutoReplicationTest, ChangedRowsAreNumberedAndHighRowsUseTheEscape) {
    WideRecord source;
    // A baseline of 0 asks for every field, so take a stamp first.
    const uint64_t baseline = AutoReplication::NewStamp();
    // Two of seventeen fields change, so the count differs from the table size and each value
    // needs its row number in front. Row 2 costs 4 bits and row 16 costs 4 + 8, which gives 89
    // bits in all.
    AutoReplication::SetField(source, source.f2, 22u);
    AutoReplication::SetField(source, source.f16, 1616u);
    BitStream stream(32);
    AutoReplication::PackRecord(stream, source, WideRecord::GetFieldTable(), baseline);
    // bit, count, 4-bit row 2, value, escape 15, 8-bit row 16, value.
    EXPECT_EQ(stream.GetWritePosition(), 1 + 8 + 4 + 32 + 4 + 8 + 32);
    BitStream in = ReadBack(stream);
    WideRecord replica;
    AutoReplication::UnpackRecord(in, replica, WideRecord::GetFieldTable());
    EXPECT_EQ(replica.f2.Get(), 22u);
    EXPECT_EQ(replica.f16.Get(), 1616u);
    EXPECT_EQ(replica.f3.Get(), 0u);

    BitStream bad(8);
    bad.WriteUInt32(1, 1);
    bad.WriteUInt32(1, 8);
    bad.WriteUInt32(15, 4);
    // Row 17 is one past the last row, 16. The 8-bit form can express rows that do not exist, so
    // the reader has to check the number against the table.
    bad.WriteUInt32(17, 8);
    BitStream badIn = ReadBack(bad);
    EXPECT_THROW(AutoReplication::UnpackRecord(badIn, replica, WideRecord::GetFieldTable()),
                 AutoReplication::EStreamCorrupt);
}

TEST(AutoReplicationTest, TextLengthFormsAndShortStreams) {
    // 127 and 128 sit on either side of the step from an 8-bit to a 16-bit length. Both prefixes
    // end on a byte boundary here, so no alignment bits enter the sum: 8 + 16 * 127 = 2040 and 16
    // + 16 * 128 = 2064.
    for (size_t length : {size_t{127}, size_t{128}}) {
        BitStream stream(8);
        AutoReplication::WriteText(stream, std::u16string(length, u'x'));
        const int prefix = length <= 127 ? 8 : 16;
        EXPECT_EQ(stream.GetWritePosition(), prefix + 16 * static_cast<int>(length)) << length;
        BitStream in = ReadBack(stream);
        std::u16string text;
        AutoReplication::ReadText(in, text);
        EXPECT_EQ(text.size(), length);
    }
    BitStream cut(8);
    // Announces ten units in the one-byte form but supplies a single one, 16 bits where 160 are
    // needed. ReadText does not throw: it empties the text, dropping the old value, and stays at
    // bit 8, just after the prefix.
    cut.WriteUInt32(0x80 | 10, 8);
    cut.WriteUInt32(0x41, 16);
    BitStream in = ReadBack(cut);
    std::u16string text = u"old";
    AutoReplication::ReadText(in, text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(in.GetReadPosition(), 8);
}

TEST(AutoReplicationTest, ReplicaFollowsTheSourceByBaselines) {
    MemberList source;
    MemberList replica;
    source.Append(MakeMember(1, u"lead"));
    source.Append(MakeMember(2, u"medic"));

    BitStream first(64);
    source.Pack(first, 0);
    // Records the moment up to which the replica is current. It must be read before the next
    // SetField, or that change would no longer be newer than the baseline and would be left out of
    // the second stream.
    uint64_t baseline = AutoReplication::CurrentStamp();
    BitStream firstIn = ReadBack(first);
    replica.Unpack(firstIn);
    ASSERT_EQ(replica.GetCount(), 2u);
    EXPECT_EQ(replica.At(1).mRole.Get(), u"medic");

    // Only the element changed since the baseline travels.
    AutoReplication::SetField(source.At(0), source.At(0).mCharacter, 11u);
    BitStream second(64);
    source.Pack(second, baseline);
    baseline = AutoReplication::CurrentStamp();
    // command 6, narrow, index 0, record (bit, count, 4-bit row, 32), end mark.
    EXPECT_EQ(second.GetWritePosition(), 3 + 1 + 8 + 1 + 8 + 4 + 32 + 8);
    BitStream secondIn = ReadBack(second);
    replica.Unpack(secondIn);
    EXPECT_EQ(replica.At(0).mCharacter.Get(), 11u);
    // The role was not in the second stream, so it must survive: unpacking an element updates the
    // fields that are present and leaves the others alone.
    EXPECT_EQ(replica.At(0).mRole.Get(), u"lead");

    // An appended element travels as an insert plus its values.
    source.Append(MakeMember(3, u"pilot"));
    BitStream third(64);
    source.Pack(third, baseline);
    BitStream thirdIn = ReadBack(third);
    replica.Unpack(thirdIn);
    ASSERT_EQ(replica.GetCount(), 3u);
    EXPECT_EQ(replica.At(2).mRole.Get(), u"pilot");
    EXPECT_EQ(replica.At(2).mCharacter.Get(), 3u);
    EXPECT_THROW(replica.At(3), std::out_of_range);
}

TEST(AutoReplicationTest, NestedListsTravelInsideTheirOwner) {
    Definition source;
    AutoReplication::SetField(source, source.mId, uint16_t{12});
    source.mMembers.Append(MakeMember(5, u"gunner"));
    // Zero asks for everything, which suits a replica that has received nothing yet.
    const uint64_t before = 0;
    BitStream stream(64);
    AutoReplication::PackRecord(stream, source, Definition::GetFieldTable(), before);
    BitStream in = ReadBack(stream);
    Definition replica;
    AutoReplication::UnpackRecord(in, replica, Definition::GetFieldTable());
    // The list has to stop exactly at its own end mark. If it read a bit too few or too many,
    // whatever the owner or its caller reads next would be out of step.
    EXPECT_EQ(in.GetReadPosition(), stream.GetWritePosition());
    EXPECT_EQ(replica.mId.Get(), 12u);
    ASSERT_EQ(replica.mMembers.GetCount(), 1u);
    EXPECT_EQ(replica.mMembers.At(0).mRole.Get(), u"gunner");

    // A change inside the list marks the owner and the list changed.
    const uint64_t baseline = AutoReplication::CurrentStamp();
    // The list and the owner are not touched directly. Their stamps move because the element
    // passes the change up through its list to the parent set in the constructor.
    AutoReplication::SetField(source.mMembers.At(0), source.mMembers.At(0).mLevel, 4u);
    EXPECT_GT(source.mStamp, baseline);
    EXPECT_GT(source.mMembers.GetStamp(), baseline);
    BitStream delta(64);
    AutoReplication::PackRecord(delta, source, Definition::GetFieldTable(), baseline);
    BitStream deltaIn = ReadBack(delta);
    AutoReplication::UnpackRecord(deltaIn, replica, Definition::GetFieldTable());
    EXPECT_EQ(replica.mMembers.At(0).mLevel.Get(), 4u);
}

TEST(AutoReplicationTest, FullListReplacesAndNoCommandChangesNothing) {
    RecordingObserver observer;
    ObservedList observed(&observer);
    // A local Append makes no observer call; the exact list of calls expected at the end starts
    // with the one from Unpack.
    observed.Append(MakeMember(9, u"old"));

    MemberList source;
    source.Append(MakeMember(1, u"a"));
    source.Append(MakeMember(2, u"b"));
    BitStream stream(64);
    // A leading NoCommand is skipped and the reader goes on to the next command, here the full
    // list.
    stream.WriteUInt32(AutoReplication::NoCommand, 3);
    source.Pack(stream, 0);
    // Gives the reader something to run into. The list must leave these 8 bits unread, so the
    // expected position is the write position less 8.
    stream.WriteUInt32(0x5A, 8);  // what follows the list
    const int listEnd = stream.GetWritePosition() - 8;
    BitStream in = ReadBack(stream);
    observed.Unpack(in);
    EXPECT_EQ(in.GetReadPosition(), listEnd);
    ASSERT_EQ(observed.GetCount(), 2u);
    EXPECT_EQ(observed.At(0).mRole.Get(), u"a");
    // The old element is reported by a single cleared call, not as removed. The new elements
    // follow in index order and the container call comes once, at the end.
    EXPECT_EQ(observer.mCalls,
              (std::vector<std::string>{"cleared", "changed 0", "changed 1", "container"}));
}

TEST(AutoReplicationTest, ElementsAppendAtTheEndAndRefuseGaps) {
    RecordingObserver observer;
    ObservedList replica(&observer);
    BitStream stream(16);
    // A section is the 3-bit command, a width bit (0 for 8-bit indexes), then pairs of index and
    // record, closed by an index with all bits set.
    stream.WriteUInt32(AutoReplication::Elements, 3);
    stream.WriteUInt32(0, 1);
    // Index 0 equals the length of the empty list, so it adds an element. This happens even though
    // the record that follows is only the 0 bit, and the element is still reported as changed.
    stream.WriteUInt32(0, 8);
    stream.WriteUInt32(0, 1);  // unchanged record
    stream.WriteUInt32(0xFF, 8);
    BitStream in = ReadBack(stream);
    replica.Unpack(in);
    EXPECT_EQ(replica.GetCount(), 1u);
    EXPECT_EQ(observer.mCalls, (std::vector<std::string>{"changed 0", "container"}));

    BitStream gap(16);
    gap.WriteUInt32(AutoReplication::Elements, 3);
    gap.WriteUInt32(0, 1);
    // The list now holds one element, so index 1 would append but index 2 would leave a hole at 1.
    // The reader refuses it instead of filling the gap.
    gap.WriteUInt32(2, 8);
    BitStream gapIn = ReadBack(gap);
    EXPECT_THROW(replica.Unpack(gapIn), AutoReplication::EStreamCorrupt);
}

// The end mark takes one index value, which sets the switch point. With 255 elements the last
// index is 254 and 0xFF stays free as the mark; with 256 the last index would be 255, the same as
// the mark, so indexes and mark grow to 16 bits. The totals are 34 and 50 bits.
TEST(AutoReplicationTest, IndexWidthGrowsAtTwoHundredFiftySixElements) {
    for (uint32_t count : {255u, 256u}) {
        MemberList source;
        for (uint32_t i = 0; i < count; ++i) {
            source.Append(Member{});
        }
        const uint64_t baseline = AutoReplication::CurrentStamp();
        AutoReplication::SetField(source.At(count - 1), source.At(count - 1).mClosed, true);
        BitStream stream(64);
        source.Pack(stream, baseline);
        const int width = count >= 256 ? 16 : 8;
        EXPECT_EQ(stream.GetWritePosition(), 3 + 1 + width + (1 + 8 + 4 + 1) + width) << count;
        BitStream in = ReadBack(stream);
        // Steps over the command so that the next bit read is the width bit.
        in.SetReadPosition(3);
        EXPECT_EQ(in.ReadUInt32(1), count >= 256 ? 1u : 0u);
        EXPECT_EQ(in.ReadUInt32(width), count - 1);
        // Steps over the one changed record: its changed bit, the count, a 4-bit row number and
        // the flag itself, 14 bits. The end mark comes next.
        in.SetReadPosition(in.GetReadPosition() + 1 + 8 + 4 + 1);
        EXPECT_EQ(in.ReadUInt32(width), count >= 256 ? 0xFFFFu : 0xFFu) << count;

        // A replica of the same length reads the section with the same width.
        MemberList replica;
        BitStream full(8192);
        source.Pack(full, 0);
        BitStream fullIn = ReadBack(full);
        replica.Unpack(fullIn);
        // Starts again with a fresh reader because the first has already been moved through the
        // section by hand.
        BitStream deltaIn = ReadBack(stream);
        replica.Unpack(deltaIn);
        EXPECT_EQ(deltaIn.GetReadPosition(), stream.GetWritePosition());
        EXPECT_TRUE(replica.At(count - 1).mClosed.Get());
    }
}

TEST(AutoReplicationTest, StructuralCommandsAreReplayedFromTheLog) {
    MemberList middle;
    BitStream full(64);
    MemberList origin;
    origin.Append(MakeMember(1, u"a"));
    origin.Append(MakeMember(2, u"b"));
    origin.Append(MakeMember(3, u"c"));
    origin.Pack(full, 0);
    BitStream fullIn = ReadBack(full);
    middle.Unpack(fullIn);
    const uint64_t baseline = AutoReplication::CurrentStamp();

    // Erase index 1, insert at 0, then an empty elements section.
    BitStream change(16);
    // Commands apply one after another, and each index refers to the list as the earlier ones left
    // it. From 1, 2, 3 the erase gives 1, 3 and the insert at 0 gives a default element, 1, 3.
    change.WriteUInt32(AutoReplication::Erase, 3);
    change.WriteUInt32(1, 16);
    change.WriteUInt32(AutoReplication::Insert, 3);
    change.WriteUInt32(0, 16);
    change.WriteUInt32(AutoReplication::Elements, 3);
    change.WriteUInt32(0, 1);
    change.WriteUInt32(0xFF, 8);
    BitStream changeIn = ReadBack(change);
    middle.Unpack(changeIn);
    ASSERT_EQ(middle.GetCount(), 3u);
    EXPECT_EQ(middle.At(1).mCharacter.Get(), 1u);
    EXPECT_EQ(middle.At(2).mCharacter.Get(), 3u);

    // The middle copy passes the same changes on to a replica of its own.
    MemberList replica;
    BitStream start(64);
    origin.Pack(start, 0);
    BitStream startIn = ReadBack(start);
    replica.Unpack(startIn);
    BitStream relay(64);
    // Unpacking logs the commands in the middle list's own change log under its own stamps, so it
    // can serve the same steps to others. The receiver must hold the list as it stood at the
    // baseline, as this replica does, because the replayed indexes make sense only against that
    // state.
    middle.Pack(relay, baseline);
    BitStream relayIn = ReadBack(relay);
    replica.Unpack(relayIn);
    ASSERT_EQ(replica.GetCount(), 3u);
    EXPECT_EQ(replica.At(0).mCharacter.Get(), 0u);
    EXPECT_EQ(replica.At(1).mCharacter.Get(), 1u);
    EXPECT_EQ(replica.At(2).mRole.Get(), u"c");

    // Each operand goes just past what a list of three allows. Insert may name 0 to 3 and erase 0
    // to 2. Ranges hold the start in the high 16 bits and the count in the low 16: inserting at 4
    // starts beyond the end, and erasing two from 2 would need an element 3.
    const struct {
        uint32_t command;
        uint32_t operand;
        int bits;
    } bad[] = {{AutoReplication::Insert, 4, 16},
               {AutoReplication::Erase, 3, 16},
               {AutoReplication::InsertRange, (4u << 16) | 1, 32},
               {AutoReplication::EraseRange, (2u << 16) | 2, 32}};
    for (const auto& c : bad) {
        BitStream stream(8);
        stream.WriteUInt32(c.command, 3);
        stream.WriteUInt32(c.operand, c.bits);
        BitStream in = ReadBack(stream);
        EXPECT_THROW(replica.Unpack(in), AutoReplication::EStreamCorrupt) << c.command;
    }
    // A refused command leaves the list as it was, so the four cases can share one replica.
    EXPECT_EQ(replica.GetCount(), 3u);
}

TEST(AutoReplicationTest, RangesAndRemovalsTellTheObserver) {
    RecordingObserver observer;
    ObservedList list(&observer);
    BitStream stream(16);
    stream.WriteUInt32(AutoReplication::InsertRange, 3);
    // Start 0, count 4. Inserting a range makes no observer call of its own, as the expected list
    // shows.
    stream.WriteUInt32((0u << 16) | 4, 32);
    stream.WriteUInt32(AutoReplication::EraseRange, 3);
    // Erases two elements from index 1. The observer hears 1 and then 2, the positions before the
    // erase, and not 1 twice as it would if the list closed up between the calls.
    stream.WriteUInt32((1u << 16) | 2, 32);
    stream.WriteUInt32(AutoReplication::Clear, 3);
    stream.WriteUInt32(AutoReplication::Elements, 3);
    stream.WriteUInt32(0, 1);
    stream.WriteUInt32(0xFF, 8);
    BitStream in = ReadBack(stream);
    list.Unpack(in);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(observer.mCalls,
              (std::vector<std::string>{"removed 1", "removed 2", "cleared", "container"}));
}

// Once the list is empty its log is dropped, and the floor rises above every baseline taken
// earlier. A replica at such a baseline can no longer be served by replay, so Pack sends a full
// list, whose 16-bit count is 0 here.
TEST(AutoReplicationTest, ErasingTheLastElementMovesTheFloor) {
    MemberList list;
    list.Append(Member{});
    const uint64_t baseline = AutoReplication::CurrentStamp();
    BitStream erase(8);
    erase.WriteUInt32(AutoReplication::Erase, 3);
    erase.WriteUInt32(0, 16);
    erase.WriteUInt32(AutoReplication::Elements, 3);
    erase.WriteUInt32(0, 1);
    erase.WriteUInt32(0xFF, 8);
    BitStream in = ReadBack(erase);
    list.Unpack(in);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_TRUE(list.GetChangeLog().mEntries.empty());
    EXPECT_GT(list.GetChangeLog().mFloor, baseline);
    BitStream out(8);
    list.Pack(out, baseline);
    BitStream outIn = ReadBack(out);
    EXPECT_EQ(outIn.ReadUInt32(3), static_cast<uint32_t>(AutoReplication::Full));
    EXPECT_EQ(outIn.ReadUInt32(16), 0u);
}

TEST(AutoReplicationTest, LogKeepsAHundredEntriesThenServesFullLists) {
    MemberList list;
    const uint64_t early = AutoReplication::CurrentStamp();
    list.Append(Member{});
    list.Append(Member{});
    const uint64_t afterSecond = AutoReplication::CurrentStamp();
    // Brings the total to 101 appends, one more than the log keeps, so the entry for the first
    // append is dropped. A baseline from before it needs a full list, while one taken after the
    // second append still finds its 99 entries and starts with an insert at index 2.
    for (int i = 0; i < 99; ++i) {
        list.Append(Member{});
    }
    EXPECT_EQ(list.GetChangeLog().mEntries.size(), 100u);
    BitStream old(64);
    list.Pack(old, early);
    BitStream oldIn = ReadBack(old);
    EXPECT_EQ(oldIn.ReadUInt32(3), static_cast<uint32_t>(AutoReplication::Full));
    BitStream recent(2048);
    list.Pack(recent, afterSecond);
    BitStream recentIn = ReadBack(recent);
    EXPECT_EQ(recentIn.ReadUInt32(3), static_cast<uint32_t>(AutoReplication::Insert));
    EXPECT_EQ(recentIn.ReadUInt32(16), 2u);
}

// A stream that inserts count elements at index and ends with an empty
// element section.
BitStream InsertRangeStream(uint32_t index, uint32_t count,
                            AutoReplication::ChangeCommand command) {
    BitStream stream(16);
    stream.WriteUInt32(command, 3);
    // Only the range form carries a count. For a single insert the count argument is ignored and
    // the index alone is written.
    if (command == AutoReplication::InsertRange) {
        stream.WriteUInt32((index << 16) | count, 32);
    } else {
        stream.WriteUInt32(index, 16);
    }
    stream.WriteUInt32(AutoReplication::Elements, 3);
    // Uses the wide form whatever the length of the list. The reader goes by this bit, so it also
    // works for a list of one element.
    stream.WriteUInt32(1, 1);
    stream.WriteUInt32(0xFFFF, 16);
    return stream;
}

// Indexes travel in 16 bits and 0xFFFF ends a wide element section, so a
// list stops at 65,535 elements; a command past that is corrupt and changes
// nothing, however short it is.
TEST(AutoReplicationTest, ListsStopAtTheSixteenBitIndexLimit) {
    MemberList list;
    list.Append(MakeMember(7, u"first"));
    // Stamp and log size are kept to show that the size check comes before any change. A stamp
    // moved by a refused command would make the list look changed to every later Pack.
    const uint64_t stamp = list.GetStamp();
    const size_t logged = list.GetChangeLog().mEntries.size();
    BitStream tooMany = ReadBack(InsertRangeStream(0, 0xFFFF, AutoReplication::InsertRange));
    EXPECT_THROW(list.Unpack(tooMany), AutoReplication::EStreamCorrupt);
    ASSERT_EQ(list.GetCount(), 1u);  // 1 + 65,535 = 65,536 elements refused
    EXPECT_EQ(list.At(0).mCharacter.Get(), 7u);
    EXPECT_EQ(list.GetStamp(), stamp);
    EXPECT_EQ(list.GetChangeLog().mEntries.size(), logged);
    EXPECT_EQ(list.GetChangedOrder(), (std::vector<uint32_t>{0}));

    // Up to the limit the same command works, and then a single insert is refused.
    MemberList full;
    BitStream fill = ReadBack(InsertRangeStream(0, 0xFFFF, AutoReplication::InsertRange));
    full.Unpack(fill);
    ASSERT_EQ(full.GetCount(), AutoReplication::VectorBase::kMaxElements);
    const uint64_t fullStamp = full.GetStamp();
    // Index 5 is well inside the list, so the length limit alone can refuse this insert.
    BitStream one = ReadBack(InsertRangeStream(5, 1, AutoReplication::Insert));
    EXPECT_THROW(full.Unpack(one), AutoReplication::EStreamCorrupt);
    EXPECT_EQ(full.GetCount(), AutoReplication::VectorBase::kMaxElements);
    EXPECT_EQ(full.GetStamp(), fullStamp);
    // The same limit is reported differently to local code: a std::length_error, since no stream
    // is involved.
    EXPECT_THROW(full.Append(Member{}), std::length_error);
    EXPECT_EQ(full.GetCount(), AutoReplication::VectorBase::kMaxElements);
}

// The replica's copy of a definition equals the source's.
void ExpectSameDefinition(const Definition& source, const Definition& replica, int step) {
    ASSERT_EQ(replica.mId.Get(), source.mId.Get()) << step;
    ASSERT_EQ(replica.mName.Get(), source.mName.Get()) << step;
    ASSERT_EQ(replica.mMembers.GetCount(), source.mMembers.GetCount()) << step;
    for (uint32_t i = 0; i < source.mMembers.GetCount(); ++i) {
        const Member& a = source.mMembers.At(i);
        const Member& b = replica.mMembers.At(i);
        ASSERT_EQ(b.mClosed.Get(), a.mClosed.Get()) << step << " " << i;
        ASSERT_EQ(b.mRole.Get(), a.mRole.Get()) << step << " " << i;
        ASSERT_EQ(b.mCharacter.Get(), a.mCharacter.Get()) << step << " " << i;
        ASSERT_EQ(b.mCertifications.Get(), a.mCertifications.Get()) << step << " " << i;
        ASSERT_EQ(b.mLevel.Get(), a.mLevel.Get()) << step << " " << i;
        ASSERT_EQ(b.mShort.Get(), a.mShort.Get()) << step << " " << i;
    }
}

TEST(AutoReplicationTest, RandomChangesReachTheReplicaAgainstItsBaseline) {
    // The fixed seed gives the same numbers on each run, so the step printed with a failure can be
    // reached again.
    std::mt19937 random(20261213);
    Definition source;
    Definition replica;
    uint64_t baseline = 0;
    int fullLists = 0;
    for (int step = 0; step < 400; ++step) {
        // A burst of changes, sometimes long enough to outrun the change log.
        const int changes = (step % 37 == 36) ? 120 : static_cast<int>(random() % 6);
        for (int c = 0; c < changes; ++c) {
            const uint32_t kind = random() % 10;
            const uint32_t count = source.mMembers.GetCount();
            if (changes > 100) {
                source.mMembers.Append(Member{});
            } else if (kind == 0) {
                AutoReplication::SetField(source, source.mId, static_cast<uint16_t>(random()));
            } else if (kind == 1) {
                // Lengths run from 0 to 139, so both forms of the length prefix turn up, the
                // longer one from 128.
                AutoReplication::SetField(source, source.mName,
                                          std::u16string(random() % 140, u'n'));
            } else if (kind == 2 && random() % 4 == 0) {
                source.mMembers.ClearAll();
            } else if (kind <= 5 || count == 0) {
                // Reached by kind 2 when it does not clear, by kinds 3 to 5, and by any higher
                // kind while the list is empty. That last case keeps the modulo by count below
                // from dividing by zero.
                source.mMembers.Append(MakeMember(static_cast<uint32_t>(random()),
                                                  std::u16string(random() % 4, u'r')));
            } else {
                Member& member = source.mMembers.At(static_cast<uint32_t>(random() % count));
                switch (random() % 6) {
                    case 0:
                        AutoReplication::SetField(member, member.mClosed, random() % 2 == 0);
                        break;
                    case 1:
                        AutoReplication::SetField(member, member.mRole,
                                                  std::u16string(random() % 5, u'x'));
                        break;
                    case 2:
                        AutoReplication::SetField(member, member.mCharacter,
                                                  static_cast<uint32_t>(random()));
                        break;
                    case 3:
                        // A 32-bit number shifted by 14 fills bits 14 to 45, which reaches the top
                        // of the 46-bit field without going over it.
                        AutoReplication::SetField(member, member.mCertifications,
                                                  (uint64_t{random()} << 14) & ((1ull << 46) - 1));
                        break;
                    case 4:
                        // Kept to 0 to 15, the range that the 4 bits of this field can carry.
                        AutoReplication::SetField(member, member.mLevel,
                                                  static_cast<uint32_t>(random() % 16));
                        break;
                    default:
                        AutoReplication::SetField(member, member.mShort,
                                                  static_cast<uint16_t>(random()));
                        break;
                }
            }
        }
        if (random() % 3 == 0) {
            continue;  // the replica misses this round; its baseline stays
        }
        // A baseline older than the list's floor is served a full list.
        const AutoReplication::ChangeLog& log = source.mMembers.GetChangeLog();
        // Counts the rounds in which a baseline in real use fell behind a full log. A baseline of
        // 0 is left out because it gets everything anyway, and the size of 100 leaves out a floor
        // that rose because the list was emptied.
        if (baseline != 0 && log.mFloor > baseline && log.mEntries.size() == 100) {
            ++fullLists;
        }
        BitStream delta(256);
        AutoReplication::PackRecord(delta, source, Definition::GetFieldTable(), baseline);
        // Moves on only in rounds where a delta is delivered. Advancing it in a skipped round
        // would drop that round's changes from all later deltas.
        baseline = AutoReplication::CurrentStamp();
        BitStream in = ReadBack(delta);
        AutoReplication::UnpackRecord(in, replica, Definition::GetFieldTable());
        ASSERT_EQ(in.GetReadPosition(), delta.GetWritePosition()) << step;
        ExpectSameDefinition(source, replica, step);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        // Nothing changed since: the next delta is one 0 bit.
        BitStream quiet(4);
        AutoReplication::PackRecord(quiet, source, Definition::GetFieldTable(), baseline);
        ASSERT_EQ(quiet.GetWritePosition(), 1) << step;
    }
    // Makes sure the random run really reached the fallback to a full list; otherwise the test
    // could pass without covering it.
    EXPECT_GT(fullLists, 0);
}

}  // namespace FILE_LOCAL
}  // namespace
