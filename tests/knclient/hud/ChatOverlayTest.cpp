// The chat window on a copy of the sample "Chat" page: its lines, filter
// and channel, the input bar and its history, the option keys of its
// layout section and the divider between its panes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/ChatOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

class ChatOverlayTest : public HUDFixture {
protected:
    // A window on a fresh copy of the page; secondary windows are listed
    // with the recording manager in the order they are made.
    std::unique_ptr<ChatOverlay> Make(bool primary) {
        auto* source = hudPage->GetObjectFromPathTyped("Chat", UITypeId::Page);
        EXPECT_NE(source, nullptr);
        UIRef<UIBaseObject> copy = source->DuplicateObject();
        auto* page = static_cast<UIWidget*>(copy.Get());
        EXPECT_TRUE(hudPage->AddChild(page));
        auto window = std::make_unique<ChatOverlay>(primary, chat);
        if (!primary) {
            chat.windows.push_back(window.get());
        }
        EXPECT_TRUE(window->AttachWidget(page));
        return window;
    }
    static void Add(ChatOverlay& window, uint32_t type, const std::u16string& text) {
        ChatMsg message;
        message.mChatType = type;
        message.SetWideText(text);
        window.AddMessage(message, true);
    }
    static UIMessage Key(uint16_t key) {
        UIMessage message;
        message.kind = UIMessage::KeyDown;
        message.key = key;
        return message;
    }
    // The user's layout file as it stands.
    std::string LayoutText() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            all +=
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return all;
    }

    RecordingChatManager chat;
};

TEST_F(ChatOverlayTest, PanesKeepTheirNewestHundredLines) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    ASSERT_NE(window->GetChatPane(), nullptr);
    for (int i = 1; i <= 150; ++i) {
        Add(*window, 26, u"line " + ToWideString(std::to_string(i)));
    }
    const std::u16string& text = window->GetChatPane()->GetLocalText();
    EXPECT_EQ(window->GetChatPane()->GetLineCount(), 100);
    EXPECT_EQ(text.rfind(u"line 51\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 8), u"line 150");
    EXPECT_EQ(window->GetStoredCount(), 150u);
}

TEST_F(ChatOverlayTest, TheFilterDecidesByCategoryAndRebuildsFromWhatWasShown) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    window->SetFilterEntry(5, false);
    window->SetFilterEntry(7, false);
    EXPECT_FALSE(window->IsShown(ChatOverlay::kChatTypeBlackOps));
    EXPECT_TRUE(window->IsShown(ChatOverlay::kChatTypePlatoonLeader));
    window->SetFilterEntry(7, true);
    EXPECT_TRUE(window->IsShown(ChatOverlay::kChatTypeBlackOps));
    // Squad lines hidden while bit 3 was clear do not come back.
    Add(*window, 30, u"before");
    window->SetFilterEntry(3, false);
    Add(*window, 30, u"hidden");
    window->SetFilterEntry(3, true);
    EXPECT_EQ(window->GetChatPane()->GetLocalText(), u"before");
    // Every change reports the filter; an index beyond 8 is refused once.
    EXPECT_EQ(chat.sent, std::vector<int>(5, 99));
    const uint32_t mask = window->GetFilterMask();
    window->SetFilterEntry(9, false);
    window->SetFilterEntry(12, true);
    EXPECT_EQ(window->GetFilterMask(), mask);
    EXPECT_EQ(chat.sent.size(), 5u);
    EXPECT_EQ(logs.log->CountContaining("is not 0 to 8"), 1);
}

TEST_F(ChatOverlayTest, SystemLinesGoToThePrimaryStatusPaneOnly) {
    std::unique_ptr<ChatOverlay> primary = Make(true);
    std::unique_ptr<ChatOverlay> secondary = Make(false);
    for (ChatOverlay* window : {primary.get(), secondary.get()}) {
        Add(*window, ChatOverlay::kChatTypeSystem, u"system");
        EXPECT_EQ(window->GetStoredCount(), 0u);
        EXPECT_TRUE(window->GetChatPane()->GetLocalText().empty());
    }
    EXPECT_EQ(primary->GetStatusPane()->GetLocalText(), u"system");
    EXPECT_EQ(secondary->GetStatusPane(), nullptr);
    // A secondary window reports no filter.
    secondary->SetFilterEntry(2, false);
    EXPECT_TRUE(chat.sent.empty());
}

