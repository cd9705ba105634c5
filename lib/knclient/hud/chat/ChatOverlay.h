#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/hud/chat/ChatInputBox.h"
#include "knclient/hud/chat/ChatPanes.h"
#include "knclient/ui/HUDWindow.h"

class ChatManagerLink;
class ChatMsg;
class UIButton;
class UICheckbox;
class UIImage;
class UIPage;
class UIScrollbar;
class UIText;
class UITextbox;

// The in-game chat window over a copy of the page "Chat": a status pane
// above a chat pane with a divider between them, and a control page with
// the input bar, the title of a secondary window and its buttons.  The
// chat manager owns one primary window and any number of secondary ones
// and hands every line to each; a window shows what its filter lets
// through, keeps what it showed to rebuild the pane when the filter or
// channel changes, and sends what the player types.
//
// Split by topic: attach, divider and buttons in ChatOverlay.cpp; the
// layout keys and size modes in ChatOverlayLayout.cpp; the input bar in
// ChatOverlayInput.cpp; lines, filter and channel in ChatOverlayLines.cpp.
// The panes and the text box are shared with the map window (ChatPanes,
// ChatInputBox).
class ChatOverlay : public HUDWindow {
public:
    // Chat types with rules of their own.
    static constexpr uint32_t kChatTypeSystem = 227;
    static constexpr uint32_t kChatTypeBlackOps = 33;
    static constexpr uint32_t kChatTypePlatoonLeader = 29;
    // Filter bits (a set bit shows its category).
    static constexpr int32_t kFilterCount = 9;
    static constexpr uint32_t kAllFilters = 511;
    static constexpr int32_t kDefaultChannel = 2;
    static constexpr int32_t kLineLimit = ChatPanes::kLineLimit;
    // Stored messages kept for rebuilding: at most this many (the newest
    // `kLineLimit` of each filter group).
    static constexpr size_t kMaxStoredMessages = ChatPanes::kMaxStoredMessages;
    static constexpr int32_t kDefaultMinHeight = 32;
    // UI key codes the bar handles.
    static constexpr uint16_t kKeyReturn = ChatInputBox::kKeyReturn;
    static constexpr uint16_t kKeyEscape = ChatInputBox::kKeyEscape;
    static constexpr uint16_t kKeyTab = ChatInputBox::kKeyTab;
    static constexpr uint16_t kKeyUp = ChatInputBox::kKeyUp;
    static constexpr uint16_t kKeyDown = ChatInputBox::kKeyDown;
    // One size-mode record: record 0 belongs to the size toggle on, record
    // 1 to off.
    struct SizeRecord {
        int32_t alignment = 0;
        UIPoint position;
        UIPoint size;
        int32_t divider = 0;
    };

    ChatOverlay(bool primary, ChatManagerLink& manager);
    ~ChatOverlay() override;

    bool IsPrimary() const { return (mStateFlags & kStatePrimary) != 0; }
    bool IsInputOpen() const { return (mStateFlags & kStateInputOpen) != 0; }

    // --- the window (ChatOverlay.cpp) -----------------------------------------
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    // A user resize keeps each pane's bottom line at the bottom; after every
    // pack the chat pane stays above the input bar and keeps its minimum.
    void OnResizeStart() override { mPanes.OnResizeStart(); }
    void OnResizeEnd() override { mPanes.OnResizeEnd(); }
    void OnPagePacked(UIWidget* page) override;
    // Moves the divider to y, kept between the status pane's minimum below
    // its top and the chat pane's minimum above its bottom; the panes take
    // the room.  Unless keepScroll, each pane's bottom line stays in view.
    bool MoveDivider(int32_t x, int32_t y, bool keepScroll);
    UIText* GetStatusPane() const { return mPanes.GetStatusPane(); }
    UIText* GetChatPane() const { return mPanes.GetChatPane(); }
    UIWidget* GetDivider() const { return mPanes.GetDivider(); }
    UITextbox* GetInput() const { return mInput; }
    UIText* GetTitleText() const { return mTitle; }
    UICheckbox* GetSizeToggle() const { return mSizeToggle; }
    UIButton* GetMinimizeButton() const { return mMinimize; }
    UIButton* GetOptionsButton() const { return mOptions; }
    void ScrollChatUp() { ChatPanes::ScrollPage(GetChatPane(), -1); }
    void ScrollChatDown() { ChatPanes::ScrollPage(GetChatPane(), 1); }
    void ScrollStatusUp() { ChatPanes::ScrollPage(GetStatusPane(), -1); }
    void ScrollStatusDown() { ChatPanes::ScrollPage(GetStatusPane(), 1); }

