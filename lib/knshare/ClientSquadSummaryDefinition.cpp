/*
 * Copies a squad summary and describes its six replicated fields to AutoReplication through one
 * shared table.
 */
#include "knshare/ClientSquadSummaryDefinition.h"

// The base is started fresh, not copied; only the stamp and each field's mValue come across. A
// field added to the class needs a line here, or copies won't carry its value.
ClientSquadSummaryDefinition::ClientSquadSummaryDefinition(
    const ClientSquadSummaryDefinition& other)
    : AutoReplication::Record() {
    mStamp = other.mStamp;
    mId.mValue = other.mId.mValue;
    mLeaderName.mValue = other.mLeaderName.mValue;
    mPurpose.mValue = other.mPurpose.mValue;
    mLocation.mValue = other.mLocation.mValue;
    mMemberCount.mValue = other.mMemberCount.mValue;
    mSize.mValue = other.mSize.mValue;
}

const AutoReplication::FieldTable<ClientSquadSummaryDefinition>&
ClientSquadSummaryDefinition::GetFieldTable() {
    using T = ClientSquadSummaryDefinition;
    // Built on the first call, then shared by all instances.
    static const AutoReplication::FieldTable<T> table =
        AutoReplication::FieldTable<T>()
            .Add<AutoReplication::ShortNumberIdKind, &T::mId>()
            .Add<AutoReplication::TextKind, &T::mLeaderName>()
            .Add<AutoReplication::TextKind, &T::mPurpose>()
            .Add<AutoReplication::NumberKind, &T::mLocation>()
            .Add<AutoReplication::NibbleKind, &T::mMemberCount>()
            .Add<AutoReplication::NibbleKind, &T::mSize>();
    return table;
}
