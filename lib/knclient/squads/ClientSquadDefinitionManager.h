#pragma once

// The client's store of squad definitions: the searchable squad list, the full
// definitions the player looks at, the player's own definition, the player's
// requests to join other squads, the applications and invitations of the own
// squad, and what the client knows of other characters.  It applies the
// server's squad-definition messages, sends the player's requests and posts
// object-model notices for the squad-definition screens and the HUD.

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "knclient/squads/SquadDefinitionHost.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knshare/AutoReplication.h"
#include "knshare/social/ClientSquadSummaryDefinition.h"
#include "knshare/social/SquadDetailDefinition.h"

class AvatarSearchResponse;
class BitStream;
class CharacterKnowledgeMessage;
class GameObject;
class GameObjectManager;
class GameObjectMessage;
class ReplicationStreamMessage;
class SquadDefinitionActionMessage;
class SquadDetailDefinitionUpdateMessage;
class SquadInvitationRequestMessage;

class ClientSquadDefinitionManager : public GameObjectObserver {
public:
    using SummaryList =
        AutoReplication::Vector<ClientSquadSummaryDefinition, AutoReplication::NonIndexed,
                                AutoReplication::SingleCallback>;

    // The notices posted (SquadDefinitionMessage, CharacterMessage for 317).
    enum Notice : uint32_t {
        kDetailsChanged = 295,
        kOwnDefinitionUpdated = 296,
        kCurrentSquadSet = 297,
        kOwnLocationSet = 298,
        kLinkedSquadSet = 299,
        kJoinedSquadSet = 300,
        kRequestDenied = 301,
        kFavoritesChanged = 302,
        kRequestStateChanged = 303,
        kApplicationsChanged = 304,
        kFavoriteLoaded = 305,
        kSearchFinished = 306,
        kFindAnswered = 308,
        kCandidatesChanged = 309,
        kInvitationsChanged = 310,
        kCharacterLeft = 311,
        kKnowledgeChanged = 317,
    };

    // Bits of the state flags.
    enum FlagBit : uint32_t {
        kFlagLinkedA = 0,
        kFlagLinkedB = 1,
        kFlagFavoriteLoading = 2,
        kFlagLocationMarked = 3,
        kFlagSearching = 4,
        kFlagSearchPending = 5,
        kFlagRequestInState3 = 6,
        kFlagRequestStatesKnown = 7,
        kFlagFinding = 8,
        kFlagCandidatesFound = 9,
    };
    static constexpr size_t kFlagCount = 10;
    static constexpr uint32_t kPositionCount = 10;
    static constexpr uint32_t kDetailRequestSeconds = 60;
    static constexpr uint32_t kRoleNoticeMilliseconds = 10000;

    struct PendingRequest {
        uint16_t squadId = 0;
        uint32_t position = 0;
        uint32_t leaderCharacterId = 0;
    };
    struct SquadApplication {
        uint32_t characterId = 0;
        std::u16string name;
        uint32_t position = 0;
    };
    struct Invitation {
        uint32_t position = 0;
        uint32_t characterId = 0;
    };
    struct SearchCriteria {
        std::u16string role;
        uint32_t location = 0;
        uint32_t mode = 0;
        CertificationSet certifications;
    };

    // Subscribes to the object-model codes 312..316 and 0 for all objects.
    // Both must outlive the manager.
    ClientSquadDefinitionManager(GameObjectManager& objects, SquadDefinitionHost& host);
    ~ClientSquadDefinitionManager() override;
    ClientSquadDefinitionManager(const ClientSquadDefinitionManager&) = delete;
    ClientSquadDefinitionManager& operator=(const ClientSquadDefinitionManager&) = delete;

    // --- incoming (the replication data is read from `stream`, the rest of
    // the message's stream; AutoReplication::EStreamCorrupt passes out) -----
    void HandleReplicationStream(const ReplicationStreamMessage& message, BitStream& stream);
    void HandleDetailUpdate(const SquadDetailDefinitionUpdateMessage& message, BitStream& stream);
    void HandleAction(const SquadDefinitionActionMessage& message);
    void HandleInvitationRequest(const SquadInvitationRequestMessage& message);
    void HandleCharacterKnowledge(const CharacterKnowledgeMessage& message);
    void HandleAvatarSearchResponse(const AvatarSearchResponse& message);
    // Object-model notices: the player binding and characters leaving.
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // --- queries ------------------------------------------------------------
    uint16_t GetCurrentSquadId() const { return mCurrentSquadId; }
    uint16_t GetLinkedSquadId() const { return mLinkedSquadId; }
    uint16_t GetJoinedSquadId() const { return mJoinedSquadId; }
    uint16_t GetDisplayedSquadId() const;
    SquadDetailDefinition& GetOwnDefinition() { return mOwnDefinition; }
    const SquadDetailDefinition& GetOwnDefinition() const { return mOwnDefinition; }
    SummaryList& GetSummaries() { return mSummaries; }
    // The definition received for an id, or null.
    SquadDetailDefinition* FindDefinition(uint16_t id);
    bool GetFavoriteName(uint32_t slot, std::u16string& out) const;
    const SearchCriteria& GetSearchCriteria() const { return mSearchCriteria; }
    uint32_t GetRequestState(uint16_t id) const;
    bool HasRequestInState3();
    // Throws std::out_of_range ("bitset") for a bit number of 10 or more.
    bool TestFlag(uint32_t bit) const { return mFlags.test(bit); }
    bool IsPublishedAndLinked() const { return mCurrentSquadId != 0 && mLinkedSquadId != 0; }
    bool IsPendingRequest(uint16_t id, uint32_t position) const;
    bool HasPendingRequest() const;
    const PendingRequest& GetPendingRequest() const { return mPendingRequest; }
    // The character leads the squad of the pending request.
    bool IsPendingLeader(uint32_t characterId) const;
    uint32_t GetCandidateCount() const { return static_cast<uint32_t>(mCandidates.size()); }
    // 0 past the end.
    uint32_t GetCandidate(uint32_t index) const;
    uint32_t GetFindPosition() const { return mFindPosition; }
    const std::vector<SquadApplication>& GetApplications() const { return mApplications; }
    void GetApplicationsForPosition(uint32_t position, std::vector<SquadApplication>& out) const;
    void GetInvitationsForPosition(uint32_t position, std::vector<uint32_t>& out) const;
    bool GetCharacterCertifications(uint32_t characterId, CertificationSet& out) const;
    bool GetCharacterKnowledge(uint32_t characterId, CharacterKnowledge& out) const;
    uint32_t GetOwnCharacterId() const { return mOwnCharacterId; }
    GameObject* GetPlayerObject() const { return mPlayerObject; }

