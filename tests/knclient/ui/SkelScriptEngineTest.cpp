// The client's widget-script host: UI command words are allowed from the
// start, a line runs as exactly its text, and a statement with a second
// text runs nothing.
#include "knclient/ui/canvas/SkelScriptEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "ui/widgets/UIText.h"

namespace skelscript_detail {

class RecordingOwner : public CommandParserInterface {
public:
    bool HandleCommand(int, const ArgList& args) override {
        calls.push_back(args.Words());
        widgets.push_back(current);
        // The command may fail; the current widget is reset all the same.
        return false;
    }
    std::vector<std::vector<std::string>> calls;
    std::vector<UIBaseObject*> widgets;
    UIBaseObject* current = nullptr;
};

class SkelScriptEngineTest : public ::testing::Test {
protected:
    SkelScriptEngineTest() { owner.RegisterCommand("ui_setprop", 4); }

    CommandParser parser;
    RecordingOwner owner;
    SkelScriptEngine engine{owner, [this](UIBaseObject* widget) { owner.current = widget; }};
    UIRef<UIText> widget = MakeUIRef<UIText>();
};

TEST_F(SkelScriptEngineTest, AUICommandRunsAsItsLineWithTheWidgetCurrentForIt) {
    EXPECT_TRUE(engine.IsCommandAllowed("ui_setprop"));
    EXPECT_TRUE(engine.IsCommandAllowed("music_setvolume"));
    std::string error;
    EXPECT_TRUE(engine.Execute("ui_setprop a b", widget.Get(), error)) << error;
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], (std::vector<std::string>{"ui_setprop", "a", "b"}));
    EXPECT_EQ(owner.widgets[0], widget.Get());
    EXPECT_EQ(owner.current, nullptr);
}

TEST_F(SkelScriptEngineTest, AStatementWithASecondTextRunsNothing) {
    UIScriptNode node("ui_setprop");
    node.right = std::make_unique<UIScriptNode>("a");
    node.left = std::make_unique<UIScriptNode>("second");
    EXPECT_TRUE(engine.ExecuteCommand(node, widget.Get()));
    EXPECT_TRUE(owner.calls.empty());
    node.left->text.clear();
    EXPECT_TRUE(engine.ExecuteCommand(node, widget.Get()));
    EXPECT_EQ(owner.calls.size(), 1u);
}

}  // namespace skelscript_detail
