#pragma once

// A squad leader's advertisement of a squad: ten positions, each with a role,
// orders and required certifications, that other players can search, view
// and ask to join.  Both records are replicated by field tables whose row
// order is the field numbering on the wire.

#include <cstdint>
#include <string>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "knshare/AutoReplication.h"

// One position of a squad definition.
struct SquadMemberDetailDefinition : AutoReplication::Record {
    SquadMemberDetailDefinition() = default;
    // A copy keeps the record stamp; its fields carry the current stamp.
    SquadMemberDetailDefinition(const SquadMemberDetailDefinition& other);
    SquadMemberDetailDefinition& operator=(const SquadMemberDetailDefinition&) = delete;

    static const AutoReplication::FieldTable<SquadMemberDetailDefinition>& GetFieldTable();

    bool IsClosed() const { return mClosed.Get(); }
    const std::u16string& GetRole() const { return mRole.Get(); }
    const std::u16string& GetOrders() const { return mOrders.Get(); }
    uint32_t GetAssignedCharacterId() const { return mAssignedCharacterId.Get(); }
    const std::u16string& GetAssignedCharacterName() const { return mAssignedCharacterName.Get(); }
    const CertificationSet& GetRequiredCertifications() const {
        return mRequiredCertifications.Get();
    }
    // Neither held by a character nor closed.
    bool IsFree() const { return GetAssignedCharacterId() == 0 && !IsClosed(); }

    void SetClosed(bool closed);
    void SetRole(const std::u16string& role);
    void SetOrders(const std::u16string& orders);
    void SetAssignedCharacterId(uint32_t characterId);
    void SetAssignedCharacterName(const std::u16string& name);
    void SetRequiredCertifications(const CertificationSet& certifications);

    AutoReplication::Field<bool> mClosed;
    AutoReplication::Field<std::u16string> mRole;
    AutoReplication::Field<std::u16string> mOrders;
    AutoReplication::Field<uint32_t> mAssignedCharacterId;
    AutoReplication::Field<std::u16string> mAssignedCharacterName;
    AutoReplication::Field<CertificationSet> mRequiredCertifications;
};

class SquadDetailDefinition : public AutoReplication::CustomContainer {
public:
    using mMembers_type =
        AutoReplication::Vector<SquadMemberDetailDefinition, AutoReplication::Indexed,
                                AutoReplication::NoCallback>;

    // Option bits of mOptions.
    static constexpr uint32_t kAutoApprove = 1u << 0;
    static constexpr uint32_t kAutoApproveOutfitOnly = 1u << 1;
    static constexpr uint32_t kFollowSquadLeader = 1u << 3;
    static constexpr uint32_t kDefaultOptions = 9;

    SquadDetailDefinition();
    // A copy keeps the record stamp; its fields carry the current stamp and
    // its positions are fresh copies under an empty log.
    SquadDetailDefinition(const SquadDetailDefinition& other);
    SquadDetailDefinition& operator=(const SquadDetailDefinition&) = delete;

    static const AutoReplication::FieldTable<SquadDetailDefinition>& GetFieldTable();

    uint16_t GetId() const { return mId.Get(); }
    uint32_t GetLeaderCharacterId() const { return mLeaderCharacterId.Get(); }
    const std::u16string& GetLeaderName() const { return mLeaderName.Get(); }
    const std::u16string& GetPurpose() const { return mPurpose.Get(); }
    uint32_t GetLocation() const { return mLocation.Get(); }
    uint32_t GetOptions() const { return mOptions.Get(); }
    bool IsAutoApprove() const { return (GetOptions() & kAutoApprove) != 0; }
    bool IsAutoApproveOutfitOnly() const { return (GetOptions() & kAutoApproveOutfitOnly) != 0; }
    bool IsFollowSquadLeader() const { return (GetOptions() & kFollowSquadLeader) != 0; }
    mMembers_type& GetMembers() { return mMembers; }
    const mMembers_type& GetMembers() const { return mMembers; }

    void SetPurpose(const std::u16string& purpose);
    void SetLocation(uint32_t location);
    void SetAutoApprove(bool on);
    void SetAutoApproveOutfitOnly(bool on);
    void SetFollowSquadLeader(bool on);

    // Rows 0..7 become 0 or empty (options too), each stamped; then the
    // positions are dropped.
    void Reset();
    void AppendMember(const SquadMemberDetailDefinition& member);
    // A valid, open, unassigned position while more than two positions are open.
    bool CanClosePosition(uint32_t index) const;

    AutoReplication::Field<uint16_t> mId;
    AutoReplication::Field<uint16_t> mShortValue;
    AutoReplication::Field<uint32_t> mLeaderCharacterId;
    AutoReplication::Field<uint32_t> mLongValue;
    AutoReplication::Field<std::u16string> mLeaderName;
    AutoReplication::Field<std::u16string> mPurpose;
    AutoReplication::Field<uint32_t> mLocation;
    AutoReplication::Field<uint32_t> mOptions;
    mMembers_type mMembers;

private:
    void SetOption(uint32_t bit, bool on);
};
