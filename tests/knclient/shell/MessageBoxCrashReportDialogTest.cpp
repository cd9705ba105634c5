/*
 * Tests the crash dialog without a display, alone and as the one a CrashReporter asks. BoxAnswers
 * puts a function in place of the message box call for one scope, and the dialog turns the button
 * number it gets back into a choice.
 */
#include "knclient/shell/MessageBoxCrashReportDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "knclient/shell/CrashReporter.h"
#include "platform/input/SdlMessageBox.h"

namespace {

// Answers the box without a display: the seam stands where SDL's call is.
class BoxAnswers {
public:
    // A negative answer plays a box that could not be shown and leaves id untouched; other values
    // become the button chosen.
    explicit BoxAnswers(int answer) {
        platform::input::SetShowMessageBoxFunction([this, answer](const void*, int& id) {
            ++shown;
            if (answer < 0) {
                return -1;  // SDL could not show it
            }
            id = answer;
            return 0;
        });
    }
    ~BoxAnswers() { platform::input::SetShowMessageBoxFunction(nullptr); }
    // The installed function holds this object's address, and a copy's destructor would uninstall
    // it too early.
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;
    int shown = 0;
};

TEST(MessageBoxCrashReportDialog, TheBoxAnswersTheButtonChosenAndAFailedBoxSendsNothing) {
    MessageBoxCrashReportDialog dialog;
    {
        BoxAnswers box(1);
        EXPECT_TRUE(dialog.CanShow());
        EXPECT_EQ(dialog.Ask(3), 1);
        EXPECT_EQ(box.shown, 1);
    }
    {
        BoxAnswers box(-1);
        EXPECT_EQ(dialog.Ask(0), MessageBoxCrashReportDialog::kDoNotSubmit);
    }
    const std::string text = MessageBoxCrashReportDialog::MessageText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the explanation.
    EXPECT_EQ(text.rfind(CrashReportDialog::kExplanation, 0), 0u);
    for (const char* choice : CrashReportDialog::kChoices) {
        EXPECT_NE(text.find(choice), std::string::npos) << choice;
    }
    EXPECT_NE(text.find(CrashReportDialog::kPrivacy), std::string::npos);
}

TEST(MessageBoxCrashReportDialog, DrivesTheCrashReporterWithMailOff) {
    // The process id keeps test runs side by side out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crashbox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "korvane_crash.log").string();
    const std::string settings = (dir / "korvane_crash.ini").string();
    // The unnamed stream closes at the end of the statement, so the log is written out before the
    // reporter reads it.
    std::ofstream(log) << "3.15.80\nCommand line: korvane\n";
    MessageBoxCrashReportDialog dialog;
    CrashMailer mailer;
    CrashReporter reporter(&dialog, mailer, CrashMailConfig{});
    {
        BoxAnswers box(2);  // "Do not submit"
        EXPECT_EQ(reporter.ProcessPreviousCrash(log, settings), CrashReporter::Outcome::kDeclined);
        EXPECT_EQ(box.shown, 1);
    }
    // Declining uses up the log as well.
    EXPECT_FALSE(std::filesystem::exists(log));
    std::filesystem::remove_all(dir);
}

}  // namespace
