/*
 * Lays out the squad, platoon and player-search messages in the bit stream and turns error numbers
 * into text keys. Each TransferFields serves both reading and writing: it passes members by
 * reference to NetMessageFields, so the order and widths of the calls are the wire format. A field
 * that decides what follows is transferred before it is tested, which makes both directions take
 * the same branch. Members skipped by a branch keep their old value unless a read branch clears
 * them. Setters that assign members directly finish with ClearPacked.
 */
#include "knclient/messages/SquadMemberEvent.h"

#include "knclient/messages/SocialFieldHelpers.h"

// ---------------------------------------------------------------- AvatarSearchResponse

void AvatarSearchResponse::SetResults(uint32_t searchId, const std::vector<uint32_t>& results) {
    mSearchId = searchId;
    mResults = results;
    // The count travels in 8 bits, so 255 entries are the most a message can carry. Of 300 results
    // the first 255 stay and the other 45 are dropped without telling the caller.
    if (mResults.size() > 255) {
        mResults.resize(255);
    }
    ClearPacked();
}

void AvatarSearchResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("searchId", mSearchId, 32);
    fields.List("count", mResults, 8, 32,
                [&](uint32_t& result) { fields.Unsigned("results", result, 32); });
}

// ---------------------------------------------------------------- SquadMembershipResponse

const char* SquadMembershipResponse::ErrorText(uint32_t error) {
    // The position in the table is the error value: 4 gives "@SquadErrorAlreadyInvited" and 20,
    // the last, "@SquadErrorPendingInvite". A key inserted in the middle would shift the meaning
    // of all values behind it.
    static const char* const kTexts[] = {
        nullptr,
        "@SquadError",
        "@SquadErrorNoPlayer",
        "@SquadErrorSamePlayer",
        "@SquadErrorAlreadyInvited",
        "@SquadErrorAlreadyPlatoonInvited",
        "@SquadErrorAlreadyInSquad",
        "@SquadErrorAlreadyInPlatoon",
        "@SquadErrorDifferentEmpires",
        "@SquadErrorNotInSameSquad",
        "@SquadErrorNotInSamePlatoon",
        "@SquadErrorOtherNotSquadLeader",
        "@SquadErrorTooManySquads",
        "@SquadErrorTooManyMembers",
        "@SquadErrorNotSquadLeader",
        "@SquadErrorNotPlatoonLeader",
        "@SquadErrorNotInvited",
        "@SquadErrorNotPlatoonInvited",
        "@SquadErrorPlayerInSquad",
        "@SquadErrorNoPlayersInRadius",
        "@SquadErrorPendingInvite",
    };
    if (error == 0) {
        return nullptr;
    }
    // The table has 21 entries while the 5-bit error field reaches 31, so 21..31 get the unknown
    // key instead of an index past the end.
    return error < std::size(kTexts) ? kTexts[error] : "@SquadErrorUnknown";
}

void SquadMembershipResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("responseType", mResponseType, 4);
    fields.Unsigned("error", mError, 5);
    fields.Unsigned("reason", mReason, 2);
    fields.Unsigned("playerId", mPlayerId, 32);
    // Only the four bits that the field has pick the layout; a stored 22 counts as 6, kDisbanded.
    const uint32_t type = mResponseType & 0xF;
    // The two disband types have no otherId in the stream. Reading one anyway would consume the
    // first 32 bits of the name and misplace everything after it.
    if (type != kDisbanded && type != kPlatoonDisbanded) {
        fields.Unsigned("otherId", mOtherId, 32);
    }
    fields.WideString("name", mName);
    fields.Flag("isActor", mIsActor);
    // kPlatoonInvited does not bring a text, only kInvited does. For other types neither the flag
    // nor the text is touched.
    if (type == kInvited) {
        socialfields::FlaggedWideString(fields, "hasText", mHasText, "text", mText);
    }
}

// ---------------------------------------------------------------- SquadMemberEvent

void SquadMemberEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("event", mEvent, 3);
    fields.Unsigned("squadId", mSquadId, 16);
    fields.Unsigned("characterId", mCharacterId, 32);
    fields.Unsigned("slot", mSlot, 4);
    // After the 55 common bits, kAdded brings name, zone and outfit in that order, kZone only the
    // zone and kOutfit only the outfit. kRemoved and kPromoted add nothing.
    const uint32_t event = mEvent & 7;
    if (event == kAdded) {
        fields.WideString("name", mName);
    } else if (fields.IsReading()) {
        // Removes the name of an earlier kAdded when the same object is read into again.
        mName.clear();
    }
    if (event == kAdded || event == kZone) {
        fields.Unsigned("zoneId", mZoneId, 16);
    }
    if (event == kAdded || event == kOutfit) {
        fields.Unsigned("outfitId", mOutfitId, 32);
    }
}

// ---------------------------------------------------------------- PlatoonEvent

void PlatoonEvent::TransferFields(NetMessageFields& fields) {
    // Every event has the same 36 bits, so there is no branch here.
    fields.Unsigned("event", mEvent, 2);
    fields.Unsigned("platoonId", mPlatoonId, 16);
    fields.Unsigned("squadId", mSquadId, 16);
    fields.Unsigned("position", mPosition, 2);
}

// ---------------------------------------------------------------- SquadState

bool SquadState::AddMember(const SquadMemberState& member) {
    // The limit matches the 4-bit count in TransferFields, which cannot express a sixteenth
    // member.
    return AppendBounded(mMembers, member, kMaxMembers);
}

void SquadState::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("squadId", mSquadId, 16);
    fields.List("count", mMembers, 4, 124, [&](SquadMemberState& member) {
        fields.Unsigned("characterId", member.mCharacterId, 32);
        // Health and armor are rounded to steps of 1.5625 percent: 33 becomes floor(21.12 + 0.5) =
        // 21 and is read back as 32.8125, while 100 becomes 64 and comes back exactly.
        socialfields::Percent7(fields, "health", member.mHealth);
        socialfields::Percent7(fields, "armor", member.mArmor);
        fields.Position("position", member.mPosition[0], member.mPosition[1], member.mPosition[2]);
        fields.Unsigned("radarState1", member.mRadarState1, 2);
        fields.Unsigned("radarState2", member.mRadarState2, 2);
        fields.Flag("radarFlag", member.mRadarFlag);
        fields.Unsigned("memberValue", member.mMemberValue, 16);
        fields.Flag("hasExtra", member.mHasExtra);
        if (member.mHasExtra == 1) {
            fields.Unsigned("extraValue", member.mExtraValue, 16);
            fields.Flag("extraFlag", member.mExtraFlag);
        } else if (fields.IsReading()) {
            // Zeroing happens only on reading, so a received entry without the pair shows no
            // leftovers and a writer's values are not altered.
            member.mExtraValue = 0;
            member.mExtraFlag = 0;
        }
    });
}

// ---------------------------------------------------------------- SquadWaypointEvent

void SquadWaypointEvent::SetWaypoint(uint32_t zoneId, float x, float y, float z, uint32_t type) {
    // Leaves the event alone. If SetEvent chose kFollow or kDelete, these values are stored but
    // not transferred.
    mZoneId = zoneId;
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    mWaypointType = type;
    ClearPacked();
}

void SquadWaypointEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("event", mEvent, 2);
    fields.Unsigned("squadId", mSquadId, 16);
    fields.Unsigned("characterId", mCharacterId, 32);
    fields.Unsigned("waypointIndex", mWaypointIndex, 8);
    // kUpdate and kFollow extend the 58 common bits; kDelete and the unnamed code 3 end right
    // after them.
    const uint32_t event = mEvent & 3;
    if (event == kUpdate) {
        fields.Unsigned("zoneId", mZoneId, 16);
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
        fields.Unsigned("waypointType", mWaypointType, 3);
    } else if (event == kFollow) {
        fields.Unsigned("followId", mFollowId, 32);
    }
}

// ---------------------------------------------------------------- SquadMainTerminalResponseMessage

