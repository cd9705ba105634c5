/*
 * Checks which characters a name may hold, how typed names, titles and messages are cleaned up,
 * and which results are accepted. FilterText takes the character test as a function and does the
 * dropping, folding and trimming that the name and title calls are then expected to show. The
 * filtering calls replace their out string even when they return false, so a test can reuse one
 * string and inspect refused text. One test switches the process locale and has to put it back.
 */
#include "knshare/social/NameValidation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <string>

#include "knobjects/shared/avatar/Avatar.h"

namespace {

TEST(NameValidationTest, NameCharacters) {
    struct Case {
        char16_t character;
        int32_t mode;
        bool expected;
    };
    // Letters by the Unicode classification pass in any mode (an ideograph
    // past the mode-2 range, an accented Latin letter); signs and surrogate
    // halves do not.
    const Case cases[] = {
        {u'a', 1, true},   {u'Z', 1, true},    {u'7', 1, true},    {u'_', 1, true},
        {u' ', 1, true},   {u'\'', 1, true},   {u'"', 1, true},    {u'~', 1, false},
        {u'\t', 1, false}, {u'\r', 1, false},  {u'\n', 1, false},  {u'|', 1, false},
        {0x4E2D, 2, true}, {0x3105, 2, true},  {0x9FA5, 2, true},  {0x9FA6, 2, true},
        {0x312F, 2, true}, {0x3130, 2, false}, {0x3130, 1, false}, {0x9FA6, 1, true},
        {0x00E9, 1, true}, {0x00D7, 1, false}, {0xD800, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.character));
        EXPECT_EQ(IsNameCharacter(c.character, c.mode), c.expected);
    }
}

// Outfit names and the avatar's own names classify letters alike, whatever
// locale the process runs under: accented letters stay, control characters
// never pass.
TEST(NameValidationTest, OutfitAndAvatarNamesAgreeOnLettersInEveryLocale) {
    struct Case {
        std::u16string name;
        bool valid;
    };
    const Case cases[] = {
        {u"\u00C7a\u011Fr\u0131", true},  // Çağrı
        {u"Zo\u00EB", true},              // Zoë
        {u"Zo\u0007e", false},            // a control character inside
        {u"Zoe\u001B", false},
    };
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        // A locale that isn't installed gives null and leaves the current one in force, so it is
        // passed over.
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(locale) + " case " + std::to_string(i));
            std::u16string normalized;
            // NormalizeName may drop characters, so a name counts as valid here just when it also
            // comes back unchanged. That makes the result comparable with the plain checks below.
            EXPECT_EQ(NormalizeName(c.name, normalized, 1) && normalized == c.name, c.valid);
            EXPECT_EQ(IsValidNameText(c.name, 1), c.valid);
            EXPECT_EQ(IsValidOutfitName(c.name, 1), c.valid);
            EXPECT_EQ(IsValidCharacterName(c.name, 1), c.valid);
        }
        // A title keeps its accented letters and loses the control character.
        std::u16string title;
        EXPECT_TRUE(FilterName(u"Zo\u00EB\u0007 \u00C7a\u011Fr\u0131", title, 1));
        EXPECT_EQ(title, u"Zo\u00EB \u00C7a\u011Fr\u0131");
    }
    // The loop uses EXPECT and not ASSERT, so a failed check still gets here and the locale
    // doesn't leak into later tests.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(NameValidationTest, FilterTextDropsFoldsAndTrims) {
    std::u16string out = u"stale";
    // The tab is dropped without leaving a space, so Ab and c join. The double space folds into
    // one, and the outer spaces go.
    EXPECT_TRUE(FilterText(u"  Ab\tc  d  ", out, IsNameCharacter, 1, 0, 32));
    EXPECT_EQ(out, u"Abc d");

    // The minimum of 3 is counted after filtering: a~b becomes ab, which is too short, and out
    // still holds it.
    EXPECT_FALSE(FilterText(u"a~b", out, IsNameCharacter, 1, 3, 32));
    EXPECT_EQ(out, u"ab");

    // The copy stops at the maximum; a space that lands last is removed.
    EXPECT_TRUE(FilterText(u"abc def", out, IsNameCharacter, 1, 0, 4));
    EXPECT_EQ(out, u"abc");
    EXPECT_TRUE(FilterText(u"~~~", out, IsNameCharacter, 1, 0, 0));
    EXPECT_EQ(out, u"");
}

