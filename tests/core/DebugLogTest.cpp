#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/DebugLog.h"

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
    const std::regex dated(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} (.*)$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, dated)) << lines[0];
    EXPECT_EQ(match[1].str(),
              "GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"turret\", "
              "ParentSlotIndex = 3");
    ASSERT_TRUE(std::regex_match(lines[1], match, dated)) << lines[1];
    EXPECT_EQ(match[1].str(), "second 2");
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
