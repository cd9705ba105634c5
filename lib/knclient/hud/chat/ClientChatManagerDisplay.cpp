// Incoming chat and system text: every chat message the player sees passes
// DisplayChatMessage, which makes it a coloured chat line, a system line, a
// notice or a state change by its chat type.
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "core/text/Utf8.h"
#include "core/text/WideText.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ChatOverlayMap.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/SnoopOverlay.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/social/ChatFilter.h"
#include "knshare/social/Outfit.h"
#include "platform/os/File.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Colour categories of chat lines (entries of the colour table).
enum Category : int32_t {
    kDefault = 0,
    kOpen = 1,
    kBroadcast = 2,
    kTell = 3,
    kSquad = 4,
    kSquadLeader = 5,
    kOutfit = 6,
    kCommand = 7,
    kPlatoon = 8,
    kPlatoonLeader = 9,
    kGameMaster = 10,
};
// The palette of "\#N" codes starts at this colour-table entry.
constexpr int32_t kPaletteBase = 36;
constexpr uint32_t kTypeVoice = 54;
constexpr uint32_t kTypeSystem = 227;
// The centre notices of these types hold this long, then fade.
constexpr uint32_t kNoticeHoldMs = 2000;
constexpr float kNoticeFade = 2.0f;
// Kept lines for the record of what was shown.
constexpr size_t kKeptLines = 200;
// A dialog of type 71 can only be dismissed by its own script.
constexpr const char* kLockedDialogScript =
    "Enabled = false\nParent.Cancel.Enabled = false\nui_hidedialog";
constexpr const char* kPlainDialogScript = "ui_hidedialog";
// The kill line's glyph when the weapon has none of its own.
constexpr const char* kSuicideGlyph = "suicide";

// The types whose sender's squad icon does not flash: echoes of our own
// tells, voice macros, the inventory layout and the centre keys.
bool FlashesSquadIcon(uint32_t type) {
    return type != 43 && type != 44 && type != kTypeVoice && type != 94 && type != 225 &&
           type != 226;
}

// A dialog in the UI module's standard message dialog.
void ShowModuleDialog(const std::u16string& text, const char* script) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        ui->ShowScriptDialog(text, script, false);
    }
}

// The kill line's party colours by empire (any other empire: white).
const char16_t* KillLineColour(uint32_t empire) {
    static constexpr const char16_t* kColours[] = {u"#DE4E4E", u"#6572D6", u"#92579E"};
    return empire < 3 ? kColours[empire] : u"#FFFFFF";
}
// The kill line's parts are cut to these (units, terminator included).
constexpr size_t kKillPartySize = 512;
constexpr size_t kKillLineSize = 1024;

std::u16string CutTo(std::u16string text, size_t size) {
    if (text.size() >= size) {
        text.resize(size - 1);
    }
    return text;
}

// The type name of an object type number; empty for 0 or an unknown one.
std::string ObjectTypeName(uint32_t typeId) {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr || typeId == 0 ||
        typeId >= static_cast<uint32_t>(objects->GetTypeCount())) {
        return std::string();
    }
    const StringRef& name = objects->GetTypeNameAt(typeId);
    return name.IsNull() ? std::string() : std::string(name.c_str());
}

// A party's coloured name; its type's localized name when it has none.
std::u16string KillPartyText(const KillLineParty& party) {
    std::u16string name = party.name;
    if (name.empty()) {
        const std::string type = ObjectTypeName(party.objectTypeId);
        if (!type.empty()) {
            name = StringTable::GetInstance().Lookup(("@" + type).c_str());
        }
    }
    if (name.empty()) {
        return std::u16string();
    }
    std::u16string text = u"\\" + std::u16string(KillLineColour(party.empire));
    text += party.bracketed ? u"[" + name + u"]" : name;
    return CutTo(std::move(text), kKillPartySize);
}

// The name of the building an outfit has bound as its base; empty without.
std::u16string OutfitBaseName(int32_t outfitId) {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const Outfit* outfit = outfits != nullptr ? outfits->FindOutfit(outfitId) : nullptr;
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (outfit == nullptr || outfit->GetBaseZone() == 0 || zones == nullptr) {
        return std::u16string();
    }
    return zones->GetBuildingName(static_cast<uint32_t>(outfit->GetBaseZone()),
                                  outfit->GetBaseBuilding());
}

