// The chat commands of the friends and ignore lists: each becomes a request
// of the friends manager, one per named player.
#include "core/text/WideText.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kTypeIgnore = 241;

// Whether the word is the localized or the English form of the argument.
bool IsArgument(const std::u16string& word, const char* key, const char* englishKey) {
    StringTable& table = StringTable::GetInstance();
    const std::u16string lower = ToLowerWide(word);
    return lower == ToLowerWide(table.Lookup(key)) ||
           lower == ToLowerWide(table.Lookup(englishKey));
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientChatManager::HandleFriendsCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    (void)text, (void)recipient;
    const bool ignore = type == FILE_LOCAL::kTypeIgnore;
    ClientFriendsManager& friends = ClientFriendsManager::Instance();
    if (words.size() < 2) {
        ignore ? friends.RequestIgnoreList() : friends.RequestFriendsList();
        return kHandled;
    }
    const bool add = FILE_LOCAL::IsArgument(words[1], "@CMT_args_add", "@CMT_args_add_en");
    const bool remove =
        !add && FILE_LOCAL::IsArgument(words[1], "@CMT_args_remove", "@CMT_args_remove_en");
    if ((!add && !remove) || words.size() < 3) {
        DisplayLocalizedText(ignore ? "@CMT_IGNORE_usage" : "@CMT_FRIENDS_usage");
        return kHandled;
    }
    for (size_t i = 2; i < words.size(); ++i) {
        if (ignore) {
            add ? friends.AddIgnore(words[i]) : friends.RemoveIgnore(words[i]);
        } else {
            add ? friends.AddFriend(words[i]) : friends.RemoveFriend(words[i]);
        }
    }
    return kHandled;
}
