#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/hud/ChatManagerLink.h"

class ChatOverlay;
class HUD;
class SnoopOverlay;
class UIPage;
class UIWidget;

// The chat manager in the form the HUD needs: it binds the HUD page's chat
// window ("Chat") and map chat window ("MapChat"), steps once a game frame,
// opens and closes the input line of the visible chat window and keeps the
// system lines and the lines of the incoming-message display.  The chat
// windows themselves join it here.
class ClientChatManager final : public ChatManagerLink {
public:
    static ClientChatManager& Instance();
    // Tests and shut-down: the next Instance() starts afresh.
    static void DestroyInstance();

    // Binds "Chat" and "MapChat" under the HUD page (null: unbinds both).
    void BindChatWindows(UIPage* hudPage);
    void LoadChatLayouts() { ++mLayoutLoads; }
    void Update(float seconds);
    void DeleteChatWindows();

    // The input line of the visible chat window: the map chat window while
    // it is shown, else the main one.  Mode: the chat mode it opens in.
    void OpenChatInput(int32_t mode);
    void OpenChatInputWithText(const std::u16string& text);
    void CloseChatInput();
    bool HasOpenChatInput() const { return mInputOpen; }
    int32_t GetInputMode() const { return mInputMode; }
    const std::u16string& GetInputText() const { return mInputText; }

    UIWidget* GetChatWindow() const { return mChat; }
    // The primary chat window on "Chat"; null without the page.
    ChatOverlay* GetPrimaryWindow() const { return mPrimary.get(); }
    UIWidget* GetMapChatWindow() const { return mMapChat; }
    void RefreshVoiceState() { ++mVoiceRefreshes; }
    // A system line (chat type 227) in the chat windows.
    void DisplaySystemText(const std::u16string& text) override;
    const std::vector<std::u16string>& GetSystemLines() const { return mSystemLines; }
    // The incoming-message display: a voice macro (chat type 54) goes to the
    // HUD's voice macro line; every message's text is kept as a line.
    void DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) override;
    struct IncomingLine {
        uint32_t chatType = 0;
        std::u16string name;
        std::u16string text;
    };
    const std::vector<IncomingLine>& GetIncomingLines() const { return mIncomingLines; }
    // No emote table and no squad handler yet: no emote, no member.
    int32_t FindEmote(const std::u16string& name) override { return (void)name, -1; }
    Membership FindSquadMember(const std::u16string& name, GameObject*& avatar) override {
        (void)name;
        avatar = nullptr;
        return Membership::kNone;
    }
    // The chat windows' requests: typed lines go out on the channel's chat
    // type; the input follows the HUD's commands.  Secondary windows, links,
    // logging and options join with the chat core.
    void SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                       int32_t channel, int32_t flags) override;
    void RequestChatInput() override { mInputOpen = true; }
    void RequestCloseChatInput() override { CloseChatInput(); }
    int32_t GetWindowIndex(const ChatOverlay* window) override { return (void)window, 0; }
    void NewChatWindow() override {}
    void CloseChatWindow(ChatOverlay* window) override { (void)window; }
    int32_t ParseTextLink(const std::u16string& link, std::u16string& name) override {
        (void)link;
        name.clear();
        return 0;
    }
    void SetLogging(bool on) override { mLogging = on; }
    bool IsOptionSet(int32_t option) override { return (void)option, false; }
    void SetMapChannel(int32_t channel) override { mMapChannel = channel; }
    int32_t GetWindowCount() override { return 0; }
    void SetWindowCount(int32_t count) override { (void)count; }
    void SendMessage(NetMessage& message) override;
    // The HUD whose voice macro menu speaks the voice lines; null unbinds.
    void SetHud(HUD* hud) { mHud = hud; }
    // The snoop window of a watched player, made on first use on a copy of
    // the HUD page's "Snoop"; null without the HUD page or that page.
    SnoopOverlay* GetSnoopWindow(const std::u16string& name);
    size_t GetSnoopWindowCount() const { return mSnoopWindows.size(); }

    ClientChatManager();
    ~ClientChatManager() override;

    int32_t GetFrameSteps() const { return mFrameSteps; }
    int32_t GetVoiceRefreshes() const { return mVoiceRefreshes; }

private:
    UIWidget* mChat = nullptr;
    UIWidget* mMapChat = nullptr;
    bool mInputOpen = false;
    int32_t mInputMode = 0;
    std::u16string mInputText;
    std::vector<std::u16string> mSystemLines;
    std::vector<IncomingLine> mIncomingLines;
    std::vector<std::unique_ptr<SnoopOverlay>> mSnoopWindows;
    std::unique_ptr<ChatOverlay> mPrimary;
    HUD* mHud = nullptr;
    int32_t mMapChannel = 2;
    bool mLogging = false;
    int32_t mFrameSteps = 0;
    int32_t mVoiceRefreshes = 0;
    int32_t mLayoutLoads = 0;
};
