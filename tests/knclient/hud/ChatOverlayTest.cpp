// The chat window on a copy of the sample "Chat" page: its lines, filter
// and channel, the input bar and its history, the option keys of its
// layout section and the divider between its panes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "ui/widgets/UIButton.h"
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
    // Of one group a rebuild can show its newest hundred only.
    EXPECT_EQ(window->GetStoredCount(), 100u);
}

TEST_F(ChatOverlayTest, AQuietChannelComesBackWholeAfterALongBusySession) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    UIText* pane = window->GetChatPane();
    ASSERT_NE(pane, nullptr);
    // Squad and tell lines early, then hours of open chat of every kind of
    // sender.
    for (int i = 1; i <= 5; ++i) {
        Add(*window, 30, u"squad " + ToWideString(std::to_string(i)));
    }
    Add(*window, 32, u"tell");
    Add(*window, 29, u"platoon leader");
    for (int i = 1; i <= 3000; ++i) {
        Add(*window, 26, u"open " + ToWideString(std::to_string(i)));
        EXPECT_LE(window->GetStoredCount(), ChatOverlay::kMaxStoredMessages);
    }
    // Hiding open chat brings back everything else that was shown.
    window->SetFilterEntry(2, false);
    EXPECT_EQ(pane->GetLocalText(),
              u"squad 1\nsquad 2\nsquad 3\nsquad 4\nsquad 5\ntell\nplatoon leader");
    window->SetFilterEntry(1, false);
    EXPECT_EQ(pane->GetLocalText(), u"squad 1\nsquad 2\nsquad 3\nsquad 4\nsquad 5\nplatoon leader");
    // Shown again, open chat shows its newest hundred lines.
    window->SetFilterEntry(2, true);
    EXPECT_EQ(pane->GetLineCount(), 100);
    EXPECT_EQ(pane->GetLocalText().rfind(u"open 2901\n", 0), 0u);
    // Every group busy: the store stays bounded and each group keeps its
    // newest lines (outfit shown with the platoon leader lines every filter
    // shows).
    window->SetFilterEntry(1, true);
    const uint32_t types[] = {32, 26, 30, 27, 4, 28, 3, 31, 33, 29};
    for (int i = 1; i <= 300; ++i) {
        for (uint32_t type : types) {
            Add(*window, type, ToWideString(std::to_string(type) + " " + std::to_string(i)));
        }
    }
    EXPECT_EQ(window->GetStoredCount(), ChatOverlay::kMaxStoredMessages);
    for (int bit = 1; bit <= 8; ++bit) {
        window->SetFilterEntry(static_cast<unsigned>(bit), bit == 4);
    }
    EXPECT_EQ(pane->GetLineCount(), 100);
    EXPECT_EQ(pane->GetLocalText().rfind(u"27 251\n", 0), 0u);
}

