// The friends and ignore lists: requests, responses, their chat lines and the
// rows of the two data sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/messages/OutfitEvent.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {

// A real ClientFriendsManager runs between two test ends: Feed hands it server responses, and the
// recording host collects what it sends and prints. Requests and chat lines share one ordered
// vector, so comparing it whole checks their order and also that nothing extra went out. The list
// rows are read back as text from two data sources that the manager gets through the host. Events
// pile up within a test, so steps that check the vector afresh clear it first.
class RecordingFriendsHost : public FriendsHost {
public:
    void SendMessage(NetMessage& message) override {
        // The cast is to a reference, so a message of another type throws std::bad_cast and fails
        // the test instead of being recorded wrongly.
        auto& request = dynamic_cast<FriendsRequest&>(message);
        std::string name;
        (void)ToNarrowString(request.mName, name);
        // The space before the name stays when the name is empty, so a request for a whole list
        // reads "send 0 " with a trailing blank.
        events.push_back("send " + std::to_string(request.mAction) + " " + name);
    }
    void PrintChatLine(const std::string& key) override {
        // Without a HUD the line is dropped silently, while SendMessage goes on recording
        // requests.
        if (hud) {
            events.push_back("print " + key);
        }
    }
    void PrintChatFormat(const std::string& key, const std::u16string& name) override {
        if (hud) {
            std::string narrow;
            (void)ToNarrowString(name, narrow);
            events.push_back("print " + key + " " + narrow);
        }
    }
    std::u16string GetOwnName() override { return ownName; }
    UIDataSource* FindDataSource(const std::string& path) override {
        // Counted before the path is compared, so lookups that end in null count too.
        ++lookups;
        if (path == "/DataSources.FriendsList") {
            return friendsSource;
        }
        return path == "/DataSources.IgnoreList" ? ignoreSource : nullptr;
    }

    std::vector<std::string> events;
    std::u16string ownName = u"Me";
    bool hud = true;
    int lookups = 0;
    UIDataSource* friendsSource = nullptr;
    UIDataSource* ignoreSource = nullptr;
};

struct Entry {
    const char16_t* name;
    bool online;
};

// Hands the manager one response.
void Feed(ClientFriendsManager& manager, uint32_t action, uint32_t result,
          std::vector<Entry> entries, bool replace = true, bool final = true) {
    FriendsResponse response;
    // The replace flag starts a new list instead of adding to the one held. The final flag lets
    // the rows be rebuilt, so a list can be split over several responses.
    response.SetResponse(action, result, replace ? 1 : 0, final ? 1 : 0);
    for (const Entry& entry : entries) {
        EXPECT_TRUE(response.AddEntry(entry.name, entry.online));
    }
    manager.HandleFriendsResponse(response);
}

// A missing row or property gives "?", which shows up in a failed comparison where an empty string
// could be overlooked.
std::string Prop(const UIDataSource& source, int index, const char* name) {
    std::u16string value;
    const UIData* row = source.GetChildByIndex(index);
    if (row == nullptr || !row->GetProperty(name, value)) {
        return "?";
    }
    std::string narrow;
    (void)ToNarrowString(value, narrow);
    return narrow;
}

// Each row becomes its name and two flags, as in "Bob true false". The flags are separate
// properties and both are read, so a row that sets them inconsistently is caught.
std::vector<std::string> Rows(const UIDataSource& source) {
    std::vector<std::string> rows;
    for (int i = 0; i < source.GetChildCount(); ++i) {
        rows.push_back(Prop(source, i, "Internationalize") + " " + Prop(source, i, "IsOnline") +
                       " " + Prop(source, i, "IsNotOnline"));
    }
    return rows;
}

class ClientFriendsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager member already exists here. The sources must be in place before the first
        // response, because a lookup that found nothing is not repeated.
        host.friendsSource = friendsRef.Get();
        host.ignoreSource = ignoredRef.Get();
    }
    // A manager holding the friends and ignore lists given.
    void Fill(std::vector<Entry> friendList, std::vector<Entry> ignoreList) {
        Feed(manager, ClientFriendsManager::kListFriends, 0, friendList);
        Feed(manager, ClientFriendsManager::kListIgnored, 0, ignoreList);
        host.events.clear();
    }

    // Counted references, as the UI tree holds them.
    UIRef<UIDataSource> friendsRef = MakeUIRef<UIDataSource>();
    UIRef<UIDataSource> ignoredRef = MakeUIRef<UIDataSource>();
    // These references bind to objects owned by the two counted references, which therefore have
    // to be declared before them.
    UIDataSource& friends = *friendsRef;
    UIDataSource& ignored = *ignoredRef;
    RecordingFriendsHost host;
    // Declared after the host it refers to, so it is built later and destroyed earlier.
    ClientFriendsManager manager{host};
};

