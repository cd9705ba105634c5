/*
 * Builds one key table for a sample record and runs texts through its rows. A key is interned,
 * Find turns the atom into a row, and Read hands the text to the parser that fits the member bound
 * to that row, writing either to the record or to the bitset passed along. Apply joins the two
 * steps, but its answer means that the key is known, not that the text could be read. The table is
 * shared by the tests and stays constant, while records are created fresh, so no result leaks from
 * one test into another.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "knobjects/shared/properties/RecordKeyTable.h"

namespace record_key_table_test {

// A record with one member of every kind a key row can fill.
struct KeyRecord {
    // The starting values differ from what the cases write, so a member left alone can be told
    // from one that was set.
    float number = 1.0f;
    int32_t whole = 5;
    uint32_t count = 6;
    bool on = true;
    StringRef name;
    std::string text = "before";
    SoundEntry sound;
    float position[3] = {9.0f, 9.0f, 9.0f};
    int32_t angle = 1;
    int32_t angles[3] = {1, 1, 1};
    float seconds = 2.0f;
    // Bit 4 is set from the start: setting bit 2 gives 0x14, and clearing bit 4 gives 0.
    uint32_t word = 0x10;
    // Both integer lists start with 1, which shows whether a row replaces or appends.
    std::vector<int32_t> replaced{1};
    std::vector<int32_t> added{1};
    std::vector<StringRef> names{InternName("old")};
    std::vector<StringRef> listedNames{InternName("old")};
    std::vector<bool> switches{false};
    int32_t special = 0;
};

using Row = PropertyFieldKey<KeyRecord>;

// Built on the first call and returned by reference afterwards, so row pointers from Find stay
// valid for the whole run.
const RecordKeyTable<KeyRecord>& Table() {
    static const RecordKeyTable<KeyRecord> table = [] {
        using R = KeyRecord;
        RecordKeyTable<R> t;
        t.Add("number", &R::number);
        t.Add("whole", &R::whole);
        t.Add("count", &R::count);
        t.Add("on", &R::on);
        t.Add("name", &R::name);
        t.Add("text", &R::text);
        t.Add("sound", &R::sound);
        t.Add("position", &R::position);
        // An angle has the same member type as a plain integer, so the wrapper has to name the
        // conversion; a bare &R::angle would be read like "whole". Milliseconds does the same for
        // a float.
        t.Add("angle", Row::Angle{&R::angle});
        t.Add("angles", Row::Angles3{&R::angles});
        t.Add("seconds", Row::Milliseconds{&R::seconds});
        // The number is a bit position, so 2 stands for the mask 0x4. Properties::ParseFlag, by
        // contrast, takes the mask itself.
        t.AddFlag("word_bit2", &R::word, 2);
        t.AddFlag("word_bit4", &R::word, 4);
        // This row names no member: its bit lands in the bitset given to Read, and bit 3 shows up
        // there as 0x08.
        t.Add("bit3", Row::FlagBit{3});
        t.Add("replaced", &R::replaced);
        // This kind appends to the list, whereas the plain vector row above replaces it. The name
        // list with a source still replaces.
        t.Add("added", Row::IntegersWithSource{&R::added, "test"});
        t.Add("names", &R::names);
        t.Add("listed_names", Row::NamesWithSource{&R::listedNames, "test"});
        t.Add("switches", &R::switches);
        // Carries a tag and a member but no parser; the caller of Read must supply the reader.
        t.Add("special", Row::Special{7, &R::special});
        return t;
    }();
    return table;
}

// One text for one key, with the expected answer and a check on the record and the bitset after
// the read. The check also runs when the read fails, so it can prove that nothing was touched.
struct KeyCase {
    const char* key;
    const char* text;
    bool read;  // what the row answers
    std::function<bool(const KeyRecord&, const std::bitset<8>&)> holds;
};

// Each row reads its text with the parser of its kind; a text that does not
// read answers false and leaves the member as it was (vectors of three keep
// what came before the bad word).
TEST(RecordKeyTable, EveryKindReadsWithItsParser) {
    using R = KeyRecord;
    using Bits = std::bitset<8>;
    const KeyCase cases[] = {
        {"number", "2.5", true, [](const R& r, const Bits&) { return r.number == 2.5f; }},
        {"number", "many", false, [](const R& r, const Bits&) { return r.number == 1.0f; }},
        {"whole", "-3", true, [](const R& r, const Bits&) { return r.whole == -3; }},
        {"count", "7", true, [](const R& r, const Bits&) { return r.count == 7u; }},
        {"on", "FALSE", true, [](const R& r, const Bits&) { return !r.on; }},
        {"on", "yes", false, [](const R& r, const Bits&) { return r.on; }},
        {"name", "Alpha", true,
         [](const R& r, const Bits&) { return r.name == InternName("alpha"); }},
        {"text", "two words", true, [](const R& r, const Bits&) { return r.text == "two words"; }},
        {"sound", "boom.wav 3 40", true,
         [](const R& r, const Bits&) {
             // The two numbers are stored as written, with no conversion from milliseconds or
             // percent.
             return r.sound.name == InternName("boom.wav") && r.sound.first == 3.0f &&
                    r.sound.second == 40.0f;
         }},
        {"position", "1 2 3", true,
         [](const R& r, const Bits&) {
             return r.position[0] == 1.0f && r.position[1] == 2.0f && r.position[2] == 3.0f;
         }},
        {"position", "1 x 3", false,
         [](const R& r, const Bits&) { return r.position[0] == 1.0f && r.position[2] == 9.0f; }},
        {"angle", "90", true, [](const R& r, const Bits&) { return r.angle == 4096; }},
        {"angles", "90 180 0", true,
         [](const R& r, const Bits&) {
             // The three components are converted separately: 180 degrees is half of 16384, hence
             // 8192.
             return r.angles[0] == 4096 && r.angles[1] == 8192 && r.angles[2] == 0;
         }},
        {"seconds", "500", true, [](const R& r, const Bits&) { return r.seconds == 0.5f; }},
        {"seconds", "soon", false, [](const R& r, const Bits&) { return r.seconds == 2.0f; }},
        {"word_bit2", "true", true, [](const R& r, const Bits&) { return r.word == 0x14u; }},
        {"word_bit4", "0", true, [](const R& r, const Bits&) { return r.word == 0u; }},
        {"word_bit4", "off", false, [](const R& r, const Bits&) { return r.word == 0x10u; }},
        {"bit3", "1", true, [](const R&, const Bits& bits) { return bits == Bits(0x08); }},
        {"bit3", "on", false, [](const R&, const Bits& bits) { return bits.none(); }},
        {"replaced", "4 5", true,
         [](const R& r, const Bits&) {
             // The starting 1 is gone, so this row replaces the list.
             return r.replaced == std::vector<int32_t>{4, 5};
         }},
        {"added", "4 5", true,
         [](const R& r, const Bits&) {
             // The starting 1 is still in front, so this row appends.
             return r.added == std::vector<int32_t>{1, 4, 5};
         }},
        {"names", "a B", true,
         [](const R& r, const Bits&) {
             return r.names == std::vector<StringRef>{InternName("a"), InternName("b")};
         }},
        {"listed_names", "a", true,
         [](const R& r, const Bits&) {
             // "old" has disappeared: having a source does not make a name list append.
             return r.listedNames == std::vector<StringRef>{InternName("a")};
         }},
        {"switches", "true false true", true,
         [](const R& r, const Bits&) {
             return r.switches == std::vector<bool>{true, false, true};
         }},
        // Keys are atoms: any spelling of a key finds its row.
        {"NUMBER", "4", true, [](const R& r, const Bits&) { return r.number == 4.0f; }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // A new record and empty bits for each case keep the cases independent of their order.
        KeyRecord record;
        Bits bits;
        const auto* row = Table().Find(InternName(c.key));
        // A missing row ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Read(record, c.text, bits), c.read);
        EXPECT_TRUE(c.holds(record, bits));
    }
}

TEST(RecordKeyTable, SpecialRowsUnknownKeysAndApply) {
    KeyRecord record;
    std::bitset<8> bits;
    // A special row is read by the record: its tag and member are handed over.
    const auto* special = Table().Find(InternName("special"));
    ASSERT_NE(special, nullptr);
    // The value -1 differs from the row's tag 7, so a reader that is not called would show.
    int seenTag = -1;
    // The reader receives a pointer to member, not an address, and has to combine it with the
    // record itself. Its answer becomes the answer of Read.
    EXPECT_TRUE(special->Read(record, "x", bits, [&](int tag, int32_t KeyRecord::*member) {
        seenTag = tag;
        record.*member = 11;
        return true;
    }));
    EXPECT_EQ(seenTag, 7);
    EXPECT_EQ(record.special, 11);
    // Without a reader a special row reads nothing.
    EXPECT_FALSE(special->Read(record, "x", bits));

    EXPECT_EQ(Table().Find(InternName("no_such_key")), nullptr);
    // Apply takes a known key whatever its text, and no unknown one.
    EXPECT_TRUE(Table().Apply(record, InternName("number"), "bad"));
    // Apply answered true for "bad" and yet number kept its 1, so a caller cannot detect a bad
    // value from that answer.
    EXPECT_EQ(record.number, 1.0f);
    EXPECT_TRUE(Table().Apply(record, InternName("number"), "8"));
    EXPECT_EQ(record.number, 8.0f);
    // False tells the caller that the key is not in the table and may be handled elsewhere.
    EXPECT_FALSE(Table().Apply(record, InternName("no_such_key"), "8"));
}

}  // namespace record_key_table_test
