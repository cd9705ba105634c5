/*
 * Turns a received voice macro code into a chat line, a spoken phrase and an emote. ShowMessage
 * finds the speaker and the chat type, ReadCode maps the code's letters to catalogue names, and
 * ComposeText, PlayPhrase and PlayEmote build string table keys from that Selection. The three
 * helpers index the selection by its last letter, so they need a length of at least 2, which
 * ShowMessage checks. The line can be printed without a speaker object, while the phrase and the
 * emote need one.
 */
#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/game/objects/SoldierKitPort.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>
#include <string_view>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "core/text/WideFormat.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

using Names = std::span<const char* const>;

// The order of these tables is part of the code format: the sender writes 'A' plus the menu row,
// and ReadCode turns the letter back into an index. Moving an entry changes the meaning of codes
// and must go with the menu's row order.
constexpr const char* kCategories[] = {"VeryQuick", "Attack",  "Defend", "Need",
                                       "Repair",    "Warning", "Self",   "Tactical"};
constexpr const char* kQuickPhrases[] = {
    "Anytime", "Best", "CeaseFire", "DontKnow", "Excellent",          "Fantastic", "GreatShot",
    "Hail",    "Move", "No",        "Quiet",    "NeedReconstruction", "Sorry",     "Thanks",
    "Help",    "Wave", "Stop",      "Yes",      "ZeroChance"};
constexpr const char* kTargets[] = {"TypeControl",   "TypeDeployable", "TypeEquipment",
                                    "TypeGenerator", "TypeMedical",    "TypeSpawn",
                                    "TypeTurret",    "TypeVehicle"};
// Shorter than kTargets, so the same letter differs by category: 'C' is TypeEquipment for Attack
// but TypeGenerator for Defend.
constexpr const char* kDefendTargets[] = {"TypeControl", "TypeEquipment", "TypeGenerator",
                                          "TypeSpawn",   "TypeTurret",    "TypeVehicle"};
constexpr const char* kNeeds[] = {"NeedAir",    "NeedCovering", "NeedEscort",    "NeedGunner",
                                  "NeedHacker", "NeedMedic",    "NeedPassenger", "NeedRepairs"};
constexpr const char* kWarnings[] = {"WarnAir",    "WarnCloaked", "WarnMAX",  "WarnSniper",
                                     "WarnTroops", "WarnGround",  "WarnClear"};
constexpr const char* kSelf[] = {"SelfAttack", "SelfDefend", "SelfRepair"};
constexpr const char* kTactics[] = {"TactRequest", "TactFallback", "TactCover",   "TactDeploy",
                                    "TactEnemy",   "TactFollow",   "TactRetreat", "TactSpreadOut",
                                    "TactTurret",  "TactWaypoint", "TactDecline"};

// Category letters A..H index kCategories.
enum Category { kVeryQuick = 0, kAttack, kDefend, kNeed, kRepair, kWarning, kSelfCategory };
// Indexes kSelf and decides which target table the fourth letter is read from.
enum SelfItem { kSelfAttack = 0, kSelfDefend, kSelfRepair };

Names ItemsOf(int category) {
    switch (category) {
        case kVeryQuick:
            return kQuickPhrases;
        case kAttack:
        case kRepair:
            return kTargets;
        case kDefend:
            return kDefendTargets;
        case kNeed:
            return kNeeds;
        case kWarning:
            return kWarnings;
        case kSelfCategory:
            return kSelf;
        // The tactical category, index 7, has no enumerator and lands here. ReadCode stops on an
        // unknown category before it calls, so -1 does not reach this case.
        default:
            return kTactics;
    }
}

