/*
 * Exercises ComponentDamageTable, which keeps a 16-bit value, a float factor and a flag per
 * component number, and the classification of turret weapon names. The tables are filled with Set,
 * sent through a BitStream with Write and Read, and asked for scaled numbers. The stream tests pin
 * the bit layout, the merge into a filled table and what a short stream leaves behind. The scaling
 * tests pin rounding and the limits of the integer types.
 */
#include "knobjects/shared/weapons/ComponentDamageTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/BitStream.h"
#include "knobjects/shared/weapons/TurretWeaponNames.h"

TEST(ComponentDamageTableTest, EmptyTableWritesOnlyACountOfZero) {
    ComponentDamageTable table;
    BitStream stream(16);
    table.Write(stream);
    // The count takes 16 bits and is written even for an empty table, so a reader knows that no
    // entries follow.
    EXPECT_EQ(stream.GetWritePosition(), 16);
    EXPECT_EQ(stream.ReadUInt32(16), 0u);
}

TEST(ComponentDamageTableTest, RoundTripsThroughItsStreamFormInComponentOrder) {
    ComponentDamageTable table;
    // Set out of order on purpose, so the ascending order checked below comes from the table.
    // 65535 is the largest value the 16 bits hold, and the negative factor shows that the sign
    // survives.
    table.Set(35, 7, 1.5f, false);
    table.Set(26, 65535, 0.25f, true);
    table.Set(31, 0, -2.0f, false);
    BitStream stream(64);
    table.Write(stream);
    // 16 bits of count and 65 per entry (component, value, factor, flag) make 211 bits. The
    // one-bit flag means that later entries do not start on byte boundaries.
    EXPECT_EQ(stream.GetWritePosition(), 16 + 3 * (16 + 16 + 32 + 1));

    // Ascending component order on the wire.
    BitStream peek(stream);
    // Skips the count. Reading from a copy leaves the original's read position at the start for
    // back.Read below.
    peek.ReadUInt32(16);
    EXPECT_EQ(peek.ReadUInt32(16), 26u);

    ComponentDamageTable back;
    back.Read(stream);
    // Read has to consume exactly what Write produced, or whatever follows the table in a stream
    // would be read from the wrong bit.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    ASSERT_EQ(back.GetCount(), 3u);
    for (const auto& [component, entry] : table.GetEntries()) {
        uint16_t value = 0;
        float factor = 0.0f;
        bool flag = false;
        ASSERT_TRUE(back.Get(component, value, factor, flag)) << component;
        EXPECT_EQ(value, entry.value);
        EXPECT_EQ(factor, entry.factor);
        EXPECT_EQ(flag, entry.flag);
    }
    EXPECT_TRUE(back.AnyFlagged());
}

TEST(ComponentDamageTableTest, ReadingOverwritesListedEntriesAndKeepsOthers) {
    ComponentDamageTable sent;
    sent.Set(30, 2, 0.5f, true);
    BitStream stream(32);
    sent.Write(stream);

    ComponentDamageTable table;
    table.Set(30, 9, 3.0f, false);
    table.Set(28, 1, 1.0f, false);
    table.Read(stream);
    // Read merges instead of replacing: 30 was in both tables and takes the streamed entry, 28 was
    // not sent and stays, which makes two.
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetFactor(30), 0.5f);
    EXPECT_TRUE(table.Contains(28));
}

TEST(ComponentDamageTableTest, TruncatedStreamThrowsAndChangesNothing) {
    ComponentDamageTable sent;
    sent.Set(1, 2, 0.5f, false);
    sent.Set(2, 3, 0.5f, false);
    BitStream full(32);
    sent.Write(full);
    // Keep the count and the first entry but cut the second one short.
    BitStream cut(full.GetData(), static_cast<uint32_t>((16 + 65 + 20) / 8));

    ComponentDamageTable table;
    EXPECT_THROW(table.Read(cut), BitStream::EBufferUnderflow);
    // The cut keeps 101 / 8 = 12 whole bytes, or 96 bits: the count, the first entry and 15 bits
    // of the second. The first entry arrived complete and still is not kept, so a failed Read
    // leaves no partial result.
    EXPECT_FALSE(table.HasEntries());
}

TEST(ComponentDamageTableTest, AbsentComponentsAnswerDefaults) {
    ComponentDamageTable table;
    // Preset to values other than the defaults, so the checks show that Get writes its outputs
    // even when it returns false.
    uint16_t value = 5;
    float factor = 0.0f;
    bool flag = true;
    EXPECT_FALSE(table.Get(34, value, factor, flag));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_FALSE(flag);
    EXPECT_EQ(table.GetFactor(34), 1.0f);
    // The default factor 1 is neutral: scaling for a component without an entry gives the number
    // back.
    EXPECT_EQ(table.ScaleInteger(10u, 34), 10u);
    EXPECT_EQ(table.Scale(2.5f, 34), 2.5f);
    EXPECT_FALSE(table.HasEntries());
    EXPECT_FALSE(table.AnyFlagged());
}

