/*
 * Gives each squad, platoon or player-search message a class, tied to its opcode by the first
 * argument of NetMessageOf and to its layout by TransferFields. Messages marked kValidWhenRead
 * keep their fields private behind getters and setters, while those marked kStartsValid expose
 * them for direct assignment. Many members are wider than their place in the stream, so the real
 * ranges come from the bit widths in TransferFields. Several fields travel only for certain
 * events, types or flags, and a receiver has to check that deciding field before using them.
 */
#pragma once

// Squad and platoon messages: membership answers, member and platoon changes,
// the periodic member state, waypoints, orders, home bases, bind points,
// invitation requests to a squad definition and player-search results.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// The result of a player search.
class AvatarSearchResponse : public NetMessageOf<101, kValidWhenRead> {
public:
    uint32_t GetSearchId() const { return mSearchId; }
    uint32_t GetCount() const { return static_cast<uint32_t>(mResults.size()); }
    // Throws std::out_of_range past the end.
    uint32_t GetResult(uint32_t index) const { return mResults.at(index); }

    // GetCount can be smaller than results.size() afterwards, because only the first 255 are kept.
    void SetResults(uint32_t searchId, const std::vector<uint32_t>& results);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mSearchId = 0;
    std::vector<uint32_t> mResults;
};

// A squad or platoon membership request of the player.
class SquadMembershipRequest : public NetMessageOf<110, kStartsValid> {
public:
    // Whether an action carries the target id.
    static bool HasTargetId(uint32_t action);

    void TransferFields(NetMessageFields& fields) override;

    // Decides which of the fields below are transferred: HasTargetId rules on mTargetId, and only
    // action 0 brings the second name. mTargetName goes along with every action.
    uint32_t mAction = 0;
    uint32_t mOwnId = 0;
    uint32_t mTargetId = 0;
    std::u16string mTargetName;
    // Has to be 1 for mSecondName to be transferred; filling the text alone is not enough.
    uint8_t mHasSecondName = 0;
    std::u16string mSecondName;
};

// The answer to a squad or platoon membership request.
class SquadMembershipResponse : public NetMessageOf<111, kValidWhenRead> {
public:
    // The value 1 has no name here, and neither do 13..15, though the 4-bit field can deliver
    // them. Such types are laid out like kAccepted, with otherId and without a text.
    enum Response : uint32_t {
        kInvited = 0,
        kAccepted = 2,
        kRejected = 3,
        kCancelled = 4,
        kKicked = 5,
        kDisbanded = 6,
        kPlatoonInvited = 7,
        kPlatoonAccepted = 8,
        kPlatoonRejected = 9,
        kPlatoonCancelled = 10,
        kPlatoonKicked = 11,
        kPlatoonDisbanded = 12,
    };

    uint32_t GetResponseType() const { return mResponseType; }
    // 0 means no error, and ErrorText returns null for it.
    uint32_t GetError() const { return mError; }
    uint32_t GetReason() const { return mReason; }
    uint32_t GetPlayerId() const { return mPlayerId; }
    // Not carried by kDisbanded and kPlatoonDisbanded, for which this returns whatever the object
    // held before.
    uint32_t GetOtherId() const { return mOtherId; }
    const std::u16string& GetName() const { return mName; }
    bool IsActor() const { return mIsActor == 1; }
    // Says something about the current message only when the type is kInvited. Check it before
    // GetText, since a text that was left out does not clear the old one.
    bool HasText() const { return mHasText == 1; }
    const std::u16string& GetText() const { return mText; }
    // The text key of an error value (1..20, "@SquadErrorUnknown" above).
    static const char* ErrorText(uint32_t error);

    // References and values pair up by position, so both lists have to keep the same order. Five
    // uint32_t fields stand side by side, and a swap among them would still compile.
    void SetResponse(uint32_t type, uint32_t error, uint32_t reason, uint32_t playerId,
                     uint32_t otherId, const std::u16string& name, uint8_t isActor) {
        Store(std::tie(mResponseType, mError, mReason, mPlayerId, mOtherId, mName, mIsActor), type,
              error, reason, playerId, otherId, name, isActor);
    }
    // Sets the flag along with the text, so even an empty text is marked as present. It is
    // transferred only when the type is kInvited.
    void SetText(const std::u16string& text) { Store(std::tie(mText, mHasText), text, 1); }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mResponseType = 0;
    uint32_t mError = 0;
    uint32_t mReason = 0;
    uint32_t mPlayerId = 0;
    uint32_t mOtherId = 0;
    std::u16string mName;
    // Starts at 1, unlike the other flags in these messages, which start at 0.
    uint8_t mIsActor = 1;
    uint8_t mHasText = 0;
    std::u16string mText;
};