// The letter's entry ("A" first); a letter outside the table gives -1.
int IndexOf(char letter, size_t count) {
    // With 8 entries 'C' gives 2, while a lower-case 'c' gives 34 and so -1. The sign is tested
    // before the cast, which would turn a negative index into a huge one.
    const int index = letter - 'A';
    return index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

// The index must come from IndexOf over the same table; -1 becomes an empty name.
std::string NameAt(Names names, int index) {
    return index >= 0 ? names[static_cast<size_t>(index)] : "";
}

// The arguments are passed in the fixed order level, a, b, number. A format may use fewer from the
// front, since printf ignores surplus arguments, but it cannot skip one. Keys longer than 255
// bytes are cut.
std::string Key(const char* format, int32_t level, const std::string& a = std::string(),
                const std::string& b = std::string(), int32_t number = 0) {
    char key[256];
    std::snprintf(key, sizeof key, format, level, a.c_str(), b.c_str(), number);
    return key;
}

const char* GenderWord(int32_t sex) {
    // Other values give "NONE" here, whereas PlayPhrase picks the female file for whatever is not
    // 1.
    return sex == 1 ? "MALE" : sex == 2 ? "FEMALE" : "NONE";
}

int32_t VoiceOf(const Avatar& avatar) {
    // The voice sits in bits 4 to 7 of the appearance: 0x35 gives 3.
    return (avatar.GetAppearance() >> 4) & 0xF;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && a == b;
}

// A table text used as a format with the arguments, cut at the line's
// length; a text that does not take them is used as stored.
std::u16string FormatLine(const char16_t* format, std::span<const WideArg> args) {
    // The extra unit holds the terminator, at which the conversion to a string on return stops.
    char16_t buffer[VoiceMacro::kMaxTextLength + 1] = {};
    const int written = WideFormatArgs(buffer, std::size(buffer), format, args);
    (void)written;
    return buffer;
}

}  // namespace FILE_LOCAL
}  // namespace

// Only a reference is kept, so the context must outlive the menu.
VoiceMacro::VoiceMacro(const ClientContext& context) : mContext(context) {}

// Position 0 is the channel letter and gets no name. "EBA" gives length 3, names "Attack" and
// "TypeControl", and suffix "2" on the category. An unknown letter leaves its name empty, but the
// length still counts it.
VoiceMacro::Selection VoiceMacro::ReadCode(const std::string& code) {
    Selection selection;
    // Only the letters before the first blank: a squad's code carries the
    // member ids after it.
    selection.length = std::min(std::min(code.find(' '), code.size()), kMaxCodeLength);
    if (selection.length < 2) {
        return selection;
    }
    const int category = FILE_LOCAL::IndexOf(code[1], std::size(FILE_LOCAL::kCategories));
    selection.names[1] = FILE_LOCAL::NameAt(FILE_LOCAL::kCategories, category);
    // An unknown category must stop here, or ItemsOf would treat it as the tactical one.
    if (selection.length < 3 || category < 0) {
        return selection;
    }
    const FILE_LOCAL::Names items = FILE_LOCAL::ItemsOf(category);
    const int item = FILE_LOCAL::IndexOf(code[2], items.size());
    selection.names[2] = FILE_LOCAL::NameAt(items, item);
    const char itemLetter = code[2];
    // The suffix hangs on the category but depends on the item: it picks another wrapper sentence
    // for some targets. Attack with 'D' leads ComposeText to "@VoiceL2Msg_Attack3".
    if (category == FILE_LOCAL::kAttack) {
        if (itemLetter == 'A') {
            selection.suffixes[1] = "2";
        } else if (itemLetter == 'D' || itemLetter == 'F') {
            selection.suffixes[1] = "3";
        }
    } else if (category == FILE_LOCAL::kRepair && itemLetter == 'A') {
        selection.suffixes[1] = "2";
    }
    if (category != FILE_LOCAL::kSelfCategory) {
        return selection;
    }
    // In the self category the fourth letter names a target, so its keys use level 3, as targets
    // do when they are the third letter. "EGAB" ends in "@VoiceL3Msg_TypeDeployable".
    selection.levels[3] = 3;
    // Without a known item there is no telling which target table applies.
    if (selection.length < 4 || item < 0) {
        return selection;
    }
    const FILE_LOCAL::Names targets = item == FILE_LOCAL::kSelfDefend
                                          ? FILE_LOCAL::Names(FILE_LOCAL::kDefendTargets)
                                          : FILE_LOCAL::Names(FILE_LOCAL::kTargets);
    selection.names[3] = FILE_LOCAL::NameAt(targets, FILE_LOCAL::IndexOf(code[3], targets.size()));
    const char target = code[3];
    // The grouping differs from the plain attack above: here 'F' shares its suffix with 'B', not
    // with 'D'.
    if (item == FILE_LOCAL::kSelfAttack) {
        if (target == 'A') {
            selection.suffixes[2] = "2";
        } else if (target == 'D') {
            selection.suffixes[2] = "3";
        } else if (target == 'B' || target == 'F') {
            selection.suffixes[2] = "4";
        }
    } else if (item == FILE_LOCAL::kSelfRepair && target == 'A') {
        selection.suffixes[2] = "2";
    }
    return selection;
}

