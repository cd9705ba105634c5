/*
 * Feeds literal texts to the static parsers of Properties, checking the answer together with the
 * output variable, and ends with the raw text store of a plain record. The scalar parsers share
 * one contract: true with the value written, or false with the output left alone, which shows
 * because the output holds a known value beforehand. List parsers differ in whether they append or
 * replace and in what their answer means, so a caller must know which one it uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

namespace {

TEST(PropertiesParsers, BooleanWordsAndRejectedTexts) {
    struct Case {
        const char* text;
        bool parsed;
        bool value;
    };
    // Case does not matter, but blanks do: " true" is rejected, while ParseInteger below skips
    // leading spaces.
    const Case cases[] = {{"TRUE", true, true}, {"1", true, true},    {"False", true, false},
                          {"0", true, false},   {"yes", false, true}, {" true", false, true},
                          {"", false, true}};
    for (const Case& c : cases) {
        // Starting from true makes a rejected text leave true behind, while "False" and "0" must
        // really write false.
        bool value = true;
        EXPECT_EQ(Properties::ParseBoolean(c.text, value), c.parsed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    uint32_t word = 0x10;
    // The last argument is a mask, not a bit number: 0x10 with 0x3 set gives 0x13, clearing 0x1
    // gives 0x12, and the unreadable "maybe" changes no bit.
    EXPECT_TRUE(Properties::ParseFlag("true", word, 0x3));
    EXPECT_EQ(word, 0x13u);
    EXPECT_TRUE(Properties::ParseFlag("0", word, 0x1));
    EXPECT_EQ(word, 0x12u);
    EXPECT_FALSE(Properties::ParseFlag("maybe", word, 0x2));
    EXPECT_EQ(word, 0x12u);
}

TEST(PropertiesParsers, AnglesTruncateTowardZero) {
    struct Case {
        const char* text;
        int32_t angle;
    };
    // A full circle is 16384 units, so one degree is about 45.51 and 0.5 degrees 22.75, cut to 45
    // and 22. The -1 case tells truncation from rounding down, which would give -46.
    for (const Case& c :
         {Case{"90", 4096}, Case{"1", 45}, Case{"-1", -45}, Case{"360", 16384}, Case{"0.5", 22}}) {
        int32_t angle = 7;
        EXPECT_TRUE(Properties::ParseAngle(c.text, angle)) << c.text;
        EXPECT_EQ(angle, c.angle) << c.text;
    }
    int32_t angle = 7;
    EXPECT_FALSE(Properties::ParseAngle("north", angle));
    // A readable number can still fail: 1e30 degrees has no int32_t result, so the angle keeps its
    // 7.
    EXPECT_FALSE(Properties::ParseAngle("1e30", angle));
    EXPECT_EQ(angle, 7);
}

TEST(PropertiesParsers, NumbersAndMilliseconds) {
    float seconds = 9.0f;
    EXPECT_TRUE(Properties::ParseMilliseconds("1500", seconds));
    EXPECT_FLOAT_EQ(seconds, 1.5f);
    EXPECT_FALSE(Properties::ParseMilliseconds("soon", seconds));
    EXPECT_FLOAT_EQ(seconds, 1.5f);

    int32_t i = 0;
    // Reading stops at the first character that cannot continue the number, so trailing letters do
    // no harm; "x1" below fails because no digit comes first.
    EXPECT_TRUE(Properties::ParseInteger("  -42abc", i));
    EXPECT_EQ(i, -42);
    // Too large a number is clamped to the limit and still counts as read.
    EXPECT_TRUE(Properties::ParseInteger("99999999999", i));
    EXPECT_EQ(i, INT32_MAX);
    uint32_t u = 5;
    EXPECT_FALSE(Properties::ParseUnsigned("x1", u));
    EXPECT_EQ(u, 5u);
    EXPECT_TRUE(Properties::ParseUnsigned("+12", u));
    EXPECT_EQ(u, 12u);
    float f = 0;
    EXPECT_TRUE(Properties::ParseFloat("2.5e1m", f));
    EXPECT_FLOAT_EQ(f, 25.0f);
    EXPECT_FALSE(Properties::ParseFloat(nullptr, f));
}

TEST(PropertiesParsers, VectorsOfThreeKeepComponentsReadBeforeABadWord) {
    float x = 9, y = 9, z = 9;
    // Too few words are noticed before anything is written, so x keeps 9. With three words the
    // components are written one by one, and "1 2 x" leaves 1, 2 and the old 9.
    EXPECT_FALSE(Properties::ParseVector3("1 2", x, y, z));
    EXPECT_EQ(x, 9.0f);
    EXPECT_FALSE(Properties::ParseVector3("1 2 x", x, y, z));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 9.0f);
    EXPECT_TRUE(Properties::ParseVector3("4 5 6", x, y, z));
    EXPECT_EQ(z, 6.0f);
    int32_t a = 0, b = 0, c = 0;
    EXPECT_TRUE(Properties::ParseAngle3("90 -1 1", a, b, c));
    EXPECT_EQ(a, 4096);
    EXPECT_EQ(b, -45);
    EXPECT_EQ(c, 45);
}

TEST(PropertiesParsers, WordSplittingWithQuotes) {
    std::vector<std::string> words;
    Properties::ParseStringVector("a 'b c'  d", words);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b c", "d"}));
    words.clear();
    // A quote may open in the middle of a word, '' gives an empty word, the other kind of quote is
    // plain text inside a quoted word, and an unclosed quote runs to the end.
    Properties::ParseStringVector("ab\"c d\" ''\t\"it's\" 'open", words);
    EXPECT_EQ(words, (std::vector<std::string>{"abc d", "", "it's", "open"}));
}

TEST(PropertiesParsers, BooleanVectorTokens) {
    struct Case {
        const char* text;
        std::vector<bool> values;
    };
    // Two spaces in a row enclose an empty token that counts as false, and so does an unreadable
    // word. A malformed text therefore yields extra false values instead of a failure.
    const Case cases[] = {
        {"true false", {true, false}},
        {"true  false", {true, false, false}},
        {"1 0 1", {true, false, true}},
        {"TRUE x", {true, false}},
    };
    for (const Case& c : cases) {
        std::vector<bool> values;
        EXPECT_TRUE(Properties::ParseBooleanVector(c.text, values)) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
    std::vector<bool> values;
    EXPECT_FALSE(Properties::ParseBooleanVector("", values));
    // Longer texts are cut at the format's limit.
    Properties::ParseBooleanVector(std::string(3000, '1').c_str(), values);
    EXPECT_EQ(values.size(), 512u);
}

TEST(PropertiesParsers, NumberVectorsStopAtTheFirstNonNumber) {
    std::vector<int32_t> ints;
    // The bad word ends the list without failing it: 1 and 2 are kept and the 3 behind it is not
    // reached.
    EXPECT_TRUE(Properties::ParseIntegerVector("1 2 x 3", ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2}));
    std::vector<int32_t> none;
    EXPECT_FALSE(Properties::ParseIntegerVector("", none));
    // Integer lists append to what they hold.
    EXPECT_TRUE(Properties::ParseIntegerVector("7", ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 7}));
    std::vector<uint32_t> unsigneds;
    EXPECT_TRUE(Properties::ParseUnsignedVector("4 5", unsigneds));
    EXPECT_EQ(unsigneds.size(), 2u);

    // Float lists start again, and report whether the length changed.
    std::vector<float> floats{9.0f, 9.0f};
    // False here is no failure. Two old values give way to two new ones, so the length is the same
    // although the contents differ; "3" then shrinks the list to one and answers true.
    EXPECT_FALSE(Properties::ParseFloatVector("1 2", floats));
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_TRUE(Properties::ParseFloatVector("3", floats));
    EXPECT_EQ(floats, (std::vector<float>{3.0f}));

    std::vector<StringRef> names{InternName("old")};
    Properties::ParseStringRefVector("Alpha beta", names);
    // "old" is gone, so this overload replaces. Atoms compare without regard to case, which is
    // also why "a b A" makes a set of two.
    EXPECT_EQ(names, (std::vector<StringRef>{InternName("alpha"), InternName("BETA")}));
    std::set<StringRef> set;
    Properties::ParseStringRefVector("a b A", set);
    EXPECT_EQ(set.size(), 2u);
}

TEST(PropertiesParsers, IndexedNamesAndSoundEntries) {
    std::vector<StringRef> list;
    const StringRef value = InternName("gun");
    // The number must follow the prefix and lie below 4096. A refused key leaves the list empty,
    // so a huge index costs no memory.
    EXPECT_FALSE(Properties::ParseIndexedStringRef("weapon4096", list, value, "weapon"));
    EXPECT_FALSE(Properties::ParseIndexedStringRef("weapon-1", list, value, "weapon"));
    EXPECT_FALSE(Properties::ParseIndexedStringRef("weapon", list, value, "weapon"));
    EXPECT_TRUE(list.empty());
    // Index 3 grows the list to four entries, and the skipped places hold null atoms.
    EXPECT_TRUE(Properties::ParseIndexedStringRef("weapon3", list, value, "weapon"));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].IsNull());
    EXPECT_TRUE(list[2].IsNull());
    EXPECT_EQ(list[3], value);

    SoundEntry sound;
    sound.first = 3.0f;
    sound.second = 4.0f;
    // An empty text is accepted: it clears the name and leaves both numbers.
    EXPECT_TRUE(Properties::ParseSoundEntry("", sound));
    EXPECT_TRUE(sound.name.IsEmpty());
    EXPECT_EQ(sound.first, 3.0f);
    // The "x" does not read, so second keeps 4; the 99 does not move up to take its place.
    EXPECT_TRUE(Properties::ParseSoundEntry("boom.wav 10 x 99", sound));
    EXPECT_STREQ(sound.name.c_str(), "boom.wav");
    EXPECT_EQ(sound.first, 10.0f);
    EXPECT_EQ(sound.second, 4.0f);
}

TEST(PropertiesParsers, RawStoreKeepsTheLastTextOfAKey) {
    Properties record;
    const StringRef key = InternName("some_key");
    record.SetProperty(key, "first");
    record.SetProperty(key, "second words");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(key, text));
    EXPECT_EQ(text, "second words");
    StringRef atom;
    // The whole text becomes one atom here, blank included, while GetStringRefVector splits the
    // same text into two.
    EXPECT_TRUE(record.GetProperty(key, atom));
    EXPECT_EQ(atom, InternName("SECOND WORDS"));
    std::vector<StringRef> list;
    EXPECT_TRUE(record.GetStringRefVector(key, list));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(record.GetPropertyText(InternName("absent"), text));
    EXPECT_EQ(record.OnRecordApplied(), 0);
}

}  // namespace
