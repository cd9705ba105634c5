/*
 * Keeps local copies of the player's friends and ignore lists and shows them through two UI data
 * sources. Requests go out through the host and leave the lists alone; entries change when a
 * response reaches HandleFriendsResponse, which picks a handler by action. Refresh then rebuilds
 * the matching data source, for a list response only when its flag is not zero. When an add or
 * remove fails, or a remove or status response names someone the local list lacks, the whole list
 * is asked for again. Requests, queries and responses bind the data sources first, so no separate
 * start-up call is needed.
 */
#include "knclient/game/links/ClientFriendsManager.h"

#include <algorithm>

#include "core/text/WideText.h"
#include "knclient/game/links/FriendsGameHost.h"
#include "knclient/messages/OutfitEvent.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kFriendsSource = "/DataSources.FriendsList";
constexpr const char* kIgnoreSource = "/DataSources.IgnoreList";

bool SameNoCase(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && ToLowerWide(a) == ToLowerWide(b);
}

// The keys of the add and remove results, in the column order of the actions
// add friend, remove friend, add ignored, remove ignored; null: the action's
// unknown-error key.
struct ResultKeys {
    uint32_t result;
    const char* keys[4];
};

// Rows are matched by their result number, not by position, so gaps are allowed: there is no row
// 6, and result 6 gives the unknown-error key.
constexpr ResultKeys kResultKeys[] = {
    {0,
     {"@FriendsList_Friend_Added", "@FriendsList_Friend_Removed", "@IgnoreList_Player_Added",
      "@IgnoreList_Player_Removed"}},
    {1,
     {nullptr, "@FriendsList_NoRemove_RequestingAvatarNotFound", nullptr,
      "@IgnoreList_NoRemove_RequestingAvatarNotFound"}},
    {2,
     {"@FriendsList_NoAdd_AvatarNotFound", "@FriendsList_NoRemove_AvatarNotFound", nullptr,
      nullptr}},
    {3, {"@FriendsList_NoAdd_OnIgnoreList", nullptr, nullptr, nullptr}},
    {4, {"@FriendsList_NoAdd_AvatarIsFriend", nullptr, nullptr, nullptr}},
    {5, {nullptr, "@FriendsList_NoRemove_AvatarIsNotFriend", nullptr, nullptr}},
    {7, {nullptr, nullptr, "@IgnoreList_NoAdd_ListFull", nullptr}},
    {8,
     {nullptr, nullptr, "@IgnoreList_NoAdd_AvatarNotFound", "@IgnoreList_NoRemove_AvatarNotFound"}},
    {9, {nullptr, nullptr, "@IgnoreList_NoAdd_OnIgnoreList", nullptr}},
    {10, {nullptr, nullptr, "@IgnoreList_NoAdd_AvatarIsFriend", nullptr}},
    {11, {nullptr, nullptr, nullptr, "@IgnoreList_NoRemove_AvatarIsNotIgnored"}},
};

// One text per column and none null, so ResultKey has an answer for any result number.
constexpr const char* kUnknownKeys[4] = {
    "@FriendsList_NoAdd_UnknownError", "@FriendsList_NoRemove_UnknownError",
    "@IgnoreList_NoAdd_UnknownError", "@IgnoreList_NoRemove_UnknownError"};

int Column(uint32_t action) {
    switch (action) {
        case ClientFriendsManager::kAddFriend:
            return 0;
        case ClientFriendsManager::kRemoveFriend:
            return 1;
        case ClientFriendsManager::kAddIgnored:
            return 2;
        // Takes in kRemoveIgnored and any other number; PrintResult is reached only with the four
        // add and remove actions.
        default:
            return 3;
    }
}

const char* ResultKey(uint32_t action, uint32_t result) {
    const int column = Column(action);
    for (const ResultKeys& row : kResultKeys) {
        // Result 7 for an added ignore gives the list-full key; for an added friend the same row
        // holds null, so the search runs out and the unknown-error key is used.
        if (row.result == result && row.keys[column] != nullptr) {
            return row.keys[column];
        }
    }
    return kUnknownKeys[column];
}

// The first entry spelled exactly as the name, or the list's end.
std::vector<ClientFriendsManager::FriendEntry>::iterator FindExact(
    std::vector<ClientFriendsManager::FriendEntry>& list, const std::u16string& name) {
    // Names in responses are matched by exact spelling, while RemoveFriend, RemoveIgnore and
    // IsIgnored compare without case.
    return std::find_if(list.begin(), list.end(),
                        [&](const ClientFriendsManager::FriendEntry& e) { return e.name == name; });
}

}  // namespace FILE_LOCAL
}  // namespace

