// The chat commands that only count their arguments (and sometimes ask for a
// game-master client or a player avatar) before sending them on: one row
// each, read by one handler; and the few senders with a rule of their own
// (the asset list, the world events, the module pair).
#include <cstdint>

#include "core/files/DataBaseManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

// Stands for no upper limit in `maxArgs`, yet it is compared like any other number: 65535 words
// after the command still fit and one more does not.
constexpr uint32_t kAnyCount = 0xFFFF;

// What must be there before the command goes out. HandleCheckedSendCommand tests the game-master
// part before it counts the words and the avatar part after, so a row with both needs can be
// refused at either point.
enum class CheckedNeed : uint8_t { kNothing, kGMClient, kPlayerAvatar, kGMClientAndAvatar };

// One argument-checked command.  A command that accepts up to `maxArgs`
// words sends `typeAtMax` instead of its own type when it gets exactly that
// many (award: 2 words 151, 3 words 152), when `typeAtMax` is set.  A
// count outside the range gives the usage as text; `usageOnlyForNone`
// keeps the usage to a missing argument and answers too many with an
// empty text; `usageOnlyForEmptyLine` keeps it to an empty word list.
struct CheckedSender {
    int32_t type;
    uint32_t minArgs;
    uint32_t maxArgs;
    // Zero means there is no second type. The value also has no effect when `minArgs` equals
    // `maxArgs`, because the handler asks for a real range first.
    int32_t typeAtMax;
    CheckedNeed need;
    const char* usage;
    bool usageOnlyForNone;
    bool usageOnlyForEmptyLine;
};

using N = CheckedNeed;
// A new row is enough to bind a command, since HandlerTable takes the types from here. Each `type`
// must be a valid index into that table, which is written without a bounds check, and should
// appear once, because the lookup stops at the first match.
constexpr CheckedSender kCheckedSenders[] = {
    {107, 1, 1, 0, N::kNothing, "@CMT_SETSTAMINA_usage", false, false},
    {110, 0, kAnyCount, 0, N::kGMClient, nullptr, false, false},
    {112, 1, 1, 0, N::kPlayerAvatar, "@CMT_AWARD_QUALIFY_usage", false, false},
    {113, 2, 2, 0, N::kPlayerAvatar, "@CMT_AWARD_PROGRESS_usage", false, false},
    {114, 1, 1, 0, N::kPlayerAvatar, "@CMT_AWARD_ADD_usage", false, false},
    {115, 1, 1, 0, N::kPlayerAvatar, "@CMT_AWARD_REMOVE_usage", false, false},
    {151, 2, 3, 152, N::kNothing, "@CMT_AWARD_usage", false, false},
    {153, 2, 3, 154, N::kNothing, "@CMT_AWARD_REVOKE_usage", false, false},
    {117, 1, 1, 0, N::kNothing, "@CMT_BFM_SETCAVERNCAPS_usage", false, false},
    {118, 1, 1, 0, N::kNothing, "@CMT_BFM_SETCAVERNKILLS_usage", false, false},
    {119, 0, 1, 0, N::kNothing, "@CMT_BFM_IMPRINT_usage", false, false},
    {100, 1, 1, 0, N::kNothing, "@ChatErrSetCapacitanceParams", true, false},
    {144, 1, kAnyCount, 0, N::kNothing, "@CMT_SETGRIEF_usage", false, false},
    {98, 1, 1, 0, N::kNothing, "@CMT_SETBATTLEEXPERIENCE_usage", true, false},
    {101, 1, 1, 0, N::kNothing, "@CMT_SETCOMMANDEXPERIENCE_usage", true, false},
    {86, 1, 1, 0, N::kNothing, "@CMT_ADDBATTLEEXPERIENCE_usage", true, false},
    {88, 1, 1, 0, N::kNothing, "@CMT_ADDCOMMANDEXPERIENCE_usage", true, false},
    {99, 1, 2, 156, N::kNothing, "@CMT_SETBATTLERANK_usage", true, false},
    {102, 1, 2, 157, N::kNothing, "@CMT_SETCOMMANDRANK_usage", true, false},
    {199, 2, kAnyCount, 0, N::kNothing, "@ChatErrTestModuleParams", false, false},
    {145, 1, kAnyCount, 0, N::kGMClient, "@CMT_SILENCE_usage", false, false},
    {146, 2, kAnyCount, 0, N::kGMClient, "@CMT_SILENCE_OUTFIT_usage", false, false},
    {147, 1, kAnyCount, 0, N::kGMClient, "@CMT_COMMAND_SILENCE_usage", false, false},
    {148, 2, kAnyCount, 0, N::kGMClient, "@CMT_COMMAND_SILENCE_OUTFIT_usage", false, false},
    {149, 1, 1, 0, N::kGMClient, "@CMT_COMMAND_SILENCE_EMPIRE_usage", false, false},
    {150, 0, kAnyCount, 0, N::kGMClient, "@CMT_SUMMON_usage", false, true},
    {201, 0, kAnyCount, 0, N::kGMClient, "@CMT_HOTSPOT_usage", false, true},
    // Fly: the server moves the game master's own soldier.
    {128, 0, kAnyCount, 0, N::kGMClientAndAvatar, nullptr, false, false},
};