// How a chat type is shown as a chat line: its colour category and the key
// of its prefix (null: none).
struct LineRow {
    uint32_t first;
    uint32_t last;
    int32_t category;
    const char* prefix;
};
constexpr LineRow kLineRows[] = {
    {3, 3, kBroadcast, "@chat_prefix_broadcast"},
    {4, 4, kCommand, "@chat_prefix_command"},
    {5, 5, kCommand, "@chat_prefix_global"},
    {6, 6, kCommand, "@chat_prefix_report"},
    {7, 7, kCommand, "@chat_prefix_home"},
    {8, 8, kCommand, "@chat_prefix_station"},
    {23, 23, kCommand, "@chat_prefix_zone_8_prime"},
    {24, 24, kCommand, "@chat_prefix_zone_9"},
    {25, 25, kCommand, "@chat_prefix_zone_10"},
    {33, 33, kCommand, "@chat_prefix_blackops"},
    {26, 26, kOpen, nullptr},
    {27, 27, kOutfit, "@chat_prefix_outfit"},
    {28, 28, kPlatoon, "@chat_prefix_platoon"},
    {29, 29, kPlatoonLeader, "@chat_prefix_platoonleader"},
    {30, 30, kSquad, "@chat_prefix_squad"},
    {31, 31, kSquadLeader, "@chat_prefix_squadleader"},
    {32, 32, kTell, "@chat_prefix_tell"},
    {34, 34, kGameMaster, "@chat_prefix_gmbroadcast"},
    {35, 37, kGameMaster, "@chat_prefix_gmempire"},
    {38, 38, kGameMaster, "@chat_prefix_gm"},
    {39, 39, kGameMaster, "@chat_prefix_gmopen"},
    {40, 40, kGameMaster, "@chat_prefix_gmtell"},
    {41, 41, kGameMaster, "@chat_prefix_note"},
    {42, 42, kGameMaster, "@chat_prefix_gm"},
    {43, 43, kGameMaster, "@chat_prefix_gmtellecho"},
    {44, 44, kTell, "@chat_prefix_tellecho"},
    {238, 238, kDefault, nullptr},
};

const LineRow* FindLineRow(uint32_t type, std::string& prefix) {
    if (type >= 9 && type <= 22) {
        static const LineRow kNumbered[] = {{9, 14, kCommand, nullptr},
                                            {15, 22, kCommand, nullptr}};
        const bool cavern = type <= 14;
        prefix = cavern ? "@chat_prefix_cavern_" + std::to_string(type - 8)
                        : "@chat_prefix_zone_" + std::to_string(type - 14);
        return &kNumbered[cavern ? 0 : 1];
    }
    for (const LineRow& row : kLineRows) {
        if (type >= row.first && type <= row.last) {
            prefix = row.prefix != nullptr ? row.prefix : "";
            return &row;
        }
    }
    return nullptr;
}

std::u16string Colour(int32_t category) {
    return u"\\" + ColorManager::Instance().GetColorString(category);
}

bool ChatColoursAllowed() {
    const Settings* settings = Settings::PeekInstance();
    return settings != nullptr && settings->GetBool("game chat colors");
}

template <class T>
void Keep(std::vector<T>& lines, T line) {
    lines.push_back(std::move(line));
    if (lines.size() > kKeptLines) {
        lines.erase(lines.begin());
    }
}

// A plain name in the user's configuration folder ($XDG_CONFIG_HOME/korvane,
// else ~/.config/korvane), which is made when missing.
std::string UserConfigPath(const std::string& name) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder =
        xdg != nullptr && xdg[0] != '\0'
            ? std::filesystem::path(xdg)
            : std::filesystem::path(home != nullptr ? home : ".") / ".config";
    folder /= "korvane";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return (folder / name).string();
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

std::u16string ClientChatManager::ExpandText(const std::u16string& text) {
    std::u16string out;
    (void)StringTable::GetInstance().ExpandInto(text, out);
    return out;
}

void ClientChatManager::DisplaySystemText(const std::u16string& text) {
    AddSystemLine(FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text));
}

void ClientChatManager::AddSystemLine(const std::u16string& line) {
    FILE_LOCAL::Keep(mSystemLines, line);
    ChatMsg message;
    message.mChatType = FILE_LOCAL::kTypeSystem;
    message.SetWideText(line);
    AddToChatWindows(message, false);
}

void ClientChatManager::DisplayLocalizedTextArgs(const char* key, std::span<const WideArg> args) {
    std::u16string out(kLocalizedCapacity, u'\0');
    const int written = StringTable::GetInstance().FormatArgs(out.data(), out.size(), key, args);
    out.resize(written < 0 ? std::u16string_view(out.c_str()).size()
                           : static_cast<size_t>(written));
    DisplaySystemText(out);
}