TEST_F(ClientFriendsManagerTest, AddingOneselfInAnyCasePrintsAndSendsNothing) {
    // The whole name is compared without regard to case: "ME" and "me" equal the host's "Me" and
    // are refused, while "Mex" merely begins with it and is sent.
    manager.AddFriend(u"ME");
    manager.AddIgnore(u"me");
    manager.AddFriend(u"Mex");
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"print @FriendsList_NoAdd_Self",
                                        "print @IgnoreList_NoAdd_Self", "send 1 Mex"}));
    // Without an avatar every name goes out as typed.
    host.events.clear();
    host.ownName.clear();
    manager.AddIgnore(u"Me");
    EXPECT_EQ(host.events, (std::vector<std::string>{"send 5 Me"}));
}

TEST_F(ClientFriendsManagerTest, RemovingSendsTheStoredSpellingOrPrintsNotOnTheList) {
    Fill({{u"Bob", true}}, {{u"Eve", false}});
    // The typed "bob" finds "Bob" and the request carries the stored spelling. Names that are not
    // found send nothing, and their chat line repeats what was typed. The last "bob" is refused
    // because the friends list does not count for the ignore list.
    manager.RemoveFriend(u"bob");
    manager.RemoveFriend(u"carl");
    manager.RemoveIgnore(u"EVE");
    manager.RemoveIgnore(u"bob");
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "send 2 Bob", "print @FriendsList_NoRemove_AvatarIsNotFriend carl",
                               "send 6 Eve", "print @IgnoreList_NoRemove_AvatarIsNotIgnored bob"}));
    manager.RequestFriendsList();
    manager.RequestIgnoreList();
    EXPECT_EQ(host.events.back(), "send 4 ");
    EXPECT_EQ(host.events[host.events.size() - 2], "send 0 ");
}

TEST_F(ClientFriendsManagerTest, AListInTwoResponsesKeepsBothHalvesAndRebuildsOnce) {
    Fill({{u"Old", true}}, {});
    Feed(manager, ClientFriendsManager::kListFriends, 0, {{u"b", false}}, true, false);
    // Not final: the rows still show the old list.
    EXPECT_EQ(Rows(friends), (std::vector<std::string>{"Old true false"}));
    // Here replace is off, so "a" joins the "b" already received. It arrived second but is shown
    // first, since the finished list is sorted.
    Feed(manager, ClientFriendsManager::kListFriends, 0, {{u"a", false}}, false, true);
    EXPECT_EQ(Rows(friends), (std::vector<std::string>{"a false true", "b false true"}));
    EXPECT_TRUE(host.events.empty());
    // A failed list changes nothing and says so.
    Feed(manager, ClientFriendsManager::kListIgnored, 3, {});
    EXPECT_EQ(host.events, (std::vector<std::string>{"print @IgnoreList_NoList_UnknownError"}));
}

TEST_F(ClientFriendsManagerTest, OnlineFriendsComeFirstEachGroupInCodeUnitOrder) {
    // Capitals sort before small letters because their code units are lower, so "Zed" precedes
    // "adam". "Ze" precedes "Zed" as the shorter of two names with the same beginning.
    Fill({{u"bob", false}, {u"adam", true}, {u"Carl", false}, {u"Zed", true}, {u"Ze", true}}, {});
    EXPECT_EQ(Rows(friends),
              (std::vector<std::string>{"Ze true false", "Zed true false", "adam true false",
                                        "Carl false true", "bob false true"}));
    // A status change moves the friend and is announced.
    Feed(manager, ClientFriendsManager::kFriendStatus, 0, {{u"adam", false}});
    // Now offline, "adam" leaves the first group and lands between "Carl" and "bob", by the same
    // code unit order.
    EXPECT_EQ(Rows(friends),
              (std::vector<std::string>{"Ze true false", "Zed true false", "Carl false true",
                                        "adam false true", "bob false true"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"print @FriendsList_Update_Offline adam"}));
    // A status for a name spelled otherwise asks for the whole list.
    host.events.clear();
    Feed(manager, ClientFriendsManager::kFriendStatus, 0, {{u"ADAM", true}});
    EXPECT_EQ(host.events, (std::vector<std::string>{"send 0 "}));
}

TEST_F(ClientFriendsManagerTest, IgnoreRowsNeverShowOnline) {
    Fill({}, {{u"troll", true}, {u"pest", false}});
    // The entry sent as online still reads "false true". The rows also keep the order of arrival,
    // "troll" before "pest", where friends would be sorted.
    EXPECT_EQ(Rows(ignored), (std::vector<std::string>{"troll false true", "pest false true"}));
    EXPECT_EQ(friends.GetChildCount(), 0);
}