TEST(NameValidationTest, NamesAreFilteredThenChecked) {
    struct Case {
        std::u16string text;
        bool valid;
        std::u16string normalized;
    };
    // Three characters are enough unless a hyphen is next to last, which is why a-b fails and a-bc
    // passes. Forty characters are cut to 32 and accepted, while a~~b shrinks to two and fails.
    const Case cases[] = {
        {u"ab", false, u"ab"},
        {u"a-b", false, u"a-b"},
        {u"a-bc", true, u"a-bc"},
        {u"  Squad  Alpha ", true, u"Squad Alpha"},
        {std::u16string(40, u'x'), true, std::u16string(32, u'x')},
        {u"a~~b", false, u"ab"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        EXPECT_EQ(NormalizeName(c.text, out, 1), c.valid);
        EXPECT_EQ(out, c.normalized);
        EXPECT_EQ(IsValidName(c.text, 1), c.valid);
    }
}

// Nothing is repaired here: outer or double spaces, a 33rd character or a tilde refuse the text.
// Empty text passes.
TEST(NameValidationTest, TypedNameTextIsCheckedAsItStands) {
    EXPECT_TRUE(IsValidNameText(u"", 1));
    EXPECT_TRUE(IsValidNameText(u"a b", 1));
    EXPECT_FALSE(IsValidNameText(u" abc", 1));
    EXPECT_FALSE(IsValidNameText(u"a  b", 1));
    EXPECT_FALSE(IsValidNameText(std::u16string(33, u'a'), 1));
    EXPECT_TRUE(IsValidNameText(std::u16string(32, u'a'), 1));
    EXPECT_FALSE(IsValidNameText(u"ab~", 1));

    std::u16string title;
    EXPECT_TRUE(FilterName(u"  Top~ Gun ", title, 1));
    EXPECT_EQ(title, u"Top Gun");
    // Unlike a name, a title made only of refused characters is still valid.
    EXPECT_TRUE(IsValidTitle(u"~~", 1));
}

TEST(NameValidationTest, MessagesAreTrimmedStrippedAndCut) {
    std::u16string out;
    std::u16string text = u" \r\n\t";
    text += std::u16string(300, u'm');
    // Index 10 lies past the four leading blanks and six letters, so the null character sits
    // inside the message and has to be stripped, not trimmed.
    text.insert(text.begin() + 10, u'\0');
    text += u"\t ";
    EXPECT_TRUE(NormalizeText(text, out));
    EXPECT_EQ(out, std::u16string(256, u'm'));
    EXPECT_TRUE(IsValidMessageLength(out));
    EXPECT_FALSE(IsValidMessageLength(std::u16string(257, u'm')));
    // The string has size 3, but null characters don't make up a message.
    EXPECT_FALSE(IsValidMessageLength(std::u16string(3, u'\0')));
    // The raw text is longer than 256 characters and passes because normalizing cuts it.
    EXPECT_TRUE(IsValidMessage(text));

    EXPECT_EQ(TrimWide(u"  \t ", u" \t"), u"");
    EXPECT_EQ(TrimWide(u"xxabxx", u"x"), u"ab");
    EXPECT_TRUE(IsHyphenNextToLast(u"-a"));
    // A single character has no place before the last, so the check must not look for one.
    EXPECT_FALSE(IsHyphenNextToLast(u"-"));
}

}  // namespace
