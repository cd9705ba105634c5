/*
 * Checks the fatal error text and exit, the state handed from one Output to another, and the
 * engine log file. ShowFatalError ends the process, so it runs in the child process of a death
 * test, while the tests of printed text capture stdout and stderr around the calls.
 * EngineLogFile::Printf is static and reaches the file through the log that Open has made current.
 */
#include "core/diagnostics/Output.h"

#include <gtest/gtest.h>

#include "platform/os/File.h"
#include "platform/os/MessageBox.h"
#include "support/TempFolder.h"

TEST(ShowFatalError, TextHasTwoCrlfLines) {
    EXPECT_EQ(FormatFatalErrorText("Ran out of clock observers!", "ClockObserverManager.cpp", 203),
              "FATAL ERROR: Ran out of clock observers!\r\nFILE: ClockObserverManager.cpp Line "
              "203\r\n");
    // The cap of 4095 characters is for the whole text, prefix included, so this message cannot
    // fit.
    const std::string huge(5000, 'm');
    EXPECT_EQ(FormatFatalErrorText(huge.c_str(), "f", 1).size(), 4095u);
}

TEST(ShowFatalErrorDeathTest, ShowsTheBoxOnStderrAndExitsWithOne) {
    EXPECT_EXIT(ShowFatalError("Broken property table", "Props.cpp", 42),
                testing::ExitedWithCode(1),
                "Fatal Application Error\nFATAL ERROR: Broken property table\r\nFILE: Props.cpp "
                "Line 42");
}

TEST(Output, DefaultsTakeOverAndTrace) {
    Output old;
    EXPECT_STREQ(old.name.c_str(), "output.txt");
    Output named("mine.txt");
    EXPECT_STREQ(named.name.c_str(), "mine.txt");
    old.flags = 5;
    old.spare = 9;
    old.texts[3] = "kept";
    Output fresh;
    fresh.TakeOver(nullptr);
    EXPECT_EQ(fresh.flags, 0u);
    // flags and spare move over and leave zeros in the source; the null call before this one
    // changes nothing.
    fresh.TakeOver(&old);
    EXPECT_EQ(fresh.flags, 5u);
    EXPECT_EQ(fresh.spare, 9u);
    EXPECT_EQ(fresh.texts[3], "kept");
    EXPECT_EQ(old.flags, 0u);
    EXPECT_EQ(old.spare, 0u);
    EXPECT_EQ(old.texts[3], "kept");  // texts are copied, not cleared

    int first = -1;
    int second = -1;
    fresh.GetMemoryFigures(first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The arguments do not fit the format, which a real printf must never be given; Trace is
    // expected to print nothing at all.
    Output::Trace(&fresh, "%s %d %f", 1, "mismatched");
    Output::Trace(nullptr, "plain");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    fresh.Flush();
}

TEST(EngineLogFile, WritesToStdoutAndTheOpenFile) {
    TempFolder temp;
    const std::string path = temp.Write("engine3d.txt", "old content that is replaced");
    EngineLogFile log;
    ASSERT_TRUE(log.Open(path));
    EXPECT_EQ(EngineLogFile::Current(), &log);
    testing::internal::CaptureStdout();
    EngineLogFile::Printf("memory %d\n", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "memory 7\n");
    // Close comes before the read, so that everything printed is in the file by then, and it
    // leaves no log current.
    log.Close();
    EXPECT_EQ(EngineLogFile::Current(), nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::os::ReadWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "memory 7\n");

    EngineLogFile broken;
    EXPECT_FALSE(broken.Open(temp.Join("no/such/folder/engine3d.txt")));
    EXPECT_FALSE(broken.HasFile());
    testing::internal::CaptureStdout();
    // With no log current, the text still goes to stdout.
    EngineLogFile::Printf("only stdout\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "only stdout\n");
}
