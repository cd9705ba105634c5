#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIDataSource.h"
#include "ui/UIRef.h"

class FriendsResponse;
class NetMessage;

// What the friends manager needs of the running client: the world session
// to send through, the HUD's chat lines, the player's name and the UI tree's
// data sources.  A missing HUD prints nothing.
class FriendsHost {
public:
    virtual ~FriendsHost() = default;

    virtual void SendMessage(NetMessage& message) = 0;
    // A system chat line of the key's text, without and with the name as its
    // one argument.
    virtual void PrintChatLine(const std::string& key) = 0;
    virtual void PrintChatFormat(const std::string& key, const std::u16string& name) = 0;
    // Empty while the player has no avatar.
    virtual std::u16string GetOwnName() = 0;
    // Null when the UI tree has no such data source.
    virtual UIDataSource* FindDataSource(const std::string& path) = 0;
};

// The player's friends and ignore lists as the world server reports them,
// mirrored into "/DataSources.FriendsList" and "/DataSources.IgnoreList".
class ClientFriendsManager {
public:
    enum Action : uint32_t {
        kListFriends = 0,
        kAddFriend = 1,
        kRemoveFriend = 2,
        kFriendStatus = 3,
        kListIgnored = 4,
        kAddIgnored = 5,
        kRemoveIgnored = 6,
    };

    struct FriendEntry {
        std::u16string name;
        bool online = false;
    };

    // The process's manager over the running game; made on first use.
    static ClientFriendsManager& Instance();

    // The host must outlive the manager.
    explicit ClientFriendsManager(FriendsHost& host) : mHost(host) {}

    void RequestFriendsList();
    void RequestIgnoreList();
    void AddFriend(const std::u16string& name);
    void RemoveFriend(const std::u16string& name);
    void AddIgnore(const std::u16string& name);
    void RemoveIgnore(const std::u16string& name);
    // Compared without regard to letter case.
    bool IsIgnored(const std::u16string& name);
    // One response read validly from the world session.
    void HandleFriendsResponse(const FriendsResponse& response);

    void RefreshFriendsDataSource();
    void RefreshIgnoreDataSource();

    const std::vector<FriendEntry>& GetFriends() const { return mFriends; }
    const std::vector<FriendEntry>& GetIgnored() const { return mIgnored; }

private:
    // Binds the data sources once, on the first call of any operation.
    void Bind();
    void Send(uint32_t action, const std::u16string& name);
    bool IsOwnName(const std::u16string& name);
    void HandleList(const FriendsResponse& response, bool ignore);
    void HandleAdd(const FriendsResponse& response, bool ignore);
    void HandleRemove(const FriendsResponse& response, bool ignore);
    void HandleStatus(const FriendsResponse& response);
    void PrintResult(uint32_t action, uint32_t result, const FriendsResponse& response);
    static void Refresh(std::vector<FriendEntry>& list, UIDataSource* source, bool ignore);

    FriendsHost& mHost;
    bool mBound = false;
    std::vector<FriendEntry> mFriends;
    // Held, so a tree that lets them go leaves them valid here.
    UIRef<UIDataSource> mFriendsSource;
    std::vector<FriendEntry> mIgnored;
    UIRef<UIDataSource> mIgnoredSource;
};
