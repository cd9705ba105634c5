/*
 * Copies a squad list entry and describes its replicated fields in a table that pairs each member
 * with its encoding kind.
 */
#include "knshare/social/ClientSquadSummaryDefinition.h"

ClientSquadSummaryDefinition::ClientSquadSummaryDefinition(
    const ClientSquadSummaryDefinition& other)
    : AutoReplication::Record() {
    AutoReplication::CopyRecordValues(*this, other);
}

const AutoReplication::FieldTable<ClientSquadSummaryDefinition>&
ClientSquadSummaryDefinition::GetFieldTable() {
    using T = ClientSquadSummaryDefinition;
    // Built on the first call and shared by all entries afterwards.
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