// Works from the inside out: the last name gives the core text, and each name before it may wrap
// that text. "EGAB" formats TypeDeployable, puts it into SelfAttack4 and the result into Self.
std::u16string VoiceMacro::ComposeText(const Selection& selection,
                                       const GameObject* speaker) const {
    StringTable& strings = mContext.strings;
    const size_t last = selection.length - 1;
    const int32_t level = selection.levels[last];
    const std::string& name = selection.names[last];
    const char16_t* found = nullptr;
    if (const auto* avatar = As<const Avatar>(speaker)) {
        // The most specific text is tried first, by gender and voice. The number in the key is one
        // below the voice: a male with voice 3 saying Yes looks up "@VoiceL3Msg_Yes_MALE_2".
        found = strings.FindString(FILE_LOCAL::Key("@VoiceL%dMsg_%s_%s_%d", level, name,
                                                   FILE_LOCAL::GenderWord(avatar->GetSex()),
                                                   FILE_LOCAL::VoiceOf(*avatar) - 1));
    }
    if (found == nullptr) {
        found = strings.FindString(FILE_LOCAL::Key("@VoiceL%dMsg_%s", level, name));
    }
    // An empty result makes ShowMessage print no line; the phrase and the emote are still tried.
    if (found == nullptr) {
        return std::u16string();
    }
    std::u16string text = FILE_LOCAL::FormatLine(found, {});
    // Runs from last - 1 down to 1, so the channel at position 0 is left out. With last = 3 it
    // visits 2 and 1, with last = 1 nothing. A missing wrapper passes the text on unchanged.
    for (size_t position = last; position-- > 1;) {
        const char16_t* wrapper = strings.FindString(
            FILE_LOCAL::Key("@VoiceL%dMsg_%s%s", selection.levels[position],
                            selection.names[position], selection.suffixes[position]));
        if (wrapper != nullptr) {
            const WideArg inner(text);
            text = FILE_LOCAL::FormatLine(wrapper, {&inner, 1});
        }
    }
    return text;
}

bool VoiceMacro::ShowMessage(const std::u16string& name, const char* code) {
    auto* hud = GameHudOf(GetHUD());
    if (name.empty() || code == nullptr || hud == nullptr) {
        return false;
    }
    const std::string letters(code);
    const Selection selection = ReadCode(letters);
    SessionFace* game = HUDSession();

    // The speaker: a squad or platoon member first, then the local player,
    // then any avatar of that name.
    GameObject* speaker = nullptr;
    // Two results: the membership decides the chat type below, and the speaker is filled in when
    // the member's object is found.
    const ChatManagerLink::Membership membership =
        hud->GetChatManager().FindSquadMember(name, speaker);
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (speaker == nullptr) {
        if (const auto* own = As<const Avatar>(player);
            own != nullptr && FILE_LOCAL::SameName(own->GetNameText(), name)) {
            // Taking the player's own pointer lets PlayPhrase and PlayEmote recognise the local
            // player by address.
            speaker = player;
        }
    }
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (speaker == nullptr && objects != nullptr) {
        for (const auto& entry : objects->GetObjectsByGuid()) {
            GameObject* object = entry.second;
            const auto* avatar = As<const Avatar>(object);
            if (avatar != nullptr && FILE_LOCAL::SameName(avatar->GetNameText(), name)) {
                speaker = object;
                break;
            }
        }
    }

    uint32_t chatType = kChatTypeOpen;
    // The platoon test comes second and overrides squad, even for a code that starts with 'S'. An
    // empty code is harmless here, as letters[0] is then the zero terminator.
    if (letters[0] == 'S' || membership == ChatManagerLink::Membership::kSquad) {
        chatType = kChatTypeSquad;
    }
    if (membership == ChatManagerLink::Membership::kPlatoon) {
        chatType = kChatTypePlatoon;
    }
    if (selection.length >= 2) {
        const std::u16string text = ComposeText(selection, speaker);
        if (!text.empty()) {
            ChatMsg line;
            line.mChatType = chatType;
            line.SetWideText(text);
            line.mName = name;
            hud->DisplayIncomingChat(line);
        }
    }
    // From here on the speaker's object is needed. The line above has already been shown, so this
    // counts as success.
    if (speaker == nullptr || speaker->TestFlag(GameObject::kFlagDestroyed)) {
        return true;
    }
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    if (clients != nullptr) {
        const GameClock* clock = &mContext.clock;
        // With the clock at 5000 the speaker counts as talking until 6000, even when the code is
        // too short for a phrase.
        clients->SoldierKitOf(*speaker).SetTalkTime((clock != nullptr ? clock->now : 0) +
                                                    kTalkMilliseconds);
    }
    if (selection.length >= 2) {
        PlayPhrase(selection, letters, chatType, *speaker);
        PlayEmote(selection, *speaker, *hud);
    }
    return true;
}

