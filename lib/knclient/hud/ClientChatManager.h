#pragma once
#include <cstdint>
#include <string>
#include <vector>

class UIPage;
class UIWidget;

// The chat manager in the form the HUD needs: it binds the HUD page's chat
// window ("Chat") and map chat window ("MapChat"), steps once a game frame,
// opens and closes the input line of the visible chat window and keeps the
// system lines.  The chat windows themselves join it here.
class ClientChatManager {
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
    UIWidget* GetMapChatWindow() const { return mMapChat; }
    void RefreshVoiceState() { ++mVoiceRefreshes; }
    // A system line (chat type 227) in the chat windows.
    void DisplaySystemText(const std::u16string& text);
    const std::vector<std::u16string>& GetSystemLines() const { return mSystemLines; }

    int32_t GetFrameSteps() const { return mFrameSteps; }
    int32_t GetVoiceRefreshes() const { return mVoiceRefreshes; }

private:
    UIWidget* mChat = nullptr;
    UIWidget* mMapChat = nullptr;
    bool mInputOpen = false;
    int32_t mInputMode = 0;
    std::u16string mInputText;
    std::vector<std::u16string> mSystemLines;
    int32_t mFrameSteps = 0;
    int32_t mVoiceRefreshes = 0;
    int32_t mLayoutLoads = 0;
};
