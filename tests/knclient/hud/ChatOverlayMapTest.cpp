// The chat window on the overhead map, on a copy of the sample "MapChat"
// page: it opens only while shown, keeps a half-typed line, shows every
// category and sends on the primary window's channel.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/chat/ChatOverlayMap.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// Drives a ChatOverlayMap on a duplicate of the "MapChat" page and checks its input bar, stored
// lines, channel changes and divider. Tests get their window from Make, which attaches the copy
// but leaves the window hidden, so those that need the input bar call SetVisible(true) first.
// Whatever the window asks of its manager lands in the recording chat member as strings, and the
// tests compare that list whole and in order.
class ChatOverlayMapTest : public HUDFixture {
protected:
    // The checks in here are EXPECT because the fatal ASSERT macros of gtest need a function that
    // returns void.
    std::unique_ptr<ChatOverlayMap> Make() {
        // The game's page is up; the map window itself starts hidden.
        hudPage->SetVisible(true);
        auto* source = hudPage->GetObjectFromPathTyped("MapChat", UITypeId::Page);
        EXPECT_NE(source, nullptr);
        // The local reference ends when Make returns while the tests go on using the page, so the
        // copy is added to hudPage and attached to the window before that.
        UIRef<UIBaseObject> copy = source->DuplicateObject();
        auto* page = static_cast<UIWidget*>(copy.Get());
        EXPECT_TRUE(hudPage->AddChild(page));
        auto window = std::make_unique<ChatOverlayMap>(chat);
        EXPECT_TRUE(window->AttachWidget(page));
        EXPECT_NE(window->GetInput(), nullptr);
        EXPECT_NE(window->GetChatPane(), nullptr);
        EXPECT_NE(window->GetStatusPane(), nullptr);
        return window;
    }
    static void Add(ChatOverlayMap& window, uint32_t type, const std::u16string& text) {
        ChatMsg message;
        message.mChatType = type;
        message.SetWideText(text);
        window.AddMessage(message, true);
    }
    // Builds a bare key press that tests hand straight to OnMessage, naming the source widget
    // themselves, so no keyboard focus is involved.
    static UIMessage Key(uint16_t key) {
        UIMessage message;
        message.kind = UIMessage::KeyDown;
        message.key = key;
        return message;
    }

    // Lives in the fixture and so outlasts the window, which each test holds as a local.
    RecordingChatManager chat;
};

TEST_F(ChatOverlayMapTest, AHiddenWindowOpensNothing) {
    std::unique_ptr<ChatOverlayMap> window = Make();
    UITextbox* input = window->GetInput();
    window->OpenInput(true);
    window->OpenTellReply(u"Alpha");
    EXPECT_FALSE(input->IsVisible());
    EXPECT_FALSE(window->IsInputOpen());
    EXPECT_TRUE(input->GetLocalText().empty());
    EXPECT_TRUE(chat.calls.empty());
    // Shown, the tell reply fills the box.
    (void)window->SetVisible(true);
    window->OpenTellReply(u"Alpha");
    EXPECT_EQ(input->GetLocalText(),
              std::u16string(StringTable::GetInstance().Lookup("@CMT_TELL_cmd")) + u" Alpha ");
    // A single call in the whole list proves that neither hidden attempt reached the manager; the
    // one "request" comes from the reply made while shown.
    EXPECT_EQ(chat.calls, std::vector<std::string>{"request"});
}