void ClientChatManager::AddToChatWindows(const ChatMsg& line, bool store) {
    if (mPrimary != nullptr) {
        mPrimary->AddMessage(line, store);
    }
    for (const auto& window : mExtraChatWindows) {
        window->AddMessage(line, store);
    }
    if (mMapChatWindow != nullptr) {
        mMapChatWindow->AddMessage(line, store);
    }
}

void ClientChatManager::FormatChatLine(int32_t category, const char* prefixKey,
                                       const std::u16string& name, const std::u16string& text,
                                       std::u16string& line) {
    line = FILE_LOCAL::Colour(category);
    if (prefixKey != nullptr && prefixKey[0] != '\0') {
        line += StringTable::GetInstance().Lookup(prefixKey);
        if (!name.empty()) {
            line += u' ';
        }
    }
    if (!name.empty()) {
        line += name + u": ";
    }
    std::u16string body = text;
    ConvertColourCodes(body);
    if (mFilterOn) {
        (void)ChatFilter::Get().Apply(body);
    }
    line += body;
}

void ClientChatManager::ConvertColourCodes(std::u16string& text) {
    const bool allowed = FILE_LOCAL::ChatColoursAllowed();
    size_t p = text.find(u"\\#");
    while (p != std::u16string::npos) {
        if (p + 2 >= text.size() || std::iswspace(static_cast<wint_t>(text[p + 2])) != 0) {
            // A bare "\#": the backslash shows as itself.
            text.insert(p, 1, u'\\');
            p = text.find(u"\\#", p + 3);
            continue;
        }
        const char16_t digit = text[p + 2];
        int32_t value = 0;
        if (digit >= u'0' && digit <= u'9') {
            value = digit - u'0';
        } else if (digit >= u'a' && digit <= u'f') {
            value = digit - u'a' + 10;
        } else if (digit >= u'A' && digit <= u'F') {
            value = digit - u'A' + 10;
        }
        std::u16string replacement;
        if (allowed) {
            replacement =
                u"\\" + ColorManager::Instance().GetColorString(FILE_LOCAL::kPaletteBase + value);
        }
        text.replace(p, 3, replacement);
        p = text.find(u"\\#", p + replacement.size());
    }
}

std::u16string ClientChatManager::FormatServerText(const std::u16string& text,
                                                   const std::u16string& name) {
    // Only a text of our own table may format the name in; any other text
    // (the server's, another player's) is shown as it is.
    std::string key;
    if (!text.empty() && text[0] == u'@' && ToNarrowString(text, key) &&
        StringTable::GetInstance().HasString(key.c_str())) {
        std::u16string out(kServerFormatCapacity, u'\0');
        const int written =
            StringTable::GetInstance().Format(out.data(), out.size(), key.c_str(), name);
        out.resize(written < 0 ? std::u16string_view(out.c_str()).size()
                               : static_cast<size_t>(written));
        return out;
    }
    return ExpandText(text).substr(0, kServerFormatCapacity - 1);
}

void ClientChatManager::DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) {
    ChatMsg copy;
    copy.mChatType = message.mChatType;
    copy.mName = message.mName;
    copy.mThirdText = message.mThirdText;
    copy.mTime = message.mTime;
    if (message.IsWide()) {
        copy.SetWideText(ChatWideText(message));
    } else {
        copy.SetText(message.GetNarrowText());
    }
    if (extra != nullptr && message.GetOpcode() != SnoopMsg::kOpcode) {
        copy.SetWideText(ChatWideText(message) + *extra);
    }
    if (message.mChatType != FILE_LOCAL::kTypeVoice) {
        // A voice macro comes back as the line the HUD's menu makes of it.
        FILE_LOCAL::Keep(mIncomingLines,
                         IncomingLine{message.mChatType, message.mName, ChatWideText(copy)});
    }
    if (message.GetOpcode() == SnoopMsg::kOpcode) {
        // A relayed line of a watched player: the extra text names him,
        // else the sender is the watched one.
        const auto& snoop = static_cast<const SnoopMsg&>(message);
        const std::u16string& watched =
            snoop.GetExtraText().empty() ? message.mName : snoop.GetExtraText();
        DisplayChatMessage(copy, false, &watched);
        return;
    }
    // The session's offline loop-back of the manager's own message is the
    // client talking to itself: it never commands.
    DisplayChatMessage(copy, !mSendingOwn, nullptr);
}

