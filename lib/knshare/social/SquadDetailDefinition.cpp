/*
 * Keeps a squad advertisement and its positions as replicated fields. The static tables tell the
 * replication layer which fields a record has and in what order, and the setters write through
 * SetField rather than assigning values. The squad record holds its positions in mMembers, which
 * is tied to its parent before anything fills it. CanClosePosition only answers a question; a
 * caller asks it before SetClosed, which checks nothing itself.
 */
#include "knshare/social/SquadDetailDefinition.h"

// ---------------------------------------------------------------- SquadMemberDetailDefinition

SquadMemberDetailDefinition::SquadMemberDetailDefinition(const SquadMemberDetailDefinition& other)
    : AutoReplication::Record() {
    AutoReplication::CopyRecordValues(*this, other);
}

// Built once on first use and shared by all positions. Inserting a row renumbers those after it:
// mClosed is 0 and mRole 1, so a row put between them would make mRole 2 for every peer.
const AutoReplication::FieldTable<SquadMemberDetailDefinition>&
SquadMemberDetailDefinition::GetFieldTable() {
    using T = SquadMemberDetailDefinition;
    static const AutoReplication::FieldTable<T> table =
        AutoReplication::FieldTable<T>()
            .Add<AutoReplication::FlagKind, &T::mClosed>()
            .Add<AutoReplication::TextKind, &T::mRole>()
            .Add<AutoReplication::TextKind, &T::mOrders>()
            .Add<AutoReplication::NumberKind, &T::mAssignedCharacterId>()
            .Add<AutoReplication::TextKind, &T::mAssignedCharacterName>()
            .Add<AutoReplication::CertificationKind, &T::mRequiredCertifications>();
    return table;
}

void SquadMemberDetailDefinition::SetClosed(bool closed) {
    AutoReplication::SetField(*this, mClosed, closed);
}

void SquadMemberDetailDefinition::SetRole(const std::u16string& role) {
    AutoReplication::SetField(*this, mRole, role);
}

void SquadMemberDetailDefinition::SetOrders(const std::u16string& orders) {
    AutoReplication::SetField(*this, mOrders, orders);
}

// Id 0 means nobody holds the position, which is what IsFree and CanClosePosition test. The name
// is a field of its own and stays as it was, so a caller changes both.
void SquadMemberDetailDefinition::SetAssignedCharacterId(uint32_t characterId) {
    AutoReplication::SetField(*this, mAssignedCharacterId, characterId);
}

void SquadMemberDetailDefinition::SetAssignedCharacterName(const std::u16string& name) {
    AutoReplication::SetField(*this, mAssignedCharacterName, name);
}

void SquadMemberDetailDefinition::SetRequiredCertifications(
    const CertificationSet& certifications) {
    AutoReplication::SetField(*this, mRequiredCertifications, certifications);
}

// ---------------------------------------------------------------- SquadDetailDefinition

SquadDetailDefinition::SquadDetailDefinition() {
    // The default 9 is bits 0 and 3: auto-approve and follow-squad-leader on, outfit-only off. It
    // is put straight into the value, without SetField.
    mOptions.mValue = kDefaultOptions;
    mMembers.SetParent(this);
}

SquadDetailDefinition::SquadDetailDefinition(const SquadDetailDefinition& other)
    : AutoReplication::CustomContainer() {
    // The list must point at this object, not at the parent of the list being copied, before the
    // positions are copied in.
    mMembers.SetParent(this);
    AutoReplication::CopyRecordValues(*this, other);
}

const AutoReplication::FieldTable<SquadDetailDefinition>& SquadDetailDefinition::GetFieldTable() {
    using T = SquadDetailDefinition;
    // The eight plain fields are rows 0 to 7 and the positions row 8; Reset clears them in the
    // same order.
    static const AutoReplication::FieldTable<T> table =
        AutoReplication::FieldTable<T>()
            .Add<AutoReplication::ShortNumberIdKind, &T::mId>()
            .Add<AutoReplication::ShortNumberKind, &T::mShortValue>()
            .Add<AutoReplication::NumberKind, &T::mLeaderCharacterId>()
            .Add<AutoReplication::NumberKind, &T::mLongValue>()
            .Add<AutoReplication::TextKind, &T::mLeaderName>()
            .Add<AutoReplication::TextKind, &T::mPurpose>()
            .Add<AutoReplication::NumberKind, &T::mLocation>()
            .Add<AutoReplication::NibbleKind, &T::mOptions>()
            .AddVector<&T::mMembers>();
    return table;
}

void SquadDetailDefinition::SetPurpose(const std::u16string& purpose) {
    AutoReplication::SetField(*this, mPurpose, purpose);
}

void SquadDetailDefinition::SetLocation(uint32_t location) {
    AutoReplication::SetField(*this, mLocation, location);
}

// The flags share one field, so the new value is worked out from the current one and written
// whole. From 9, setting bit value 2 gives 11, and clearing bit value 1 gives 8.
void SquadDetailDefinition::SetOption(uint32_t bit, bool on) {
    const uint32_t options = on ? (GetOptions() | bit) : (GetOptions() & ~bit);
    AutoReplication::SetField(*this, mOptions, options);
}

void SquadDetailDefinition::SetAutoApprove(bool on) {
    SetOption(kAutoApprove, on);
}

void SquadDetailDefinition::SetAutoApproveOutfitOnly(bool on) {
    SetOption(kAutoApproveOutfitOnly, on);
}

void SquadDetailDefinition::SetFollowSquadLeader(bool on) {
    SetOption(kFollowSquadLeader, on);
}

void SquadDetailDefinition::Reset() {
    AutoReplication::SetField(*this, mId, uint16_t{0});
    AutoReplication::SetField(*this, mShortValue, uint16_t{0});
    AutoReplication::SetField(*this, mLeaderCharacterId, 0u);
    AutoReplication::SetField(*this, mLongValue, 0u);
    AutoReplication::SetField(*this, mLeaderName, std::u16string());
    AutoReplication::SetField(*this, mPurpose, std::u16string());
    AutoReplication::SetField(*this, mLocation, 0u);
    // Options go to 0, not to the constructor's 9, so a reset record has auto-approve and
    // follow-squad-leader off.
    AutoReplication::SetField(*this, mOptions, 0u);
    mMembers.ClearAll();
}

void SquadDetailDefinition::AppendMember(const SquadMemberDetailDefinition& member) {
    mMembers.Append(member);
}

bool SquadDetailDefinition::CanClosePosition(uint32_t index) const {
    if (!mMembers.IsValidIndex(index)) {
        return false;
    }
    const SquadMemberDetailDefinition& position = mMembers.At(index);
    if (position.IsClosed() || position.GetAssignedCharacterId() != 0) {
        return false;
    }
    // Counts positions that are not closed, held ones and the candidate itself included.
    uint32_t open = 0;
    for (uint32_t i = 0; i < mMembers.GetCount(); ++i) {
        if (!mMembers.At(i).IsClosed()) {
            ++open;
        }
    }
    // Closing one must leave at least two open: with three open the answer is true, with two it is
    // false.
    return open > 2;
}
