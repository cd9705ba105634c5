// The chat commands that act on the client itself: the clock and version
// lines, help, the profile display, the uplink requests, voice commands,
// chat files, the inventory layout file, the inactivity timeout and the
// animation cache listing.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "game_engine/Engine3d.h"
#include "game_engine/TimeOfDayCycle.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/parts/KorvaneGameVoice.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/AdnetConsoleWindow.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/session/KorvaneGlobals.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneTable.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kTypeChatLog = 236;
constexpr int32_t kTypeCreateMacro = 237;
constexpr int32_t kTypeFilter = 239;
constexpr int32_t kTypeHelp = 242;
constexpr int32_t kTypeLocation = 243;
constexpr int32_t kTypeTime = 245;
constexpr int32_t kTypeTimedHelp = 246;
constexpr int32_t kTypeToggleStats = 247;
constexpr int32_t kTypeVersion = 248;
constexpr int32_t kTypeShowProfile = 298;
constexpr int32_t kTypeShowTerrainMap = 299;
constexpr int32_t kTypeTactical = 300;
constexpr int32_t kTypeAppeal = 234;
constexpr int32_t kTypeBugReport = 235;
// The four uplink types must stay consecutive and in this order, because HandleClientCommand
// subtracts this one from the type to index its table of kinds.
constexpr int32_t kTypeUplinkFriendly = 303;
constexpr int32_t kTypeUplinkEnemy = 304;
constexpr int32_t kTypeUplinkEmpBlast = 305;
constexpr int32_t kTypeUplinkResetTimers = 306;
constexpr int32_t kTypeInventoryLayout = 94;
constexpr int32_t kTypeDebugAdnet = 220;
// The privilege level that opens the advertising console.
constexpr uint32_t kAdnetConsolePrivilege = 10000;
// The version the version command reports.
constexpr int32_t kVersion[] = {3, 15, 84};

