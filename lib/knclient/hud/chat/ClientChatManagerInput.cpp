// Typed lines: commands through the handler table, chat through the
// channel's chat type, rate limits and silence; the pending queue that lets
// one handler result leave a frame; the clean-up of outgoing text.
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "core/engine3d/CommandParser.h"
#include "core/text/WideText.h"
#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ShortcutTable.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// Turns one typed or stored line into either a command call or an outgoing ChatMsg. ProcessInput
// trims and cuts the line, then looks a slash line up in mCommandWords and falls back to the
// console. Other text gets a chat type, passes the silence, squad leader and rate checks, is
// cleaned by SanitizeOutgoingText and leaves through SendToWorld, which also serves the pending
// queue. Two flags carry context through nested calls, mStoredLine for macro lines and mSendingOwn
// for the loop-back, and both get their earlier value back afterwards.
constexpr int32_t kTypeBroadcast = 3;
constexpr int32_t kTypeCommand = 4;
constexpr int32_t kTypeOutfit = 27;
constexpr int32_t kTypePlatoon = 28;
constexpr int32_t kTypeSquad = 30;
constexpr int32_t kTypeSquadLeader = 31;
constexpr int32_t kTypeBlackOps = 33;
// A macro's label and text are cut to these lengths.
constexpr size_t kMacroLabelLength = 3;
constexpr size_t kMacroTextLength = 256;
// The shortcut kind of a macro on the shortcut bar.
constexpr int32_t kMacroShortcut = 1;

