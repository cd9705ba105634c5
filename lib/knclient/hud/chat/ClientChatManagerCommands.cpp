// The chat manager's command side: the handler table by chat type, the
// command words of the string tables, permission, usage and help, and the
// handlers that only reshape the typed words into an outgoing message.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/ChatFilter.h"
#include "knshare/social/ChatMessageInfo.h"

namespace {
namespace FILE_LOCAL {

using Handler = ClientChatManager::ChatCommandHandler;

// Security flag of the debug group; help "debug" lists these, help "gm"
// the other flagged types.
constexpr int32_t kDebugSecurityFlag = 18;
constexpr int32_t kTypeGMTell = 40;
constexpr int32_t kTypeTell = 32;
constexpr int32_t kTypeNote = 41;
constexpr int32_t kTypeGMToggle = 66;
constexpr int32_t kTypeAnonymous = 67;
constexpr int32_t kTypeAlarm = 233;
constexpr int32_t kTypePaintball = 307;
constexpr int32_t kTypeChatLog = 236;
constexpr int32_t kTypeFilter = 239;

// Types of each handler; several types share one handler.
struct Binding {
    Handler handler;
    // The list doesn't own its numbers; the array behind it lives as long as the `bindings` array
    // in HandlerTable, which is read into the table before it goes.
    std::initializer_list<int32_t> types;
};

// Both ends are included: 240 to 241 binds two types. Earlier entries are overwritten and the
// index isn't checked, so the range has to lie inside the table.
void Bind(std::array<Handler, kChatMessageTypeCount>& table, Handler handler, int32_t first,
          int32_t last) {
    for (int32_t type = first; type <= last; ++type) {
        table[static_cast<size_t>(type)] = handler;
    }
}

// A limit's ring holds one time per message: a count from the records past
// this would only grow it without purpose (and a server override could make
// it huge), and a window past the 32-bit range would wrap negative and count
// no message at all.
constexpr uint32_t kMaxLimitMessages = 4096;

// Cuts a limit from the game records down to a range that ChatRateLimit can work with: 10000
// messages become 4096, with a warning, and 4294967295 seconds become 2147483647, without one.
void ResetLimit(ChatRateLimit& limit, uint32_t count, uint32_t seconds) {
    if (count > kMaxLimitMessages) {
        klog::Warning("ClientChatManager", "LoadRateLimits",
                      "A chat limit of %u messages is cut to %u", count, kMaxLimitMessages);
        count = kMaxLimitMessages;
    }
    limit.Reset(count, static_cast<int32_t>(std::min<uint32_t>(seconds, INT32_MAX)));
}

std::u16string Lower(const char16_t* text) {
    return text != nullptr ? ToLowerWide(std::u16string(text)) : std::u16string();
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the table -----------------------------------------------------------------

const std::array<ClientChatManager::ChatCommandHandler, ClientChatManager::kTypeCount>&
ClientChatManager::HandlerTable() {
    // Built once, on the first call, and shared by every manager; C++ runs the initializer of a
    // local static a single time even with several threads.
    static const std::array<ChatCommandHandler, kTypeCount> table = [] {
        using M = ClientChatManager;
        // The braces set each entry to null, which is how HasHandler recognises a type with no
        // handler.
        std::array<ChatCommandHandler, kTypeCount> t{};
        const FILE_LOCAL::Binding bindings[] = {
            {&M::HandleTellCommand, {32, 40}},
            {&M::HandleNoteCommand, {41}},
            {&M::HandleSendWithArguments,
             {38,  42,  51,  52,  53,  69,  70,  90,  103, 109, 116, 123, 124,
              125, 127, 131, 137, 138, 139, 140, 141, 142, 143, 155, 158, 163,
              174, 175, 176, 179, 180, 183, 184, 190, 191, 194, 200}},
            {&M::HandleDamageFrameCommand, {120, 121}},
            {&M::HandleWorldEventCommand, {181, 182}},
            {&M::HandleZureModuleCommand, {218, 219}},
            {&M::HandleListAssetsCommand, {204}},
            {&M::HandleWhoCommand, {55}},
            {&M::HandleWarpCommand, {161}},
            {&M::HandleAppearanceToggleCommand, {62, 63, 64, 65}},
            {&M::HandleReplyCommand, {244, 296}},
            {&M::HandleEmoteCommand, {238}},
            {&M::HandleSoundHornsCommand, {252}},
            {&M::HandleCreateCommand, {75}},
            {&M::HandleSuperCreateCommand, {83}},
            {&M::HandleRespawnAmsCommand, {85}},
            {&M::HandleSetHealthCommand, {104, 105}},
            {&M::HandleSetAmmoCommand, {111}},
            {&M::HandleSuicideCommand, {108}},
            {&M::HandleToggleSpectatorCommand, {130}},
            {&M::HandleDestroyCommand, {68}},
            {&M::HandleSpeedCommand, {129}},
            {&M::HandleBlackOpsCommand, {159}},
            {&M::HandleGrantImprintCommand, {160}},
            {&M::HandleExperienceDistributionCommand, {209}},
            {&M::HandleZoneCommand, {185}},
            {&M::HandleZoneStartCommand, {186, 187}},
            {&M::HandleZoneLockCommand, {188, 189}},
            {&M::HandlePropertyOverrideCommand, {172, 173}},
            {&M::HandlePropertyQueryCommand, {206}},
            {&M::HandleSetBaseResourcesCommand, {79}},
            {&M::HandleSetVehicleResourcesCommand, {82}},
            {&M::HandleIncentivesCommand, {249}},
            {&M::HandleEmpireIncentivesCommand, {193}},
            {&M::HandleHideSpectatorCommand, {250}},
            {&M::HandleFirstTimeEventsCommand, {93}},
            {&M::HandleLeaveWorldCommand, {47, 48, 49, 50, 61}},
            {&M::HandleSendWithoutArguments,
             {56, 57, 58, 59, 60, 72, 73, 97, 122, 132, 133, 165, 177, 178, 192, 210}},
            {&M::HandleSendOptionalArguments,
             {77, 78, 136, 162, 164, 195, 196, 197, 198, 208, 211,
              // The fixed-type senders send their arguments whatever their
              // number, which is this handler's rule.
              74, 84, 87, 95, 126, 135}},
            {&M::HandleChannelCommand, {33, 34, 35, 36, 37, 39}},
            {&M::HandleToggleGMCommand, {FILE_LOCAL::kTypeGMToggle}},
            {&M::HandleAnonymousCommand, {FILE_LOCAL::kTypeAnonymous}},
            {&M::HandleClientCommand,
             {220, 234, 235, FILE_LOCAL::kTypeChatLog, 237, FILE_LOCAL::kTypeFilter, 242, 243, 245,
              246, 247, 248, 298, 299, 300, 303, 304, 305, 306}},
            {&M::HandleDumpAnimCacheCommand, {308}},
            {&M::HandleRunChatFileCommand, {kTypeRunChatFile}},
            {&M::HandleInventoryLayoutCommand, {94}},
            {&M::HandleInactivityTimeoutCommand, {207}},
            {&M::HandleLocalOnlyCommand, {89, 91, 96, 106, 166, 167, 168, 169, 202, 203, 205}},
            {&M::HandleInertCommand, {251, 301, 302}},
            {&M::HandleStartMissionCommand, {212}},
            {&M::HandleResetMissionCommand, {213}},
            {&M::HandleCancelMissionCommand, {214}},
            {&M::HandleCompleteMissionCommand, {215}},
            {&M::HandleGotoMissionStepCommand, {216}},
            {&M::HandleShowMissionTriggersCommand, {217}},
            {&M::HandleAlarmCommand, {FILE_LOCAL::kTypeAlarm}},
            {&M::HandlePaintballCommand, {FILE_LOCAL::kTypePaintball}},
        };
        // Later writes win: these lists go in first, then the ranges, then the argument-checked
        // rows. A type entered in two places takes the handler written last, with no warning.
        for (const FILE_LOCAL::Binding& binding : bindings) {
            for (const int32_t type : binding.types) {
                t[static_cast<size_t>(type)] = binding.handler;
            }
        }
        FILE_LOCAL::Bind(t, &M::HandleChannelCommand, 3, 31);
        FILE_LOCAL::Bind(t, &M::HandleVoiceCommand, 281, 295);
        FILE_LOCAL::Bind(t, &M::HandleSquadCommand, 253, 261);
        FILE_LOCAL::Bind(t, &M::HandlePlatoonCommand, 262, 268);
        FILE_LOCAL::Bind(t, &M::HandleFriendsCommand, 240, 241);
        FILE_LOCAL::Bind(t, &M::HandleOutfitCommand, 269, 280);
        std::vector<int32_t> checked;
        CheckedSenderTypes(checked);
        for (const int32_t type : checked) {
            t[static_cast<size_t>(type)] = &M::HandleCheckedSendCommand;
        }
        return t;
    }();
    return table;
}

// The test for a negative type comes before the cast to size_t, which would turn -1 into a huge
// index. ExecuteChatCommand relies on this check before it indexes the table.
bool ClientChatManager::HasHandler(int32_t chatType) {
    return chatType >= 0 && chatType < static_cast<int32_t>(kTypeCount) &&
           HandlerTable()[static_cast<size_t>(chatType)] != nullptr;
}

// Does its work once; a second call returns immediately. The rate limits can fail to load, when
// there is no session or no game properties, and the result is kept in `mRateLimitsLoaded`,
// because calling this method again would not retry them.
void ClientChatManager::Initialize() {
    if (mInitialized) {
        return;
    }
    mInitialized = true;
    (void)HandlerTable();
    ChatFilter::Get().Load();
    LoadCommandWords();
    mRateLimitsLoaded = LoadRateLimits();
}

// Sets all three limits or none: the record is tested before the first one is touched, and false
// tells the caller that the old limits still stand.
bool ClientChatManager::LoadRateLimits() {
    SessionFace* game = HUDSession();
    const GameProperties* record = game != nullptr ? game->GetGameProperties() : nullptr;
    if (record == nullptr) {
        return false;
    }
    FILE_LOCAL::ResetLimit(mBroadcastLimit, record->broadcastSpamCount,
                           record->broadcastSpamSeconds);
    FILE_LOCAL::ResetLimit(mCommandLimit, record->zoneSpamCount, record->zoneSpamSeconds);
    FILE_LOCAL::ResetLimit(mSquadLeaderLimit, record->squadleaderSpamCount,
                           record->squadleaderSpamSeconds);
    return true;
}

// Fills the word map from the English table and, for another language, from that one too. Both
// tables are temporary; BuildCommandWords keeps its own copies of the words, so the tables can go
// when this method returns.
void ClientChatManager::LoadCommandWords() {
    StringTable english;
    // A missing file isn't fatal: the tokens that begin with a slash still become command words,
    // and so do the words of the other language.
    if (!english.ParseFile("english.str")) {
        klog::Info("ClientChatManager", "Initialize", "No english.str: no English command words");
    }
    const ClientSettings* settings = Services::Get<ClientSettings>();
    const std::string language = settings != nullptr ? settings->language : std::string("en");
    std::unique_ptr<StringTable> local;
    if (language != "en") {
        local = std::make_unique<StringTable>();
        if (!local->Load("commands", language)) {
            local.reset();
        }
    }
    BuildCommandWords(english, local.get());
}

// Maps each lower-case command word to its chat type, starting from an empty map so that a rebuild
// leaves no old words. Types are visited in rising order and a later write replaces an earlier
// one, so a word shared by two types ends up with the higher.
void ClientChatManager::BuildCommandWords(const StringTable& english, const StringTable* language) {
    mCommandWords.clear();
    for (uint32_t type = 0; type < kTypeCount; ++type) {
        const char* token = GetChatTokenFromChatType(type);
        if (token == nullptr || token[0] == '\0') {
            continue;
        }
        const auto chatType = static_cast<int32_t>(type);
        if (token[0] == '/') {
            mCommandWords[ToLowerWide(ToWideString(token))] = chatType;
            continue;
        }
        for (const StringTable* table : {&english, language}) {
            if (table == nullptr) {
                continue;
            }
            // Up to five words per table: for a token X the keys are X_cmd, X_cmd1, X_cmd2, X_cmd3
            // and X_cmd4. A missing or empty entry is skipped and the later ones are still tried.
            for (int32_t n = 0; n <= 4; ++n) {
                char key[160];
                if (n == 0) {
                    std::snprintf(key, sizeof key, "%s_cmd", token);
                } else {
                    std::snprintf(key, sizeof key, "%s_cmd%d", token, n);
                }
                const char16_t* word = table->FindString(key);
                if (word != nullptr && word[0] != u'\0') {
                    // Stored in lower case because ShowCommandHelp lowers the typed word before it
                    // looks it up.
                    mCommandWords[FILE_LOCAL::Lower(word)] = chatType;
                }
            }
        }
    }
}

// --- running a command -----------------------------------------------------------

void ClientChatManager::ExecuteChatCommand(int32_t chatType, const Words& words) {
    const auto type = static_cast<uint32_t>(chatType);
    // Permission is tested before the handler: a flagged type gives the same refusal to a player
    // without a game-master client whether or not anything is bound to it.
    if (GetSecurityFlagFromChatType(type) != 0 && !GetGMClient()) {
        DisplaySystemText(u"@no_permission");
        return;
    }
    if (!HasHandler(chatType)) {
        DisplayLocalizedText("@ChatErrInvalidCommand");
        return;
    }
    std::u16string text;
    std::u16string recipient;
    // The result is the type to send and may differ from the typed one (99 can come back as 156).
    // Refusals that return kChatTypeLocal are queued too, with a usage or an empty text; only
    // kHandled ends here.
    const int32_t result =
        (this->*HandlerTable()[static_cast<size_t>(chatType)])(chatType, words, text, recipient);
    if (result == kHandled) {
        return;
    }
    auto message = std::make_unique<ChatMsg>();
    message->mChatType = static_cast<uint32_t>(result);
    message->SetWideText(text);
    if (!recipient.empty()) {
        message->mName = recipient;
    }
    QueueMessage(std::move(message));
}

// Takes ownership and keeps the order of arrival; null is ignored, so the queue holds no empty
// entries.
void ClientChatManager::QueueMessage(std::unique_ptr<ChatMsg> message) {
    if (message != nullptr) {
        mPendingMessages.push_back(std::move(message));
    }
}

// Returns true only when a usage text was found and shown. Permission is tested here as well
// because help can name a flagged type without that type passing through ExecuteChatCommand.
bool ClientChatManager::ShowUsage(int32_t chatType, bool withHelp) {
    const auto type = static_cast<uint32_t>(chatType);
    if (GetSecurityFlagFromChatType(type) != 0 && !GetGMClient()) {
        DisplaySystemText(u"@no_permission");
        return false;
    }
    const char* token = GetChatTokenFromChatType(type);
    if (token == nullptr || token[0] == '\0') {
        return false;
    }
    StringTable& strings = StringTable::GetInstance();
    // The keys grow from the token: X_usage, then X_help. The help is looked up only after a usage
    // was found, so a command that has help alone gets the unknown-usage line.
    const std::string usageKey = std::string(token) + "_usage";
    if (const char16_t* usage = strings.FindString(usageKey.c_str())) {
        DisplaySystemText(usage);
        if (withHelp) {
            const std::string helpKey = std::string(token) + "_help";
            if (const char16_t* help = strings.FindString(helpKey.c_str())) {
                DisplaySystemText(help);
            }
        }
        return true;
    }
    const char* name = GetChatNameFromChatType(type);
    DisplayLocalizedText("@ChatUnknownUsage", ToWideString(name != nullptr ? name : ""));
    return false;
}

// A known command word wins over the two group names, so "gm" and "debug" are tried as groups only
// when the map has no such word. Without a game-master client a group name falls through to the
// unknown-command line.
bool ClientChatManager::ShowCommandHelp(const std::u16string& word, bool withHelp) {
    const std::u16string lower = ToLowerWide(word);
    auto found = mCommandWords.find(lower);
    if (found != mCommandWords.end()) {
        const auto type = static_cast<uint32_t>(found->second);
        // Flagged commands show their help text even when the caller asked for the usage alone.
        return ShowUsage(found->second, withHelp || GetSecurityFlagFromChatType(type) != 0);
    }
    const bool gm = lower == u"gm";
    if ((gm || lower == u"debug") && GetGMClient()) {
        for (uint32_t type = 0; type < kTypeCount; ++type) {
            const int32_t flag = GetSecurityFlagFromChatType(type);
            // Flag 0 is in neither list, flag 18 only under "debug", and each other flag only
            // under "gm".
            const bool listed = gm ? flag != 0 && flag != FILE_LOCAL::kDebugSecurityFlag
                                   : flag == FILE_LOCAL::kDebugSecurityFlag;
            if (listed) {
                (void)ShowUsage(static_cast<int32_t>(type), withHelp);
            }
        }
        return true;
    }
    DisplayLocalizedText("@ChatUnknownCommand", word);
    return false;
}

// Appends to `text`, so callers pass it empty. The words "/t", "Bob", "hi", "there" with `first` 2
// add "hi there"; when `first` is at or past the end nothing is added.
void ClientChatManager::JoinArguments(std::u16string& text, const Words& words, size_t first) {
    for (size_t i = first; i < words.size(); ++i) {
        if (i > first) {
            text += u' ';
        }
        text += words[i];
    }
}

// Without an argument the state flips. With one, only the string table's word for "on", in upper
// or lower case, gives true; each other word, a misspelt one too, gives false.
bool ClientChatManager::ToggleWord(const Words& words, bool current) {
    if (words.size() < 2) {
        return !current;
    }
    return ToLowerWide(words[1]) ==
           FILE_LOCAL::Lower(StringTable::GetInstance().Lookup("@ToggleOn"));
}

// Changes the local state and queues the message together, even when the mode was already set. The
// message says "on" or "off" in English whatever the player's language. HandleTellCommand reads
// `mGMMode` to choose the tell type.
void ClientChatManager::SetGMMode(bool on) {
    mGMMode = on;
    auto message = std::make_unique<ChatMsg>();
    message->mChatType = FILE_LOCAL::kTypeGMToggle;
    message->SetWideText(on ? u"on" : u"off");
    QueueMessage(std::move(message));
}

// Shared by the anonymous command and ReportGMLogin, so that both change the flag and queue the
// message in one step.
void ClientChatManager::SetAnonymous(bool on) {
    mAnonymous = on;
    auto message = std::make_unique<ChatMsg>();
    message->mChatType = FILE_LOCAL::kTypeAnonymous;
    message->SetWideText(on ? u"on" : u"off");
    QueueMessage(std::move(message));
}

void ClientChatManager::ReportGMLogin(bool on) {
    if (!GetGMClient()) {
        return;
    }
    SetAnonymous(on);
    DisplaySystemText(on ? u"@AnonymousEnabled" : u"@AnonymousDisabled");
}

// --- the handlers ----------------------------------------------------------------

int32_t ClientChatManager::HandleTellCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient) {
    // Game masters may send while silenced. For others the refusal comes before the usage, and
    // kHandled means that no message is queued.
    if (!GetGMClient() && IsAvatarSilenced()) {
        DisplaySystemText(u"@silence_silenced");
        return kHandled;
    }
    if (words.size() < 3) {
        StringTable::GetInstance().CopyString("@CMT_TELL_usage", text);
        return kChatTypeLocal;
    }
    // Both routes need a game-master client: the type 40 command itself, or a plain tell while
    // game-master mode is on. Without one, type 40 goes out as 32.
    const bool gm = GetGMClient() && (type == FILE_LOCAL::kTypeGMTell || mGMMode);
    JoinArguments(text, words, 2);
    SanitizeOutgoingText(text);
    // ExecuteChatCommand copies this into the message's `mName`; the name is left out of the text,
    // which starts at the third word.
    recipient = words[1];
    return gm ? FILE_LOCAL::kTypeGMTell : FILE_LOCAL::kTypeTell;
}

// Follows HandleTellCommand in its silence check and three-word minimum, but has one outgoing
// type, so `type` is not read.
int32_t ClientChatManager::HandleNoteCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient) {
    (void)type;
    if (!GetGMClient() && IsAvatarSilenced()) {
        DisplaySystemText(u"@silence_silenced");
        return kHandled;
    }
    if (words.size() < 3) {
        StringTable::GetInstance().CopyString("@CMT_NOTE_usage", text);
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 2);
    recipient = words[1];
    return FILE_LOCAL::kTypeNote;
}

int32_t ClientChatManager::HandleSendWithoutArguments(int32_t type, const Words& words,
                                                      std::u16string& text,
                                                      std::u16string& recipient) {
    (void)words, (void)recipient;
    text.clear();
    return type;
}

int32_t ClientChatManager::HandleSendWithArguments(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    (void)recipient;
    // The player can get two answers: ShowUsage displays its line at once, and the
    // invalid-arguments text goes into the queued local message.
    if (words.size() < 2) {
        (void)ShowUsage(type, false);
        StringTable::GetInstance().CopyString("@ChatErrInvalidArguments", text);
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    return type;
}

// Refuses nothing: the bare command goes out with the text as it came in, which ExecuteChatCommand
// passes empty.
int32_t ClientChatManager::HandleSendOptionalArguments(int32_t type, const Words& words,
                                                       std::u16string& text,
                                                       std::u16string& recipient) {
    (void)recipient;
    JoinArguments(text, words, 1);
    return type;
}

int32_t ClientChatManager::HandleLeaveWorldCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    (void)recipient;
    JoinArguments(text, words, 1);
    SessionFace* game = HUDSession();
    Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    // The uncloak call comes before the message is queued, and only when the avatar has no parent
    // object. With no session or avatar the command is still sent.
    if (avatar != nullptr && avatar->GetParent() == nullptr) {
        (void)game->Respawn().UncloakPlayer();
    }
    return type;
}

// Hands the words back to ProcessInput with the channel's type and without the command word.
// ProcessInput deals with the line from there, so nothing is left for ExecuteChatCommand to queue;
// a bare command ends silently.
int32_t ClientChatManager::HandleChannelCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    (void)text, (void)recipient;
    if (words.size() < 2) {
        return kHandled;
    }
    std::u16string line;
    JoinArguments(line, words, 1);
    // The same limits, silence and channel rules as a line typed in that
    // channel's window.
    ProcessInput(line, std::u16string(), 2, type);
    return kHandled;
}

