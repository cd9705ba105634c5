/*
 * Checks how one markup token at a time is read from narrow text into wide strings, and how a
 * token is written back. Most tests go through ReadOne, which starts a fresh token at position 0
 * and keeps the result, the error and the end position together. Tests that read several tokens
 * hold their own token and position, because Read moves the position forward and the next call
 * continues from there. Malformed input is covered by a table of markup and exact error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UIUtils.h"
#include "ui/markup/UIToken.h"

namespace {

struct ReadResult {
    bool read = false;
    std::string error;
    UIToken token;
    size_t position = 0;
};

ReadResult ReadOne(std::string_view text) {
    ReadResult result;
    result.read = result.token.Read(text, result.position, result.error);
    return result;
}

// The result of the read is not checked here, so a failed read shows up only as a mismatch in the
// written text.
std::string Written(std::string_view text) {
    ReadResult result = ReadOne(text);
    std::string out;
    result.token.Write(out);
    return out;
}

struct ErrorCase {
    const char* markup;
    const char* error;
};

class UITokenErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(UITokenErrorTest, FailsWithTheReadersText) {
    const ReadResult result = ReadOne(GetParam().markup);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.error, GetParam().error);
}

// A slash in an opening tag must be followed directly by '>', so a blank after it is an error. A
// slash also ends an unquoted value: in a=b/c the value stops at b, and c is reported where '>'
// was due. An attribute needs '=', so a bare name fails at the '>' behind it.
INSTANTIATE_TEST_SUITE_P(
    Malformed, UITokenErrorTest,
    ::testing::Values(
        ErrorCase{"<Page/ >", "Encountered unexpected character ' ', expected '>'"},
        ErrorCase{"<a.b>", "Encountered unexpected character '.', expected '>'"},
        ErrorCase{"</Page/>", "Encountered unexpected character '/', expected '>'"},
        ErrorCase{"</Page a='1'>", "Encountered unexpected character 'a', expected '>'"},
        ErrorCase{"<Button disabled>", "Encountered unexpected character '>', expected '='"},
        ErrorCase{"<Text a='1' b>", "Encountered unexpected character '>', expected '='"},
        ErrorCase{"<Page", "Encountered unexpected end of file"},
        ErrorCase{"<Text a='open", "Encountered unexpected end of file"},
        ErrorCase{"<", "Encountered unexpected end of file"},
        ErrorCase{"<Text a=b/c>", "Encountered unexpected character 'c', expected '>'"}));

TEST(UITokenTest, ElementKinds) {
    ReadResult open = ReadOne("  <Page>");
    ASSERT_TRUE(open.read);
    EXPECT_EQ(open.token.name, u"Page");
    EXPECT_TRUE(open.token.isOpen);
    EXPECT_TRUE(open.token.attributes.empty());

    // A self-closed element sets neither flag, so isOpen being false does not mean that the token
    // is a closing tag.
    ReadResult empty = ReadOne("<Page/>");
    ASSERT_TRUE(empty.read);
    EXPECT_FALSE(empty.token.isOpen);
    EXPECT_FALSE(empty.token.isClosing);

    ReadResult closing = ReadOne("</Page >");
    ASSERT_TRUE(closing.read);
    EXPECT_TRUE(closing.token.isClosing);
    EXPECT_FALSE(closing.token.isOpen);

    ReadResult spaced = ReadOne("< Page >");
    ASSERT_TRUE(spaced.read);
    EXPECT_EQ(spaced.token.name, u"Page");
    EXPECT_TRUE(spaced.token.isOpen);
}

// Names are folded to lower case but values keep theirs: SIZE becomes size, while Ok stays Ok. The
// comma does not end an unquoted value.
TEST(UITokenTest, AttributeNamesFoldAndQuotesAreAlike) {
    for (const char* markup :
         {"<Button Name='Ok' SIZE='10,20'/>", "<Button Name=\"Ok\" SIZE=\"10,20\"/>",
          "<Button Name=Ok SIZE=10,20/>"}) {
        ReadResult result = ReadOne(markup);
        ASSERT_TRUE(result.read) << markup;
        std::vector<std::string> names;
        for (const auto& [name, value] : result.token.attributes) {
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"name", "size"})) << markup;
        EXPECT_EQ(result.token.attributes["name"], u"Ok");
        EXPECT_EQ(result.token.attributes["size"], u"10,20");
    }
}

// One token read after another with the same reader: each holds only its
// own attributes, a name given twice keeps its later value, and values
// longer and shorter than the last token's come out whole.
TEST(UITokenTest, TokensReadInTurnHoldOnlyTheirOwnAttributes) {
    const std::string text =
        "<Text name=First size=1,2 color='a long value that does not fit in place'/>"
        "<Page NAME=Second name=Again x=1/>"
        "<Image/>"
        "<Text color=#FFFFFF name='a long name that is longer than any before'/>";
    UIToken token;
    std::string error;
    size_t position = 0;
    std::vector<UIToken::AttributeMap> read;
    // The loop ends only because Read moves position past what it has consumed. It tests error
    // apart from the return value, since Read may return false without an error, as it does for a
    // comment.
    while (position < text.size()) {
        if (token.Read(text, position, error)) {
            read.push_back(token.attributes);
        }
        ASSERT_TRUE(error.empty()) << error;
    }
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0], (UIToken::AttributeMap{{"color", u"a long value that does not fit in place"},
                                              {"name", u"First"},
                                              {"size", u"1,2"}}));
    // NAME and name fold to the same key, so Again replaces Second.
    EXPECT_EQ(read[1], (UIToken::AttributeMap{{"name", u"Again"}, {"x", u"1"}}));
    // An element without attributes must leave the map empty, not holding name and x from the
    // token before.
    EXPECT_TRUE(read[2].empty());
    EXPECT_EQ(read[3],
              (UIToken::AttributeMap{{"color", u"#FFFFFF"},
                                     {"name", u"a long name that is longer than any before"}}));
}

TEST(UITokenTest, QuotedValuesNeedNoBlankBeforeTheNextAttribute) {
    ReadResult result = ReadOne("<Text a='1'b=\"2\"/>");
    ASSERT_TRUE(result.read) << result.error;
    EXPECT_EQ(result.token.attributes["a"], u"1");
    EXPECT_EQ(result.token.attributes["b"], u"2");
}

TEST(UITokenTest, BackslashKeepsTheNextByte) {
    ReadResult quoted = ReadOne("<Text a='it\\'s here'/>");
    ASSERT_TRUE(quoted.read) << quoted.error;
    EXPECT_EQ(quoted.token.attributes["a"], u"it's here");

    ReadResult unquoted = ReadOne("<Text a=two\\ words/>");
    ASSERT_TRUE(unquoted.read) << unquoted.error;
    EXPECT_EQ(unquoted.token.attributes["a"], u"two words");

    // The literal holds four backslashes after the colon. Each pair reads as one, so two are left
    // in the name.
    ReadResult path = ReadOne("C:\\\\\\\\games<");
    ASSERT_TRUE(path.read);
    EXPECT_EQ(path.token.name, u"C:\\\\games");
}

TEST(UITokenTest, TextKeepsTrailingBlanksAndEscapedAngles) {
    const std::string text = "Hello world  <";
    size_t position = 0;
    std::string error;
    UIToken token;
    ASSERT_TRUE(token.Read(text, position, error));
    EXPECT_TRUE(token.isText);
    EXPECT_EQ(token.name, u"Hello world  ");
    // The first read stops in front of '<'. The second starts on it, finds nothing behind it and
    // reports the end of the input.
    EXPECT_FALSE(token.Read(text, position, error));
    EXPECT_EQ(error, "Encountered unexpected end of file");

    ReadResult escaped = ReadOne("a\\<b");
    EXPECT_EQ(escaped.token.name, u"a<b");
}

TEST(UITokenTest, CommentEndsAtTheFirstAngle) {
    const std::string text = "<!-- x > y -->";
    size_t position = 0;
    std::string error;
    UIToken token;
    // A comment gives no token: Read returns false with an empty error, and the caller just reads
    // on. The comment ends at the '>' after x, so the next read skips the blank and returns the
    // rest as text.
    EXPECT_FALSE(token.Read(text, position, error));
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(token.Read(text, position, error));
    EXPECT_TRUE(token.isText);
    EXPECT_EQ(token.name, u"y -->");
    EXPECT_EQ(position, text.size());
}

TEST(UITokenTest, HighBytesWidenAsTheUIDoes) {
    // The t is not a hex digit, so it ends the first \xE9 escape. The expected value comes from
    // NarrowToWide, which ties the reader to the same widening as that helper.
    ReadResult result = ReadOne("\xE9t\xE9");
    EXPECT_EQ(result.token.name, UIUtils::NarrowToWide("\xE9t\xE9"));
}

// Writing normalizes the markup instead of repeating it: values get single quotes and '=' gets
// blanks around it. An opening or self-closed element without attributes keeps a blank after its
// name, a closing one does not.
TEST(UITokenTest, WritesBack) {
    EXPECT_EQ(Written("<Text name=a size=1,2>"), "<Text name = 'a' size = '1,2'>");
    EXPECT_EQ(Written("</ Text >"), "</Text>");
    EXPECT_EQ(Written("<Text name=a/>"), "<Text name = 'a'/>");
    EXPECT_EQ(Written("<Page>"), "<Page >");
    EXPECT_EQ(Written("<Text/>"), "<Text />");
    EXPECT_EQ(Written("plain text"), "plain text");
}

}  // namespace