TEST_F(ChatOverlayMapTest, ASecondOpenKeepsTheTypedLineAndReturnSendsOnTheMapChannel) {
    std::unique_ptr<ChatOverlayMap> window = Make();
    (void)window->SetVisible(true);
    window->OpenInput(true);
    UITextbox* input = window->GetInput();
    ASSERT_TRUE(window->IsInputOpen());
    EXPECT_EQ(input->GetLocalText(), u"/");
    input->SetLocalText(u"half typed");
    // The box already holds text, so this open must not put its slash over it.
    window->OpenInput(true);
    EXPECT_EQ(input->GetLocalText(), u"half typed");
    // The primary window's channel, never a tell target.
    window->SetChannel(5);
    input->SetLocalText(u"hello");
    EXPECT_FALSE(window->OnMessage(input, Key(ChatInputBox::kKeyReturn)));
    // The empty field between the bars is the tell target and 5 is the channel set above. The two
    // OpenInput calls left no entry, unlike a tell reply, which records "request".
    EXPECT_EQ(chat.calls, (std::vector<std::string>{"send hello||5", "close"}));
    EXPECT_EQ(window->GetHistory(), std::vector<std::u16string>{u"hello"});
    window->CloseInput();
    EXPECT_FALSE(window->IsInputOpen());
    // Return from another widget is passed on.
    chat.calls.clear();
    (void)window->OnMessage(window->GetChatPane(), Key(ChatInputBox::kKeyReturn));
    EXPECT_TRUE(chat.calls.empty());
}

TEST_F(ChatOverlayMapTest, EveryCategoryShowsAndSystemLinesGoToTheStatusPane) {
    std::unique_ptr<ChatOverlayMap> window = Make();
    const uint32_t types[] = {3, 4, 25, 26, 27, 28, 29, 30, 31, 32, 33, 44, 45, 90};
    for (uint32_t type : types) {
        // Type 25 gives the text "t25": one short line per type, so the pane's line count can be
        // compared with the number of types.
        Add(*window, type, u"t" + ToWideString(std::to_string(type)));
    }
    EXPECT_EQ(window->GetStoredCount(), std::size(types));
    EXPECT_EQ(window->GetChatPane()->GetLineCount(), static_cast<int32_t>(std::size(types)));
    Add(*window, ChatOverlayMap::kChatTypeSystem, u"system");
    EXPECT_EQ(window->GetStatusPane()->GetLocalText(), u"system");
    // The system line went to the status pane without being stored, so the count stays at 14.
    EXPECT_EQ(window->GetStoredCount(), std::size(types));
    // A new channel rebuilds from what was kept; a clear keeps the status.
    window->GetChatPane()->SetLocalText(u"stale");
    // Had the channel change left the pane alone, it would still hold the single "stale" line
    // instead of the 14 stored ones.
    window->SetChannel(3);
    EXPECT_EQ(window->GetChatPane()->GetLineCount(), static_cast<int32_t>(std::size(types)));
    window->ClearMessages();
    EXPECT_EQ(window->GetStoredCount(), 0u);
    EXPECT_TRUE(window->GetChatPane()->GetLocalText().empty());
    EXPECT_EQ(window->GetStatusPane()->GetLocalText(), u"system");
}

TEST_F(ChatOverlayMapTest, TheDividerKeepsBothMinimums) {
    std::unique_ptr<ChatOverlayMap> window = Make();
    UIWidget* divider = window->GetDivider();
    ASSERT_NE(divider, nullptr);
    UIText* status = window->GetStatusPane();
    UIText* pane = window->GetChatPane();
    // Taken before any move: the divider may change the chat pane's top and height, but its bottom
    // edge has to stay here.
    const int32_t chatBottom = pane->GetLocation().y + pane->GetSize().y;
    // A target far above the page is not refused. The move succeeds and the divider stops where
    // the status pane has its minimum height left.
    ASSERT_TRUE(window->MoveDivider(divider->GetLocation().x, -100, false));
    EXPECT_EQ(divider->GetLocation().y,
              status->GetLocation().y + ChatOverlayMap::kDefaultMinHeight);
    ASSERT_TRUE(window->MoveDivider(divider->GetLocation().x, 1000, false));
    EXPECT_EQ(pane->GetSize().y, ChatOverlayMap::kDefaultMinHeight);
    EXPECT_EQ(pane->GetLocation().y + pane->GetSize().y, chatBottom);
}

}  // namespace
}  // namespace hudtest