TEST_F(ChatOverlayTest, ChannelZeroIsTheOpenChannel) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    window->SetChannel(5, false);
    chat.sent.clear();
    chat.calls.clear();
    window->SetChannel(0, false);
    EXPECT_EQ(window->GetChannel(), 2);
    EXPECT_EQ(chat.sent, std::vector<int>{99});
    EXPECT_EQ(chat.calls, std::vector<std::string>{"mapchannel 2"});
    // The same channel again changes nothing unless forced.
    window->SetChannel(2, false);
    EXPECT_EQ(chat.sent.size(), 1u);
}

TEST_F(ChatOverlayTest, TheHistoryWalksBackAndForth) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    UITextbox* input = window->GetInput();
    ASSERT_NE(input, nullptr);
    chat.calls.clear();
    for (const char16_t* text : {u"a", u"b", u"c"}) {
        input->SetLocalText(text);
        (void)window->OnMessage(input, Key(ChatOverlay::kKeyReturn));
    }
    EXPECT_EQ(chat.calls[0], "send a||2");
    std::vector<std::u16string> shown;
    for (int i = 0; i < 4; ++i) {
        (void)window->OnMessage(input, Key(ChatOverlay::kKeyUp));
        shown.push_back(input->GetLocalText());
    }
    for (int i = 0; i < 3; ++i) {
        (void)window->OnMessage(input, Key(ChatOverlay::kKeyDown));
        shown.push_back(input->GetLocalText());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"c", u"b", u"a", u"a", u"b", u"c", u""}));
    // Return on an empty box sends nothing but closes the input.
    chat.calls.clear();
    input->SetLocalText(u"");
    (void)window->OnMessage(input, Key(ChatOverlay::kKeyReturn));
    EXPECT_EQ(chat.calls, std::vector<std::string>{"close"});
}

TEST_F(ChatOverlayTest, ATellReplyFillsTheCommandAndTheName) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    window->OpenTellReply(u"Alpha");
    UITextbox* input = window->GetInput();
    const std::u16string expected =
        std::u16string(StringTable::GetInstance().Lookup("@CMT_TELL_cmd")) + u" Alpha ";
    EXPECT_EQ(input->GetLocalText(), expected);
    EXPECT_EQ(input->GetCaret(), static_cast<int32_t>(expected.size()));
    // A player link does the same.
    window->OnTextLinkClicked(window->GetChatPane(), u"player:Beta");
    EXPECT_EQ(input->GetLocalText(),
              std::u16string(StringTable::GetInstance().Lookup("@CMT_TELL_cmd")) + u" Beta ");
}

TEST_F(ChatOverlayTest, SecondaryWindowsAreNumberedAndKeepTheirOwnKeys) {
    std::unique_ptr<ChatOverlay> first = Make(false);
    std::unique_ptr<ChatOverlay> second = Make(false);
    EXPECT_EQ(second->GetPageName(), "Chat2");
    second->SetChannel(3, false);
    second->SetPersistent(true);
    const std::string written = LayoutText();
    EXPECT_NE(written.find("[Chat2]"), std::string::npos) << written;
    EXPECT_NE(written.find("chat_channel=3"), std::string::npos) << written;
    for (int bit = 0; bit < 9; ++bit) {
        EXPECT_NE(written.find("filtered" + std::to_string(bit)), std::string::npos) << bit;
    }
    for (const char* key : {"logging", "num_windows", "mode"}) {
        EXPECT_EQ(written.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(second->GetTitleText()->GetLocalText(),
              std::u16string(StringTable::GetInstance().Lookup("@ChatChannelSquad")));
}

TEST_F(ChatOverlayTest, TheDividerStopsAtBothPanesMinimums) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    UIText* status = window->GetStatusPane();
    UIText* chatPane = window->GetChatPane();
    UIWidget* divider = window->GetDivider();
    ASSERT_NE(divider, nullptr);
    const int32_t top = chatPane->GetLocation().y;
    const int32_t x = divider->GetLocation().x;
    // Down 40: the chat pane starts 40 lower.
    ASSERT_TRUE(window->MoveDivider(x, divider->GetLocation().y + 40, false));
    EXPECT_EQ(chatPane->GetLocation().y, top + 40);
    const int32_t chatBottom = chatPane->GetLocation().y + chatPane->GetSize().y;
    ASSERT_TRUE(window->MoveDivider(x, -500, false));
    EXPECT_EQ(divider->GetLocation().y, status->GetLocation().y + 32);
    ASSERT_TRUE(window->MoveDivider(x, 5000, false));
    EXPECT_EQ(divider->GetLocation().y, chatBottom - divider->GetSize().y - 32);
    EXPECT_EQ(chatPane->GetLocation().y + chatPane->GetSize().y, chatBottom);
}

}  // namespace
}  // namespace hudtest
