/*
 * Tests the chat message table and the lookup functions that read it by type number. The fixture
 * installs a log device that keeps each message as one line of text, so a test can see both what a
 * lookup returns and whether it logged an error. Types inside the table must answer silently, and
 * types past its end must log and return an empty result. The log manager is global, so it is torn
 * down around each test.
 */
#include "knshare/social/ChatMessageInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"

namespace {

class ChatTableSink : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        // Joins the fields with bars, so that one string comparison checks level, category, source
        // and text together.
        lines.push_back(message.levelName + "|" + message.category + "|" + message.source + "|" +
                        message.text);
    }
    std::vector<std::string> lines;
};

class ChatMessageInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        class Factory : public LogDeviceFactory {
        public:
            std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
                return std::make_unique<ChatTableSink>();
            }
        };
        // Destroying first drops devices left by earlier code. The order after that matters: the
        // factory must be registered under 9105 before a device of that type is created, and the
        // device must exist before it becomes the default.
        LogDeviceManager::Destroy();
        LogDeviceManager::Get()->RegisterFactory(9105, std::make_unique<Factory>());
        LogDeviceManager::Get()->CreateLogDevice("chat-table-sink", 9105, {});
        LogDeviceManager::Get()->SetDefaultDevice("chat-table-sink");
        // The cast holds because the factory above makes nothing but ChatTableSink. The fixture
        // doesn't own the sink, so the pointer must not be used after the manager is destroyed.
        sink =
            static_cast<ChatTableSink*>(LogDeviceManager::Get()->FindLogDevice("chat-table-sink"));
    }
    void TearDown() override { LogDeviceManager::Destroy(); }

    ChatTableSink* sink = nullptr;
};

TEST_F(ChatMessageInfoTest, RowsCarryTheirNumberAndTheColumnCountsHold) {
    int emptyNames = 0;
    int emptyTokens = 0;
    for (uint32_t type = 0; type < kChatMessageTypeCount; ++type) {
        const ChatMessageInfo* row = GetChatMessageInfo(type);
        ASSERT_NE(row, nullptr);
        // The row number doubles as the index, so a row inserted or removed in the middle of the
        // table shows up here at the first shifted type.
        EXPECT_EQ(row->id, static_cast<int32_t>(type));
        // The comparison adds 1 for an empty string. The totals below pin how many rows have no
        // name or no token, so filling in or adding such a row means updating them.
        emptyNames += row->displayName[0] == '\0';
        emptyTokens += row->token[0] == '\0';
        EXPECT_GE(row->securityFlag, 0);
        EXPECT_LE(row->securityFlag, 18);
    }
    EXPECT_EQ(emptyNames, 106);
    EXPECT_EQ(emptyTokens, 26);
    EXPECT_TRUE(sink->lines.empty());
}

TEST_F(ChatMessageInfoTest, LookupsAnswerTheTable) {
    struct Case {
        uint32_t type;
        int32_t flag;
        const char* token;
        const char* name;
    };
    // The samples include the first type, 0, and the last, 314. Rows 45 and 314 have neither a
    // token nor a name.
    const Case cases[] = {
        {0, 0, "@CMT_INVALID", ""},
        {34, 5, "@CMT_GMBROADCAST", "GM Broadcast"},
        {45, 0, "", ""},
        {85, 10, "/respawnams", "Create AMS Resp"},
        {156, 11, "", "Set Battle Rank (other)"},
        {164, 18, "@CMT_MEMORYLOG", "Toggle Zone In-Memory Log"},
        {177, 9, "@GET_DEFCON_TIME", "Time Since Start of DefCon"},
        {309, 18, "/", ""},
        {314, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetSecurityFlagFromChatType(c.type), c.flag);
        // A type inside the table gives an empty string when it has no text, never null; null is
        // kept for types past the end.
        ASSERT_NE(GetChatTokenFromChatType(c.type), nullptr);
        EXPECT_STREQ(GetChatTokenFromChatType(c.type), c.token);
        ASSERT_NE(GetChatNameFromChatType(c.type), nullptr);
        EXPECT_STREQ(GetChatNameFromChatType(c.type), c.name);
    }
    EXPECT_TRUE(sink->lines.empty());
}

TEST_F(ChatMessageInfoTest, TypesPastTheTableLogAndAnswerNothing) {
    // 315 is the first type past the end. The flag lookup answers 0 there, which is also a valid
    // flag (type 0 has it), so the log line is what tells the two apart.
    EXPECT_EQ(GetSecurityFlagFromChatType(315), 0);
    EXPECT_EQ(GetChatTokenFromChatType(static_cast<uint32_t>(-1)), nullptr);
    EXPECT_EQ(GetChatNameFromChatType(100000), nullptr);
    ASSERT_EQ(sink->lines.size(), 3u);
    EXPECT_EQ(sink->lines[0],
              "Error|ChatMessageInfo|GetSecurityFlagFromChatType|ChatMessageType exceeds "
              "ChatMessageTable bounds (315, max is 315)");
    // The type is passed as unsigned 4294967295, which fails the upper bound check, but the
    // message prints it as signed -1.
    EXPECT_EQ(sink->lines[1],
              "Error|ChatMessageInfo|GetChatTokenFromChatType|ChatMessageType exceeds "
              "ChatMessageTable bounds (-1, max is 315)");
    EXPECT_EQ(sink->lines[2],
              "Error|ChatMessageInfo|GetChatNameFromChatType|ChatMessageType exceeds "
              "ChatMessageTable bounds (100000, max is 315)");
}

}  // namespace
