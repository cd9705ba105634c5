#pragma once

// One entry of the searchable squad list, replicated by its field table.

#include <cstdint>
#include <string>

#include "knshare/AutoReplication.h"

struct ClientSquadSummaryDefinition : AutoReplication::Record {
    ClientSquadSummaryDefinition() = default;
    // A copy keeps the record stamp; its fields carry the current stamp and
    // it has no list row yet.
    ClientSquadSummaryDefinition(const ClientSquadSummaryDefinition& other);
    ClientSquadSummaryDefinition& operator=(const ClientSquadSummaryDefinition&) = delete;

    static const AutoReplication::FieldTable<ClientSquadSummaryDefinition>& GetFieldTable();

    uint16_t GetId() const { return mId.Get(); }
    const std::u16string& GetLeaderName() const { return mLeaderName.Get(); }
    const std::u16string& GetPurpose() const { return mPurpose.Get(); }
    uint32_t GetLocation() const { return mLocation.Get(); }
    uint32_t GetMemberCount() const { return mMemberCount.Get(); }
    uint32_t GetSize() const { return mSize.Get(); }
    // The squad list page's row for this entry (null until it makes one).
    void* GetListRow() const { return mListRow; }
    void SetListRow(void* row) { mListRow = row; }

    AutoReplication::Field<uint16_t> mId;
    AutoReplication::Field<std::u16string> mLeaderName;
    AutoReplication::Field<std::u16string> mPurpose;
    AutoReplication::Field<uint32_t> mLocation;
    AutoReplication::Field<uint32_t> mMemberCount;
    AutoReplication::Field<uint32_t> mSize;

private:
    void* mListRow = nullptr;
};