const CheckedSender* FindCheckedSender(int32_t type) {
    for (const CheckedSender& row : kCheckedSenders) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

bool HasPlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr && game->PlayerAvatar() != nullptr;
}

constexpr int32_t kTypeZureAdd = 218;
constexpr int32_t kTypeZureRemove = 219;

}  // namespace FILE_LOCAL
}  // namespace

// Appends to `types` without clearing it. Only the `type` column is listed; the `typeAtMax`
// numbers, such as 152, are results to send and not commands to bind.
void ClientChatManager::CheckedSenderTypes(std::vector<int32_t>& types) {
    for (const FILE_LOCAL::CheckedSender& row : FILE_LOCAL::kCheckedSenders) {
        types.push_back(row.type);
    }
}

// The checks run in a fixed order: row, game master, word count, avatar. A player without a
// game-master client therefore gets an empty text and not the usage of a game-master command. Each
// refusal returns kChatTypeLocal, which ExecuteChatCommand still queues as a message carrying
// whatever is in `text`.
int32_t ClientChatManager::HandleCheckedSendCommand(int32_t type, const Words& words,
                                                    std::u16string& text,
                                                    std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)recipient;
    // JoinArguments appends, so old content would end up in front of the arguments; the clear also
    // gives the refusals below their empty text.
    text.clear();
    const CheckedSender* row = FindCheckedSender(type);
    if (row == nullptr) {
        return kChatTypeLocal;
    }
    const bool needsGM =
        row->need == CheckedNeed::kGMClient || row->need == CheckedNeed::kGMClientAndAvatar;
    if (needsGM && !GetGMClient()) {
        return kChatTypeLocal;
    }
    // The first word is the command itself. With no words at all, size() - 1 would wrap to a huge
    // number, so that case is set to 0.
    const uint32_t count = words.empty() ? 0 : static_cast<uint32_t>(words.size() - 1);
    const bool countFits = count >= row->minArgs && count <= row->maxArgs;
    const bool lineEmpty = words.empty();
    if (!countFits || (row->usageOnlyForEmptyLine && lineEmpty)) {
        // Type 100 with two arguments fails the count but shows nothing, as its usage is kept for
        // count 0; type 107 with two arguments shows its usage. Type 150 accepts a bare command
        // word and gives its usage only when `words` is empty.
        const bool showUsage =
            row->usage != nullptr &&
            (row->usageOnlyForEmptyLine ? lineEmpty : !row->usageOnlyForNone || count == 0);
        if (showUsage) {
            StringTable::GetInstance().CopyString(row->usage, text);
        }
        return kChatTypeLocal;
    }
    const bool needsAvatar =
        row->need == CheckedNeed::kPlayerAvatar || row->need == CheckedNeed::kGMClientAndAvatar;
    if (needsAvatar && !HasPlayerAvatar()) {
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    // For type 99 (1 to 2 arguments, 156 at the maximum) one argument returns 99 and two return
    // 156. Type 119 also has a range, but its `typeAtMax` is 0 and it keeps its own type.
    if (row->typeAtMax != 0 && row->maxArgs > row->minArgs && count == row->maxArgs) {
        return row->typeAtMax;
    }
    return type;
}

int32_t ClientChatManager::HandleListAssetsCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    DataBaseManager::GetInstance().WriteAssetList();
    return HandleSendWithoutArguments(type, words, text, recipient);
}

int32_t ClientChatManager::HandleDamageFrameCommand(int32_t type, const Words& words,
                                                    std::u16string& text,
                                                    std::u16string& recipient) {
    return HandleSendWithArguments(type, words, text, recipient);
}

int32_t ClientChatManager::HandleWorldEventCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    // Without a game-master client the command ends as an empty local message, with no usage; the
    // argument check in HandleSendWithArguments comes only after this gate.
    if (!GetGMClient()) {
        text.clear();
        return kChatTypeLocal;
    }
    return HandleSendWithArguments(type, words, text, recipient);
}

int32_t ClientChatManager::HandleZureModuleCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    (void)recipient;
    // No argument count is checked: the bare command goes out with nothing appended to `text`. For
    // a type other than the two below, the joined words stay in a local message.
    JoinArguments(text, words, 1);
    return type == FILE_LOCAL::kTypeZureAdd || type == FILE_LOCAL::kTypeZureRemove ? type
                                                                                   : kChatTypeLocal;
}