// Wall-clock seconds as the local "h:mm:ss".
std::u16string WallTimeText(uint32_t wallSeconds) {
    const auto when = static_cast<std::time_t>(wallSeconds);
    std::tm local{};
    // localtime_r gives null when the time can't be broken down into a date; `local` then holds
    // nothing to print, so a fixed text is returned.
    if (localtime_r(&when, &local) == nullptr) {
        return u"0:00:00";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(local.tm_hour),
                  static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec));
    return ToWideString(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// Shows the zone name and the player's position as one system line; with no session or no player
// object it shows nothing. After the null test on `player`, `game` is known to be set too, since
// `player` can only come from it.
void ClientChatManager::ShowLocation() {
    SessionFace* game = HUDSession();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return;
    }
    const Vector3d& at = player->GetPosition();
    char position[96];
    std::snprintf(position, sizeof position, "%.0f %.0f %.0f", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    const char* zoneKey = GetZoneLabelKey(game->GetZone());
    StringTable& strings = StringTable::GetInstance();
    // A zone without a label key leaves its part of the line empty and the position is still
    // shown. The two strings are kept in locals because FormatText is given their raw pointers.
    const std::u16string zone = zoneKey != nullptr ? strings.Lookup(zoneKey) : std::u16string();
    const std::u16string where = ToWideString(position);
    std::u16string line;
    FormatText(line, strings.Lookup("@ChatLocFormat"), zone.c_str(), where.c_str());
    DisplaySystemText(line);
}

// Turns seconds into h:mm and drops the odd seconds: 45000 gives 12:30. The hour wraps, so 86400
// reads 0:00 and not 24:00.
std::u16string ClientChatManager::FormatTimeOfDay(float seconds) {
    // Negative input and NaN both fail the comparison and become 0; converting a negative float
    // such as -5 to an unsigned integer would be undefined.
    const auto t = seconds > 0.0f ? static_cast<uint32_t>(seconds) : 0u;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", (t / 3600) % 24, (t / 60) % 60);
    return ToWideString(text);
}

// Returns kHandled on each path, so ExecuteChatCommand queues nothing for these types; the uplink
// requests are sent from inside their case. `mHud` may be null, and the cases that use it then do
// nothing.
int32_t ClientChatManager::HandleClientCommand(int32_t type, const Words& words,
                                               std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)text, (void)recipient;
    switch (type) {
        case kTypeChatLog:
            HandleLoggingCommand(words);
            break;
        case kTypeCreateMacro:
            CreateMacro(words);
            break;
        case kTypeFilter:
            HandleChatFilterCommand(words);
            break;
        case kTypeHelp:
            // Typing /gm asks for the help on "gm" whatever follows it. Otherwise a second word
            // asks about that command, and the bare help command opens the HUD's topic.
            if (!words.empty() && words[0] == u"/gm") {
                (void)ShowCommandHelp(u"gm", false);
            } else if (words.size() > 1) {
                (void)ShowCommandHelp(words[1], false);
            } else if (mHud != nullptr) {
                mHud->ShowHelpTopic("ChatCommands");
            }
            break;
        case kTypeTime: {
            const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
            // Without an engine the time of day reads 0:00. Without a clock the wall time is
            // second 0 of the epoch in the local zone, which need not read 0:00:00.
            const float day = engine != nullptr ? engine->GetTimeOfDayCycle().GetTime() : 0.0f;
            const GameClock* clock = GameClock::Get();
            DisplayLocalizedText("@ShowTime", FormatTimeOfDay(day),
                                 WallTimeText(clock != nullptr ? clock->wallSeconds : 0));
            break;
        }
        case kTypeLocation:
            ShowLocation();
            break;
        case kTypeTimedHelp:
            if (words.size() == 2 && mHud != nullptr) {
                (void)TimedHelpManager::Instance().PlayHelp(
                    InternName(NarrowWord(words[1]).c_str()), true);
            }
            break;
        case kTypeVersion:
            DisplayLocalizedText("@ShowVersion", ToWideString(std::to_string(kVersion[0]).c_str()),
                                 ToWideString(std::to_string(kVersion[1]).c_str()),
                                 ToWideString(std::to_string(kVersion[2]).c_str()));
            break;
        case kTypeShowProfile:
            if (ClientSettings* settings = Services::Get<ClientSettings>()) {
                // Exclusive or flips this one bit and leaves the other system flags alone, so a
                // second command undoes the first.
                settings->systemFlags ^= ClientSettings::kSystemProfileDisplay;
            }
            break;
        case kTypeShowTerrainMap:
            break;
        case kTypeToggleStats:
            // The connection and frame-rate readout.
            if (mHud != nullptr) {
                mHud->TogglePerformanceWindow();
            }
            break;
        case kTypeTactical:
            if (mHud != nullptr) {
                mHud->ToggleTacticalDisplay();
            }
            break;
        case kTypeDebugAdnet:
            // Only hides or shows a debug window; the server decides every
            // request made from it.
            if (mHud != nullptr && gKorvaneGlobals.GetPrivilegeLevel() >= kAdnetConsolePrivilege) {
                (void)AdnetConsoleWindow::Show(mHud->GetHUDPage());
            }
            break;
        case kTypeAppeal:
            if (mHud != nullptr) {
                mHud->OpenAppeal();
            }
            break;
        case kTypeBugReport:
            if (mHud != nullptr) {
                mHud->ShowBugReport();
            }
            break;
        case kTypeUplinkFriendly:
        case kTypeUplinkEnemy:
        case kTypeUplinkEmpBlast:
        case kTypeUplinkResetTimers: {
            // Indexed by the distance from 303: 303 gives kind 0, 304 gives 1, 305 gives 3 and 306
            // gives 8. A new uplink case needs an entry here, or the index runs past the end.
            static constexpr uint32_t kKinds[] = {0, 1, 3, 8};
            const uint32_t kind = kKinds[type - kTypeUplinkFriendly];
            // The reset names no value: the request's own default goes.
            UplinkRequest request(kind, 0.0f, 0.0f, type == kTypeUplinkResetTimers ? 1 : 0);
            SendMessage(request);
            break;
        }
        default:
            // The windows these rows open are the HUD's to add.
            klog::Info("ClientChatManager", "HandleClientCommand",
                       "Chat type %d has no window on this HUD yet", type);
            break;
    }
    return kHandled;
}

// The voice chat part receives the whole word list, command word included, so its argument
// positions are those of `words`. The command ends there: kHandled keeps ExecuteChatCommand from
// queuing a message as well.
int32_t ClientChatManager::HandleVoiceCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    (void)text, (void)recipient;
    SessionFace* game = HUDSession();
    if (game == nullptr) {
        return kHandled;
    }
    std::vector<std::string> narrow;
    narrow.reserve(words.size());
    for (const std::u16string& word : words) {
        std::string out;
        (void)ToNarrowString(word, out);
        narrow.push_back(std::move(out));
    }
    game->VoiceChat().HandleVoiceCommand(static_cast<uint32_t>(type), narrow);
    return kHandled;
}

int32_t ClientChatManager::HandleDumpAnimCacheCommand(int32_t type, const Words& words,
                                                      std::u16string& text,
                                                      std::u16string& recipient) {
    (void)type, (void)words, (void)text, (void)recipient;
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        engine->WriteAnimationCache();
    }
    return kHandled;
}

