#pragma once

// The client's one hub for squads and platoons: it knows which squad and
// platoon hold the player, owns the registry of the squads the server
// reports, sends the membership requests, answers the other screens'
// questions and keeps the squad list's rows.  The first handler made is the
// process-wide one (GetInstance) that the chat commands reach.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/session/SocialReceivers.h"
#include "knclient/squads/VoiceObserver.h"

class ClientSquad;
class ClientSquadManager;
class ClientSquadMember;
class Squad;
class SquadHandlerHost;
class SquadMember;
class SquadPlatoon;
class VoiceHostInfo;
class Waypoint;
class SquadMapMarks;
struct WaypointMapMark;

namespace platform::voice {
class VoiceHostProbe;
}  // namespace platform::voice

// One row of the squad list: a platoon heading or a member.
struct SquadListRow {
    bool isHeading = false;
    bool isPlatoonLeader = false;
    bool isSquadLeader = false;
    bool isMySquad = false;
    // A heading's platoon key ("@PlatoonPrimary" ...); a member's name,
    // shown as it is.
    std::u16string text;
    // A heading's colour ("#FFFF00" ...); empty for members.
    std::string color;
    uint32_t databaseId = 0;
    // Member slot + 1; 0 for headings.
    int32_t memberId = 0;
    // The voice columns of an own-squad member row ("voicestatus",
    // "voicestatuscolor"); empty elsewhere.
    std::u16string voiceStatus;
    std::string voiceStatusColor;
};