ClientFriendsManager& ClientFriendsManager::Instance() {
    // The host is built first and so destroyed last, which keeps it alive as long as the manager
    // built on it.
    static FriendsGameHost host;
    static ClientFriendsManager manager(host);
    manager.Bind();
    return manager;
}

void ClientFriendsManager::Bind() {
    if (mBound) {
        return;
    }
    // Set before the lookups, so a call that comes back here during them returns at once. The
    // sources are looked up only this once.
    mBound = true;
    mFriendsSource = UIRef<UIDataSource>(mHost.FindDataSource(FILE_LOCAL::kFriendsSource));
    RefreshFriendsDataSource();
    mIgnoredSource = UIRef<UIDataSource>(mHost.FindDataSource(FILE_LOCAL::kIgnoreSource));
    RefreshIgnoreDataSource();
}

void ClientFriendsManager::Send(uint32_t action, const std::u16string& name) {
    FriendsRequest request;
    request.mAction = action;
    request.mName = name;
    mHost.SendMessage(request);
}

bool ClientFriendsManager::IsOwnName(const std::u16string& name) {
    const std::u16string own = mHost.GetOwnName();
    // With no own name known the test fails, so the request is sent instead of being refused here.
    return !own.empty() && FILE_LOCAL::SameNoCase(own, name);
}

void ClientFriendsManager::RequestFriendsList() {
    Bind();
    Send(kListFriends, std::u16string());
}

void ClientFriendsManager::RequestIgnoreList() {
    Bind();
    Send(kListIgnored, std::u16string());
}

void ClientFriendsManager::AddFriend(const std::u16string& name) {
    Bind();
    if (IsOwnName(name)) {
        mHost.PrintChatLine("@FriendsList_NoAdd_Self");
        return;
    }
    Send(kAddFriend, name);
}

void ClientFriendsManager::AddIgnore(const std::u16string& name) {
    Bind();
    if (IsOwnName(name)) {
        mHost.PrintChatLine("@IgnoreList_NoAdd_Self");
        return;
    }
    Send(kAddIgnored, name);
}

void ClientFriendsManager::RemoveFriend(const std::u16string& name) {
    Bind();
    for (const FriendEntry& entry : mFriends) {
        if (FILE_LOCAL::SameNoCase(entry.name, name)) {
            // The stored spelling is sent, not the one passed in: asked for "bob" with "Bob" on
            // the list, the request names "Bob". The entry stays until the response confirms the
            // removal.
            Send(kRemoveFriend, entry.name);
            return;
        }
    }
    // A name not on the local list is answered here and nothing is sent.
    mHost.PrintChatFormat("@FriendsList_NoRemove_AvatarIsNotFriend", name);
}

void ClientFriendsManager::RemoveIgnore(const std::u16string& name) {
    Bind();
    for (const FriendEntry& entry : mIgnored) {
        if (FILE_LOCAL::SameNoCase(entry.name, name)) {
            Send(kRemoveIgnored, entry.name);
            return;
        }
    }
    mHost.PrintChatFormat("@IgnoreList_NoRemove_AvatarIsNotIgnored", name);
}

bool ClientFriendsManager::IsIgnored(const std::u16string& name) {
    Bind();
    // Answers from the local copy, so the result is false for everyone until an ignore list or an
    // added entry has arrived.
    return std::any_of(mIgnored.begin(), mIgnored.end(), [&](const FriendEntry& entry) {
        return FILE_LOCAL::SameNoCase(entry.name, name);
    });
}

void ClientFriendsManager::HandleFriendsResponse(const FriendsResponse& response) {
    // The session hands over only responses that were read validly.
    Bind();
    switch (response.GetAction()) {
        case kListFriends:
        case kListIgnored:
            HandleList(response, response.GetAction() == kListIgnored);
            break;
        case kAddFriend:
        case kAddIgnored:
            HandleAdd(response, response.GetAction() == kAddIgnored);
            break;
        case kRemoveFriend:
        case kRemoveIgnored:
            HandleRemove(response, response.GetAction() == kRemoveIgnored);
            break;
        case kFriendStatus:
            HandleStatus(response);
            break;
        default:
            break;
    }
}

void ClientFriendsManager::HandleList(const FriendsResponse& response, bool ignore) {
    // A failed listing leaves the entries already held as they are.
    if (response.GetResult() != 0) {
        mHost.PrintChatLine(ignore ? "@IgnoreList_NoList_UnknownError"
                                   : "@FriendsList_NoList_UnknownError");
        return;
    }
    std::vector<FriendEntry>& list = ignore ? mIgnored : mFriends;
    // Without the replace mark the entries are added to those held, so one list can come in
    // several responses.
    if (response.IsReplace()) {
        list.clear();
    }
    FriendEntry entry;
    for (uint32_t i = 0; response.GetEntry(i, entry.name, entry.online); ++i) {
        list.push_back(entry);
    }
    // With a zero flag the entries are held but not yet shown; the next refresh of this list shows
    // them.
    if (response.GetFlag() != 0) {
        ignore ? RefreshIgnoreDataSource() : RefreshFriendsDataSource();
    }
}

