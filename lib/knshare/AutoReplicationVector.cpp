/*
 * Keeps a vector of records in step across a stream: Unpack replays commands onto the vector, and
 * Pack writes what changed after a baseline. Both rest on two shared structures: the change log
 * holds inserts and erases in stamp order, and the changed list holds element indexes with the
 * latest change first. Pack replays the log from the baseline and then walks the changed list, or
 * writes the full list when the log does not reach back far enough or the vector is not indexed.
 * An insert or erase must therefore update the stamp, the log and the changed list together.
 */
#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "knshare/AutoReplication.h"

namespace AutoReplication {

VectorBase::~VectorBase() = default;

std::vector<uint32_t> VectorBase::GetChangedOrder() const {
    return std::vector<uint32_t>(mChanged.begin(), mChanged.end());
}

Record* VectorBase::ElementAt(uint32_t index) const {
    return mElements[index].get();
}

void VectorBase::OnChildChanged(Record* child) {
    // Moving the entry to the front keeps the changed list in falling stamp order, which lets Pack
    // stop early. Splicing relinks the node, so the iterator stored in the child stays valid.
    if (mIndexed && child != nullptr && child->mHasListEntry &&
        child->mListEntry != mChanged.begin()) {
        mChanged.splice(mChanged.begin(), mChanged, child->mListEntry);
    }
    // A further change under the same stamp stops here, so the parent is not told again.
    if (mStamp != CurrentStamp()) {
        mStamp = CurrentStamp();
        if (mParent != nullptr) {
            mParent->OnChildChanged(this);
        }
    }
}

void VectorBase::DeleteAllElements() {
    mElements.clear();
    mChanged.clear();
}

void VectorBase::ClearSilently() {
    mStamp = NewStamp();
    // With the log emptied, the floor is what forces a full list: after a clear at stamp 8,
    // baseline 7 gets Full, while baseline 8 gets only later changes.
    mLog.mFloor = mStamp;
    DeleteAllElements();
    mLog.mEntries.clear();
}

void VectorBase::ClearAll() {
    ClearSilently();
    if (mParent != nullptr) {
        mParent->OnChildChanged(this);
    }
}

void VectorBase::SetObserver(ContainerObserver* observer) {
    // A null observer marks a list built without a callback, and it has to stay null.
    if (mObserver != nullptr) {
        mObserver = observer != nullptr ? observer : &DefaultContainerObserver::Shared();
    }
}

void VectorBase::AdoptCopies(std::vector<std::unique_ptr<Record>> elements) {
    ClearSilently();
    for (std::unique_ptr<Record>& element : elements) {
        const uint32_t index = GetCount();
        element->mParent = this;
        mElements.push_back(std::move(element));
        AddListEntry(*mElements.back(), index);
    }
}

void VectorBase::Log(uint64_t stamp, uint32_t command, uint16_t number) {
    mLog.mEntries.push_back(ChangeLogEntry{stamp, command, number});
}

void VectorBase::TrimLog() {
    while (mLog.mEntries.size() > ChangeLog::kMaxEntries) {
        const uint32_t command = mLog.mEntries.front().mCommand;
        mLog.mEntries.pop_front();
        // A range takes two entries, index then count, and both must go at once, or the leftover
        // count would be replayed as an index. With 101 entries and a range in front, 99 remain.
        if ((command == InsertRange || command == EraseRange) && !mLog.mEntries.empty()) {
            mLog.mEntries.pop_front();
        }
        if (!mLog.mEntries.empty()) {
            // Baselines older than the first remaining entry can no longer be served from the log,
            // so the floor rises to its stamp.
            mLog.mFloor = mLog.mEntries.front().mStamp;
        }
    }
}

void VectorBase::AddListEntry(Record& element, uint32_t index) {
    if (!mIndexed) {
        return;
    }
    mChanged.push_front(index);
    element.mListEntry = mChanged.begin();
    element.mHasListEntry = true;
}

void VectorBase::DropListEntry(Record& element) {
    if (element.mHasListEntry) {
        mChanged.erase(element.mListEntry);
        element.mHasListEntry = false;
    }
}

// Renumbers list entries at or after a position. Removing 2 elements at index 3 calls this with
// from 5 and delta -2, so 5 becomes 3 and 6 becomes 4.
void VectorBase::ShiftIndexes(uint32_t from, int32_t delta) {
    for (uint32_t& index : mChanged) {
        if (index >= from) {
            index = static_cast<uint32_t>(static_cast<int64_t>(index) + delta);
        }
    }
}

void VectorBase::InsertDefaults(uint32_t index, uint32_t count) {
    // Everything that allocates happens before the vector changes, so a
    // failed allocation leaves it as it was.
    std::vector<std::unique_ptr<Record>> fresh;
    std::list<uint32_t> entries;
    fresh.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        fresh.push_back(NewElement());
    }
    mElements.reserve(mElements.size() + count);
    if (mIndexed) {
        for (uint32_t i = 0; i < count; ++i) {
            // Pushing to the front puts the highest new index first, the same order that single
            // appends give.
            entries.push_front(index + i);
        }
    }
    // Old entries are shifted before the new ones join the list, otherwise the new ones would be
    // shifted too. Inserting 2 at index 1 turns an old 1 into 3 and then adds 2 and 1.
    ShiftIndexes(index, static_cast<int32_t>(count));
    for (const std::unique_ptr<Record>& element : fresh) {
        element->mParent = this;
    }
    // Capacity is reserved and moving an owner cannot throw.
    mElements.insert(mElements.begin() + index, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    // Each entry's value is the element's final index, so it finds its element directly. The
    // iterators stored here survive the splice below.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        Record& element = *mElements[*entry];
        element.mListEntry = entry;
        element.mHasListEntry = true;
    }
    mChanged.splice(mChanged.begin(), entries);
}

