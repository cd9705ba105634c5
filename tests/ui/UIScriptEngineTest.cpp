/*
 * Runs short scripts through an engine whose two overridable slots are recorded, and checks the
 * outcome on a text widget, in the error text and in the recorded calls. A script is first cut
 * into lines of tokens, then each line is parsed into a binary tree and run. Tokenize and Parse
 * are also called alone, so that a change in one stage can be told from a change in the next. The
 * last test takes the whole way instead: a handler loaded from markup, fired by a widget and run
 * by the engine set in the global manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/script/UIScriptEngine.h"
#include "ui/support/UITest.h"
#include "ui/widgets/UIText.h"

namespace uitest {
namespace {

// A host that records what reaches its two slots.
class RecordingHost : public UIScriptEngine {
public:
    // Keeps the command as joined text, which stays valid after the parse tree is gone. The widget
    // is only remembered by address and compared later, not used.
    bool ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) override {
        commands.push_back(JoinCommand(node));
        widgets.push_back(widget);
        return true;
    }
    // Returning true lets Execute count the line as a success although nothing was assigned, which
    // is why a test has to look at the refused pairs as well as at the result.
    bool OnAssignFailed(UIScriptNode& left, UIScriptNode& right) override {
        refused.emplace_back(left.text, right.text);
        return true;
    }
    std::vector<std::string> commands;
    std::vector<UIBaseObject*> widgets;
    std::vector<std::pair<std::string, std::string>> refused;
};

// The tree in brackets: (left op right), "_" for a missing child.
std::string Shape(const UIScriptNode* node) {
    // Comes first because the recursion below also steps into children that are absent.
    if (node == nullptr) {
        return "_";
    }
    // Only a node with no children prints as a bare word. With one child it keeps its brackets and
    // shows the gap, so (a ! _) can't be mistaken for a leaf.
    if (!node->left && !node->right) {
        return node->text;
    }
    return "(" + Shape(node->left.get()) + " " + node->text + " " + Shape(node->right.get()) + ")";
}

class UIScriptEngineTest : public UITest {
protected:
    bool Run(const std::string& script, UIBaseObject* widget) {
        // Clears what an earlier run left, so an error seen afterwards belongs to this script.
        mError.clear();
        return mHost.Execute(script, widget, mError);
    }
    bool Run(const std::string& script) { return Run(script, mWidget.Get()); }
    std::u16string Get(std::string_view name) const {
        std::u16string value;
        // A property the widget doesn't have gives a marker text, which keeps "not assigned" apart
        // from "assigned an empty value".
        return mWidget->GetProperty(name, value) ? value : u"<none>";
    }
    // Stops after parsing, so nothing is assigned or sent to the host. Pass a single line: only
    // the first is parsed, and at() throws if tokenizing gave none.
    std::string ShapeOf(const std::string& line) {
        UIScriptEngine::TokenLines lines;
        EXPECT_TRUE(mHost.Tokenize(line, lines, mError));
        EXPECT_EQ(lines.size(), 1u);
        std::unique_ptr<UIScriptNode> root;
        EXPECT_TRUE(mHost.Parse(lines.at(0), root, 1, mError));
        return Shape(root.get());
    }

    RecordingHost mHost;
    UIRef<UIText> mWidget = MakeUIRef<UIText>();
    std::string mError;
};

TEST_F(UIScriptEngineTest, ArithmeticAndComparisons) {
    struct Case {
        const char* script;
        const char16_t* text;
    };
    // Operators have no precedence: 2 * 3 + 1 is 2 * (3 + 1) = 8, not 7. Arithmetic results carry
    // three decimals, while a division by zero or by a word that is no number gives a plain 0. ==
    // ignores case, and < compares numbers, since as text "10" would sort before "2".
    const Case cases[] = {
        {"Text = 2 * 3 + 1", u"8.000"},     {"Text = 1 + 2", u"3.000"}, {"Text = 7 / 0", u"0"},
        {"Text = 7 / abc", u"0"},           {"Text = a == A", u"true"}, {"Text = 2 < 10", u"true"},
        {"Text = true && false", u"false"}, {"Text = 'x y'", u"x y"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Run(c.script)) << c.script;
        EXPECT_EQ(Get("Text"), c.text) << c.script;
    }
}

// A missing operand is not an error: all three lines run and report success. What differs is
// whether an assignment happens and which text it writes.
TEST_F(UIScriptEngineTest, OperatorsWithoutOperandsKeepTheirText) {
    EXPECT_TRUE(Run("x = -1"));
    EXPECT_EQ(Get("x"), u"<none>");
    EXPECT_TRUE(Run("x = !(y)"));
    // The ! finds no operand to negate here, so its own text becomes the value.
    EXPECT_EQ(Get("x"), u"!");
    EXPECT_TRUE(Run("z = ()"));
    EXPECT_EQ(Get("z"), u"<none>");
}

TEST_F(UIScriptEngineTest, NotToggles) {
    EXPECT_EQ(Get("Visible"), u"true");
    // The name on the right is read from the widget before the assignment writes it, so each run
    // flips the value the last one left. Spaces around the ! make no difference.
    EXPECT_TRUE(Run("Visible=!Visible"));
    EXPECT_EQ(Get("Visible"), u"false");
    EXPECT_TRUE(Run("Visible = ! Visible"));
    EXPECT_EQ(Get("Visible"), u"true");
    // A quoted right operand is looked up like any other.
    EXPECT_TRUE(Run("Text = 'Visible'"));
    EXPECT_EQ(Get("Text"), u"true");
}

// With a null widget there is nothing to assign to, so the engine hands both sides to the host's
// failure slot. It is not treated as a command, and the run still succeeds.
TEST_F(UIScriptEngineTest, WithoutAWidgetAssignmentsFail) {
    EXPECT_TRUE(Run("x = 1", nullptr));
    ASSERT_EQ(mHost.refused.size(), 1u);
    EXPECT_EQ(mHost.refused[0], std::make_pair(std::string("x"), std::string("1")));
    EXPECT_TRUE(mHost.commands.empty());
}

TEST_F(UIScriptEngineTest, OnlyAllowedRootCommandsReachTheHost) {
    EXPECT_TRUE(Run("foo bar baz"));
    EXPECT_TRUE(Run("foo again"));
    EXPECT_TRUE(mHost.commands.empty());
    // Two refused runs leave one line in the log, so a name that is used again is not reported
    // again. A refused command doesn't make the script fail either.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Script command 'foo' is not allowed"});

    mHost.AllowCommand("foo");
    EXPECT_TRUE(Run("foo bar baz"));
    EXPECT_EQ(mHost.commands, std::vector<std::string>{"foo bar baz"});
    // The host gets the widget the script was run for along with the command.
    EXPECT_EQ(mHost.widgets, std::vector<UIBaseObject*>{mWidget.Get()});

    // Operands below the root never reach the host, allowed or not.
    mHost.commands.clear();
    EXPECT_TRUE(Run("Text = foo"));
    EXPECT_TRUE(Run("Text"));
    EXPECT_TRUE(mHost.commands.empty());
}

TEST_F(UIScriptEngineTest, ParseErrorsStopAfterEarlierLinesRan) {
    EXPECT_FALSE(Run("a = 1\n\n) b"));
    EXPECT_EQ(mError, "Line 2: Unmatched ')'.");
    EXPECT_EQ(Get("a"), u"1");

    // An open quote is found while the whole script is being cut into tokens, before any line
    // runs. So b stays unset, although its line comes first and is correct.
    EXPECT_FALSE(Run("b = 1\nc = 'open\nd = 2"));
    EXPECT_EQ(mError, "Line 2: Unclosed quotation.");
    EXPECT_EQ(Get("b"), u"<none>");

    EXPECT_FALSE(Run("e = (1 + 2"));
    EXPECT_EQ(mError, "Line 1: Unmatched '('.");
    EXPECT_FALSE(Run("f = 'open"));
    EXPECT_EQ(mError, "Line 1: Unclosed quotation.");
}

// The limit itself is still accepted: kMaxLineTokens words pass and one more is refused. The words
// are no assignments, so a null widget will do.
TEST_F(UIScriptEngineTest, LongLinesAreRefused) {
    std::string line;
    for (size_t i = 0; i < UIScriptEngine::kMaxLineTokens; ++i) {
        line += "a ";
    }
    EXPECT_TRUE(Run(line, nullptr));
    // The line already ends in a space, so this "a" is a new token and doesn't lengthen the last
    // one.
    EXPECT_FALSE(Run(line + "a", nullptr));
    EXPECT_EQ(mError, "Line 1: Too long.");
}

TEST_F(UIScriptEngineTest, Tokens) {
    struct Case {
        const char* script;
        std::vector<std::string> tokens;
    };
    // Two-character operators are taken first, so &&& is && and then &. A minus is a token of its
    // own, not part of a number. Quoted text joins the word it touches, keeps spaces and operators
    // as plain text, and counts as a token even when empty.
    const Case cases[] = {{"a+b", {"a", "+", "b"}},
                          {"((", {"(", "("}},
                          {"&&&", {"&&", "&"}},
                          {"x=-1", {"x", "=", "-", "1"}},
                          {"a!=b", {"a", "!=", "b"}},
                          {"abc\"def\"", {"abcdef"}},
                          {"x = '' y", {"x", "=", "", "y"}},
                          {"say 'a + b'", {"say", "a + b"}}};
    for (const Case& c : cases) {
        UIScriptEngine::TokenLines lines;
        ASSERT_TRUE(mHost.Tokenize(c.script, lines, mError)) << c.script;
        // Has to stop the test on failure, since the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u) << c.script;
        EXPECT_EQ(lines[0], c.tokens) << c.script;
    }
    UIScriptEngine::TokenLines lines;
    // Empty lines and lines of spaces leave no entry, so four lines give two.
    ASSERT_TRUE(mHost.Tokenize("a\n\n  \nb", lines, mError));
    EXPECT_EQ(lines.size(), 2u);
}

// An operator takes what follows it as its right side, whichever operators those are. In x = -1
// the minus becomes the root and leaves = without a right side, which is why that line assigns
// nothing when it is run.
TEST_F(UIScriptEngineTest, TreesLeanRight) {
    EXPECT_EQ(ShapeOf("x = y + 1"), "(x = (y + 1))");
    EXPECT_EQ(ShapeOf("a * b + c"), "(a * (b + c))");
    EXPECT_EQ(ShapeOf("a == b && c"), "(a == (b && c))");
    EXPECT_EQ(ShapeOf("! a == b"), "((a ! _) == b)");
    EXPECT_EQ(ShapeOf("(a + b) * c"), "(a + (b * c))");
    EXPECT_EQ(ShapeOf("! (a == b)"), "((a == b) ! _)");
    EXPECT_EQ(ShapeOf("x = -1"), "((x = _) - 1)");
    EXPECT_EQ(ShapeOf("foo bar baz"), "(_ foo (_ bar baz))");
}

TEST_F(UIScriptEngineTest, ScriptsFromMarkupRunThroughTheManager) {
    // The handler holds two script lines parted by the line break. The quotes around gone are
    // escaped so that they don't end the attribute.
    mFolder.Write("a.ui",
                  "<Page name=P><Text name=T OnHide='Text = \\'gone\\'\nx = 2 * 3'>here</Text>"
                  "</Page>");
    UILoader loader(mFolder.Path());
    UIRef<UIPage> page = loader.Load("a.ui", nullptr);
    ASSERT_TRUE(page);
    // The cast is unchecked and relies on the markup declaring T as a Text. A null result stays
    // null through it, so the check below still works.
    auto* text = static_cast<UIText*>(page->GetChild("T"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"here");

    UIManager::GetInstance()->SetScriptEngine(&mHost);
    // Hiding fires OnHide, and the script has finished by the time the call returns, so the text
    // can be checked at once.
    text->SetVisible(false);
    EXPECT_EQ(text->GetText(), u"gone");
    std::u16string x;
    ASSERT_TRUE(text->GetProperty("x", x));
    EXPECT_EQ(x, u"6.000");
    // The manager was given the address of a fixture member, so it must be cleared before the
    // fixture is destroyed.
    UIManager::GetInstance()->SetScriptEngine(nullptr);
}

}  // namespace
}  // namespace uitest
