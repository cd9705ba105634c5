/*
 * Checks how a shortcut table turns a bank and a slot into one index, and how it answers for
 * places that are empty or do not exist. Setters report a refusal through their bool result and
 * getters through an entry of kind -1, so the tests read both back, along with Size, to show that
 * a refused entry left nothing behind.
 */
#include "knobjects/shared/avatar/ShortcutTable.h"

#include <gtest/gtest.h>

namespace {

Shortcut Made(int32_t kind, const char* name) {
    Shortcut shortcut;
    shortcut.kind = kind;
    shortcut.name = name;
    return shortcut;
}

TEST(ShortcutTableTest, BankSlotsMapOntoIndexes) {
    ShortcutTable table;
    EXPECT_TRUE(table.SetShortcut(Made(1, "nineteen"), 19));
    // Bank 2 starts at index 2 * 8 = 16, so slot 3 reads the entry stored at 19 and slot 4 writes
    // index 20.
    table.SetBank(2);
    EXPECT_EQ(table.GetShortcutInBank(3).name, "nineteen");
    EXPECT_TRUE(table.SetShortcutInBank(Made(2, "bank two slot 4"), 4));
    EXPECT_EQ(table.GetShortcut(20).name, "bank two slot 4");
    EXPECT_TRUE(table.SetExtraShortcut(Made(3, "extra")));
    EXPECT_EQ(table.GetExtraShortcut().kind, 3);
    EXPECT_EQ(table.Size(), 3u);
}

TEST(ShortcutTableTest, UnsetAndOutOfRangeSlotsAnswerTheEmptyEntry) {
    ShortcutTable table;
    const Shortcut& empty = table.GetShortcut(5);
    EXPECT_EQ(empty.kind, -1);
    EXPECT_TRUE(empty.name.empty() && empty.label.empty() && empty.text.empty());
    EXPECT_FALSE(table.SetShortcutInBank(Made(1, "x"), 8));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.GetShortcutInBank(8).kind, -1);
    // The refusal shows when a slot is used: 8 * 8 + 0 = 64, one past the last index of 63.
    table.SetBank(8);
    EXPECT_FALSE(table.SetShortcutInBank(Made(1, "x"), 0));
    EXPECT_EQ(table.GetShortcutInBank(0).kind, -1);
}

TEST(ShortcutTableTest, ReplacingKeepsOneEntryPerKey) {
    ShortcutTable table;
    EXPECT_TRUE(table.SetShortcut(Made(1, "old"), 0));
    EXPECT_TRUE(table.SetShortcut(Made(2, "new"), 0));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.GetShortcut(0).name, "new");
    table.Clear();
    EXPECT_EQ(table.GetShortcut(0).kind, -1);
}

TEST(ShortcutTableTest, IndexesOutsideTheBarStoreNothing) {
    ShortcutTable table;
    EXPECT_TRUE(table.SetShortcut(Made(1, "last place"), 63));
    // The stored position is the index plus one, so 63 gives 64 and index -1 would land on key 0.
    EXPECT_EQ(table.GetShortcut(63).position, 64);
    // Past the bar, and index -1 (key 0, the extra entry), are refused.
    for (int32_t index : {64, 65535, INT32_MAX, -1, INT32_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(table.SetShortcut(Made(2, "stray"), index));
        EXPECT_EQ(table.GetShortcut(index).kind, -1);
    }
    EXPECT_EQ(table.GetExtraShortcut().kind, -1);
    EXPECT_EQ(table.Size(), 1u);
    table.SetBank(-1);
    EXPECT_FALSE(table.SetShortcutInBank(Made(3, "x"), 0));
    EXPECT_EQ(table.GetShortcutInBank(-1).kind, -1);
}

}  // namespace