// Inserts count default elements for a stream command: refused as corrupt
// past the size limit, and as corrupt when memory runs out (nothing changed).
void VectorBase::InsertFromStream(uint32_t index, uint32_t count) {
    // The count never exceeds kMaxElements, so the subtraction cannot wrap. At 65,530 elements, 5
    // more are accepted and 6 are refused.
    if (count > kMaxElements - GetCount()) {
        throw EStreamCorrupt("insert beyond the 65,535 elements a list can address");
    }
    try {
        InsertDefaults(index, count);
    } catch (const std::bad_alloc&) {
        throw EStreamCorrupt("no memory for the inserted elements");
    }
}

void VectorBase::RemoveElements(uint32_t index, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // The list entry goes first, because the record holding its iterator is destroyed on the
        // next line.
        DropListEntry(*mElements[index + i]);
        mElements[index + i].reset();
    }
    mElements.erase(mElements.begin() + index, mElements.begin() + index + count);
    if (mElements.empty()) {
        // Removing the last element takes another stamp and empties the log, including the erase
        // just logged. Older baselines then receive a full list of zero elements.
        ClearSilently();
    } else {
        ShiftIndexes(index + count, -static_cast<int32_t>(count));
    }
}

void VectorBase::AppendLocal(std::unique_ptr<Record> element) {
    if (GetCount() >= kMaxElements) {
        throw std::length_error("vector");
    }
    const uint32_t index = GetCount();
    const uint64_t stamp = NewStamp();
    Log(stamp, Insert, static_cast<uint16_t>(index));
    mStamp = stamp;
    // The copy may carry its original's older stamp. Without the current one, Pack would take the
    // element for unchanged and end its scan there.
    element->mStamp = CurrentStamp();
    // A copied record's values are new to every receiver.
    RestampElement(*element, element->mStamp);
    element->mParent = this;
    mElements.push_back(std::move(element));
    AddListEntry(*mElements.back(), index);
    TrimLog();
    if (mParent != nullptr) {
        mParent->OnChildChanged(this);
    }
}