const char* SquadMainTerminalResponseMessage::ErrorText(uint32_t code) {
    // Code 0 is a real error here, unlike in the membership table. The array is sized by
    // kErrorTextCount: a seventeenth key alone does not compile, and a larger constant without a
    // new key leaves a null entry.
    static const char* const kTexts[kErrorTextCount] = {
        "@MainTerminalUse_Error_NotSquadLeader",
        "@MainTerminalUse_Error_NotSquadMember",
        "@MainTerminalUse_Error_TimerNotExpired",
        "@MainTerminalUse_Error_GenericError",
        "@MainTerminalUse_Error_NotPlatoonLeader",
        "@MainTerminalUse_Error_NotPlatoon",
        "@MainTerminalUse_Error_BadBldgZoneId",
        "@MainTerminalUse_Error_BadBldgGuid",
        "@MainTerminalUse_Error_CannotSetSameHomeBldgZoneInfo",
        "@MainTerminalUse_Error_AlreadyBoundToBaseOnZone",
        "@MainTerminalUse_Error_HomeBaseNotSet",
        "@MainTerminalUse_Error_NotOnSameZoneAsHomeBase",
        "@MainTerminalUse_Error_NotInHomeBaseSOI",
        "@MainTerminalUse_Error_CannotBindNoPower",
        "@MainTerminalUse_Error_CannotBindBldgHacked",
        "@MainTerminalUse_Error_CannotIssuePlatoonCmdOustandingSquadCmd",
    };
    // The code arrives as a full 32-bit number, so this bound is what keeps the index inside the
    // table. Code 16 and above give null, not a fallback key.
    return code < static_cast<uint32_t>(kErrorTextCount) ? kTexts[code] : nullptr;
}

void SquadMainTerminalResponseMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("squadId", mSquadId, 32);
    fields.Flag("isError", mIsError);
    // The flag selects one of two bodies: 32 bits of error code, or 96 bits of order, time and
    // value.
    if (mIsError == 1) {
        fields.Unsigned("errorCode", mErrorCode, 32);
    } else {
        fields.Unsigned("order", mOrder, 32);
        fields.Unsigned("time", mTime, 32);
        fields.Unsigned("value", mValue, 32);
    }
}

// ---------------------------------------------------------------- SquadOrderMessage

void SquadOrderMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("order", mOrder, 8);
    fields.Unsigned("duration", mDuration, 32);
    fields.Flag("quiet", mQuiet);
}

// ---------------------------------------------------------------- SquadBindInfoMessage

bool SquadBindInfoMessage::FindSlot(uint32_t slot, uint32_t& zoneId, uint32_t& buildingId,
                                    bool& bound) const {
    // Index i belongs to the same entry in all four vectors, so a hit in mSlots locates the rest.
    // On a miss the output arguments are not written.
    for (size_t i = 0; i < mSlots.size(); ++i) {
        if (mSlots[i] == slot) {
            zoneId = mZones[i];
            buildingId = mBuildings[i];
            bound = mFlags[i];
            return true;
        }
    }
    return false;
}

void SquadBindInfoMessage::AddEntry(uint32_t slot, uint32_t zoneId, uint32_t buildingId,
                                    bool bound) {
    // The four pushes belong together, because the other vectors are indexed by the size of
    // mSlots. A repeated slot is not rejected: both entries are transferred, and FindSlot returns
    // the earlier one.
    mSlots.push_back(slot);
    mZones.push_back(zoneId);
    mBuildings.push_back(buildingId);
    mFlags.push_back(bound);
    ClearPacked();
}

void SquadBindInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("platoonPosition", mPlatoonPosition, 32);
    const bool reading = fields.IsReading();
    if (reading) {
        // Entries are appended below, so those of an earlier read have to go first. Emptying all
        // four vectors also keeps their lengths equal.
        mSlots.clear();
        mZones.clear();
        mBuildings.clear();
        mFlags.clear();
    }
    // A writer sends the number of held entries; a reader starts at 0 and receives it. The 81
    // equals the bits of one entry, 32 + 32 + 16 + 1, and has to follow any change to the fields
    // in the loop.
    uint32_t count = static_cast<uint32_t>(mSlots.size());
    fields.Count("count", count, 32, 81);
    for (uint32_t i = 0; i < count; ++i) {
        // Locals carry the entry in both directions, since a reader has no element i yet and
        // vector<bool> cannot supply a uint8_t reference for the flag.
        uint32_t slot = reading ? 0 : mSlots[i];
        uint32_t zone = reading ? 0 : mZones[i];
        uint32_t building = reading ? 0 : mBuildings[i];
        uint8_t flag = reading ? 0 : static_cast<uint8_t>(mFlags[i] ? 1 : 0);
        fields.Unsigned("memberSlot", slot, 32);
        fields.Unsigned("zoneId", zone, 32);
        // The building id has 16 bits here, against 32 in SquadFacilityBindInfoMessage.
        fields.Unsigned("buildingId", building, 16);
        fields.Flag("bindFlag", flag);
        if (reading) {
            mSlots.push_back(slot);
            mZones.push_back(zone);
            mBuildings.push_back(building);
            mFlags.push_back(flag == 1);
        }
    }
}

