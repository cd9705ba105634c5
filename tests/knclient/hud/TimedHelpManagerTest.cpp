// The timed help records: their steps, the order they reach the popup in,
// and a record that may run nothing but its own three commands.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUD.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/options/Settings.h"

namespace hudtest {
namespace {

// An owner of "quit" that records whether a record reached it.
class QuitCommand : public CommandParserInterface {
public:
    QuitCommand() { RegisterCommand(InternName("quit"), 0); }
    bool HandleCommand(int, const ArgList&) override {
        ++runs;
        return true;
    }
    int runs = 0;
};

class TimedHelpManagerTest : public HUDFixture {
protected:
    TimedHelpManagerTest() {
        // The popup takes help only while its option is on; another test of
        // the process may have left it off.
        Settings::GetInstance().SetExclamationHelp(true);
        AddStrings("@th_first=First\n@th_second=Second\n@th_third=Third\n");
        Record("order",
               "timedhelp_begin order\n"
               "timedhelp_step @th_first 1 4\n"
               "timedhelp_step @th_second 1 4\n"
               "timedhelp_step @th_third 1 4\n"
               "timedhelp_end\n");
        Record("words",
               "timedhelp_begin words\n"
               "timedhelp_step @th_first 2\n"
               "timedhelp_step @th_first 2 4 8\n"
               "timedhelp_step @th_second x 5\n"
               "timedhelp_step @th_missing 0.5 2.5\n");
        Record("sneaky",
               "timedhelp_begin sneaky\n"
               "quit\n"
               "timedhelp_step @th_third 1 1\n"
               "timedhelp_end\n");
        manager = std::make_unique<TimedHelpManager>(folder.Path());
        popup = hud->GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    }
    void Record(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.Path() + "/timedhelp");
        std::ofstream(folder.Path() + "/timedhelp/timedhelp_" + name + ".lst") << text;
    }
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> out;
        // Timed help waits in the popup's queue at priority 0.
        for (const auto& entry : popup->GetQueue()) {
            if (entry.priority == 0) {
                out.push_back(entry.text);
            }
        }
        return out;
    }

    std::unique_ptr<TimedHelpManager> manager;
    ExclamationHelp* popup = nullptr;
};

TEST_F(TimedHelpManagerTest, StepsReadTheirWordsAndOnlyWellFormedLinesCount) {
    ASSERT_TRUE(manager->PlayHelp(InternName("words"), false));
    // No end line: the steps wait in the queue.
    const auto& steps = manager->GetQueuedSteps();
    ASSERT_EQ(steps.size(), 2u) << "lines of two or four words add nothing";
    EXPECT_EQ(steps[0].text, u"Second");
    EXPECT_FLOAT_EQ(steps[0].delay, 3.0f);
    EXPECT_FLOAT_EQ(steps[0].display, 5.0f);
    // A key the table lacks shows as the table shows missing keys.
    EXPECT_EQ(steps[1].text, StringTable::GetInstance().GetString("@th_missing"));
    EXPECT_FLOAT_EQ(steps[1].delay, 0.5f);
    // An unknown record shows nothing and leaves the queue.
    EXPECT_FALSE(manager->PlayHelp(InternName("absent"), false));
    EXPECT_EQ(manager->GetQueuedSteps().size(), 2u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TimedHelpManagerTest, AtTheFrontTheRecordKeepsItsOrderAheadOfWaitingHelp) {
    ASSERT_NE(popup, nullptr);
    popup->AddTimedHelp(u"Older", 0.0f, 1.0f, false);
    ASSERT_TRUE(manager->PlayHelp(InternName("order"), true));
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"First", u"Second", u"Third", u"Older"}));
    EXPECT_TRUE(manager->GetQueuedSteps().empty());
    ASSERT_TRUE(manager->PlayHelp(InternName("order"), false));
    EXPECT_EQ(Shown().back(), u"Third");
    EXPECT_FLOAT_EQ(popup->GetQueue().back().displayTime, 4.0f);
}

TEST_F(TimedHelpManagerTest, ARecordRunsOnlyTheTimedHelpCommands) {
    QuitCommand quit;
    ASSERT_TRUE(parser.ExecuteText("quit"));
    ASSERT_EQ(quit.runs, 1);
    ASSERT_TRUE(manager->PlayHelp(InternName("sneaky"), false));
    EXPECT_EQ(quit.runs, 1);
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Third"}));
    // The restriction ends with the record.
    ASSERT_TRUE(parser.ExecuteText("quit"));
    EXPECT_EQ(quit.runs, 2);
}

}  // namespace
}  // namespace hudtest
