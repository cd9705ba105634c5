#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/hud/chat/ChatInputBox.h"
#include "knclient/hud/chat/ChatPanes.h"
#include "knclient/ui/HUDWindow.h"

class ChatManagerLink;
class ChatMsg;
class UIText;
class UITextbox;

// The chat window that stands on the overhead map (page "MapChat"): the
// primary window reduced to its panes and its text box, with no control
// page, title, buttons, size modes, option keys or filter report.  It
// shows every category (its show flags never change), sends on the primary
// window's channel and is visible while the map is open; the chat manager
// routes the chat-input commands and page keys to it then.
class ChatOverlayMap : public HUDWindow {
public:
    static constexpr int32_t kDefaultMinHeight = 20;
    static constexpr int32_t kDefaultChannel = 2;
    static constexpr uint32_t kChatTypeSystem = 227;
    // The show flags by filter bit: all on.
    static constexpr uint32_t kShowAll = 511;
    static constexpr uint32_t kTellsFlag = 1u << 1;

    explicit ChatOverlayMap(ChatManagerLink& manager);
    ~ChatOverlayMap() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnPagePacked(UIWidget* page) override;
    void OnTextLinkClicked(UIWidget* text, const std::u16string& link) override;
    void OnActiveChanged(bool active) override;
    void OnResizeStart() override { mPanes.OnResizeStart(); }
    void OnResizeEnd() override { mPanes.OnResizeEnd(); }

    // Only while the window is visible and has its box: the box's
    // visibility is the input-open state, so a second open keeps the line.
    void OpenInput(bool slash);
    void CloseInput();
    void OpenTellReply(const std::u16string& name);
    bool IsInputOpen() const;
    void SetGameMaster(bool on) { mGameMaster = on; }

    void AddMessage(const ChatMsg& message, bool store);
    void AppendLine(UIText* pane, const std::u16string& text);
    void RebuildChatPane();
    void ClearMessages();
    void ClearPane(UIText* pane);
    bool MoveDivider(int32_t x, int32_t y, bool keepScroll);
    // The primary window's channel; a different one rebuilds the pane.
    void SetChannel(int32_t channel);
    int32_t GetChannel() const { return mChannel; }

    void ScrollChatUp() { ChatPanes::ScrollPage(GetChatPane(), -1); }
    void ScrollChatDown() { ChatPanes::ScrollPage(GetChatPane(), 1); }
    void ScrollStatusUp() { ChatPanes::ScrollPage(GetStatusPane(), -1); }
    void ScrollStatusDown() { ChatPanes::ScrollPage(GetStatusPane(), 1); }

    UIText* GetStatusPane() const { return mPanes.GetStatusPane(); }
    UIText* GetChatPane() const { return mPanes.GetChatPane(); }
    UIWidget* GetDivider() const { return mPanes.GetDivider(); }
    UITextbox* GetInput() const { return mInput; }
    size_t GetStoredCount() const { return mPanes.GetStored().size(); }
    const std::vector<std::u16string>& GetHistory() const { return mInputBox.GetHistory(); }

    // The names other callers use.
    void ActivateInput(bool slash) { OpenInput(slash); }
    void DeactivateInput() { CloseInput(); }
    void StartTell(const std::u16string& name) { OpenTellReply(name); }
    void ClearLines() { ClearMessages(); }
    void RefreshLines() { RebuildChatPane(); }

private:
    void AddLine(uint32_t chatType, const std::u16string& text, const std::u16string& name,
                 bool store);

    ChatManagerLink& mManager;
    ChatPanes mPanes{kDefaultMinHeight};
    UITextbox* mInput = nullptr;
    ChatInputBox mInputBox;
    int32_t mChannel = kDefaultChannel;
    bool mGameMaster = false;
};
