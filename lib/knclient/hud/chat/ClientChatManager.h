#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/text/WideFormat.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ChatRateLimit.h"

class ChatMissionLink;
class ChatOverlay;
class ChatOverlayMap;
class HUD;
class SetChatFilterMessage;
class SnoopOverlay;
class StringTable;
class UIPage;
class UITextbox;
class UIWidget;

// One side of a kill line: the name (empty: the object type's name stands
// in), the character id, the type number of the object, the empire (0 to 2;
// any other: none) and whether the name is shown in brackets.
struct KillLineParty {
    std::u16string name;
    uint32_t id = 0;
    uint32_t objectTypeId = 0;
    uint32_t empire = 3;
    bool bracketed = false;
};

// The client's one owner of chat: typed lines become chat messages or chat
// commands (one handler per chat type), command results leave one a frame,
// incoming chat and system lines are formatted and handed to every chat
// window, chat lines can be logged to "chat.log", and the manager owns the
// main, map, extra and snoop chat windows.
//
// Split by topic: state, windows and the HUD's requests here and in
// ClientChatManager.cpp; the handler table, command words, usage and help
// in ClientChatManagerCommands.cpp; typed lines, limits and the pending
// queue in ClientChatManagerInput.cpp; incoming lines and system text in
// ClientChatManagerDisplay.cpp; the chat log and filter settings in
// ClientChatManagerLog.cpp; the client's own commands (help, time, chat files,
// voice, the layout file, the inactivity timeout) in ClientChatManagerClient.cpp.
class ClientChatManager final : public ChatManagerLink {
public:
    // Chat types with a meaning of their own here.
    static constexpr int32_t kChatTypeLocal = 0;
    static constexpr int32_t kChatTypeSystem = 227;
    // A handler's answer: it did everything itself.
    static constexpr int32_t kHandled = 314;
    static constexpr uint32_t kTypeCount = 315;
    // A command line is narrowed into this many bytes, the terminator's
    // place included.
    static constexpr size_t kCommandBufferSize = 1024;
    // Bounds of the formatted system and server texts, in 16-bit units.
    static constexpr size_t kLocalizedCapacity = 2048;
    static constexpr size_t kServerFormatCapacity = 1024;
    static constexpr const char* kLogFileName = "chat.log";
    static constexpr int32_t kOptionLogging = 5;
    static constexpr int32_t kTypeRunChatFile = 309;
    static constexpr int32_t kMaxChatFileDepth = 8;

    using Words = std::vector<std::u16string>;
    // One chat command: (chat type, typed words, text out, recipient out) →
    // the chat type to queue, 0 for a local line, kHandled for nothing.
    using ChatCommandHandler = int32_t (ClientChatManager::*)(int32_t, const Words&,
                                                              std::u16string&, std::u16string&);

    // The one manager; made on first use, initialised once.
    static ClientChatManager& Instance();
    // Tests and shut-down: the next Instance() starts afresh.
    static void DestroyInstance();

    ClientChatManager();
    ~ClientChatManager() override;

    // --- life (ClientChatManager.cpp) ----------------------------------------
    void Initialize();
    // Empties the windows' lines, closes the log, drops pending messages.
    void Shutdown();
    // A world is left: the messages queued for it are dropped and the input
    // line closes; the windows' lines, the log and the settings stay.
    void ResetWorldState();
    // The GM-client flag of the process (the login sets it; never cleared
    // by the program).
    static bool GetGMClient();
    static void SetGMClient(bool on);
    bool IsGMMode() const { return mGMMode; }
    bool IsAnonymous() const { return mAnonymous; }
    bool IsChatFilterOn() const { return mFilterOn; }
    bool IsLogging() const { return mLogging; }
    const std::u16string& GetReplyName() const { return mReplyName; }
    // The time the rate limits count in, whole seconds (system time unless
    // a test sets its own).
    void SetSecondsClock(std::function<int64_t()> clock) { mSecondsClock = std::move(clock); }