// A change of one squad member.
class SquadMemberEvent : public NetMessageOf<112, kValidWhenRead> {
public:
    // The 3-bit field leaves 5..7 unnamed; they are handled like kRemoved, with nothing after the
    // common fields.
    enum Event : uint32_t { kAdded = 0, kRemoved = 1, kPromoted = 2, kZone = 3, kOutfit = 4 };

    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetSquadId() const { return mSquadId; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    uint32_t GetSlot() const { return mSlot; }
    // Empty after reading any event but kAdded.
    const std::u16string& GetName() const { return mName; }
    // Fresh only for kAdded and kZone, just as the outfit id is fresh only for kAdded and kOutfit.
    // Other events leave both at their earlier values.
    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetOutfitId() const { return mOutfitId; }

    void SetEvent(uint32_t event, uint32_t squadId, uint32_t characterId, uint32_t slot) {
        Store(std::tie(mEvent, mSquadId, mCharacterId, mSlot), event, squadId, characterId, slot);
    }
    // Suits every event, since TransferFields picks what the event needs: with kZone only the zone
    // id is transferred and the other two arguments are merely stored.
    void SetDetails(const std::u16string& name, uint32_t zoneId, uint32_t outfitId) {
        Store(std::tie(mName, mZoneId, mOutfitId), name, zoneId, outfitId);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEvent = 0;
    uint32_t mSquadId = 0;
    uint32_t mCharacterId = 0;
    // Transferred in 4 bits, so 0..15.
    uint32_t mSlot = 0;
    std::u16string mName;
    uint32_t mZoneId = 0;
    uint32_t mOutfitId = 0;
};

// A change of a platoon.
class PlatoonEvent : public NetMessageOf<113, kValidWhenRead> {
public:
    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetPlatoonId() const { return mPlatoonId; }
    uint32_t GetSquadId() const { return mSquadId; }
    uint32_t GetPosition() const { return mPosition; }

    void SetEvent(uint32_t event, uint32_t platoonId, uint32_t squadId, uint32_t position) {
        Store(std::tie(mEvent, mPlatoonId, mSquadId, mPosition), event, platoonId, squadId,
              position);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEvent = 0;
    uint32_t mPlatoonId = 0;
    uint32_t mSquadId = 0;
    // Transferred in 2 bits, so 0..3.
    uint32_t mPosition = 0;
};

// The periodic state of one squad member.
struct SquadMemberState {
    uint32_t mCharacterId = 0;
    float mHealth = 0.0f;  // percent
    float mArmor = 0.0f;   // percent
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    // Both radar states start at 2 and have 2 bits each in the stream, so 0..3.
    uint32_t mRadarState1 = 2;
    uint32_t mRadarState2 = 2;
    uint8_t mRadarFlag = 0;
    uint32_t mMemberValue = 0;
    // Has to be 1 for the two fields below to be transferred. A reader that finds 0 sets them to
    // zero.
    uint8_t mHasExtra = 0;
    uint32_t mExtraValue = 0;
    uint8_t mExtraFlag = 0;
};

// The periodic state of some members of one squad (at most 15 a message).
class SquadState : public NetMessageOf<119, kValidWhenRead> {
public:
    // The largest number a 4-bit count can hold, 2^4 - 1. Raising it also needs a wider count in
    // TransferFields.
    static constexpr size_t kMaxMembers = 15;

    uint32_t GetSquadId() const { return mSquadId; }
    const std::vector<SquadMemberState>& GetMembers() const { return mMembers; }

    void SetSquadId(uint32_t squadId) {
        mSquadId = squadId;
        ClearPacked();
    }
    // False once 15 members are held.
    bool AddMember(const SquadMemberState& member);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mSquadId = 0;
    std::vector<SquadMemberState> mMembers;
};

// Sets, follows with or deletes one of the player's waypoints.
class SquadWaypointRequest : public NetMessageOf<131, kStartsValid> {
public:
    // kSet uses the zone and position, kFollow the followed id, and kDelete nothing beyond the
    // slot.
    enum Action : uint32_t { kSet = 0, kFollow = 1, kDelete = 2 };

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mAction = 0;
    uint32_t mOwnId = 0;
    uint32_t mWaypointSlot = 0;
    uint32_t mZone = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mFollowedId = 0;
};

// A squad waypoint changed.
class SquadWaypointEvent : public NetMessageOf<132, kValidWhenRead> {
public:
    enum Event : uint32_t { kUpdate = 0, kFollow = 1, kDelete = 2 };

    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetSquadId() const { return mSquadId; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    uint32_t GetWaypointIndex() const { return mWaypointIndex; }
    uint32_t GetZoneId() const { return mZoneId; }
    // Points at the three floats x, y, z inside the message, so it must not outlive the message,
    // and the values change with the next SetWaypoint or kUpdate read.
    const float* GetPosition() const { return mPosition; }
    uint32_t GetWaypointType() const { return mWaypointType; }
    uint32_t GetFollowId() const { return mFollowId; }

    // The event chosen here decides which other setter matters: SetWaypoint for kUpdate,
    // SetFollowId for kFollow, neither for kDelete.
    void SetEvent(uint32_t event, uint32_t squadId, uint32_t characterId, uint32_t index) {
        Store(std::tie(mEvent, mSquadId, mCharacterId, mWaypointIndex), event, squadId, characterId,
              index);
    }
    void SetWaypoint(uint32_t zoneId, float x, float y, float z, uint32_t type);
    void SetFollowId(uint32_t followId) {
        mFollowId = followId;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEvent = 0;
    uint32_t mSquadId = 0;
    uint32_t mCharacterId = 0;
    uint32_t mWaypointIndex = 0;
    uint32_t mZoneId = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mWaypointType = 0;
    uint32_t mFollowId = 0;
};

// A command chosen at a facility's main terminal.
class SquadMainTerminalMessage : public NetMessageOf<219, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCommand = 0xFFFFFFFFu;
    uint32_t mValue = 0;
    // When its low 16 bits are zero, mZone is not transferred, and a reader keeps the zone it had.
    uint32_t mBuilding = 0;
    uint32_t mZone = 0;
};

// The answer to an order or home-base request at a facility's main terminal.
class SquadMainTerminalResponseMessage : public NetMessageOf<220, kValidWhenRead> {
public:
    // Sizes the key table in ErrorText and bounds its lookup, so the constant and the table have
    // to change together.
    static constexpr int kErrorTextCount = 16;

    SquadMainTerminalResponseMessage() = default;
    explicit SquadMainTerminalResponseMessage(uint32_t squadId) : mSquadId(squadId) {}

    uint32_t GetSquadId() const { return mSquadId; }
    bool IsError() const { return mIsError == 1; }
    // Applies only while IsError is true; the order, time and value apply only while it is false.
    uint32_t GetErrorCode() const { return mErrorCode; }
    uint32_t GetOrder() const { return mOrder; }
    uint32_t GetTime() const { return mTime; }
    uint32_t GetValue() const { return mValue; }
    // The text key of an error code 0..15, or null.
    static const char* ErrorText(uint32_t code);

    // Switches the message to its error body. An order set earlier stays stored but is not
    // transferred until SetOrder puts the flag back to 0.
    void SetError(uint32_t code) { Store(std::tie(mIsError, mErrorCode), 1, code); }
    void SetOrder(uint32_t order, uint32_t time, uint32_t value) {
        Store(std::tie(mIsError, mOrder, mTime, mValue), 0, order, time, value);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mSquadId = 0;
    uint8_t mIsError = 0;
    uint32_t mErrorCode = 0;
    // The order and the value start with all bits set, which keeps an unfilled message distinct
    // from one carrying order 0.
    uint32_t mOrder = 0xFFFFFFFFu;
    uint32_t mTime = 0;
    uint32_t mValue = 0xFFFFFFFFu;
};

// An order from the squad leader or platoon leader.
class SquadOrderMessage : public NetMessageOf<221, kValidWhenRead> {
public:
    uint32_t GetOrder() const { return mOrder; }
    uint32_t GetDuration() const { return mDuration; }
    bool IsQuiet() const { return mQuiet == 1; }

    void SetOrder(uint32_t order, uint32_t duration, uint8_t quiet) {
        Store(std::tie(mOrder, mDuration, mQuiet), order, duration, quiet);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    // The highest value that fits the 8 bits the order has in the stream.
    uint32_t mOrder = 255;
    uint32_t mDuration = 0;
    uint8_t mQuiet = 0;
};

// Where each member of a squad is bound to respawn.
class SquadBindInfoMessage : public NetMessageOf<224, kValidWhenRead> {
public:
    // The position a new message starts with; it is transferred like any other 32-bit position.
    static constexpr uint32_t kOwnSquad = 0xFFFFFFFFu;

    uint32_t GetPlatoonPosition() const { return mPlatoonPosition; }
    uint32_t GetCount() const { return static_cast<uint32_t>(mSlots.size()); }
    // The first entry of a member slot; false when there is none.
    bool FindSlot(uint32_t slot, uint32_t& zoneId, uint32_t& buildingId, bool& bound) const;

    void SetPlatoonPosition(uint32_t position) {
        mPlatoonPosition = position;
        ClearPacked();
    }
    // Appends without looking for an existing entry of the slot, so a second call does not replace
    // the first.
    void AddEntry(uint32_t slot, uint32_t zoneId, uint32_t buildingId, bool bound);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mPlatoonPosition = kOwnSquad;
    // These four vectors run in parallel, one entry per index, and must have equal lengths at all
    // times; add to or clear all of them together.
    std::vector<uint32_t> mSlots;
    std::vector<uint32_t> mZones;
    std::vector<uint32_t> mBuildings;
    std::vector<bool> mFlags;
};

// A squad's home base.
class SquadFacilityBindInfoMessage : public NetMessageOf<226, kValidWhenRead> {
public:
    // Returns all four fields through the references, with byPlatoon true only for a stored 1.
    void GetInfo(bool& byPlatoon, uint32_t& squadId, uint32_t& buildingId, uint32_t& zoneId) const;
    void SetInfo(bool byPlatoon, uint32_t squadId, uint32_t buildingId, uint32_t zoneId);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint8_t mByPlatoon = 0;
    uint32_t mSquadId = 0;
    uint32_t mBuildingId = 0;
    uint32_t mZoneId = 0;
};

// A player asks to join one of the player's squad definitions.
class SquadInvitationRequestMessage : public NetMessageOf<235, kValidWhenRead> {
public:
    uint32_t GetDefinitionId() const { return mDefinitionId; }
    // Transferred in 4 bits, so 0..15, while the definition id has 16 bits.
    uint32_t GetPosition() const { return mPosition; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    const std::u16string& GetName() const { return mName; }

    void SetRequest(uint32_t definitionId, uint32_t position, uint32_t characterId,
                    const std::u16string& name) {
        Store(std::tie(mDefinitionId, mPosition, mCharacterId, mName), definitionId, position,
              characterId, name);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mDefinitionId = 0;
    uint32_t mPosition = 0;
    uint32_t mCharacterId = 0;
    std::u16string mName;
};

// Carries a guid and six one-byte criteria. There is no optional part, so it always takes 16 + 6 *
// 8 = 64 bits.
class AvatarSearchCriteriaMessage : public NetMessageOf<100, kStartsValid> {
public:
    static constexpr int kCriteriaSize = 6;

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint8_t mCriteria[kCriteriaSize] = {0, 0, 0, 0, 0, 0};
};

// Pairs an order number with an accepted flag, nine bits in all. The order has 8 bits as in
// SquadOrderMessage, so values above 255 do not fit.
class SquadOrderResponse : public NetMessageOf<222, kStartsValid> {
public:
    SquadOrderResponse() = default;
    SquadOrderResponse(uint32_t order, uint8_t accepted) : mOrder(order), mAccepted(accepted) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mOrder = 0;
    uint8_t mAccepted = 0;
};
