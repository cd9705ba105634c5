#pragma once

// The client side of outfits: the player's own outfit and the list of all
// outfits as the server reports them, the player's requests, the answers
// to the windows' permission questions and the server's responses as chat
// lines.  The first manager made is the process-wide one.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/session/SocialReceivers.h"
#include "knshare/social/OutfitManager.h"

class ClientOutfit;
class ClientOutfitMember;
class OutfitHost;
class OutfitMember;
struct ClientSimpleOutfit;

class ClientOutfitManager : public OutfitManager, public OutfitManagerInterface {
public:
    static constexpr int32_t kLeaderRank = 7;
    static constexpr int32_t kOfficerRank = 4;
    // Raw outfit points (hundredths) a logo change needs.
    static constexpr uint32_t kLogoPoints = 1000000;

    // The host must outlive the manager.
    explicit ClientOutfitManager(OutfitHost& host);
    ~ClientOutfitManager() override;

    static ClientOutfitManager* GetInstance();

    // Once a frame: the rebuilt list, and the server told which outfit
    // windows are open.
    void Update();
    // Forgets the own outfit (the world was left).
    void ResetOutfit();

    ClientOutfit* GetOwnOutfit() const { return mOwn; }
    const std::vector<ClientSimpleOutfit*>& GetSimpleOutfits() const { return mSimpleList; }
    bool IsListingDirty() const { return mListingDirty; }
    bool IsBulkUpdate() const { return mBulkUpdate; }
    // Counts every change of the own outfit's records and of the listing,
    // so the windows that show them rebuild their rows once per change set.
    uint32_t GetRecordVersion() const { return mRecordVersion; }
    uint32_t GetListingVersion() const { return mListingVersion; }

    // --- requests ---
    // The name goes out normalised by the outfit-name rules.
    void RequestCreateOutfit(const std::u16string& name, bool fromSquad);
    // The outfit pane's create: always formed from the player's squad.
    void CreateOutfit(const std::u16string& name);
    void RequestInvite(const std::u16string& name);
    void RequestAcceptInvitation();
    void RequestRejectInvitation();
    void RequestCancelInvitation(uint32_t memberId);
    void RequestCancelInvitationByName(const std::u16string& name);
    void RequestCancelInvitations();
    void RequestRemoveMember(uint32_t memberId);
    void RequestLeave();
    void RequestSetRank(uint32_t memberId, int32_t rank);
    void RequestSetMessageOfTheDay(const std::u16string& text);
    void RequestSetLogo(uint32_t logo);
    // All eight marked present, each normalised by the title rules (an
    // empty one included: the rank's default is shown).
    void RequestSetTitles(const std::u16string (&titles)[8]);
    // The creation window's Cancel: decline the invitation, leave the
    // outfit being formed, or (its leader) withdraw the invitations.
    void LeaveOrCancelCreation();
    void RequestOutfitUpdates(bool open);
    void RequestOutfitListUpdates(bool open);

    // --- questions (false without an own outfit) ---
    bool IsOutfitMember() const;
    bool HasOutfit() const { return IsOutfitMember(); }
    bool IsOutfitPending() const;
    bool CanCreateOutfit() const;
    bool CanFormOutfit() const { return CanCreateOutfit(); }
    bool CanInvite() const;
    bool CanLeave() const;
    bool CanChangeLogo() const;
    bool CanEditOutfit() const;
    bool IsLocalMember(const OutfitMember& member) const;
    // Whether the player may remove that member (the outfit's rank rule).
    bool CanKick(const OutfitMember& member) const;
    // Whether the player may give the accepted member some other rank; the
    // second form asks about one rank.
    bool CanChangeRank(const OutfitMember& member) const;
    bool CanGiveRank(const OutfitMember& member, int32_t rank) const;
    OutfitMember* FindMemberByName(const std::u16string& name) const;

    // --- server messages ---
    void HandleOutfitMembershipResponse(const OutfitMembershipResponse& message) override;
    void HandleOutfitEvent(const OutfitEvent& message) override;
    void HandleOutfitMemberEvent(const OutfitMemberEvent& message) override;
    void HandleOutfitMemberUpdate(const OutfitMemberUpdate& message) override;
    void HandleOutfitListEvent(const OutfitListEvent& message) override;

private:
    void Send(NetMessage& message);
    void SendMembership(uint32_t kind, uint32_t target, const std::u16string& name);
    void Print(const std::string& key);
    void Print(const std::string& key, const std::u16string& argument);
    void RespondToRemoval(const OutfitMembershipResponse& message);
    // Makes the own outfit the one of the id (another is deleted first).
    ClientOutfit& OwnOutfitFor(uint32_t id);
    void DeleteOwnOutfit();
    void ClearSimpleOutfits();

    OutfitHost& mHost;
    ClientOutfit* mOwn = nullptr;
    bool mBulkUpdate = false;
    bool mListLoading = false;
    bool mListingDirty = false;
    bool mOutfitPaneOpen = false;
    bool mListPaneOpen = false;
    uint32_t mRecordVersion = 0;
    uint32_t mListingVersion = 0;
    std::vector<ClientSimpleOutfit*> mSimpleList;
    std::map<uint32_t, std::unique_ptr<ClientSimpleOutfit>> mSimpleOutfits;
};