TEST_F(ChatOverlayTest, ARebuildShowsWhatAppendingEveryKeptLineWouldShow) {
    // A secondary window's full-height pane, with lines long enough to wrap.
    std::unique_ptr<ChatOverlay> window = Make(false);
    UIText* pane = window->GetChatPane();
    std::u16string longText;
    for (int i = 0; i < 12; ++i) {
        longText += u"convoy moving north ";
    }
    for (int i = 1; i <= 160; ++i) {
        Add(*window, i % 3 == 0 ? 30 : 26,
            (i % 7 == 0 ? longText : u"line ") + ToWideString(std::to_string(i)));
    }
    const std::u16string appended = pane->GetLocalText();
    const int32_t appendedLines = pane->GetLineCount();
    ASSERT_EQ(appendedLines, 100);
    pane->SetScrollLocation(UIPoint(0, 0));
    window->RebuildChatPane();
    EXPECT_EQ(pane->GetLocalText(), appended);
    EXPECT_EQ(pane->GetLineCount(), appendedLines);
    EXPECT_EQ(pane->GetScrollLocation().y, pane->GetScrollExtent().y - pane->GetSize().y);
    // Hiding the squad lines shows the newest open ones only.
    window->SetFilterEntry(3, false);
    EXPECT_EQ(pane->GetLocalText().find(u"line 159"), std::u16string::npos);
    EXPECT_NE(pane->GetLocalText().find(u"line 158\n"), std::u16string::npos);
    EXPECT_EQ(pane->GetLocalText().substr(pane->GetLocalText().size() - 8), u"line 160");
    // Nothing to show: an empty pane.
    window->SetFilterEntry(2, false);
    window->SetFilterEntry(3, false);
    EXPECT_TRUE(pane->GetLocalText().empty());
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

// The divider takes height from one pane: moved up from the status pane,
// moved down from the chat pane. A reader at that pane's last line keeps
// seeing it; told to keep the scroll (a size mode applied as stored), the
// pane keeps its offset.
TEST_F(ChatOverlayTest, TheDividerKeepsTheShrunkPanesLastLineInView) {
    struct Case {
        const char* pane;
        uint32_t chatType;
        int32_t move;
    };
    const Case cases[] = {{"status", ChatOverlay::kChatTypeSystem, -20}, {"chat", 26, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        std::unique_ptr<ChatOverlay> window = Make(true);
        const bool status = c.chatType == ChatOverlay::kChatTypeSystem;
        UIText* pane = status ? window->GetStatusPane() : window->GetChatPane();
        UIWidget* divider = window->GetDivider();
        ASSERT_TRUE(pane != nullptr && divider != nullptr);
        for (int i = 0; i < 40; ++i) {
            Add(*window, c.chatType, u"a line");
        }
        const int32_t x = divider->GetLocation().x;
        // Room for two moves towards the pane before its minimum.
        ASSERT_TRUE(window->MoveDivider(x, divider->GetLocation().y - 3 * c.move, false));
        const int32_t height = pane->GetSize().y;
        ASSERT_GT(pane->GetScrollExtent().y, height + 40);
        pane->SetScrollLocation(UIPoint(0, pane->GetScrollExtent().y - height));
        ASSERT_TRUE(window->MoveDivider(x, divider->GetLocation().y + c.move, false));
        ASSERT_EQ(pane->GetSize().y, height - 20);
        EXPECT_EQ(pane->GetScrollLocation().y + pane->GetSize().y, pane->GetScrollExtent().y);
        const int32_t kept = pane->GetScrollLocation().y;
        ASSERT_TRUE(window->MoveDivider(x, divider->GetLocation().y + c.move / 2, true));
        ASSERT_EQ(pane->GetSize().y, height - 30);
        EXPECT_EQ(pane->GetScrollLocation().y, kept);
    }
}

// Opening the bar with a slash keeps a half-typed line as it is.
TEST_F(ChatOverlayTest, ASlashOpensAnEmptyBarOnlyAndAHalfTypedLineStays) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    hudPage->SetVisible(true);
    UITextbox* input = window->GetInput();
    ASSERT_NE(input, nullptr);
    window->OpenInput(true);
    ASSERT_TRUE(window->IsInputOpen());
    EXPECT_EQ(input->GetLocalText(), u"/");
    input->SetLocalText(u"/tell Bo hel");
    window->CloseInput();
    EXPECT_FALSE(window->IsInputOpen());
    EXPECT_EQ(input->GetLocalText(), u"/tell Bo hel");
    window->OpenInput(true);
    EXPECT_EQ(input->GetLocalText(), u"/tell Bo hel");
    window->CloseInput();
    input->SetLocalText(u"half");
    window->OpenInput(false);
    EXPECT_EQ(input->GetLocalText(), u"half");
}

TEST_F(ChatOverlayTest, AReaderScrolledUpStaysWhereHeIs) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    UIText* pane = window->GetChatPane();
    for (int i = 0; i < 40; ++i) {
        Add(*window, 26, u"line");
    }
    const int32_t height = pane->GetSize().y;
    // At the end the reader follows every line.
    ASSERT_GT(pane->GetScrollExtent().y, 2 * height);
    EXPECT_EQ(pane->GetScrollLocation().y, pane->GetScrollExtent().y - height);
    pane->SetScrollLocation(UIPoint(0, 0));
    Add(*window, 26, u"more");
    EXPECT_EQ(pane->GetScrollLocation().y, 0);
    // Within half a pane of the end still counts as the end.
    pane->SetScrollLocation(UIPoint(0, pane->GetScrollExtent().y - height - height / 2 + 1));
    Add(*window, 26, u"last");
    EXPECT_EQ(pane->GetScrollLocation().y, pane->GetScrollExtent().y - height);
}