    // --- commands (ClientChatManagerCommands.cpp) ----------------------------
    // The command words of the English table and, when given, the language
    // table: "/word" tokens themselves, else the "_cmd", "_cmd1".."_cmd4"
    // keys of each token; a later (higher) chat type takes a word over.
    void BuildCommandWords(const StringTable& english, const StringTable* language);
    const std::map<std::u16string, int32_t>& GetCommandWords() const { return mCommandWords; }
    void ExecuteChatCommand(int32_t chatType, const Words& words);
    bool ShowUsage(int32_t chatType, bool withHelp);
    bool ShowCommandHelp(const std::u16string& word, bool withHelp);
    // The location line: the zone's name and the player's position.
    void ShowLocation();
    static void JoinArguments(std::u16string& text, const Words& words, size_t first);
    // The time command's world time: "h:mm" of a time of day in seconds,
    // truncated, hours modulo 24.
    static std::u16string FormatTimeOfDay(float seconds);
    void QueueMessage(std::unique_ptr<ChatMsg> message);
    size_t GetPendingCount() const { return mPendingMessages.size(); }
    void SetGMMode(bool on);
    void SetAnonymous(bool on);
    void ReportGMLogin(bool on);
    // Whether a chat type has a handler in the table.
    static bool HasHandler(int32_t chatType);
    // The missions' side of the mission commands (null: none installed).
    static void SetMissionLink(ChatMissionLink* link);
    static ChatMissionLink* GetMissionLink();

    // --- typed lines (ClientChatManagerInput.cpp) ----------------------------
    // A typed line on a channel (1 tell .. 8 squad leader); chatType 0 lets
    // the channel choose.
    void ProcessInput(const std::u16string& line, const std::u16string& tellName, int32_t channel,
                      int32_t chatType);
    // A macro shortcut's text, as if typed on the channel.  The text is
    // kept by the server with the shortcut bar, so it runs chat commands
    // but never reaches the engine's console.
    void ProcessMacroLine(const std::u16string& line, int32_t channel);
    // The frame's step: at most one queued message leaves (or shows).
    void SendPendingMessage();
    static void SanitizeOutgoingText(std::u16string& text);
    int32_t FindEmote(const std::u16string& name) override;
    // A macro shortcut from the typed label and text, hung on the cursor
    // until the player drops it on the shortcut bar.
    void CreateMacro(const Words& words);
    static constexpr const char* kMacroShortcutKind = "shortcut_macro";
    // Splits at runs of TAB, LF, CR and SPACE.
    static Words SplitWords(const std::u16string& text);
    // A typed word as the 8-bit names of records, zones and options: each
    // unit below 256 is its byte; any other unit becomes "?", so that a
    // word with other letters never names a record by its low bytes.
    static std::string NarrowWord(const std::u16string& word);
    const ChatRateLimit& GetBroadcastLimit() const { return mBroadcastLimit; }
    void SetRateLimits(const ChatRateLimit& broadcast, const ChatRateLimit& command,
                       const ChatRateLimit& squadLeader);
    // The three limits from the game properties record (broadcast, command
    // channels, squad leader); false, and the limits unchanged, without one.
    bool LoadRateLimits();