TEST_F(ClientFriendsManagerTest, AddAndRemoveResultsPrintTheirKeys) {
    struct Case {
        uint32_t action;
        uint32_t result;
        const char* key;
    };
    // A result code has meaning only together with its action: 2 is "avatar not found" when adding
    // a friend (1) but an unknown error when adding to the ignore list (5).
    const Case cases[] = {
        {1, 2, "@FriendsList_NoAdd_AvatarNotFound"},
        {1, 6, "@FriendsList_NoAdd_UnknownError"},
        {1, 5, "@FriendsList_NoAdd_UnknownError"},
        {2, 1, "@FriendsList_NoRemove_RequestingAvatarNotFound"},
        {2, 5, "@FriendsList_NoRemove_AvatarIsNotFriend"},
        {2, 15, "@FriendsList_NoRemove_UnknownError"},
        {5, 7, "@IgnoreList_NoAdd_ListFull"},
        {5, 10, "@IgnoreList_NoAdd_AvatarIsFriend"},
        {5, 2, "@IgnoreList_NoAdd_UnknownError"},
        {6, 11, "@IgnoreList_NoRemove_AvatarIsNotIgnored"},
        {6, 8, "@IgnoreList_NoRemove_AvatarNotFound"},
        {6, 12, "@IgnoreList_NoRemove_UnknownError"},
    };
    for (const Case& c : cases) {
        host.events.clear();
        Feed(manager, c.action, c.result, {{u"x", false}});
        // The list is asked for again before the failure is told.
        const std::string list = c.action < 4 ? "send 0 " : "send 4 ";
        EXPECT_EQ(host.events,
                  (std::vector<std::string>{list, std::string("print ") + c.key + " x"}))
            << c.action << " " << c.result;
    }
    // Without an entry the key is printed alone.
    host.events.clear();
    Feed(manager, 1, 4, {});
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"send 0 ", "print @FriendsList_NoAdd_AvatarIsFriend"}));
}

TEST_F(ClientFriendsManagerTest, SuccessesChangeTheListsAndRemovalMatchesCaseExactly) {
    Fill({{u"Bob", true}}, {});
    Feed(manager, 1, 0, {{u"Amy", false}});
    Feed(manager, 5, 0, {{u"Pest", true}});
    EXPECT_EQ(Rows(friends), (std::vector<std::string>{"Bob true false", "Amy false true"}));
    EXPECT_EQ(Rows(ignored), (std::vector<std::string>{"Pest false true"}));
    // "bob" is not "Bob": the list is asked for and nothing is removed.
    Feed(manager, 2, 0, {{u"bob", false}});
    EXPECT_EQ(manager.GetFriends().size(), 2u);
    Feed(manager, 2, 0, {{u"Bob", false}});
    Feed(manager, 6, 0, {{u"Pest", false}});
    EXPECT_EQ(Rows(friends), (std::vector<std::string>{"Amy false true"}));
    EXPECT_EQ(ignored.GetChildCount(), 0);
    // The lone "send 0 " in the middle comes from the removal of "bob", which prints no line. The
    // successful changes print one line each and ask for no list.
    EXPECT_EQ(
        host.events,
        (std::vector<std::string>{
            "print @FriendsList_Friend_Added Amy", "print @IgnoreList_Player_Added Pest", "send 0 ",
            "print @FriendsList_Friend_Removed Bob", "print @IgnoreList_Player_Removed Pest"}));
    // Actions past 6 are ignored.
    host.events.clear();
    Feed(manager, 7, 0, {{u"Amy", false}});
    EXPECT_TRUE(host.events.empty());
}

TEST_F(ClientFriendsManagerTest, WithoutAHudTheListsStillChange) {
    host.hud = false;
    Feed(manager, 5, 0, {{u"bob", false}});
    EXPECT_TRUE(host.events.empty());
    // The lookup ignores case but needs the whole name, so "BOB" matches and the beginning "bo"
    // does not.
    EXPECT_TRUE(manager.IsIgnored(u"BOB"));
    EXPECT_FALSE(manager.IsIgnored(u"bo"));
    EXPECT_EQ(Rows(ignored), (std::vector<std::string>{"bob false true"}));
}

TEST_F(ClientFriendsManagerTest, TheDataSourcesAreLookedUpOnceEvenWhenMissing) {
    RecordingFriendsHost bare;
    ClientFriendsManager lonely(bare);
    EXPECT_FALSE(lonely.IsIgnored(u"x"));
    Feed(lonely, 4, 0, {{u"x", false}});
    EXPECT_TRUE(lonely.IsIgnored(u"X"));
    // One lookup for each of the two paths. Both gave null, yet the list was still stored and
    // could be queried.
    EXPECT_EQ(bare.lookups, 2);
}

}  // namespace