// The handler is the voice manager's observer (it keeps every member's
// connected and talking marks) and its own voice observer host: the
// server's voice-host word works on a mirror of the own squad's voice
// fields whose member ids are member slots.
class ClientSquadHandler : public SquadHandlerInterface,
                           private VoiceObserverHost,
                           public VoiceObserver {
public:
    // mFlags bits.
    static constexpr uint32_t kFlagInSquad = 1u << 0;
    static constexpr uint32_t kFlagTalkChanged = 1u << 1;
    static constexpr uint32_t kFlagVoiceChanged = 1u << 2;
    static constexpr uint32_t kFlagWaitingForHost = 1u << 3;
    static constexpr uint32_t kFlagHostRequested = 1u << 4;
    static constexpr uint32_t kFlagConnecting = 1u << 5;
    static constexpr uint32_t kFlagTerminalPending = 1u << 6;
    static constexpr uint32_t kFlagHomeBaseKnown = 1u << 7;
    static constexpr uint32_t kFlagInHomeBase = 1u << 8;
    static constexpr float kRefreshSeconds = 0.2f;
    static constexpr float kHostPollSeconds = 0.5f;
    static constexpr int32_t kHostPollTries = 20;
    // The generic action that tells the server the player joined the
    // squad's voice channel.
    static constexpr uint32_t kVoiceJoinedAction = 10;

    // The host must outlive the handler.
    explicit ClientSquadHandler(SquadHandlerHost& host);
    ~ClientSquadHandler() override;
    ClientSquadHandler(const ClientSquadHandler&) = delete;
    ClientSquadHandler& operator=(const ClientSquadHandler&) = delete;

    // The published handler; null while none lives.
    static ClientSquadHandler* GetInstance();

    void Initialize();
    void Update(float dt);
    // Drops the squad and platoon; `all` false keeps the player's own record.
    void Reset(bool all);

    // --- membership requests (SquadMembershipRequest) ---
    void RequestInvitation(uint32_t characterId);
    void RequestInvitation(const std::u16string& name);
    void RequestProximityFormation();
    // Tells the server the spot the player's target designator took: his
    // laze waypoint (the one of his own member slot).  False while he is in
    // no squad of his own or the spot is outside the map.
    bool RequestSetLazeWaypoint(int32_t zone, const float position[3]);
    void AcceptInvitation();
    void RejectInvitation();
    void CancelInvitation(uint32_t characterId);
    void CancelInvitation(const std::u16string& name);
    void CancelAllInvitation();
    void RequestKick(uint32_t characterId);
    void RequestKick(const std::u16string& name);
    void RequestLeave();
    void RequestPromotion(uint32_t characterId);
    void RequestPromotion(const std::u16string& name);
    void RequestDisband();
    void RequestPlatoonInvitation(const std::u16string& name);
    void AcceptPlatoonInvitation();
    void RejectPlatoonInvitation();
    void CancelPlatoonInvitation(const std::u16string& name);
    void CancelAllPlatoonInvitation();
    void RequestPlatoonKick(uint32_t characterId);
    void RequestPlatoonKick(const std::u16string& name);
    void RequestPlatoonLeave();
    void RequestPlatoonDisband();

    // --- queries (false or null without a squad) ---
    SquadMember* FindSquadMember(uint32_t characterId) const;
    SquadMember* FindSquadMemberByName(const std::u16string& name) const;
    SquadMember* GetSquadMember(int32_t slot) const;
    SquadMember* FindPlatoonMember(uint32_t characterId) const;
    SquadMember* FindPlatoonMemberByName(const std::u16string& name) const;
    bool IsSquadMember(uint32_t characterId) const;
    // The members of the own squad (the whole platoon when in one) whose
    // icon the overhead map shows; false without a squad.
    bool GetShownMembers(std::vector<SquadMember*>& members) const;
    // The waypoints of the own squad (the whole platoon's when in one) in
    // the zone; 0 and an empty list without a squad.
    size_t GetSquadWaypointsInZone(int32_t zone, std::vector<Waypoint*>& list) const;
    bool IsSquadLeader(uint32_t characterId) const;
    bool IsMemberSquadLeader(uint32_t characterId) const { return IsSquadLeader(characterId); }
    bool IsLocalSquadLeader() const;
    bool IsPlatoonMember(uint32_t characterId) const;
    bool IsPlatoonLeader(uint32_t characterId) const;
    uint32_t GetLocalDatabaseId() const;
    uint32_t GetSquadId() const { return mSquadId; }
    uint32_t GetPlatoonId() const { return mPlatoonId; }
    uint32_t GetFlags() const { return mFlags; }
    Squad* GetOwnSquad() const;
    SquadPlatoon* GetOwnPlatoon() const;
    ClientSquadManager& GetSquadManager() const { return *mSquadManager; }

    // --- records ---
    // The member record of the character in the squad (made when absent);
    // null when the squad is full or cannot be made.
    ClientSquadMember* AddMember(uint32_t squadId, uint32_t characterId);
    void RemoveMember(SquadMember* member);

    // --- the squad list ---
    void RefreshSquadList();
    void ClearSquadListData() { mListReady = false; }
    const std::vector<SquadListRow>& GetSquadListRows() const { return mRows; }
    // The voice columns of the own squad's rows, each written only when it
    // differs; the frame calls it while bit 2 is set and it clears the bit.
    void RefreshVoiceColumns();

    // --- server events ---
    void HandleSquadMembershipResponse(const SquadMembershipResponse& message) override;
    void HandleSquadMemberEvent(const SquadMemberEvent& message) override;
    void HandlePlatoonEvent(const PlatoonEvent& message) override;
    void HandleSquadState(const SquadState& message) override;
    void HandleSquadBindInfo(const SquadBindInfoMessage& message) override;
    void HandleSquadOrder(const SquadOrderMessage& message) override;
    void HandleSquadMainTerminalResponse(const SquadMainTerminalResponseMessage& message) override;
    void HandleSquadFacilityBindInfo(const SquadFacilityBindInfoMessage& message) override;

    // --- squad voice chat ---
    void StartVoiceHost(int32_t port, int32_t codec);
    // The address must be a dotted-quad IPv4 address and the port 1-65535.
    void RequestRemoteVoiceHost(const std::string& address, int32_t port, int32_t codec);
    void KillVoiceHost();
    void AbortVoiceHost();
    void ConnectVoice();
    void ConnectVoiceAgain();
    void DisconnectVoice();
    // The server's word on the squad's voice host (opcode 178).
    void HandleVoiceHostInfo(const VoiceHostInfo& message);
    // While a started host is awaited: every 0.5 s, at most 20 times.
    void PollVoiceHostWindow(float dt);
    bool HasVoiceHost() const;
    bool IsLocalVoiceHost() const;
    bool IsLocalVoiceConnected() const;
    // Tells when a started host accepts members (not owned; null: never).
    void SetVoiceHostProbe(platform::voice::VoiceHostProbe* probe) { mVoiceHostProbe = probe; }
    static bool IsVoiceHostAddress(const std::string& address);

    void OnVoiceError(int32_t code, const char* text) override;
    void OnVoiceConnected() override;
    void OnVoiceDisconnected() override;
    void OnLocalTalkStart() override;
    void OnLocalTalkStop() override;
    void OnRemoteConnected(const char* name) override;
    void OnRemoteDisconnected(const char* name) override;
    void OnRemoteTalkStart(const char* name) override;
    void OnRemoteTalkStop(const char* name) override;

    // --- waypoints: slots 0-47 the waypoints of the platoon's squads (16
    // each, by platoon position; without a platoon the own squad's in 0-15),
    // 48-58 the player's own ---
    static constexpr int32_t kSquadWaypointSlots = 48;
    static constexpr int32_t kWaypointSlotCount = 59;
    static constexpr int32_t kPersonalWaypointSlot = 48;
    // The slot of a squad's waypoint index; -1 when the squad is not shown.
    int32_t LocalSlot(uint32_t squadId, int32_t index) const;
    Waypoint* GetWaypoint(int32_t slot) const;
    // May the player change this waypoint of his squad.
    bool CanEditWaypoint(int32_t index) const;
    // A change applied here; `local` marks it as not yet confirmed by the
    // server, whose echo of a change the player may no longer make is
    // dropped.
    void UpdateWaypoint(int32_t slot, const float position[3], int32_t zone, uint32_t owner,
                        bool local);
    void SetWaypointFollow(int32_t slot, uint32_t target, uint32_t owner);
    void DeleteWaypoint(int32_t slot, uint32_t owner, bool local);
    // The player's own slots (48-58), without a request to the server.
    void SetWaypoint(int32_t slot, const float position[3], int32_t zone);
    void ClearWaypoint(int32_t slot);
    void HandleSquadWaypointEvent(const SquadWaypointEvent& message) override;
    // The leader lets an experience waypoint follow the member, or, when one
    // already follows him, stop following.
    void RequestWaypointFollowMember(uint32_t target);
    // The player sets or deletes a waypoint of his squad (index 0-15: applied
    // at once and sent when he may change it; a point off the map is taken to
    // its edge) or one of his own slots (16 and above: applied, not sent).
    // True when a request went out.
    bool RequestUpdateWaypoint(int32_t index, int32_t zone, const float position[3]);
    bool RequestUpdateSquadEXPWaypoint(int32_t index, int32_t zone, const float position[3]);
    bool RequestDeleteWaypoint(int32_t index);
    // The first of the squad waypoints 0-3 without a waypoint.
    bool FindFreeWaypointSlot(int32_t& index) const;
    bool GetFreeSquadWaypointIndex(int32_t& index) const { return FindFreeWaypointSlot(index); }
    // The squad waypoint placed first (the lowest number).
    bool GetOldestWaypointSlot(int32_t& index) const;
    // After a platoon change each squad slot record moves with its squad to
    // the squad's new slot.
    void RemapSquadWaypointSlots();
    // The experience-centre waypoint's slot: shown at the squad's centre
    // while the squad has no experience waypoint.
    static constexpr int32_t kExperienceCentreSlot = 57;
    // Squad waypoint indexes 4 and 5 are the experience waypoints.
    static bool IsExperienceIndex(int32_t index) { return index == 4 || index == 5; }
    // How many experience waypoints the player's command rank and his
    // squad's size allow him (1 or 2).
    int32_t GetAllowedExperienceWaypoints() const;
    static constexpr int32_t kHomeBaseWaypointSlot = 56;
    // The 3-D marker pass (every frame; `force` registers every shown
    // marker again, as after a zone change).
    void UpdateWaypointMarkers(bool force);
    void RefreshWaypointMarkers() { UpdateWaypointMarkers(true); }
    bool IsWaypointMarkerShown(int32_t slot) const;
    // A slot's marker name, marker flags and colour (ARGB); null and 0
    // outside 0-58.
    static const char* GetWaypointMarkerName(int32_t slot);
    static uint32_t GetWaypointMarkerFlags(int32_t slot);
    static uint32_t GetWaypointMarkerColour(int32_t slot);
    // The map mark pass (every frame): tells the overhead map, when one is
    // attached, which slots show a mark and how.
    void UpdateWaypointMapMarkers();
    // How the overhead map shows the slot's waypoint; false when it shows
    // none (no waypoint, or another squad's experience waypoint).
    bool GetWaypointMapMark(int32_t slot, WaypointMapMark& mark) const;
    // Every map mark loses its highlight.
    void HighlightOffAllMarkers();
    // The member icon pass (every frame): every member of the platoon (else
    // of the squad) stands on the overhead map, the player's own hidden.
    void UpdateMemberMapIcons();
    void HighlightOffSquadMembers();
    // The slot of the player's own laze waypoint while it holds one; -1
    // otherwise.
    int32_t GetOwnLazeWaypointSlot() const;
    // The own squad's experience waypoints that follow a member move with
    // him: every frame while his avatar lives (and has left the origin),
    // and with each squad state, which also drops those whose member left.
    void FollowExperienceWaypoints(bool everyFrame);
    // After the player's promotion: asks the server to delete each
    // experience waypoint that his command rank no longer permits.
    void ValidateExpWaypoints();

    // --- orders and the home base ---
    // A squad's (or the platoon's) home base was set or reset.
    void HandleHomeBaseChanged(uint32_t squadId, int32_t zone, uint32_t building, bool platoon);
    void ShowMainTerminalError(uint32_t code);
    // Every frame while the player's soldier lives: entering the own squad's
    // home base (not his bind) announces it once and offers the bind there.
    void CheckHomeBaseSOI();
    // The player turned the offered bind down: it is not offered again
    // until the home base changes.
    void DeclineHomeBaseBind();
    uint32_t GetCurrentOrder() const { return mCurrentOrder; }
    uint32_t GetOrderTimerEnd() const { return mOrderTimerEnd; }
    uint32_t GetPlatoonOrderTimerEnd() const { return mPlatoonOrderTimerEnd; }
    // The main terminal screen waits for the answer to its squad command.
    void SetTerminalPending() { mFlags |= kFlagTerminalPending; }

private:
    // VoiceObserverHost: the own squad's voice mirror, the local member's
    // slot, the invitation dialog and the handler's own disconnect.
    SquadVoiceRecord* FindPlayerSquad() override;
    uint32_t GetPlayerCharacterId() override;
    bool IsVoiceWindowOpen() override { return true; }
    void CloseVoiceWindow() override;
    void ShowVoiceInvitation(const std::string& hostName) override;
    void PrintChat(const std::string& key) override { Print(key); }
    void VoiceDisconnect() override { DisconnectVoice(); }
    VoiceManager& Voice() const;
    ClientSquadMember* LocalMember() const;
    ClientSquadMember* MemberNamed(const char* name) const;
    void SendVoiceHostRequest(bool remote, int32_t port, int32_t codec, const std::string& address);

    void SendRequest(uint32_t action, uint32_t targetId, const std::u16string& name);
    // The name's member of the own squad (or platoon) by id, else the name.
    void SendNamedRequest(uint32_t action, const std::u16string& name, bool platoon);
    void Print(const std::string& key);
    void Print(const std::string& key, const std::u16string& argument);
    void Post(uint32_t code, uint32_t characterId);
    // Leaves the squad: resets (keeping the player's record) and forgets it.
    void DropOwnSquad();
    void DeleteSquadIfEmpty(Squad* squad);
    void RespondToError(const SquadMembershipResponse& message);
    void RespondAsInitiator(const SquadMembershipResponse& message);
    void RespondAsInvitee(const SquadMembershipResponse& message);
    void AddPlatoonHeadingRow(const SquadPlatoon& platoon, int32_t squadId);
    void AddMemberRow(const SquadMember& member, bool isMySquad);
    // What an own-squad member row shows in its voice columns.
    void GetVoiceColumns(const SquadMember& member, std::u16string& status,
                         std::string& color) const;
    // Every member the frame looks at: the platoon's, else the squad's.
    std::vector<SquadMember*> GetFrameMembers() const;
    // The squad whose waypoints a slot below 48 shows; null for none.
    Squad* SquadOfSlot(int32_t slot) const;
    // The waypoint of the slot, made in its squad when missing.
    Waypoint* PlaceWaypoint(int32_t slot);
    // The server echoes the player's own pending change of a waypoint he may
    // no longer edit.
    bool IsStaleEcho(int32_t slot, uint32_t owner, bool local) const;
    // Applies a squad waypoint of the own squad locally and sends it.
    bool SendWaypointUpdate(int32_t index, int32_t zone, const float position[3]);
    // Slot 57 at the squad's experience centre, or gone while an experience
    // waypoint exists.
    void RefreshExperienceCentre();

    // Who last changed a waypoint slot and whether the server confirmed it.
    struct WaypointSlot {
        uint32_t owner = 0;
        bool pending = false;
        uint32_t squadId = 0;
        // Changed since the last marker pass.
        bool dirty = true;
    };

    SquadHandlerHost& mHost;
    std::unique_ptr<ClientSquadManager> mSquadManager;
    uint32_t mFlags = 0;
    uint32_t mSquadId = 0;
    uint32_t mPlatoonId = 0;
    float mRefreshTimer = 0.0f;
    uint32_t mOrderTimerEnd = 0;
    uint32_t mPlatoonOrderTimerEnd = 0;
    uint32_t mCurrentOrder = 0;
    bool mListReady = false;
    std::vector<SquadListRow> mRows;
    platform::voice::VoiceHostProbe* mVoiceHostProbe = nullptr;
    float mVoiceHostPollTimer = 0.0f;
    int32_t mVoiceHostPollCount = 0;
    int32_t mVoiceHostPort = 0;
    int32_t mVoiceHostCodec = 0;
    SquadVoiceRecord mVoiceMirror;
    std::array<WaypointSlot, kWaypointSlotCount> mWaypointSlots{};
    std::array<std::unique_ptr<Waypoint>, kWaypointSlotCount - kSquadWaypointSlots>
        mPersonalWaypoints;
};