    // --- requests of the squad-definition screens -----------------------------
    void RequestDetails(uint16_t id);
    // Wants the details of a definition for another minute without asking.
    void KeepDetails(uint16_t id);
    void SaveFavorite(uint32_t slot);
    void LoadFavorite(uint32_t slot);
    void DeleteFavorite(uint32_t slot);
    void Publish();
    void Unpublish();
    void RequestPosition(uint16_t id, uint32_t position);
    void SelectOwnPosition(uint32_t position);
    void InviteCharacter(uint32_t characterId, uint32_t position);
    void ApproveApplication(uint32_t characterId);
    void DenyApplication(uint32_t characterId);
    void CancelRequest();
    void CancelInvitation(uint32_t characterId);
    void EditPurpose(const std::u16string& purpose);
    void EditLocation(uint32_t location, bool mark);
    void EditPositionClosed(uint32_t position, bool closed);
    void EditPositionRole(uint32_t position, const std::u16string& role);
    void EditPositionOrders(uint32_t position, const std::u16string& orders);
    void EditPositionCertifications(uint32_t position, const CertificationSet& certifications);
    void ResetAll();
    void EditApprovalOptions(bool autoApprove, bool outfitOnly);
    void EditFollowSquadLeader(bool follow);
    void Search(const std::u16string& role, uint32_t location, uint32_t mode,
                const CertificationSet& certifications);
    void CancelSearch();
    void AssignCharacter(uint32_t characterId, uint32_t position);
    void FindCandidates(uint32_t position);
    void CancelFind();

    // --- state ----------------------------------------------------------------
    // Back to the starting state except the favourites and the player binding.
    void ClearState();
    // ClearState, the favourites and the player binding.
    void ClearAll();
    // Shows the next application on the HUD's prompt, approving every one
    // first when the own definition approves automatically.
    void ShowNextApplication();
    // Drops the first application of the character, announces it and moves
    // the prompt on to the next one.
    void CloseApplication(uint32_t characterId);

private:
    void ApplyAction(uint32_t action, const SquadDefinitionActionMessage& message);
    void ApplyRoleNotice(uint32_t& lastTime, const char* key);
    void SyncOwnAssignments();
    void RefreshOwnKnowledge();
    void BindPlayer(GameObject* subject);
    void UnbindPlayer();
    void OnCharacterLeft(uint32_t characterId, bool left);
    void ResetOwnDefinition();
    bool SendAction(SquadDefinitionActionMessage& message);
    void Post(uint32_t code, uint16_t value);
    void PostCharacter(uint32_t code, uint32_t characterId);
    // Removes every application of the character; true when one was removed.
    bool RemoveApplicationsOf(uint32_t characterId, std::u16string* name);
    bool HasApplicationOf(uint32_t characterId) const;
    bool RemoveCandidate(uint32_t characterId);
    bool RemoveInvitationsOf(uint32_t characterId);
    // Hides the HUD's prompt when it shows the character.
    void HidePromptFor(uint32_t characterId);
    bool IsOwnPositionValid(uint32_t position) const;
    // Changes one field of an own position and sends the action when it
    // changed; `fill` adds the new value to the message.
    template <class Value, class Getter, class Setter, class Filler>
    void EditOwnPosition(uint32_t position, const Value& value, Getter get, Setter set,
                         uint32_t action, Filler fill);
    static uint32_t NowSeconds();
    static uint32_t NowMilliseconds();

    GameObjectManager& mObjects;
    SquadDefinitionHost& mHost;

    SummaryList mSummaries;
    std::map<uint16_t, SquadDetailDefinition> mDetails;
    std::map<uint32_t, std::u16string> mFavorites;
    std::map<uint16_t, uint32_t> mDetailRequests;
    SquadDetailDefinition mOwnDefinition;
    uint16_t mCurrentSquadId = 0;
    uint16_t mLinkedSquadId = 0;
    std::bitset<kFlagCount> mFlags;
    uint16_t mJoinedSquadId = 0;
    PendingRequest mPendingRequest;
    std::vector<SquadApplication> mApplications;
    std::map<uint16_t, uint32_t> mRequestStates;
    SearchCriteria mSearchCriteria;
    std::map<uint32_t, CharacterKnowledge> mCharacterKnowledge;
    CharacterKnowledge mOwnKnowledge;
    uint32_t mOwnCharacterId = 0;
    uint32_t mFindPosition = 0;
    std::vector<uint32_t> mCandidates;
    std::vector<Invitation> mInvitations;
    uint32_t mLastRoleChangedTime = 0;
    uint32_t mLastRoleDetailsChangedTime = 0;
    GameObject* mPlayerObject = nullptr;
};
