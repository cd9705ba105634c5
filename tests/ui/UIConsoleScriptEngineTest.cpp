/*
 * Runs scripts through an engine that serves one command owner and checks what reached it. Two
 * recording owners register commands with the parser, so a test can see whether a line ran, with
 * which words and for which widget. Execute returns true even for lines that are not run, so the
 * tests rely on the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "ui/script/UIConsoleScriptEngine.h"
#include "ui/support/UITest.h"
#include "ui/widgets/UIText.h"

namespace uitest {
namespace {

// A console command owner that records its commands and the widget current
// while each ran.
class RecordingOwner : public CommandParserInterface {
public:
    bool HandleCommand(int id, const ArgList& args) override {
        (void)id;
        calls.push_back(args.Words());
        widgets.push_back(current);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
    std::vector<UIBaseObject*> widgets;
    // The engine's callback writes this around a command. HandleCommand stores a copy, so the
    // value during the call can be checked after the script has ended.
    UIBaseObject* current = nullptr;
};

class UIConsoleScriptEngineTest : public UITest {
protected:
    UIConsoleScriptEngineTest() {
        mUi.RegisterCommand("ui_show", 1);
        mOther.RegisterCommand("quit_now", 2);
        // Both commands are on the allow list, so ownership alone can keep quit_now from running.
        mEngine.AllowCommand("ui_show");
        mEngine.AllowCommand("quit_now");
    }

    bool Run(const std::string& script) {
        std::string error;
        return mEngine.Execute(script, mWidget.Get(), error);
    }

    // Declared ahead of the owners, so the parser exists before they register and is destroyed
    // after them.
    CommandParser mParser;
    RecordingOwner mUi;
    RecordingOwner mOther;
    UIConsoleScriptEngine mEngine{mUi, [this](UIBaseObject* widget) { mUi.current = widget; }};
    UIRef<UIText> mWidget = MakeUIRef<UIText>();
};

TEST_F(UIConsoleScriptEngineTest, AllowedLineRunsAsTheUIsCommand) {
    ASSERT_EQ(CommandParser::GetGlobal(), &mParser);
    EXPECT_TRUE(Run("ui_show Dialogs Panel"));
    ASSERT_EQ(mUi.calls.size(), 1u);
    EXPECT_EQ(mUi.calls[0], (std::vector<std::string>{"ui_show", "Dialogs", "Panel"}));
    EXPECT_EQ(mUi.widgets[0], mWidget.Get());
    // Nothing stays set after the script: no widget is current and the parser has no allowed owner
    // left.
    EXPECT_EQ(mUi.current, nullptr);
    EXPECT_EQ(mParser.GetFirstAllowedOwner(), nullptr);
}

TEST_F(UIConsoleScriptEngineTest, OtherOwnersNeverRunEvenWhenAllowListed) {
    EXPECT_TRUE(Run("quit_now"));
    EXPECT_TRUE(mOther.calls.empty());
}

TEST_F(UIConsoleScriptEngineTest, LinesThatWouldSplitAreRefused) {
    // A carriage return or another control character inside the quotes refuses the whole line, so
    // neither ui_show nor the text after the return runs.
    EXPECT_TRUE(Run("ui_show 'a\rquit_now'"));
    EXPECT_TRUE(Run("ui_show 'a\x01'"));
    EXPECT_TRUE(mUi.calls.empty());
    EXPECT_TRUE(mOther.calls.empty());
}

TEST_F(UIConsoleScriptEngineTest, FormatCharactersArePlainText) {
    EXPECT_TRUE(Run("ui_show %s%n%x"));
    ASSERT_EQ(mUi.calls.size(), 1u);
    // The word arrives unchanged and in one piece.
    EXPECT_EQ(mUi.calls[0][1], "%s%n%x");
}

}  // namespace
}  // namespace uitest