TEST_F(ChatOverlayTest, ARenamedSecondaryWritesItsNewSection) {
    std::unique_ptr<ChatOverlay> first = Make(false);
    std::unique_ptr<ChatOverlay> second = Make(false);
    ASSERT_EQ(second->GetName(), "Chat2");
    // The first closes through its button; the manager lets it go.
    first->OnButtonPressed(first->GetMinimizeButton());
    EXPECT_EQ(chat.calls.back(), "closewindow");
    chat.windows.erase(chat.windows.begin());
    first.reset();
    second->SetChannel(4, false);
    second->DetachWidget();
    EXPECT_EQ(second->GetName(), "Chat1");
    const std::string written = LayoutText();
    const size_t section = written.find("[Chat1]");
    ASSERT_NE(section, std::string::npos) << written;
    EXPECT_NE(written.find("chat_channel=4", section), std::string::npos) << written;
    EXPECT_EQ(written.find("[Chat2]"), std::string::npos) << written;
}

TEST_F(ChatOverlayTest, SizeModeRecordsReadWriteAndFallBack) {
    {
        std::ofstream out(folder.Path() + "/user_ui.lst");
        out << "[Chat]\nMode0=0 10 20 300 200 90\nMode1=12 x\n";
    }
    std::unique_ptr<ChatOverlay> window = Make(true);
    const ChatOverlay::SizeRecord& zero = window->GetSizeRecord(0);
    EXPECT_EQ(zero.size, UIPoint(300, 200));
    EXPECT_EQ(zero.divider, 90);
    // Mode on applies record 0 at once.
    EXPECT_EQ(window->GetWidget()->GetSize(), UIPoint(300, 200));
    EXPECT_EQ(window->GetDivider()->GetLocation().y, 90);
    // Record 1 did not parse: the page's size grown, the divider halfway.
    const ChatOverlay::SizeRecord& one = window->GetSizeRecord(1);
    EXPECT_EQ(one.size, UIPoint(400 + 100, 240 + 200));
    EXPECT_EQ(one.divider, (240 + 200) / 2);
    // The primary writes its own keys, the present placement into its record.
    window->SetPersistent(false);
    (void)window->MoveDivider(window->GetDivider()->GetLocation().x, 100, false);
    const std::string written = LayoutText();
    for (const char* key : {"logging=", "num_windows=", "mode=true", "Mode1=", "Mode0="}) {
        EXPECT_NE(written.find(key), std::string::npos) << key << written;
    }
    EXPECT_NE(written.find(" 300 200 100"), std::string::npos) << written;
    for (const char* key : {"chat_channel", "filtered"}) {
        EXPECT_EQ(written.find(key), std::string::npos) << key;
    }
}