TEST(ComponentDamageTableTest, ScaleIntegerKeepsExactProductsWhole) {
    ComponentDamageTable table;
    table.Set(35, 1, 0.3f, false);
    table.Set(27, 1, -0.55f, false);
    EXPECT_EQ(table.ScaleInteger(10u, 35), 3u);
    EXPECT_EQ(table.ScaleInteger(10, 35), 3);
    // Truncation toward zero: -5.5 + 0.01 gives -5.
    EXPECT_EQ(table.ScaleInteger(10, 27), -5);
    // The unsigned form cannot hold -5, so a negative product becomes 0 instead of wrapping to a
    // huge number.
    EXPECT_EQ(table.ScaleInteger(10u, 27), 0u);
}

TEST(ComponentDamageTableTest, ScaleIntegerKeepsStreamedFactorsWithinRange) {
    ComponentDamageTable table;
    table.Set(1, 1, 1e30f, false);
    table.Set(2, 1, -1e30f, false);
    table.Set(3, 1, std::numeric_limits<float>::quiet_NaN(), false);
    // Converting a float outside the integer's range is undefined in C++, so the result is held at
    // the nearest limit: 10 x 1e30 gives the maximum, 10 x -1e30 the minimum or 0. NaN has no
    // nearest limit and gives 0.
    EXPECT_EQ(table.ScaleInteger(10u, 1), UINT32_MAX);
    EXPECT_EQ(table.ScaleInteger(10, 1), INT32_MAX);
    EXPECT_EQ(table.ScaleInteger(10u, 2), 0u);
    EXPECT_EQ(table.ScaleInteger(10, 2), INT32_MIN);
    EXPECT_EQ(table.ScaleInteger(10u, 3), 0u);
    EXPECT_EQ(table.ScaleInteger(10, 3), 0);
}

TEST(ComponentDamageTableTest, ScaleIntegerKeepsLargeAndNegativeProductsWhole) {
    ComponentDamageTable table;
    // Component 1 gets no entry, so the cases that name it scale by 1 and must return their input
    // bit for bit. 35 is the one that really scales.
    table.Set(35, 1, 0.3f, false);
    struct Case {
        int32_t n;
        int32_t component;
        int32_t expected;
    };
    // A float product would give 16777216 for 2^24 + 1, and a plain + 0.01
    // would give -2 for -10 x 0.3.
    for (const Case& c : {Case{16777217, 1, 16777217}, Case{INT32_MAX, 1, INT32_MAX},
                          Case{INT32_MIN, 1, INT32_MIN}, Case{-10, 35, -3}, Case{-10, 1, -10}}) {
        EXPECT_EQ(table.ScaleInteger(c.n, c.component), c.expected) << c.n;
    }
    EXPECT_EQ(table.ScaleInteger(16777217u, 1), 16777217u);
    EXPECT_EQ(table.ScaleInteger(UINT32_MAX, 1), UINT32_MAX);
}

TEST(ComponentDamageTableTest, SetOverwritesRemoveErasesAndCollectKeepsNumbersOnce) {
    ComponentDamageTable table;
    table.Set(31, 1, 0.5f, true);
    table.Set(31, 4, 0.75f, false);
    table.Set(32, 1, 0.5f, false);
    EXPECT_EQ(table.GetCount(), 2u);
    // The second Set for 31 replaced its true flag, so AnyFlagged has to follow the present
    // entries and not remember earlier ones.
    EXPECT_FALSE(table.AnyFlagged());
    std::set<int32_t> ids{32, 40};
    // The table's numbers are added to what the set already holds: 31 is new, 32 is in both and
    // appears once, 40 stays.
    table.CollectComponents(ids);
    EXPECT_EQ(ids, (std::set<int32_t>{31, 32, 40}));
    table.Remove(31);
    // Removing a number that has no entry is allowed and changes nothing.
    table.Remove(99);
    EXPECT_FALSE(table.Contains(31));
    EXPECT_TRUE(table.Contains(32));
}

// 1 and 2 tell the two combo weapons apart and 0 means neither. The upper-case spelling is
// recognised too, and a null name answers false.
TEST(TurretWeaponNamesTest, TellsTheTwoComboTurretsApart) {
    EXPECT_EQ(ClassifyPhalanxWeapon(InternName("phalanx_avcombo")), 1);
    EXPECT_EQ(ClassifyPhalanxWeapon(InternName("PHALANX_FLAKCOMBO")), 2);
    EXPECT_EQ(ClassifyPhalanxWeapon(InternName("phalanx_sgl_hevgatcan")), 0);
    EXPECT_TRUE(IsNamedTurretWeapon(InternName("phalanx_flakcombo")));
    EXPECT_FALSE(IsNamedTurretWeapon(InternName("phalanx_sgl_hevgatcan")));
    EXPECT_FALSE(IsNamedTurretWeapon(StringRef()));
}