    // --- incoming and system text (ClientChatManagerDisplay.cpp) -------------
    void DisplaySystemText(const std::u16string& text) override;
    template <class... Args>
    void DisplayLocalizedText(const char* key, const Args&... args) {
        const WideArg list[] = {WideArg(args)..., WideArg(u"")};
        DisplayLocalizedTextArgs(key, std::span<const WideArg>(list, sizeof...(Args)));
    }
    void DisplayLocalizedTextArgs(const char* key, std::span<const WideArg> args);
    // A message to show: `trusted` is false for lines the client made or
    // looped back itself, which never run the commanding types (exit, fly,
    // speed, spectator, silence, show damage).
    void DisplayChatMessage(ChatMsg& message, bool trusted, const std::u16string* snoopName);
    // The server's fly (128), speed (129) and spectator (130) answers on the
    // player: "on"/"off", or the speed factor (only 1.0 and above counts).
    static constexpr uint32_t kTypeFlyState = 128;
    static constexpr uint32_t kTypeSpeedState = 129;
    static constexpr uint32_t kTypeSpectatorState = 130;
    void ApplyMotionState(uint32_t type, const std::string& state);
    void FormatChatLine(int32_t category, const char* prefixKey, const std::u16string& name,
                        const std::u16string& text, std::u16string& line);
    static void ConvertColourCodes(std::u16string& text);
    void SaveInventoryLayout(const std::string& text);
    // Killer, the weapon's glyph from the main chat pane's font, victim; a
    // suicide (no killer type, or the same character) shows the victim only.
    void DisplayKillLine(const KillLineParty& killer, const KillLineParty& weapon,
                         const KillLineParty& victim);
    void SetInventoryLayoutFile(const std::string& name) { mInventoryLayoutFile = name; }
    void DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) override;
    // What the manager showed as system and chat lines (newest 200 each).
    const std::vector<std::u16string>& GetSystemLines() const { return mSystemLines; }
    struct IncomingLine {
        uint32_t chatType = 0;
        std::u16string name;
        std::u16string text;
    };
    const std::vector<IncomingLine>& GetIncomingLines() const { return mIncomingLines; }
    const std::vector<std::u16string>& GetChatLines() const { return mChatLines; }

    // --- log and filter (ClientChatManagerLog.cpp) ---------------------------
    void WriteChatLog(const std::u16string& line);
    void HandleLoggingCommand(const Words& words);
    void SetLogging(bool on) override;
    void HandleChatFilterCommand(const Words& words);
    void SendChatFilterSettings();
    void ApplyChatFilterSettings(const SetChatFilterMessage& message);

    // --- the windows (ClientChatManager.cpp) ---------------------------------
    // Binds "Chat" and "MapChat" under the HUD page (null: unbinds both).
    void BindChatWindows(UIPage* hudPage);
    // The map chat window on the "MapChat" template itself (no copy).
    bool CreateMapChatWindow();
    void LoadChatLayouts();
    void Update(float seconds);
    void DeleteChatWindows();
    void OpenChatInput(int32_t mode);
    void OpenChatInputWithText(const std::u16string& text);
    void CloseChatInput();
    // The input bar of the window that takes typing (the main one while
    // the map chat window is hidden), its line started with a slash or empty.
    void ActivateChatInput(bool slash);
    void DeactivateChatInput();
    ChatOverlay* FindActiveChatWindow() const;
    bool IsChatInputActive() const { return FindActiveChatWindow() != nullptr; }
    bool HasOpenChatInput() const { return mInputOpen; }
    // What the input box of the window that takes typing holds.
    std::u16string GetInputText() const;
    UIWidget* GetChatWindow() const { return mChat; }
    ChatOverlay* GetPrimaryWindow() const { return mPrimary.get(); }
    ChatOverlayMap* GetMapChatWindow() const { return mMapChatWindow.get(); }
    void RefreshVoiceState() { ++mVoiceRefreshes; }
    // The player's search state (looking for a squad when not 0), shown by
    // the main window's check box.
    void SetSearchState(int32_t state);
    void SetChatIndicator(int32_t value) { SetSearchState(value); }
    // The check box's label: "@LFSM" while the player leads his squad, else
    // "@L" (ClientChatManagerSquads.cpp).
    void RefreshSquadLabel();
    ChatOverlay* CreateExtraChatWindow();
    void CreateExtraChatWindows();
    ChatOverlay* AddChatWindow();
    bool RemoveChatWindow(ChatOverlay* window);
    int32_t GetChatWindowIndex(const ChatOverlay* window) const;
    const std::vector<std::unique_ptr<ChatOverlay>>& GetExtraChatWindows() const {
        return mExtraChatWindows;
    }
    // The map chat window counts as in use while it is bound and shown.
    bool IsMapChatInUse() const;
    void ToggleChatWindows();
    void SetMapChatVisible(bool on);
    // One page of the status pane (first) or the chat pane of the window
    // that takes typing: the map chat window while in use, else the main one.
    void ScrollChatUp(bool firstPane);
    void ScrollChatDown(bool firstPane);
    void StartTell(const std::u16string* name);
    void RefreshChatWindows();
    static int32_t ParseChatLink(const std::u16string& link, std::u16string& rest);
    SnoopOverlay* GetSnoopWindow(const std::u16string& name);
    size_t GetSnoopWindowCount() const { return mSnoopWindows.size(); }
    void SetHud(HUD* hud) { mHud = hud; }

    // ChatManagerLink: what the chat windows ask.  While the player holds a
    // squad: a member of his squad by name, else one of his platoon, with
    // the member's linked soldier (ClientChatManagerSquads.cpp).
    Membership FindSquadMember(const std::u16string& name, GameObject*& avatar) override;
    void SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                       int32_t channel, int32_t flags) override;
    // Through the HUD, which frees and takes back the mouse for typing.
    void RequestChatInput() override;
    void RequestCloseChatInput() override;
    int32_t GetWindowIndex(const ChatOverlay* window) override {
        return GetChatWindowIndex(window);
    }
    void NewChatWindow() override { (void)AddChatWindow(); }
    void CloseChatWindow(ChatOverlay* window) override { (void)RemoveChatWindow(window); }
    int32_t ParseTextLink(const std::u16string& link, std::u16string& name) override {
        return ParseChatLink(link, name);
    }
    // Option 5: chat logging.
    bool IsOptionSet(int32_t option) override { return option == kOptionLogging && mLogging; }
    // The main window's channel, followed by the map chat window.
    void SetMapChannel(int32_t channel) override;
    int32_t GetWindowCount() override { return static_cast<int32_t>(mExtraChatWindowCount); }
    void SetWindowCount(int32_t count) override {
        mExtraChatWindowCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    }
    void SendMessage(NetMessage& message) override;

    int32_t GetFrameSteps() const { return mFrameSteps; }
    int32_t GetVoiceRefreshes() const { return mVoiceRefreshes; }