void VectorBase::ApplyFull(BitStream& stream) {
    mStamp = NewStamp();
    mLog.mFloor = mStamp;
    DeleteAllElements();
    mLog.mEntries.clear();
    if (mObserver != nullptr) {
        mObserver->OnCleared(*this);
    }
    const uint32_t count = stream.ReadUInt32(16);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<Record> element = NewElement();
        // The element has no parent yet, so its field changes do not reach this vector while it is
        // being read.
        UnpackElement(stream, *element);
        const uint32_t index = GetCount();
        element->mParent = this;
        mElements.push_back(std::move(element));
        AddListEntry(*mElements.back(), index);
        if (mObserver != nullptr) {
            mObserver->OnElementChanged(*this, index);
        }
    }
    if (mObserver != nullptr) {
        mObserver->OnContainerChanged(*this);
    }
}

void VectorBase::ApplyElements(BitStream& stream) {
    const bool wide = stream.ReadUInt32(1) != 0;
    const int width = wide ? 16 : 8;
    const uint32_t endMark = wide ? 0xFFFF : 0xFF;
    for (uint32_t index = stream.ReadUInt32(width); index != endMark;
         index = stream.ReadUInt32(width)) {
        // An index equal to the count appends one element, and each append raises the count for
        // the next index; anything higher would leave a gap.
        if (index > GetCount()) {
            throw EStreamCorrupt("element index beyond the end of the vector");
        }
        // An append here cannot pass kMaxElements: 0xFFFF is the end mark.
        if (index == GetCount()) {
            std::unique_ptr<Record> element = NewElement();
            element->mParent = this;
            mElements.push_back(std::move(element));
            AddListEntry(*mElements.back(), index);
        }
        UnpackElement(stream, *mElements[index]);
        if (mObserver != nullptr) {
            mObserver->OnElementChanged(*this, index);
        }
    }
    if (mObserver != nullptr) {
        mObserver->OnContainerChanged(*this);
    }
}

// Applies commands until Full or Elements, which end the delta. Each command sees the vector as
// the previous ones left it, so indexes refer to that state.
void VectorBase::Unpack(BitStream& stream) {
    for (;;) {
        const uint32_t command = stream.ReadUInt32(3);
        switch (command) {
            case Insert: {
                const uint32_t index = stream.ReadUInt32(16);
                if (index > GetCount()) {
                    throw EStreamCorrupt("insert index beyond the end of the vector");
                }
                // The stamp is taken before the elements are built because new records start with
                // the current stamp. The vector's own stamp and log change only after the insert
                // has succeeded.
                const uint64_t stamp = NewStamp();
                InsertFromStream(index, 1);
                mStamp = stamp;
                Log(mStamp, Insert, static_cast<uint16_t>(index));
                TrimLog();
                break;
            }
            case Erase: {
                const uint32_t index = stream.ReadUInt32(16);
                if (index >= GetCount()) {
                    throw EStreamCorrupt("erase index outside the vector");
                }
                if (mObserver != nullptr) {
                    // The observer is told before the removal, while the index still leads to the
                    // element.
                    mObserver->OnElementRemoved(*this, index);
                }
                mStamp = NewStamp();
                Log(mStamp, Erase, static_cast<uint16_t>(index));
                RemoveElements(index, 1);
                break;
            }
            case InsertRange: {
                const uint32_t operand = stream.ReadUInt32(32);
                const uint32_t index = operand >> 16;
                const uint32_t count = operand & 0xFFFF;
                if (index > GetCount()) {
                    throw EStreamCorrupt("range insert index beyond the end of the vector");
                }
                // An empty range takes no stamp and leaves no log entry.
                if (count == 0) {
                    break;
                }
                const uint64_t stamp = NewStamp();
                InsertFromStream(index, count);
                mStamp = stamp;
                Log(mStamp, InsertRange, static_cast<uint16_t>(index));
                Log(mStamp, InsertRange, static_cast<uint16_t>(count));
                TrimLog();
                break;
            }
            case EraseRange: {
                const uint32_t operand = stream.ReadUInt32(32);
                const uint32_t index = operand >> 16;
                const uint32_t count = operand & 0xFFFF;
                // Both operands are at most 65,535, so their sum cannot wrap in 32 bits.
                if (index + count > GetCount()) {
                    throw EStreamCorrupt("range erase outside the vector");
                }
                if (mObserver != nullptr) {
                    for (uint32_t i = 0; i < count; ++i) {
                        mObserver->OnElementRemoved(*this, index + i);
                    }
                }
                mStamp = NewStamp();
                Log(mStamp, EraseRange, static_cast<uint16_t>(index));
                Log(mStamp, EraseRange, static_cast<uint16_t>(count));
                RemoveElements(index, count);
                TrimLog();
                break;
            }
            case Full:
                ApplyFull(stream);
                return;
            case Clear:
                ClearSilently();
                if (mObserver != nullptr) {
                    mObserver->OnCleared(*this);
                }
                break;
            case Elements:
                ApplyElements(stream);
                return;
            default:
                break;
        }
    }
}