TEST_F(ChatOverlayTest, SizeRecordsThatCannotBeUsedTakeTheDefaults) {
    const char* const kBad[] = {"",
                                "1 2 3 4 5",
                                "1 2 3 4 5 6 7",
                                "1  2 3 4 5 6",
                                "0 0 0 0 0 9",
                                "0 0 0 -400 240 9",
                                "0 0 0 400 240 0",
                                "0 0 0 99999999999 240 9"};
    for (const char* text : kBad) {
        {
            std::ofstream out(folder.Path() + "/user_ui.lst");
            out << "[Chat]\nMode0=" << text << "\n";
        }
        std::unique_ptr<ChatOverlay> window = Make(true);
        const ChatOverlay::SizeRecord& zero = window->GetSizeRecord(0);
        EXPECT_EQ(zero.size, UIPoint(400, 240)) << text;
        EXPECT_EQ(zero.divider, 120) << text;
        EXPECT_EQ(window->GetWidget()->GetSize(), UIPoint(400, 240)) << text;
    }
}

TEST_F(ChatOverlayTest, APackTakesTheChatPanesMinimumFromTheStatusPane) {
    std::unique_ptr<ChatOverlay> window = Make(true);
    UIWidget* page = window->GetWidget();
    UIText* status = window->GetStatusPane();
    UIText* pane = window->GetChatPane();
    const int32_t statusHeight = status->GetSize().y;
    const int32_t dividerY = window->GetDivider()->GetLocation().y;
    const int32_t top = pane->GetLocation().y;
    // A reader at the status pane's last line.
    for (int i = 0; i < 40; ++i) {
        Add(*window, ChatOverlay::kChatTypeSystem, u"status line");
    }
    status->SetScrollLocation(UIPoint(0, status->GetScrollExtent().y - statusHeight));
    // The page shrinks until 10 pixels of chat pane are left above the bar.
    const int32_t bar = 18;
    page->SetSize(UIPoint(page->GetSize().x, top + 10 + bar));
    window->OnPagePacked(page);
    EXPECT_EQ(pane->GetSize().y, 32);
    EXPECT_EQ(pane->GetLocation().y + pane->GetSize().y, top + 10);
    EXPECT_EQ(status->GetSize().y, statusHeight - 22);
    // The room taken from the status pane leaves its last line in view.
    EXPECT_EQ(status->GetScrollLocation().y + status->GetSize().y, status->GetScrollExtent().y);
    EXPECT_EQ(window->GetDivider()->GetLocation().y, dividerY - 22);
    // During a user resize the bottom line of each pane stays put.
    for (int i = 0; i < 30; ++i) {
        Add(*window, 26, u"line");
    }
    pane->SetScrollLocation(UIPoint(0, 48));
    window->OnResizeStart();
    pane->SetSize(UIPoint(pane->GetSize().x, 40));
    window->OnPagePacked(page);
    EXPECT_EQ(pane->GetScrollLocation().y, 48 + 32 - 40);
    window->OnResizeEnd();
}

TEST_F(ChatOverlayTest, TheHudsChatCommandsOpenAndCloseThePrimaryInput) {
    ChatOverlay* primary = ClientChatManager::Instance().GetPrimaryWindow();
    ASSERT_NE(primary, nullptr);
    hudPage->SetVisible(true);
    hud->OpenChatInput(1);
    EXPECT_TRUE(primary->IsInputOpen());
    EXPECT_EQ(primary->GetInput()->GetLocalText(), u"/");
    hud->CloseChatInput();
    EXPECT_FALSE(primary->IsInputOpen());
    EXPECT_FALSE(primary->GetInput()->IsVisible());
    // The options button binds the dialog to its window; closing unbinds.
    std::unique_ptr<ChatOverlay> secondary = Make(false);
    secondary->OnButtonPressed(secondary->GetOptionsButton());
    EXPECT_EQ(hud->GetChatOptionsTarget(), secondary.get());
    secondary->OnButtonPressed(secondary->GetMinimizeButton());
    EXPECT_EQ(hud->GetChatOptionsTarget(), nullptr);
    // The primary's button only hides it.
    primary->OnButtonPressed(primary->GetMinimizeButton());
    EXPECT_FALSE(primary->IsWidgetVisible());
}

}  // namespace
}  // namespace hudtest
