/*
 * Checks that a kn_version line runs the command behind it only for versions up to 3.15. The
 * fixture sends the log to a memory device, registers a recorder for "c" and creates the single
 * parser instance. Each test then executes a text line and compares what the recorder heard with
 * what was added to the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/MemoryLogDevice.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/KorvaneCommandParser.h"

namespace {

// Records the words of every "c" it is handed.
class Recorder final : public CommandParserInterface {
public:
    bool HandleCommand(int, const ArgList& args) override {
        heard.push_back(args.Words());
        return true;
    }
    std::vector<std::vector<std::string>> heard;
};

class KorvaneCommandParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->CreateLogDevice("capture", LogDeviceManager::kMemoryDeviceType,
                                 {{"storagelength", "65536"}});
        manager->SetDefaultDevice("capture");
        // The cast is unchecked; it holds because "capture" was created with the memory device
        // type just above.
        device = static_cast<MemoryLogDevice*>(manager->GetDefaultDevice());
        recorder.RegisterCommand(InternName("c"), 0);
        korvane = KorvaneCommandParser::Create();
        ASSERT_NE(korvane, nullptr);
    }
    void TearDown() override {
        // The instance goes while the command parser and the log manager both still exist.
        korvane.reset();
        LogDeviceManager::Destroy();
    }
    // Text up to the write cursor, so a size taken before a command is the place to start
    // searching for what it logged.
    std::string Log() const { return {device->GetStorage(), device->GetCursorOffset()}; }

    CommandParser parser;
    Recorder recorder;
    std::unique_ptr<KorvaneCommandParser> korvane;
    MemoryLogDevice* device = nullptr;
};

TEST_F(KorvaneCommandParserTest, OneInstanceRegistersTheCommand) {
    EXPECT_EQ(KorvaneCommandParser::Instance(), korvane.get());
    // A second Create gives null while the first instance lives.
    EXPECT_EQ(KorvaneCommandParser::Create(), nullptr);
    EXPECT_TRUE(parser.IsRegistered(InternName("kn_version")));
    korvane.reset();
    EXPECT_EQ(KorvaneCommandParser::Instance(), nullptr);
    EXPECT_FALSE(parser.IsRegistered(InternName("kn_version")));
}

TEST_F(KorvaneCommandParserTest, VersionsUpToThreeFifteenRunTheRestSkipAndTrace) {
    struct Case {
        const char* line;
        bool runs;
    };
    // The first number decides unless it is 3: 2 99 and 2 -2 both run. With 3, the second must lie
    // in 0 to 15. A negative first number skips.
    const Case cases[] = {
        {"kn_version 3 15 c", true},  {"kn_version 2 99 c", true},  {"kn_version 3 0 c", true},
        {"kn_version 2 -2 c", true},  {"kn_version 3 16 c", false}, {"kn_version 4 0 c", false},
        {"kn_version -1 0 c", false}, {"kn_version 3 -2 c", false},
    };
    for (const Case& c : cases) {
        recorder.heard.clear();
        const size_t before = Log().size();
        // A skipped line still counts as handled.
        EXPECT_TRUE(parser.ExecuteText(c.line));
        EXPECT_EQ(recorder.heard.size(), c.runs ? 1u : 0u) << c.line;
        const std::string trace =
            std::string("Skipping command because KN_VERSION is 3.15: ") + c.line;
        // Both sides are booleans: the trace must be there exactly when the command didn't run.
        EXPECT_EQ(Log().find(trace, before) != std::string::npos, !c.runs) << c.line;
    }
}

TEST_F(KorvaneCommandParserTest, TheCommandGoesOnAsWordsAndAloneNothingHappens) {
    // A quoted word with a space and a semicolon stays one word.
    EXPECT_TRUE(parser.ExecuteText("kn_version 3 15 c \"two words\" x;y"));
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0], (std::vector<std::string>{"c", "two words", "x;y"}));

    recorder.heard.clear();
    const size_t before = Log().size();
    EXPECT_TRUE(parser.ExecuteText("kn_version 3 15"));
    // Without a command word there is nothing to run or to trace, even when the second number is
    // absent too.
    EXPECT_TRUE(parser.ExecuteText("kn_version 3"));
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(Log().find("Skipping", before), std::string::npos);
}

}  // namespace