bool IsSeparator(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// Chat type and GM variant of a chat window's channel (1..8); type 0 for
// any other channel.
struct ChannelRow {
    int32_t type;
    int32_t gmType;
};
// Indexed by channel - 1, so the row order is the channel numbering. Channel 7 reads row 6: type
// 3, or 34 for a GM client in GM mode. A gmType of 0 means the row keeps its normal type.
constexpr ChannelRow kChannels[] = {
    {32, 40}, {26, 39}, {30, 0}, {27, 0}, {kTypeCommand, 0}, {28, 0}, {kTypeBroadcast, 34}, {31, 0},
};

// ProcessInput uses the answer for the command limit, the command silence and the privileged
// switch, so adding a type here affects all three.
bool IsCommandChannelType(int32_t type) {
    return type == kTypeCommand || type == 5 || type == 7 || (type >= 9 && type <= 25);
}

// FindEmote returns the position in this table, so moving or inserting an entry renumbers the
// emotes after it.
const char* const kEmoteKeys[] = {
    "@EmoteCharge",    "@EmoteHalt",         "@EmoteNod",      "@EmoteStinky",     "@EmoteWave",
    "@EmoteBow",       "@EmoteCabbagepatch", "@EmoteCheer",    "@EmoteChestthump", "@EmoteChoking",
    "@EmoteDunno",     "@EmoteFistup",       "@EmoteFollowme", "@EmoteHelp",       "@EmoteLaugh",
    "@EmoteMove",      "@EmoteNo",           "@EmoteRoundup",  "@EmoteSalute",     "@EmoteSorry",
    "@EmoteSpreadout", "@EmoteThumbsdown",
};

// The engine's console runs the text (8-bit, as typed after the slash);
// false when no console is running or no command took the line.  A typed
// line is one console line: a line end in it (a macro's text may hold one)
// ends what is run.
bool ExecuteConsoleCommand(std::string text) {
    engine3d::CommandParser* console = engine3d::CommandParser::GetGlobal();
    if (console == nullptr) {
        return false;
    }
    const size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) {
        text.resize(end);
    }
    return console->ExecuteText(text);
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Runs of separators count as one gap and those at the ends add nothing, so no returned word is
// empty: "/a  b " gives "/a" and "b". Text made of separators alone gives an empty list.
ClientChatManager::Words ClientChatManager::SplitWords(const std::u16string& text) {
    Words words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && FILE_LOCAL::IsSeparator(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !FILE_LOCAL::IsSeparator(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// One byte comes out per UTF-16 unit, so the length stays the same. A unit of 256 or more becomes
// '?', which makes a surrogate pair two question marks.
std::string ClientChatManager::NarrowWord(const std::u16string& word) {
    std::string out;
    out.reserve(word.size());
    for (const char16_t unit : word) {
        out.push_back(unit < 256 ? static_cast<char>(static_cast<unsigned char>(unit)) : '?');
    }
    return out;
}

void ClientChatManager::SetRateLimits(const ChatRateLimit& broadcast, const ChatRateLimit& command,
                                      const ChatRateLimit& squadLeader) {
    mBroadcastLimit.Reset(broadcast.mMaxMessages, broadcast.mWindowSeconds);
    mCommandLimit.Reset(command.mMaxMessages, command.mWindowSeconds);
    mSquadLeaderLimit.Reset(squadLeader.mMaxMessages, squadLeader.mWindowSeconds);
    // Keeps ProcessInput from calling LoadRateLimits later and replacing these values.
    mRateLimitsLoaded = true;
}

// A clock set in mSecondsClock replaces the system time. It must count in seconds, as the windows
// of the limits do.
int64_t ClientChatManager::NowSeconds() const {
    return mSecondsClock ? mSecondsClock() : static_cast<int64_t>(std::time(nullptr));
}

bool ClientChatManager::IsAvatarSilenced() const {
    const Avatar* avatar = FILE_LOCAL::PlayerAvatar();
    return avatar != nullptr && avatar->IsSilenced();
}

// A non-zero chatType wins over channel, and tellName is used only for channel 1 with chatType 0.
// A line that fails several checks gets just the first notice, in the order silence, command
// silence, squad leader, rate limit.
void ClientChatManager::ProcessInput(const std::u16string& line, const std::u16string& tellName,
                                     int32_t channel, int32_t chatType) {
    if (line.empty()) {
        return;
    }
    size_t start = 0;
    while (start < line.size() && FILE_LOCAL::IsSeparator(line[start])) {
        ++start;
    }
    // The command path worked on a fixed buffer of this size; longer lines
    // are cut here, so nothing past it is ever read or copied.
    std::u16string trimmed = line.substr(start, kCommandBufferSize - 1);
    if (trimmed.empty()) {
        return;
    }
    if (trimmed[0] == u'/') {
        const Words words = SplitWords(trimmed);
        if (words.empty()) {
            return;
        }
        if (mCommandWords.empty()) {
            // Made before the packs were open: the words are read now.
            LoadCommandWords();
        }
        // The lookup key is the lower-case first word with its slash still on it.
        auto found = mCommandWords.find(ToLowerWide(words[0]));
        if (found != mCommandWords.end()) {
            ExecuteChatCommand(found->second, words);
            return;
        }
        // No chat word: the player's line is a command of the engine's
        // console.
        if (!mStoredLine && FILE_LOCAL::ExecuteConsoleCommand(NarrowWord(trimmed.substr(1)))) {
            return;
        }
        DisplayLocalizedText("@ChatUnknownCommand", trimmed);
        return;
    }
    // Tried again with each chat line until LoadRateLimits reports success. Slash lines have
    // returned before this point.
    if (!mRateLimitsLoaded) {
        mRateLimitsLoaded = LoadRateLimits();
    }
    auto message = std::make_unique<ChatMsg>();
    int32_t type = chatType;
    bool commandChannel = false;
    if (type != 0) {
        commandChannel = FILE_LOCAL::IsCommandChannelType(type);
    } else if (channel >= 1 && channel <= 8) {
        const FILE_LOCAL::ChannelRow& row = FILE_LOCAL::kChannels[channel - 1];
        const bool gm = mGMMode && GetGMClient() && row.gmType != 0;
        type = gm ? row.gmType : row.type;
        commandChannel = type == FILE_LOCAL::kTypeCommand;
        if (channel == 1) {
            message->mName = tellName;
        }
    }
    const Avatar* avatar = FILE_LOCAL::PlayerAvatar();
    if (avatar != nullptr && avatar->TestFlag(GameObject::kFlagPrivileged) &&
        (commandChannel || type == FILE_LOCAL::kTypeBroadcast)) {
        // Clearing commandChannel along with the new type takes the line past both the command
        // limit and the command silence below. An avatar silence still stops it, since this type
        // is not exempt.
        type = FILE_LOCAL::kTypeBlackOps;
        commandChannel = false;
    }
    ChatRateLimit* limit = nullptr;
    if (type == FILE_LOCAL::kTypeBroadcast) {
        limit = &mBroadcastLimit;
    } else if (commandChannel && type != FILE_LOCAL::kTypeCommand) {
        // Type 4 counts as a command channel but is left out here, so it has no rate limit, while
        // types 5, 7 and 9 to 25 share this one.
        limit = &mCommandLimit;
    } else if (type == FILE_LOCAL::kTypeSquadLeader) {
        limit = &mSquadLeaderLimit;
    }
    // Accept is asked ahead of the silence and squad leader checks, so a line they refuse has
    // already been put to the limiter. The notice waits until those checks have passed.
    const bool limited = limit != nullptr && !limit->Accept(NowSeconds());
    const bool exempt = type == FILE_LOCAL::kTypeSquad || type == FILE_LOCAL::kTypePlatoon ||
                        type == FILE_LOCAL::kTypeOutfit;
    SessionFace* game = HUDSession();
    if (!GetGMClient() && avatar != nullptr && avatar->IsSilenced() && !exempt) {
        DisplaySystemText(u"@silence_silenced");
        return;
    }
    if (game != nullptr && game->Respawn().IsCommandChatSilenced() && commandChannel) {
        DisplaySystemText(u"@command_silence_silenced");
        return;
    }
    if (type == FILE_LOCAL::kTypeSquadLeader) {
        const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
        if (squads == nullptr || !squads->IsLocalSquadLeader()) {
            DisplaySystemText(u"@cmt_squadleader_notsquadleader");
            return;
        }
    }
    // limited can be true only when limit is set, so the pointer needs no check of its own here.
    if (limited) {
        if (mHud != nullptr) {
            mHud->ShowVoiceSpam(limit->mMaxMessages, static_cast<uint32_t>(limit->mWindowSeconds));
        }
        return;
    }
    SanitizeOutgoingText(trimmed);
    message->SetWideText(trimmed);
    message->mChatType = static_cast<uint32_t>(type);
    SendToWorld(*message);
}

// While the mark is set, an unknown slash word is reported instead of being handed to the console.
// The earlier value is restored rather than cleared, so a nested macro line leaves the mark of the
// outer one in place.
void ClientChatManager::ProcessMacroLine(const std::u16string& line, int32_t channel) {
    const bool wasStored = std::exchange(mStoredLine, true);
    ProcessInput(line, std::u16string(), channel, 0);
    mStoredLine = wasStored;
}

// At most one message leaves per call, oldest first. It is moved out before pop_front destroys its
// slot, and is off the queue before it is sent or shown.
void ClientChatManager::SendPendingMessage() {
    if (mPendingMessages.empty()) {
        return;
    }
    std::unique_ptr<ChatMsg> message = std::move(mPendingMessages.front());
    mPendingMessages.pop_front();
    if (message->mChatType != static_cast<uint32_t>(kChatTypeLocal)) {
        SendToWorld(*message);
    } else {
        DisplayChatMessage(*message, false, nullptr);
    }
}

// A message without a name goes out as type and text; a named one goes as a whole, so the name
// travels with it, or is shown locally when there is no connection. Without a world session the
// host takes it upstream, and without a host nothing is sent.
void ClientChatManager::SendToWorld(ChatMsg& message) {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr;
    // While this runs, whatever the session shows at once is its offline
    // loop-back of this very message.
    const bool wasSending = std::exchange(mSendingOwn, true);
    if (world != nullptr) {
        if (message.mName.empty()) {
            world->SendChat(message.mChatType, ChatWideText(message));
        } else if (world->IsConnected()) {
            (void)world->SendMessage(message);
        } else {
            DisplayChatMessage(message, false, nullptr);
        }
    } else if (host != nullptr) {
        host->SendUpstream(message);
    }
    mSendingOwn = wasSending;
}

// A colour code that ParseColor accepts is cut, 8 units with its backslash; a backslash before any
// other '#' stays; the rest are doubled. In "a\b" the backslash at 1 becomes two and the search
// resumes at 3, so the inserted one is not doubled again.
void ClientChatManager::SanitizeOutgoingText(std::u16string& text) {
    size_t p = text.find(u'\\');
    while (p != std::u16string::npos) {
        UIColor colour;
        if (p + 8 <= text.size() &&
            UIUtils::ParseColor(std::u16string_view(text).substr(p + 1, 7), colour)) {
            text.erase(p, 8);
            // Searching from p itself catches a second code that has just moved up into the place
            // of the first.
            p = text.find(u'\\', p);
        } else if (p + 1 < text.size() && text[p + 1] == u'#') {
            p = text.find(u'\\', p + 1);
        } else {
            text.insert(p, 1, u'\\');
            p = text.find(u'\\', p + 2);
        }
    }
}

// Compares in lower case with the localized texts. The first match wins, and -1 means no emote has
// that name.
int32_t ClientChatManager::FindEmote(const std::u16string& name) {
    const std::u16string lower = ToLowerWide(name);
    StringTable& strings = StringTable::GetInstance();
    for (size_t i = 0; i < std::size(FILE_LOCAL::kEmoteKeys); ++i) {
        if (ToLowerWide(strings.Lookup(FILE_LOCAL::kEmoteKeys[i])) == lower) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// words[1] is the label and the text starts at words[2]. Too long a label or text brings a notice,
// but the macro is still made from the cut form: the label "HEAL" becomes "HEA".
void ClientChatManager::CreateMacro(const Words& words) {
    if (mHud == nullptr || mHud->GetDragAndDropManager() == nullptr) {
        return;
    }
    HUDDragAndDropManager& drag = *mHud->GetDragAndDropManager();
    if (drag.HasObjectInHand()) {
        DisplayLocalizedText("@MacroErrInventoryObjectInHand");
        return;
    }
    std::u16string label = words.size() > 1 ? words[1] : std::u16string();
    if (label.size() > FILE_LOCAL::kMacroLabelLength) {
        DisplayLocalizedText("@MacroErrMacroLabelTooLong");
    }
    std::u16string text;
    JoinArguments(text, words, 2);
    if (text.size() > FILE_LOCAL::kMacroTextLength) {
        DisplayLocalizedText("@MacroErrMacroTooLong");
    }
    Shortcut macro;
    macro.position = 0;
    macro.kind = FILE_LOCAL::kMacroShortcut;
    macro.name = kMacroShortcutKind;
    macro.label = label.substr(0, FILE_LOCAL::kMacroLabelLength);
    macro.text = text.substr(0, FILE_LOCAL::kMacroTextLength);
    drag.BeginShortcutDrag(macro);
}