    // --- layout keys and size modes (ChatOverlayLayout.cpp) ------------------
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    // Primary only: unless keepCurrent, the present placement goes into the
    // current mode's record; then the record of `mode` is applied.
    void ApplySizeMode(bool mode, bool keepCurrent);
    bool GetSizeMode() const { return mSizeMode; }
    const SizeRecord& GetSizeRecord(int32_t index) const { return mRecords[index != 0 ? 1 : 0]; }

    // --- the input bar (ChatOverlayInput.cpp) --------------------------------
    void OpenInput(bool slash);
    void CloseInput();
    void OpenTellReply(const std::u16string& name);
    void OnActiveChanged(bool active) override;
    void OnDeactivate(UIWidget* widget) override;
    void OnTextLinkClicked(UIWidget* text, const std::u16string& link) override;
    const std::vector<std::u16string>& GetHistory() const { return mInputBox.GetHistory(); }
    // Whether the player has game-master rights (the login's answer): only
    // then may the tell reply be a game-master tell.
    void SetGameMaster(bool on) { mGameMaster = on; }
    // The names other callers use.
    void ActivateInput(bool slash) { OpenInput(slash); }
    void DeactivateInput() { CloseInput(); }
    void StartTell(const std::u16string& name) { OpenTellReply(name); }

    // --- lines, filter and channel (ChatOverlayLines.cpp) --------------------
    void AddMessage(const ChatMsg& message, bool store);
    void AppendLine(UIText* pane, const std::u16string& text);
    void RebuildChatPane();
    void ClearMessages();
    void ClearPane(UIText* pane);
    void SetChannel(uint32_t channel, bool force);
    // An index above 8 is logged once and changes nothing.
    void SetFilterEntry(uint32_t index, bool shown);
    void SendChatFilter();
    void UpdateTitle();
    int32_t GetChannel() const { return mChannel; }
    uint32_t GetFilterMask() const { return mFilterMask; }
    void SetTellTarget(const std::u16string& name) { mTellTarget = name; }
    const std::u16string& GetTellTarget() const { return mTellTarget; }
    size_t GetStoredCount() const { return mPanes.GetStored().size(); }
    // Whether the filter shows lines of the chat type.
    bool IsShown(uint32_t chatType) const;
    // The names other callers use.
    void SetSendChannel(uint32_t channel) { SetChannel(channel, false); }
    void SetReceiveChannel(uint32_t index, bool shown) { SetFilterEntry(index, shown); }
    void ClearLines() { ClearMessages(); }
    void RefreshLines() { RebuildChatPane(); }
    void SetSquadLabel(bool lookingForSquad) { SetLFSLabel(lookingForSquad); }
    void SetLFSLabel(bool lookingForSquad);
    void SetLFSChecked(bool checked);
    UICheckbox* GetLFSCheck() const { return mLFSCheck; }
    // A window before this one closed: the window takes its new number as
    // its name and section and writes its layout there at once.
    void Renumber();
    // Removes a section that no window owns any more from the layout file.
    static bool ForgetLayoutSection(const std::string& section);

private:
    enum StateFlag : uint32_t {
        kStatePrimary = 1u << 0,
        kStateInputOpen = 1u << 1,
        kStateDividerDrag = 1u << 4,
        kStateClosing = 1u << 5,
    };
    void FindWidgets(UIWidget* page);
    void Rename(UIWidget* page);
    // The looking-for-squad box: the squad finder marks or clears the mark.
    void OnLFSPressed();
    void ForgetWidgets();
    void AddLine(uint32_t chatType, const std::u16string& text, const std::u16string& name,
                 bool store);
    // The record of the current mode from the present placement; the
    // defaults of a record that does not parse.
    void CaptureRecord(SizeRecord& record);
    SizeRecord DefaultRecord(int32_t index);

    ChatManagerLink& mManager;
    uint32_t mStateFlags = 0;
    UIPage* mControlPage = nullptr;
    ChatPanes mPanes{kDefaultMinHeight};
    UITextbox* mInput = nullptr;
    UIImage* mInputBar = nullptr;
    UICheckbox* mSizeToggle = nullptr;
    UIButton* mMinimize = nullptr;
    UIText* mTitle = nullptr;
    UIButton* mNewChat = nullptr;
    UIButton* mOptions = nullptr;
    UICheckbox* mLFSCheck = nullptr;
    std::u16string mTellTarget;
    uint32_t mFilterMask = kAllFilters;
    int32_t mChannel = kDefaultChannel;
    ChatInputBox mInputBox;
    bool mSizeMode = true;
    SizeRecord mRecords[2];
    bool mFilterIndexReported = false;
    bool mGameMaster = false;
    // Set while the layout is read: placing the divider then is no change
    // to write back.
    bool mReadingLayout = false;
};