// Plays a content file line by line through ProcessInput. A line can itself run a chat file and so
// come back here before this call has ended; `mChatFileDepth` counts the runs that are open, and
// `mChatFileTooDeep` tells all of them to stop.
int32_t ClientChatManager::HandleRunChatFileCommand(int32_t type, const Words& words,
                                                    std::u16string& text,
                                                    std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    if (words.size() < 2) {
        return kHandled;
    }
    // A chat file may run chat files; a chain deeper than this is a loop.
    if (mChatFileDepth >= kMaxChatFileDepth) {
        // The flag also keeps the message to one per chain. Once it is set, the loops of the outer
        // files end too, so a file that runs itself twice can't branch out into ever more runs.
        if (!mChatFileTooDeep) {
            mChatFileTooDeep = true;
            DisplayLocalizedText("@ChatFileTooDeep");
        }
        return kHandled;
    }
    const std::string name = NarrowWord(words[1]);
    // Only a content name: a typed path never leaves the content.
    if (!platform::os::IsSafeContentName(name)) {
        DisplayLocalizedText("@ChatFileBadName", words[1]);
        return kHandled;
    }
    AssetFile file(InternName(name.c_str()), false);
    if (!file.IsLoaded()) {
        return kHandled;
    }
    const std::string bytes(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    // The flag may be left over from an earlier chain that went too deep; still set, it would keep
    // the loop below from reading a single line. Depth 0 means that no other run is open and
    // relying on it.
    if (mChatFileDepth == 0) {
        mChatFileTooDeep = false;
    }
    // Raised only after the last early return, so the decrement at the end matches it.
    ++mChatFileDepth;
    size_t start = 0;
    while (start < bytes.size() && !mChatFileTooDeep) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        // Files with CRLF line ends would otherwise pass the carriage return on as part of the
        // text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // As if typed: commands run, other lines are said on the area
        // channel.
        ProcessInput(ToWideString(line), std::u16string(), 2, 0);
        // Steps over the newline. An empty line in the middle of the file is still handed on,
        // while a final newline adds no extra line, because `start` then equals the size.
        start = end + 1;
    }
    --mChatFileDepth;
    return kHandled;
}

// Records the file name for the layout, then sends the request with an empty text; the name itself
// is not part of the message. A refused name returns before SetInventoryLayoutFile, so this call
// leaves the earlier choice alone.
int32_t ClientChatManager::HandleInventoryLayoutCommand(int32_t type, const Words& words,
                                                        std::u16string& text,
                                                        std::u16string& recipient) {
    (void)type, (void)recipient;
    text.clear();
    if (words.size() > 2) {
        DisplayLocalizedText("@CMT_INVENTORYLAYOUT_usage");
        return kChatTypeLocal;
    }
    if (words.size() == 2) {
        const std::string name = NarrowWord(words[1]);
        // The server's layout text is written to this file in the user's
        // folder: a plain name only.
        if (!platform::os::IsSafeContentName(name)) {
            DisplayLocalizedText("@CMT_INVENTORYLAYOUT_usage");
            return kChatTypeLocal;
        }
        SetInventoryLayoutFile(name);
    } else {
        SetInventoryLayoutFile(std::string());
    }
    return FILE_LOCAL::kTypeInventoryLayout;
}

// Without a game-master client or a UI the command ends silently. Both accepted forms end in the
// same acknowledgement, which reads the timeout back from the UI and so shows the value in force.
int32_t ClientChatManager::HandleInactivityTimeoutCommand(int32_t type, const Words& words,
                                                          std::u16string& text,
                                                          std::u16string& recipient) {
    (void)text, (void)recipient;
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (!GetGMClient() || ui == nullptr) {
        return kHandled;
    }
    if (words.size() < 2) {
        ui->ResetIdleTimeout();
    } else {
        std::string digits;
        (void)ToNarrowString(words[1], digits);
        // Base from the prefix: "0x10" is 16, "010" is 8; read in the C
        // locale whatever the user's.
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
        // earlier call would reject a good number.
        errno = 0;
        // `end` shows where reading stopped: at the start for "abc", before the x for "50x", and
        // both are refused. 4294967295 is the largest value accepted; -1 and 4294967296 are not.
        const long long value = std::strtoll(digits.c_str(), &end, 0);
        // Not a whole number of milliseconds (or out of range): the usage,
        // and the timeout stays.
        if (end == digits.c_str() || *end != '\0' || errno == ERANGE || value < 0 ||
            value > 0xFFFFFFFFll) {
            (void)ShowUsage(type, false);
            return kHandled;
        }
        ui->SetIdleTimeout(static_cast<uint32_t>(value));
    }
    DisplayLocalizedText("@CMT_INACTIVITYTIMEOUT_ack",
                         ToWideString(std::to_string(ui->GetIdleTimeout()).c_str()));
    return kHandled;
}