// Joins the sound parts of the names into one file name. Parts "x" and "y" from a male speaker
// with voice 3 give "Vxy_male_03.wav".
void VoiceMacro::PlayPhrase(const Selection& selection, const std::string& code, uint32_t chatType,
                            GameObject& speaker) {
    StringTable& strings = mContext.strings;
    std::string sound = "V";
    bool lastAppended = false;
    for (size_t position = 1; position < selection.length; ++position) {
        // A part the catalogue does not hold is no part, like one that
        // begins with "(".
        const char16_t* part = strings.FindString(FILE_LOCAL::Key(
            "@VoiceL%dSound_%s", selection.levels[position], selection.names[position]));
        // Overwritten on every pass, so after the loop it tells about the last part alone. A
        // missing earlier part is merely left out, but a missing last part silences the phrase.
        lastAppended = part != nullptr && part[0] != u'(';
        if (lastAppended) {
            std::string narrow;
            (void)ToNarrowString(std::u16string(part), narrow);
            sound += narrow.c_str();
        }
    }
    const auto* avatar = As<const Avatar>(&speaker);
    SessionFace* game = HUDSession();
    if (!lastAppended || avatar == nullptr || game == nullptr) {
        return;
    }
    char file[160];
    std::snprintf(file, sizeof file,
                  avatar->GetSex() == 1 ? "%s_male_%02d.wav" : "%s_female_%02d.wav", sound.c_str(),
                  FILE_LOCAL::VoiceOf(*avatar));
    GameObject* player = game->GetPlayerAvatar();
    uint32_t flags = kPlayFlagsLocal;
    // Only an 'N' code outside squad and platoon chat gets the nearby flags, and only for another
    // player's phrase. The other codes use the local flags and need a local avatar.
    if (code[0] == 'N' && chatType != kChatTypeSquad && chatType != kChatTypePlatoon) {
        flags = &speaker == player ? kPlayFlagsLocal : kPlayFlagsNearby;
    } else if (player == nullptr) {
        return;
    }
    GameWorldHost* world = game->GetWorldHost();
    DeferredCommandQueue* queue = world != nullptr ? world->GetFrameQueue() : nullptr;
    if (queue == nullptr) {
        return;
    }
    SoundRequest request(InternName(file), 1, speaker.GetPosition(), 0.0f, 1.0f, flags);
    // A full queue drops the request.
    (void)queue->QueueSound(request);
}

// Only the last name decides the emote; the category plays no part unless it is itself the last.
void VoiceMacro::PlayEmote(const Selection& selection, GameObject& speaker, HUD& hud) {
    const size_t last = selection.length - 1;
    const char16_t* emote = mContext.strings.FindString(
        FILE_LOCAL::Key("@VoiceL%dEmote_%s", selection.levels[last], selection.names[last]));
    if (emote == nullptr || emote[0] == u'(') {
        return;
    }
    const int32_t index = hud.GetChatManager().FindEmote(emote);
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    // A client host implies a session, which is why game is used below without a test of its own.
    if (index < 0 || clients == nullptr || !speaker.IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    // First person holds only for the local avatar while it has no parent object.
    const bool firstPerson = &speaker == game->GetPlayerAvatar() && speaker.GetParent() == nullptr;
    clients->SoldierKitOf(speaker).PlayEmote(static_cast<uint32_t>(index), firstPerson);
}