void ClientChatManager::DisplayChatMessage(ChatMsg& message, bool trusted,
                                           const std::u16string* snoopName) {
    const uint32_t type = message.mChatType;
    const std::u16string& name = message.mName;
    const std::u16string text = ChatWideText(message);
    if (snoopName != nullptr) {
        // Another player's line, relayed: it only shows, in his window.
        const std::u16string line = SnoopLine(message);
        if (line.empty()) {
            return;
        }
        if (SnoopOverlay* window = GetSnoopWindow(*snoopName)) {
            (void)window->SetVisible(true);
            window->AppendLine(line);
        }
        return;
    }
    if (FILE_LOCAL::FlashesSquadIcon(type)) {
        FlashSquadIcon(name);
    }
    std::u16string line;
    bool system = false;
    std::string prefix;
    SessionFace* game = HUDSession();
    if (const FILE_LOCAL::LineRow* row = FILE_LOCAL::FindLineRow(type, prefix)) {
        FormatChatLine(row->category, prefix.empty() ? nullptr : prefix.c_str(), name, text, line);
        if (type == 32 || type == 40) {
            mReplyName = name;
        }
        if (type == 41 || type == 42) {
            // A note or a game master's popup: header, sender, footer, text.
            const bool note = type == 41;
            StringTable& strings = StringTable::GetInstance();
            FILE_LOCAL::ShowModuleDialog(
                strings.Lookup(note ? "@chat_prefix_note_header" : "@chat_prefix_popup_gm_header") +
                    name +
                    strings.Lookup(note ? "@chat_prefix_note_footer"
                                        : "@chat_prefix_popup_gm_footer") +
                    text,
                FILE_LOCAL::kPlainDialogScript);
        }
    } else {
        switch (type) {
            case 45:
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + FormatServerText(text, name);
                break;
            case 46:
                // The server asks again: the culling watermark and our flags
                // go back to it.
                if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
                    const Settings* settings = Settings::PeekInstance();
                    ui->SendWatermarkLevel(
                        settings != nullptr ? settings->GetInt("game cullwatermark") : 0);
                }
                SetAnonymous(mAnonymous);
                SetGMMode(mGMMode);
                return;
            case 47:
            case 48:
            case 49:
            case 50:
            case 61:
                // Instant action, recalls and the rematrix: their own dialog,
                // no chat line; a waiting warp ends.
                if (mHud != nullptr) {
                    mHud->ShowDialogText(ExpandText(text));
                    mHud->HideWarpQueue();
                }
                if (game != nullptr) {
                    (void)game->Respawn().UncloakPlayer();
                }
                return;
            case 71:
                FILE_LOCAL::ShowModuleDialog(ExpandText(text), FILE_LOCAL::kLockedDialogScript);
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text);
                system = true;
                break;
            case 72:
                FILE_LOCAL::ShowModuleDialog(text, FILE_LOCAL::kPlainDialogScript);
                FormatChatLine(FILE_LOCAL::kGameMaster, "@chat_prefix_gm", name,
                               StringTable::GetInstance().Lookup(message.GetNarrowText().c_str()),
                               line);
                break;
            case FILE_LOCAL::kTypeVoice:
                if (mHud != nullptr) {
                    std::string code;
                    (void)ToNarrowString(text, code);
                    mHud->ShowVoiceMacroMessage(name, code);
                }
                return;
            case 66:
                SetGMMode(mGMMode);
                return;
            case 69:
                if (!trusted) {
                    klog::Warning("ClientChatManager", "DisplayChatMessage",
                                  "A session end (chat type 69) that the server did not send "
                                  "was ignored");
                    return;
                }
                klog::Error("ClientChatManager", "DisplayChatMessage",
                            "The world server ended the session (chat type 69)");
                RaiseFatalError("The world server ended the session");
            case 94:
                SaveInventoryLayout(message.GetNarrowText());
                return;
            case kTypeFlyState:
            case kTypeSpeedState:
            case kTypeSpectatorState:
                // Fly, speed and spectator change the player's own soldier:
                // from anywhere but the server they are refused.
                if (!trusted) {
                    klog::Warning("ClientChatManager", "DisplayChatMessage",
                                  "Chat type %u that the server did not send was ignored", type);
                    return;
                }
                ApplyMotionState(type, NarrowWord(text));
                return;
            case 145: {
                Avatar* avatar = FILE_LOCAL::PlayerAvatar();
                if (!trusted || avatar == nullptr) {
                    return;
                }
                const Words words = SplitWords(ToWideString(message.GetNarrowText()));
                uint32_t seconds = 0;
                if (words.size() == 1) {
                    std::string digits;
                    (void)ToNarrowString(words[0], digits);
                    seconds = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
                }
                avatar->SetSilenced(seconds);
                FormatChatLine(
                    FILE_LOCAL::kGameMaster, "@chat_prefix_gmtell", name,
                    StringTable::GetInstance().Lookup(seconds > 0 ? "@silence_on" : "@silence_off"),
                    line);
                system = true;
                break;
            }
            case 192:
                if (!trusted || mHud == nullptr) {
                    return;
                }
                mHud->SetDamageLinesShown(!mHud->AreDamageLinesShown());
                DisplaySystemText(mHud->AreDamageLinesShown() ? u"@showdamage_on"
                                                              : u"@showdamage_off");
                return;
            case 221:
                // The server's answer to a warp request names the billboard
                // it moved the player to: a line of the advertising console.
                // The move is the server's; asking again here would start an
                // endless exchange of requests and answers.
                AdnetConsole::Info(WideToUtf8(ExpandText(text)));
                return;
            case 230:
                return;
            case 222:
            case 223:
            case 229:
                if (mHud != nullptr) {
                    mHud->DisplayMessage(ExpandText(text), FILE_LOCAL::kNoticeFade,
                                         FILE_LOCAL::kNoticeHoldMs);
                }
                PlayNoticeSound(text);
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text);
                system = true;
                break;
            case 225:
            case 226:
                if (mHud != nullptr) {
                    mHud->ShowLocalizedMessage(message.GetNarrowText().c_str(), type == 226, false);
                }
                return;
            case 228:
                if (mHud != nullptr) {
                    // The dialog must not leave the cursor free when it was not.
                    const bool cursorShown = mHud->IsCursorShown();
                    mHud->ShowDialogText(ExpandText(text));
                    if (!cursorShown) {
                        mHud->ReleaseMouseCursor(false);
                    }
                }
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text);
                break;
            case 232: {
                // An outfit notice naming the outfit's base, a key of our
                // table with the base as its argument.
                Avatar* avatar = FILE_LOCAL::PlayerAvatar();
                if (avatar == nullptr || avatar->GetOutfitId() == 0) {
                    return;
                }
                const std::u16string base =
                    FILE_LOCAL::OutfitBaseName(static_cast<int32_t>(avatar->GetOutfitId()));
                std::u16string shown;
                FormatText(shown,
                           StringTable::GetInstance().Lookup(message.GetNarrowText().c_str()),
                           base.c_str());
                if (mHud != nullptr) {
                    mHud->DisplayMessage(shown, FILE_LOCAL::kNoticeFade, FILE_LOCAL::kNoticeHoldMs);
                }
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + shown;
                system = true;
                break;
            }
            case 231:
                line = FILE_LOCAL::Colour(FILE_LOCAL::kOutfit) + ExpandText(text);
                system = true;
                break;
            default:
                // 224 shows as a system line too, and so does every type
                // without a row; a local line without text shows nothing.
                if (text.empty()) {
                    return;
                }
                line = FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text);
                system = true;
                break;
        }
    }
    if (line.empty()) {
        return;
    }
    if (system) {
        FILE_LOCAL::Keep(mSystemLines, line);
        ChatMsg shown;
        shown.mChatType = FILE_LOCAL::kTypeSystem;
        shown.SetWideText(line);
        AddToChatWindows(shown, false);
        return;
    }
    if (mLogging) {
        WriteChatLog(line);
    }
    FILE_LOCAL::Keep(mChatLines, line);
    ChatMsg shown;
    shown.mChatType = type;
    shown.mName = name;
    shown.SetWideText(line);
    AddToChatWindows(shown, true);
}