void ClientFriendsManager::PrintResult(uint32_t action, uint32_t result,
                                       const FriendsResponse& response) {
    const char* key = FILE_LOCAL::ResultKey(action, result);
    std::u16string name;
    bool online = false;
    // The first entry's name fills the text when there is one; otherwise the key is printed alone.
    if (response.GetEntry(0, name, online)) {
        mHost.PrintChatFormat(key, name);
    } else {
        mHost.PrintChatLine(key);
    }
}

void ClientFriendsManager::HandleAdd(const FriendsResponse& response, bool ignore) {
    const uint32_t action = response.GetAction();
    if (response.GetResult() != 0) {
        // The full list is asked for again, so the local copy can be brought back in line.
        Send(ignore ? kListIgnored : kListFriends, std::u16string());
        PrintResult(action, response.GetResult(), response);
        return;
    }
    FriendEntry entry;
    if (!response.GetEntry(0, entry.name, entry.online)) {
        return;
    }
    (ignore ? mIgnored : mFriends).push_back(entry);
    ignore ? RefreshIgnoreDataSource() : RefreshFriendsDataSource();
    // Zero is the success row, which has a key in each column.
    PrintResult(action, 0, response);
}

void ClientFriendsManager::HandleRemove(const FriendsResponse& response, bool ignore) {
    const uint32_t action = response.GetAction();
    const uint32_t listAction = ignore ? kListIgnored : kListFriends;
    if (response.GetResult() != 0) {
        Send(listAction, std::u16string());
        PrintResult(action, response.GetResult(), response);
        return;
    }
    std::vector<FriendEntry>& list = ignore ? mIgnored : mFriends;
    std::u16string name;
    bool online = false;
    const bool named = response.GetEntry(0, name, online);
    // A response without a name is handled like an unknown name: the list is asked for again and
    // nothing is printed.
    auto found = named ? FILE_LOCAL::FindExact(list, name) : list.end();
    if (found == list.end()) {
        Send(listAction, std::u16string());
        return;
    }
    list.erase(found);
    ignore ? RefreshIgnoreDataSource() : RefreshFriendsDataSource();
    PrintResult(action, 0, response);
}

void ClientFriendsManager::HandleStatus(const FriendsResponse& response) {
    if (response.GetResult() != 0) {
        mHost.PrintChatLine("@FriendsList_NoUpdate_UnknownError");
        return;
    }
    std::u16string name;
    bool online = false;
    const bool named = response.GetEntry(0, name, online);
    auto found = named ? FILE_LOCAL::FindExact(mFriends, name) : mFriends.end();
    if (found == mFriends.end()) {
        Send(kListFriends, std::u16string());
        return;
    }
    // Must come before the refresh, which sorts mFriends: afterwards the iterator may point at
    // another friend. The chat line below uses local copies, which the sort does not touch.
    found->online = online;
    RefreshFriendsDataSource();
    mHost.PrintChatFormat(online ? "@FriendsList_Update_Online" : "@FriendsList_Update_Offline",
                          name);
}

void ClientFriendsManager::RefreshFriendsDataSource() {
    Refresh(mFriends, mFriendsSource.Get(), false);
}

void ClientFriendsManager::RefreshIgnoreDataSource() {
    Refresh(mIgnored, mIgnoredSource.Get(), true);
}

void ClientFriendsManager::Refresh(std::vector<FriendEntry>& list, UIDataSource* source,
                                   bool ignore) {
    if (source == nullptr) {
        return;
    }
    // Cleared before the empty test, so removing the last entry also removes its row.
    source->Clear();
    if (list.empty()) {
        return;
    }
    // Online first; each group in code-unit order (char16_t compares as an
    // unsigned 16-bit value, and a prefix sorts first).
    std::stable_sort(list.begin(), list.end(), [](const FriendEntry& a, const FriendEntry& b) {
        if (a.online != b.online) {
            return a.online;
        }
        // Capitals sort before small letters: with Zed and amy online and Bob offline, the order
        // is Zed, amy, Bob.
        return a.name < b.name;
    });
    for (const FriendEntry& entry : list) {
        // Ignored players are shown as not online, whatever their entry says; the sort above still
        // uses the entry's own value.
        const bool online = entry.online && !ignore;
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(0);
        (void)row->SetProperty("Internationalize", entry.name);
        (void)row->SetProperty("IsOnline", online ? u"true" : u"false");
        (void)row->SetProperty("IsNotOnline", online ? u"false" : u"true");
        (void)source->AddChild(row.Get());
    }
}
