#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics/DebugLog.h"

// Runs each test in a temp folder of its own, since the log goes to the
// working folder.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("debuglog-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDir_);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(dir_ / kDebugLogFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The text after the line's "YYYY-MM-DD hh:mm:ss " stamp; false when it
    // has none.  Read by hand: a regular expression costs the test sources
    // batched with this one seconds of compile.
    static bool Undated(const std::string& line, std::string& text) {
        constexpr std::string_view kStamp = "0000-00-00 00:00:00 ";
        if (line.size() < kStamp.size()) {
            return false;
        }
        for (size_t i = 0; i < kStamp.size(); ++i) {
            const bool digit = line[i] >= '0' && line[i] <= '9';
            if (kStamp[i] == '0' ? !digit : line[i] != kStamp[i]) {
                return false;
            }
        }
        text = line.substr(kStamp.size());
        // A line's end inside it would mean a line written in two.
        return text.find('\r') == std::string::npos;
    }

    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
};

TEST_F(DebugLogTest, LinesAreDatedAndKeptInCallOrder) {
    DebugLog(
        "GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"%s\", "
        "ParentSlotIndex = %d",
        "turret", 3);
    DebugLog("second %d", 2);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    std::string text;
    ASSERT_TRUE(Undated(lines[0], text)) << lines[0];
    EXPECT_EQ(text,
              "GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"turret\", "
              "ParentSlotIndex = 3");
    ASSERT_TRUE(Undated(lines[1], text)) << lines[1];
    EXPECT_EQ(text, "second 2");
}

TEST_F(DebugLogTest, LongMessagesAreCutAt4095Characters) {
    const std::string longText(5000, 'x');
    DebugLog("%s", longText.c_str());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 20u + 4095u);
}

TEST_F(DebugLogTest, AFileThatCannotBeOpenedDropsTheLine) {
    std::filesystem::create_directory(dir_ / kDebugLogFileName);  // a folder in its place
    DebugLog("lost %d", 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / kDebugLogFileName));
}