std::u16string ClientChatManager::SnoopLine(const ChatMsg& message) {
    const uint32_t type = message.mChatType;
    const std::u16string text = ChatWideText(message);
    std::u16string line;
    std::string prefix;
    if (const FILE_LOCAL::LineRow* row = FILE_LOCAL::FindLineRow(type, prefix)) {
        FormatChatLine(row->category, prefix.empty() ? nullptr : prefix.c_str(), message.mName,
                       text, line);
        return line;
    }
    switch (type) {
        case 45:
            return FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + FormatServerText(text, message.mName);
        case 72:
            FormatChatLine(FILE_LOCAL::kGameMaster, "@chat_prefix_gm", message.mName,
                           StringTable::GetInstance().Lookup(message.GetNarrowText().c_str()),
                           line);
            return line;
        case 231:
            return FILE_LOCAL::Colour(FILE_LOCAL::kOutfit) + ExpandText(text);
        // Rows that only act (the display mode, dialogs, voice, modes, the
        // session's end, the layout file, motion, silence, damage lines,
        // warps, centre keys, mounting, outfit bases) show no line.
        case 46:
        case 47:
        case 48:
        case 49:
        case 50:
        case FILE_LOCAL::kTypeVoice:
        case 61:
        case 66:
        case 69:
        case 94:
        case kTypeFlyState:
        case kTypeSpeedState:
        case kTypeSpectatorState:
        case 145:
        case 192:
        case 221:
        case 225:
        case 226:
        case 230:
        case 232:
            return std::u16string();
        default:
            return text.empty() ? std::u16string()
                                : FILE_LOCAL::Colour(FILE_LOCAL::kDefault) + ExpandText(text);
    }
}