int32_t ClientChatManager::HandleToggleGMCommand(int32_t type, const Words& words,
                                                 std::u16string& text, std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    // SetGMMode has already queued the message, so the kHandled below keeps ExecuteChatCommand
    // from adding a second one. The display reads the member after the change.
    SetGMMode(ToggleWord(words, mGMMode));
    DisplaySystemText(mGMMode ? u"@ToggleGMEnabled" : u"@ToggleGMDisabled");
    return kHandled;
}

int32_t ClientChatManager::HandleAnonymousCommand(int32_t type, const Words& words,
                                                  std::u16string& text, std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    SetAnonymous(ToggleWord(words, mAnonymous));
    DisplaySystemText(mAnonymous ? u"@AnonymousEnabled" : u"@AnonymousDisabled");
    return kHandled;
}

int32_t ClientChatManager::HandleAlarmCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    (void)type, (void)words, (void)text, (void)recipient;
    if (mHud != nullptr) {
        mHud->ShowAlarm();
    }
    return kHandled;
}

// Not quite silent: ExecuteChatCommand still queues a local message with an empty text.
// HandleInertCommand, in contrast, queues nothing.
int32_t ClientChatManager::HandleLocalOnlyCommand(int32_t type, const Words& words,
                                                  std::u16string& text, std::u16string& recipient) {
    (void)type, (void)words, (void)recipient;
    text.clear();
    return kChatTypeLocal;
}

// Being bound is the whole effect: these types escape the invalid-command answer that
// ExecuteChatCommand gives to a type without a handler.
int32_t ClientChatManager::HandleInertCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    (void)type, (void)words, (void)text, (void)recipient;
    return kHandled;
}