// ---------------------------------------------------------------- SquadFacilityBindInfoMessage

void SquadFacilityBindInfoMessage::GetInfo(bool& byPlatoon, uint32_t& squadId, uint32_t& buildingId,
                                           uint32_t& zoneId) const {
    byPlatoon = mByPlatoon == 1;
    squadId = mSquadId;
    buildingId = mBuildingId;
    zoneId = mZoneId;
}

void SquadFacilityBindInfoMessage::SetInfo(bool byPlatoon, uint32_t squadId, uint32_t buildingId,
                                           uint32_t zoneId) {
    mByPlatoon = byPlatoon ? 1 : 0;
    mSquadId = squadId;
    mBuildingId = buildingId;
    mZoneId = zoneId;
    ClearPacked();
}

void SquadFacilityBindInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("byPlatoon", mByPlatoon);
    fields.Unsigned("squadId", mSquadId, 32);
    fields.Unsigned("buildingId", mBuildingId, 32);
    fields.Unsigned("zoneId", mZoneId, 32);
}

// ---------------------------------------------------------------- SquadInvitationRequestMessage

void SquadInvitationRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("definitionId", mDefinitionId, 16);
    fields.Unsigned("position", mPosition, 4);
    fields.Unsigned("characterId", mCharacterId, 32);
    fields.WideString("name", mName);
}

// ---------------------------------------------------------------- SquadMembershipRequest

bool SquadMembershipRequest::HasTargetId(uint32_t action) {
    // The mask makes 18 count as 2, which has no target id. Any code not listed carries one, so a
    // new action without a target must be added to this list.
    switch (action & 15) {
        case 2:
        case 3:
        case 7:
        case 9:
        case 10:
        case 13:
            return false;
        default:
            return true;
    }
}

void SquadMembershipRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("action", mAction, 4);
    fields.Unsigned("ownId", mOwnId, 32);
    const uint32_t action = mAction & 15;
    if (HasTargetId(action)) {
        fields.Unsigned("targetId", mTargetId, 32);
    }
    fields.WideString("targetName", mTargetName);
    // The second name needs action 0 and a flag of 1. The flag is not derived from the text, so
    // whoever fills mSecondName sets both.
    if (action == 0) {
        socialfields::FlaggedWideString(fields, "hasSecondName", mHasSecondName, "secondName",
                                        mSecondName);
    }
}

// ---------------------------------------------------------------- SquadWaypointRequest

void SquadWaypointRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("action", mAction, 2);
    fields.Unsigned("ownId", mOwnId, 32);
    fields.Unsigned("waypointSlot", mWaypointSlot, 8);
    // The bodies resemble those of SquadWaypointEvent, but no waypoint type follows the position.
    const uint32_t action = mAction & 3;
    if (action == kSet) {
        fields.Unsigned("zone", mZone, 16);
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    } else if (action == kFollow) {
        fields.Unsigned("followedId", mFollowedId, 32);
    }
}

// ---------------------------------------------------------------- SquadMainTerminalMessage

void SquadMainTerminalMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("command", mCommand, 32);
    fields.Unsigned("value", mValue, 32);
    fields.Unsigned("building", mBuilding, 16);
    // The test uses the 16 bits that are transferred, so 0x10000 counts as building 0 and no zone
    // follows.
    if ((mBuilding & 0xFFFFu) != 0) {
        fields.Unsigned("zone", mZone, 32);
    }
}

void AvatarSearchCriteriaMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    // Raising kCriteriaSize without adding names here would pass null names for the new entries.
    static const char* const kNames[kCriteriaSize] = {"criteria1", "criteria2", "criteria3",
                                                      "criteria4", "criteria5", "criteria6"};
    for (int i = 0; i < kCriteriaSize; ++i) {
        fields.Unsigned(kNames[i], mCriteria[i], 8);
    }
}

void SquadOrderResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("order", mOrder, 8);
    fields.Flag("accepted", mAccepted);
}