private:
    // A finished system line (colour and all) to every chat window.
    void AddSystemLine(const std::u16string& line);
    // A line from a member of the player's squad flashes his icon.
    static void FlashSquadIcon(const std::u16string& name);
    // A centre notice's key with a "_sound" twin plays that sound.
    static void PlayNoticeSound(const std::u16string& key);
    // The line a watched player's message makes in his snoop window: the
    // line its row makes here, without the row's acts (dialogs, sounds, state
    // of this player), which belong to the watched player's own client;
    // empty for the rows that show no line.
    std::u16string SnoopLine(const ChatMsg& message);
    // The input box of the map chat window while in use, else the main one's.
    UITextbox* GetTypingBox() const;
    // --- the handlers (ClientChatManagerCommands.cpp) ------------------------
    static const std::array<ChatCommandHandler, kTypeCount>& HandlerTable();
    // The words of "english.str" and "commands_<language>.str".
    void LoadCommandWords();
    int32_t HandleTellCommand(int32_t type, const Words& words, std::u16string& text,
                              std::u16string& recipient);
    // "@CMT_ALARM": the HUD's alarm window.
    int32_t HandleAlarmCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    int32_t HandleNoteCommand(int32_t type, const Words& words, std::u16string& text,
                              std::u16string& recipient);
    int32_t HandleSendWithoutArguments(int32_t type, const Words& words, std::u16string& text,
                                       std::u16string& recipient);
    int32_t HandleSendWithArguments(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    int32_t HandleSendOptionalArguments(int32_t type, const Words& words, std::u16string& text,
                                        std::u16string& recipient);
    int32_t HandleLeaveWorldCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    int32_t HandleChannelCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    int32_t HandleToggleGMCommand(int32_t type, const Words& words, std::u16string& text,
                                  std::u16string& recipient);
    int32_t HandleAnonymousCommand(int32_t type, const Words& words, std::u16string& text,
                                   std::u16string& recipient);
    int32_t HandleLocalOnlyCommand(int32_t type, const Words& words, std::u16string& text,
                                   std::u16string& recipient);
    int32_t HandleInertCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    // --- the client's own commands (ClientChatManagerClient.cpp) ---------------
    // Help, time, version, the profile display, uplink requests and the
    // log, filter and macro words.
    int32_t HandleClientCommand(int32_t type, const Words& words, std::u16string& text,
                                std::u16string& recipient);
    // To the game session's voice client.
    int32_t HandleVoiceCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    // The engine's animation cache listed into "animation_cache.txt".
    int32_t HandleDumpAnimCacheCommand(int32_t type, const Words& words, std::u16string& text,
                                       std::u16string& recipient);
    // Each line of a content file, as if typed; files run files at most
    // kMaxChatFileDepth deep.
    int32_t HandleRunChatFileCommand(int32_t type, const Words& words, std::u16string& text,
                                     std::u16string& recipient);
    // The file (a plain name in the user's folder) the server's layout
    // text goes to; sent on as type 94.
    int32_t HandleInventoryLayoutCommand(int32_t type, const Words& words, std::u16string& text,
                                         std::u16string& recipient);
    // GM only: the UI's inactivity timeout, in milliseconds.
    int32_t HandleInactivityTimeoutCommand(int32_t type, const Words& words, std::u16string& text,
                                           std::u16string& recipient);
    // --- argument-checked senders (ClientChatManagerChecked.cpp) -----------
    // One row per type: the argument count, a GM client or player avatar
    // where needed, and the usage given back when the count is wrong.
    static void CheckedSenderTypes(std::vector<int32_t>& types);
    int32_t HandleCheckedSendCommand(int32_t type, const Words& words, std::u16string& text,
                                     std::u16string& recipient);
    // Writes "assets.txt", then sends the type.
    int32_t HandleListAssetsCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    int32_t HandleDamageFrameCommand(int32_t type, const Words& words, std::u16string& text,
                                     std::u16string& recipient);
    // GM client only.
    int32_t HandleWorldEventCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    int32_t HandleZureModuleCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    // --- social (ClientChatManagerSocial.cpp) ---------------------------------
    int32_t HandleReplyCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    int32_t HandleEmoteCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    // Outfit requests; kick and leave go through the outfit window.
    int32_t HandleOutfitCommand(int32_t type, const Words& words, std::u16string& text,
                                std::u16string& recipient);
    int32_t HandleSoundHornsCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    // Hide helmet, hat, shades and earpiece: battle rank 24 and up.
    int32_t HandleAppearanceToggleCommand(int32_t type, const Words& words, std::u16string& text,
                                          std::u16string& recipient);
    // --- who and warp (ClientChatManagerWho.cpp) ------------------------------
    int32_t HandleWhoCommand(int32_t type, const Words& words, std::u16string& text,
                             std::u16string& recipient);
    int32_t HandleWarpCommand(int32_t type, const Words& words, std::u16string& text,
                              std::u16string& recipient);
    // The command-rank query: rank digit, a space and the zone number.
    bool BuildWhoRankQuery(std::u16string& text, const Words& words);
    // --- character and target (ClientChatManagerCharacter.cpp) --------------
    int32_t HandleCreateCommand(int32_t type, const Words& words, std::u16string& text,
                                std::u16string& recipient);
    int32_t HandleSuperCreateCommand(int32_t type, const Words& words, std::u16string& text,
                                     std::u16string& recipient);
    int32_t HandleRespawnAmsCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    // Set health and set armor; a chosen target sends 80 or 81.
    int32_t HandleSetHealthCommand(int32_t type, const Words& words, std::u16string& text,
                                   std::u16string& recipient);
    int32_t HandleSetAmmoCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    int32_t HandleToggleSpectatorCommand(int32_t type, const Words& words, std::u16string& text,
                                         std::u16string& recipient);
    int32_t HandleSuicideCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    int32_t HandleDestroyCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    int32_t HandleSpeedCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    int32_t HandleBlackOpsCommand(int32_t type, const Words& words, std::u16string& text,
                                  std::u16string& recipient);
    int32_t HandleGrantImprintCommand(int32_t type, const Words& words, std::u16string& text,
                                      std::u16string& recipient);
    int32_t HandleExperienceDistributionCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient);
    // --- zones and properties (ClientChatManagerZone.cpp) ---------------------
    int32_t HandleZoneCommand(int32_t type, const Words& words, std::u16string& text,
                              std::u16string& recipient);
    // Zone start and zone stop.
    int32_t HandleZoneStartCommand(int32_t type, const Words& words, std::u16string& text,
                                   std::u16string& recipient);
    int32_t HandleZoneLockCommand(int32_t type, const Words& words, std::u16string& text,
                                  std::u16string& recipient);
    // Both overrides: 172 needs three words, 173 four.
    int32_t HandlePropertyOverrideCommand(int32_t type, const Words& words, std::u16string& text,
                                          std::u16string& recipient);
    int32_t HandlePropertyQueryCommand(int32_t type, const Words& words, std::u16string& text,
                                       std::u16string& recipient);
    int32_t HandleSetBaseResourcesCommand(int32_t type, const Words& words, std::u16string& text,
                                          std::u16string& recipient);
    int32_t HandleSetVehicleResourcesCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient);
    // --- reports (ClientChatManagerReports.cpp) --------------------------------
    int32_t HandleIncentivesCommand(int32_t type, const Words& words, std::u16string& text,
                                    std::u16string& recipient);
    int32_t HandleEmpireIncentivesCommand(int32_t type, const Words& words, std::u16string& text,
                                          std::u16string& recipient);
    int32_t HandleHideSpectatorCommand(int32_t type, const Words& words, std::u16string& text,
                                       std::u16string& recipient);
    int32_t HandleFirstTimeEventsCommand(int32_t type, const Words& words, std::u16string& text,
                                         std::u16string& recipient);
    // --- the mission commands (ClientChatManagerMissions.cpp) -----------------
    int32_t HandleStartMissionCommand(int32_t type, const Words& words, std::u16string& text,
                                      std::u16string& recipient);
    int32_t HandleResetMissionCommand(int32_t type, const Words& words, std::u16string& text,
                                      std::u16string& recipient);
    int32_t HandleCancelMissionCommand(int32_t type, const Words& words, std::u16string& text,
                                       std::u16string& recipient);
    int32_t HandleCompleteMissionCommand(int32_t type, const Words& words, std::u16string& text,
                                         std::u16string& recipient);
    int32_t HandleGotoMissionStepCommand(int32_t type, const Words& words, std::u16string& text,
                                         std::u16string& recipient);
    int32_t HandleShowMissionTriggersCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient);
    // "on" by the localized "@ToggleOn", else off; no word flips `current`.
    static bool ToggleWord(const Words& words, bool current);
    // --- squads and platoons (ClientChatManagerSquads.cpp) -------------------
    // Requests of the client squad handler, one per named player.
    int32_t HandleSquadCommand(int32_t type, const Words& words, std::u16string& text,
                               std::u16string& recipient);
    int32_t HandlePlatoonCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    // The friends and ignore lists (ClientChatManagerFriends.cpp): no word
    // asks for the list, "add" or "remove" and names change it.
    int32_t HandleFriendsCommand(int32_t type, const Words& words, std::u16string& text,
                                 std::u16string& recipient);
    // --- the zone markers (ClientChatManagerMarkers.cpp) ----------------------
    // "@CMT_PAINTBALL": add, remove and list the zone's floating labels.
    int32_t HandlePaintballCommand(int32_t type, const Words& words, std::u16string& text,
                                   std::u16string& recipient);
    // The localized add or remove word of a list command (the English words
    // also count), or neither.
    enum class ListWord { kNone, kAdd, kRemove };
    static ListWord MatchListWord(const std::u16string& word);

    // --- sending (ClientChatManagerInput.cpp) --------------------------------
    // To the world session; without a connection the session shows it here
    // as if the server had sent it, and such a loop-back is not trusted.
    void SendToWorld(ChatMsg& message);
    // Whether the world server's session is connected (else the client
    // plays offline).
    static bool IsWorldConnected();
    bool IsAvatarSilenced() const;
    int64_t NowSeconds() const;

    // --- display (ClientChatManagerDisplay.cpp) ------------------------------
    void AddToChatWindows(const ChatMsg& line, bool store);
    void ShowChatLine(uint32_t chatType, const std::u16string& name, const std::u16string& line);
    std::u16string ExpandText(const std::u16string& text);
    // Row 45: the server's text is an argument of a fixed format, never a
    // format itself.
    std::u16string FormatServerText(const std::u16string& text, const std::u16string& name);
    void CloseLogFile();

    // Flags.
    bool mInitialized = false;
    bool mGMMode = false;
    bool mAnonymous = false;
    bool mFilterOn = true;
    bool mLogging = false;
    // Set while the manager's own message is handed to the session, whose
    // offline loop-back shows it here at once.
    bool mSendingOwn = false;
    // Set while a line that came back from the server (a macro's text) is
    // processed: it may not run console commands.
    bool mStoredLine = false;

    std::u16string mReplyName;
    std::map<std::u16string, int32_t> mCommandWords;
    int mLogFile = -1;
    bool mLogFailureReported = false;
    std::deque<std::unique_ptr<ChatMsg>> mPendingMessages;
    std::string mInventoryLayoutFile;
    // Chat files running inside one another, and whether a chain went too
    // deep (its one error line is shown).
    int32_t mChatFileDepth = 0;
    bool mChatFileTooDeep = false;
    // Set while zone start and stop run the zone command, whose own usage
    // then stays quiet.
    bool mQuietZoneUsage = false;
    ChatRateLimit mBroadcastLimit{5, 10};
    ChatRateLimit mCommandLimit{5, 10};
    ChatRateLimit mSquadLeaderLimit{3, 10};
    // Whether the limits came from the game properties (or a test): the
    // manager may be made before the property records are loaded.
    bool mRateLimitsLoaded = false;
    std::function<int64_t()> mSecondsClock;

    // Windows.
    UIPage* mHudPage = nullptr;
    UIWidget* mChat = nullptr;
    std::unique_ptr<ChatOverlay> mPrimary;
    std::unique_ptr<ChatOverlayMap> mMapChatWindow;
    std::vector<std::unique_ptr<ChatOverlay>> mExtraChatWindows;
    uint32_t mExtraChatWindowCount = 0;
    std::vector<std::unique_ptr<SnoopOverlay>> mSnoopWindows;
    HUD* mHud = nullptr;
    bool mInputOpen = false;

    std::vector<std::u16string> mSystemLines;
    std::vector<std::u16string> mChatLines;
    std::vector<IncomingLine> mIncomingLines;
    int32_t mFrameSteps = 0;
    int32_t mVoiceRefreshes = 0;
};