void VectorBase::Pack(BitStream& stream, uint64_t baseline) const {
    const auto& entries = mLog.mEntries;
    // Finds the first entry newer than the baseline. Both halves of a range share a stamp, so the
    // search never lands between them: for stamps 5, 7, 7, 9, baseline 6 starts at the first 7 and
    // baseline 7 at 9.
    const auto first = std::upper_bound(
        entries.begin(), entries.end(), baseline,
        [](uint64_t stamp, const ChangeLogEntry& entry) { return stamp < entry.mStamp; });
    if (!mIndexed || (first == entries.begin() && mLog.mFloor > baseline)) {
        stream.WriteUInt32(Full, 3);
        const uint32_t count = std::min<uint32_t>(GetCount(), 0xFFFF);
        stream.WriteUInt32(count, 16);
        for (uint32_t i = 0; i < count; ++i) {
            // Baseline 0 makes every field of an element with a nonzero stamp count as changed.
            PackElement(stream, *mElements[i], 0);
        }
        return;
    }
    for (auto it = first; it != entries.end(); ++it) {
        if (it->mCommand > EraseRange) {
            throw EStreamCorrupt("change log holds a command that cannot be replayed");
        }
        stream.WriteUInt32(it->mCommand, 3);
        if (it->mCommand == InsertRange || it->mCommand == EraseRange) {
            const auto partner = it + 1;
            const uint32_t low = partner != entries.end() ? partner->mNumber : 0u;
            // Index 5 with count 3 becomes 0x00050003, which Unpack splits again by shift and
            // mask.
            stream.WriteUInt32((static_cast<uint32_t>(it->mNumber) << 16) | low, 32);
            if (partner == entries.end()) {
                break;
            }
            it = partner;
        } else {
            stream.WriteUInt32(it->mNumber, 16);
        }
    }
    stream.WriteUInt32(Elements, 3);
    // With 255 elements the highest index is 254, leaving 0xFF free as the end mark. A 256th
    // element would have index 255 and read as the end, so 16 bits are used from there.
    const bool wide = GetCount() >= 256;
    stream.WriteUInt32(wide ? 1u : 0u, 1);
    const int width = wide ? 16 : 8;
    for (uint32_t index : mChanged) {
        const Record& element = *mElements[index];
        // Entries run from newest to oldest, so the first one at or below the baseline ends the
        // scan.
        if (element.mStamp <= baseline) {
            break;
        }
        stream.WriteUInt32(index, width);
        PackElement(stream, element, baseline);
    }
    stream.WriteUInt32(wide ? 0xFFFFu : 0xFFu, width);
}

}  // namespace AutoReplication