void ClientChatManager::DisplayKillLine(const KillLineParty& killer, const KillLineParty& weapon,
                                        const KillLineParty& victim) {
    const UIText* pane = mPrimary != nullptr ? mPrimary->GetChatPane() : nullptr;
    const UITextStyle* font = pane != nullptr ? pane->GetFont() : nullptr;
    if (font == nullptr) {
        return;
    }
    // The weapon's picture in the chat font, else the suicide's, else "?".
    char16_t glyph = u'?';
    for (const std::string& name : {FILE_LOCAL::ObjectTypeName(weapon.objectTypeId),
                                    std::string(FILE_LOCAL::kSuicideGlyph)}) {
        const UIFontCharacter* character = name.empty() ? nullptr : font->GetCharacterByName(name);
        if (character != nullptr && character->GetCode() != 0) {
            glyph = static_cast<char16_t>(character->GetCode());
            break;
        }
    }
    const std::u16string victimText = FILE_LOCAL::KillPartyText(victim);
    std::u16string line;
    if (killer.objectTypeId != 0 && killer.id != victim.id) {
        line = FILE_LOCAL::KillPartyText(killer) + u' ' + glyph + u' ' + victimText;
    } else {
        line = u"\\" + std::u16string(FILE_LOCAL::KillLineColour(victim.empire)) + glyph + u' ' +
               victimText;
    }
    // Names are shown as they are: no key in them is looked up.
    AddSystemLine(FILE_LOCAL::Colour(FILE_LOCAL::kDefault) +
                  FILE_LOCAL::CutTo(std::move(line), FILE_LOCAL::kKillLineSize));
}

void ClientChatManager::FlashSquadIcon(const std::u16string& name) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    if (squads == nullptr || name.empty()) {
        return;
    }
    if (SquadMember* member = squads->FindSquadMemberByName(name)) {
        static_cast<ClientSquadMember*>(member)->FlashIcon();
    }
}

void ClientChatManager::PlayNoticeSound(const std::u16string& key) {
    std::string narrow;
    if (key.empty() || !ToNarrowString(key, narrow)) {
        return;
    }
    const char16_t* sound = StringTable::GetInstance().FindString(narrow + "_sound");
    std::string file;
    if (sound != nullptr && ToNarrowString(sound, file) && !file.empty()) {
        (void)SoundSystem::GetInstance().PlaySound(InternName(file.c_str()), 0);
    }
}

void ClientChatManager::SaveInventoryLayout(const std::string& text) {
    if (mInventoryLayoutFile.empty()) {
        DisplaySystemText(ToWideString(text));
        return;
    }
    // Only a plain name, and only in the user's folder: the name came from
    // a typed command, and the text from the server.
    if (!platform::os::IsSafeContentName(mInventoryLayoutFile)) {
        DisplayLocalizedText("@ChatErrInventoryLayoutCouldNotOpenFile",
                             ToWideString(mInventoryLayoutFile));
        return;
    }
    std::ofstream out(FILE_LOCAL::UserConfigPath(mInventoryLayoutFile), std::ios::app);
    if (!out) {
        DisplayLocalizedText("@ChatErrInventoryLayoutCouldNotOpenFile",
                             ToWideString(mInventoryLayoutFile));
        return;
    }
    out << text;
    DisplaySystemText(u"@InventoryLayoutSaved");
}
