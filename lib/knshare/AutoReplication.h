#pragma once

// Replicated containers and their delta stream.
//
// A source (the world server) copies records and lists to a replica (the
// client) as delta streams.  Every change to a replicated field, record or
// list is stamped with a value of one process-wide 64-bit change counter; a
// writer given the stamp the receiver last saw (its baseline) emits only what
// changed after it, and a reader applies such a stream to its own copy,
// stamping what it changes and telling observers.
//
// A record type derives from AutoReplication::Record (an element of a vector)
// or AutoReplication::CustomContainer (a container of its own), holds its
// values in AutoReplication::Field members and offers
//     static const AutoReplication::FieldTable<Type>& GetFieldTable();
// whose row order is the field numbering on the wire.

#include <cstdint>
#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/CertificationTable.h"

namespace AutoReplication {

// The one change counter; 0 at start, never reset.  Main thread only.
extern uint64_t gChangeCounter;

// Increments the counter and returns its new value.
inline uint64_t NewStamp() {
    return ++gChangeCounter;
}
inline uint64_t CurrentStamp() {
    return gChangeCounter;
}

// Raised when a stream contradicts the replica.  What was applied before the
// fault stays applied.
struct EStreamCorrupt : std::exception {
    explicit EStreamCorrupt(const char* reason) : mReason(reason) {}
    const char* what() const noexcept override { return mReason; }

private:
    const char* mReason;
};

// The 3-bit commands of a vector delta and of the change log.
enum ChangeCommand : uint32_t {
    Insert = 0,
    Erase = 1,
    InsertRange = 2,
    EraseRange = 3,
    Full = 4,
    Clear = 5,
    Elements = 6,
    NoCommand = 7,
};

class Container;

// The head of every replicated record: its stamp, the container that holds
// it and, in an indexed vector, its entry in that vector's changed list.
// Vectors own their elements through this base, hence the virtual destructor.
struct Record {
    Record() = default;
    // A copy is a new record: fresh stamp, no parent, no list entry.
    Record(const Record&) : Record() {}
    Record& operator=(const Record&) { return *this; }
    virtual ~Record() = default;

    uint64_t mStamp = CurrentStamp();
    Container* mParent = nullptr;
    std::list<uint32_t>::iterator mListEntry{};
    bool mHasListEntry = false;

    // Stamps the record with the current stamp and tells its parent.
    void Touch();
};

// A stamped field: the stamp of its last change, then the value.
template <class T>
struct Field {
    uint64_t mStamp = CurrentStamp();
    T mValue{};

    const T& Get() const { return mValue; }
};

// Base of every container; the record part holds its stamp and parent.
class Container : public Record {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container();

    virtual void OnChildChanged(Record* child) = 0;

    Container* GetParent() const { return mParent; }
    void SetParent(Container* parent) { mParent = parent; }
    uint64_t GetStamp() const { return mStamp; }
};

// A container whose body is a record of stamped fields.
class CustomContainer : public Container {
public:
    void OnChildChanged(Record* child) override;
    // Stamps the container with the current stamp (no new stamp) and tells its parent.
    virtual void MarkChanged();
};

class VectorBase;

// Told about the changes a stream makes to a vector with a single callback.
class ContainerObserver {
public:
    virtual ~ContainerObserver() = default;
    virtual void OnElementChanged(VectorBase& container, uint32_t index) = 0;
    virtual void OnElementRemoved(VectorBase& container, uint32_t index) = 0;
    virtual void OnCleared(VectorBase& container) = 0;
    virtual void OnContainerChanged(VectorBase& container) = 0;
};

class DefaultContainerObserver : public ContainerObserver {
public:
    void OnElementChanged(VectorBase&, uint32_t) override {}
    void OnElementRemoved(VectorBase&, uint32_t) override {}
    void OnCleared(VectorBase&) override {}
    void OnContainerChanged(VectorBase&) override {}

    static DefaultContainerObserver& Shared();
};

// ---------------------------------------------------------------- field kinds

// Wire forms shared by the field kinds.
void WriteText(BitStream& stream, const std::u16string& text);
// Leaves `text` empty (reading none of its units) when the stream cannot hold them.
void ReadText(BitStream& stream, std::u16string& text);
void WriteCertificationSet(BitStream& stream, uint64_t set);
uint64_t ReadCertificationSet(BitStream& stream);

// Each kind says how its value travels and whether a read stamps the field
// before reading (current stamp) or after (a new stamp).
struct FlagKind {
    using Value = bool;
    static constexpr bool kStampBeforeRead = false;
    static void Write(BitStream& s, const bool& v) { s.WriteUInt32(v ? 1u : 0u, 1); }
    static void Read(BitStream& s, bool& v) { v = s.ReadUInt32(1) != 0; }
};
struct ShortNumberKind {
    using Value = uint16_t;
    static constexpr bool kStampBeforeRead = false;
    static void Write(BitStream& s, const uint16_t& v) { s.WriteUInt32(v, 16); }
    static void Read(BitStream& s, uint16_t& v) { v = static_cast<uint16_t>(s.ReadUInt32(16)); }
};
// The id in row 0 of a definition: a short number stamped before it is read.
struct ShortNumberIdKind : ShortNumberKind {
    static constexpr bool kStampBeforeRead = true;
};
struct NumberKind {
    using Value = uint32_t;
    static constexpr bool kStampBeforeRead = false;
    static void Write(BitStream& s, const uint32_t& v) { s.WriteUInt32(v, 32); }
    static void Read(BitStream& s, uint32_t& v) { v = s.ReadUInt32(32); }
};
struct NibbleKind {
    using Value = uint32_t;
    static constexpr bool kStampBeforeRead = false;
    static void Write(BitStream& s, const uint32_t& v) { s.WriteUInt32(v & 0xF, 4); }
    static void Read(BitStream& s, uint32_t& v) { v = s.ReadUInt32(4); }
};
struct TextKind {
    using Value = std::u16string;
    static constexpr bool kStampBeforeRead = true;
    static void Write(BitStream& s, const std::u16string& v) { WriteText(s, v); }
    static void Read(BitStream& s, std::u16string& v) { ReadText(s, v); }
};
// A set of certification numbers 0..45, bit n for certification n.
struct CertificationSetKind {
    using Value = uint64_t;
    static constexpr bool kStampBeforeRead = true;
    static void Write(BitStream& s, const uint64_t& v) { WriteCertificationSet(s, v); }
    static void Read(BitStream& s, uint64_t& v) { v = ReadCertificationSet(s); }
};

// The same wire form held as the project's certification set.
struct CertificationKind {
    using Value = CertificationSet;
    static constexpr bool kStampBeforeRead = true;
    static void Write(BitStream& s, const CertificationSet& v) {
        WriteCertificationSet(s, static_cast<uint64_t>(v.to_ullong()));
    }
    static void Read(BitStream& s, CertificationSet& v) {
        v = CertificationSet(static_cast<unsigned long long>(ReadCertificationSet(s)));
    }
};

// Tells the owner of a field that it changed.
template <class Rec>
void NotifyOwner(Rec& record) {
    if constexpr (std::is_base_of_v<CustomContainer, Rec>) {
        record.MarkChanged();
    } else {
        record.Touch();
    }
}

// Local change of a field: store, take a new stamp, tell the owner.
template <class Rec, class T, class V>
void SetField(Rec& record, Field<T>& field, V&& value) {
    field.mValue = std::forward<V>(value);
    field.mStamp = NewStamp();
    NotifyOwner(record);
}

// ---------------------------------------------------------------- vectors

// Raises the standard out-of-range error of a vector index.
[[noreturn]] void ThrowVectorOutOfRange();

struct Indexed {};
struct NonIndexed {};
struct NoCallback {};
struct SingleCallback {};

struct ChangeLogEntry {
    uint64_t mStamp = 0;
    uint32_t mCommand = 0;
    uint16_t mNumber = 0;
};

// Changes in stamp order and the stamp from which the log is complete.
struct ChangeLog {
    static constexpr size_t kMaxEntries = 100;
    std::deque<ChangeLogEntry> mEntries;
    uint64_t mFloor = CurrentStamp();
};

// The element-type independent part of a vector: elements, change log and
// changed list.  The element type's record operations come from Vector<>.
class VectorBase : public Container {
public:
    // Element indexes travel in 16 bits and 0xFFFF ends a wide element
    // section, so a list holds at most 65,535 elements (indexes 0..65,534);
    // a command that would grow it further is refused as corrupt.
    static constexpr uint32_t kMaxElements = 0xFFFF;

    ~VectorBase() override;

    void OnChildChanged(Record* child) override;

    uint32_t GetCount() const { return static_cast<uint32_t>(mElements.size()); }
    bool IsValidIndex(uint32_t index) const { return index < mElements.size(); }
    bool IsIndexed() const { return mIndexed; }
    const ChangeLog& GetChangeLog() const { return mLog; }
    // Element indexes in changed-list order, most recent first.
    std::vector<uint32_t> GetChangedOrder() const;
    // Drops every element: new stamp for the vector and the floor, empty log
    // and list; the owner hears of it so that its next delta carries the list.
    void ClearAll();
    // Lists with a single callback: the observer told of stream changes; null
    // restores the shared default observer.  Lists without one ignore it.
    void SetObserver(ContainerObserver* observer);
    ContainerObserver* GetObserver() const { return mObserver; }

    // Applies a vector delta; raises EStreamCorrupt when it contradicts the vector.
    void Unpack(BitStream& stream);
    // Writes a vector delta against a baseline (a full list when the log
    // cannot serve it).
    void Pack(BitStream& stream, uint64_t baseline) const;

protected:
    VectorBase(bool indexed, ContainerObserver* observer)
        : mIndexed(indexed), mObserver(observer) {}

    // Deletes every element without stamping or telling anyone.
    void DeleteAllElements();

    virtual std::unique_ptr<Record> NewElement() const = 0;
    virtual void UnpackElement(BitStream& stream, Record& element) const = 0;
    virtual void PackElement(BitStream& stream, const Record& element, uint64_t baseline) const = 0;
    virtual void RestampElement(Record& element, uint64_t stamp) const = 0;

    Record* ElementAt(uint32_t index) const;
    // Appends an element made by the caller; a list at kMaxElements deletes
    // it and raises std::length_error.
    void AppendLocal(std::unique_ptr<Record> element);

    // Replaces the elements with the given new ones without logging: new
    // stamp for the vector and the floor, empty log.
    void AdoptCopies(std::vector<std::unique_ptr<Record>> elements);

private:
    void Log(uint64_t stamp, uint32_t command, uint16_t number);
    void TrimLog();
    void AddListEntry(Record& element, uint32_t index);
    void DropListEntry(Record& element);
    void ShiftIndexes(uint32_t from, int32_t delta);
    void InsertDefaults(uint32_t index, uint32_t count);
    void InsertFromStream(uint32_t index, uint32_t count);
    void RemoveElements(uint32_t index, uint32_t count);
    void ClearSilently();
    void ApplyElements(BitStream& stream);
    void ApplyFull(BitStream& stream);

    std::vector<std::unique_ptr<Record>> mElements;
    ChangeLog mLog;
    std::list<uint32_t> mChanged;
    bool mIndexed;
    ContainerObserver* mObserver;  // null without a callback
};

template <class T, class Indexing = Indexed, class Callback = NoCallback>
class Vector : public VectorBase {
public:
    Vector() : VectorBase(std::is_same_v<Indexing, Indexed>, DefaultObserver()) {}
    explicit Vector(ContainerObserver* observer)
        : VectorBase(std::is_same_v<Indexing, Indexed>,
                     std::is_same_v<Callback, SingleCallback>
                         ? (observer != nullptr ? observer : &DefaultContainerObserver::Shared())
                         : nullptr) {}
    // Throws std::out_of_range past the end.
    T& At(uint32_t index) {
        if (!IsValidIndex(index)) {
            ThrowVectorOutOfRange();
        }
        return static_cast<T&>(*ElementAt(index));
    }
    const T& At(uint32_t index) const { return const_cast<Vector*>(this)->At(index); }

    // Appends a copy of a record as a new element.
    void Append(const T& record) { AppendLocal(std::make_unique<T>(record)); }
    // Replaces the elements with copies of another vector's elements.
    void Assign(const Vector& other) {
        ClearAll();
        for (uint32_t i = 0; i < other.GetCount(); ++i) {
            Append(other.At(i));
        }
    }
    // Makes this list a fresh copy of another: copies of its elements (each
    // as the element type copies itself) under an empty log.
    void CopyFrom(const Vector& other) {
        std::vector<std::unique_ptr<Record>> copies;
        copies.reserve(other.GetCount());
        for (uint32_t i = 0; i < other.GetCount(); ++i) {
            copies.push_back(std::make_unique<T>(other.At(i)));
        }
        AdoptCopies(std::move(copies));
    }

protected:
    std::unique_ptr<Record> NewElement() const override { return std::make_unique<T>(); }
    void UnpackElement(BitStream& stream, Record& element) const override;
    void PackElement(BitStream& stream, const Record& element, uint64_t baseline) const override;
    void RestampElement(Record& element, uint64_t stamp) const override;

private:
    static ContainerObserver* DefaultObserver() {
        return std::is_same_v<Callback, SingleCallback> ? &DefaultContainerObserver::Shared()
                                                        : nullptr;
    }
};

// ---------------------------------------------------------------- field tables

// One table per record type: rows of {stamp, write, read, copy} in wire order.
template <class Rec>
class FieldTable {
public:
    struct Row {
        uint64_t (*stamp)(const Rec&);
        void (*restamp)(Rec&, uint64_t);
        void (*write)(BitStream&, const Rec&, uint64_t baseline);
        void (*read)(BitStream&, Rec&);
        // Copies the value only; the field keeps its own stamp.
        void (*copy)(Rec&, const Rec&);
    };

    template <class Kind, auto Member>
    FieldTable& Add() {
        mRows.push_back(
            Row{[](const Rec& r) { return (r.*Member).mStamp; },
                [](Rec& r, uint64_t stamp) { (r.*Member).mStamp = stamp; },
                [](BitStream& s, const Rec& r, uint64_t) { Kind::Write(s, (r.*Member).mValue); },
                [](BitStream& s, Rec& r) {
                    auto& field = r.*Member;
                    if constexpr (Kind::kStampBeforeRead) {
                        field.mStamp = CurrentStamp();
                        NotifyOwner(r);
                        Kind::Read(s, field.mValue);
                    } else {
                        Kind::Read(s, field.mValue);
                        field.mStamp = NewStamp();
                        NotifyOwner(r);
                    }
                },
                [](Rec& to, const Rec& from) { (to.*Member).mValue = (from.*Member).mValue; }});
        return *this;
    }

    // A nested list: written as a vector delta, read after stamping the list
    // and marking its owner changed.
    template <auto Member>
    FieldTable& AddVector() {
        mRows.push_back(Row{
            [](const Rec& r) { return (r.*Member).GetStamp(); }, [](Rec&, uint64_t) {},
            [](BitStream& s, const Rec& r, uint64_t baseline) { (r.*Member).Pack(s, baseline); },
            [](BitStream& s, Rec& r) {
                auto& list = r.*Member;
                list.mStamp = CurrentStamp();
                NotifyOwner(r);
                list.Unpack(s);
            },
            [](Rec& to, const Rec& from) { (to.*Member).CopyFrom(from.*Member); }});
        return *this;
    }

    uint32_t GetRowCount() const { return static_cast<uint32_t>(mRows.size()); }
    const Row& GetRow(uint32_t index) const { return mRows[index]; }

private:
    std::vector<Row> mRows;
};

// Row numbers 0..14 take 4 bits; 15 switches to 8-bit numbers.
inline constexpr uint32_t kRowEscape = 15;

// Writes a record delta against a baseline.
template <class Rec>
void PackRecord(BitStream& stream, const Rec& record, const FieldTable<Rec>& table,
                uint64_t baseline) {
    const uint32_t rows = table.GetRowCount();
    if (record.mStamp <= baseline) {
        stream.WriteUInt32(0, 1);
        return;
    }
    uint32_t changed = 0;
    for (uint32_t i = 0; i < rows; ++i) {
        if (baseline == 0 || table.GetRow(i).stamp(record) > baseline) {
            ++changed;
        }
    }
    stream.WriteUInt32(1, 1);
    stream.WriteUInt32(changed, 8);
    if (changed >= rows) {
        for (uint32_t i = 0; i < rows; ++i) {
            table.GetRow(i).write(stream, record, baseline);
        }
        return;
    }
    bool wide = false;
    for (uint32_t i = 0; i < rows; ++i) {
        if (table.GetRow(i).stamp(record) <= baseline) {
            continue;
        }
        if (!wide && i >= kRowEscape) {
            stream.WriteUInt32(kRowEscape, 4);
            wide = true;
        }
        stream.WriteUInt32(i, wide ? 8 : 4);
        table.GetRow(i).write(stream, record, baseline);
    }
}

// Reads and applies a record delta; raises EStreamCorrupt on a field count or
// row number the table does not have.
template <class Rec>
void UnpackRecord(BitStream& stream, Rec& record, const FieldTable<Rec>& table) {
    if (stream.ReadUInt32(1) == 0) {
        return;
    }
    NewStamp();
    const uint32_t rows = table.GetRowCount();
    const uint32_t count = stream.ReadUInt32(8);
    if (count > rows) {
        throw EStreamCorrupt("record field count above the table's row count");
    }
    if (count == rows) {
        for (uint32_t i = 0; i < rows; ++i) {
            table.GetRow(i).read(stream, record);
        }
        return;
    }
    bool wide = false;
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t row = stream.ReadUInt32(wide ? 8 : 4);
        if (!wide && row == kRowEscape) {
            wide = true;
            row = stream.ReadUInt32(8);
        }
        if (row >= rows) {
            throw EStreamCorrupt("record row number out of range");
        }
        table.GetRow(row).read(stream, record);
    }
}

// What a record's copy constructor takes over from the original: every
// field's value (a nested list as fresh copies of its elements, so the copy
// must be its list's parent first) and the record's stamp; field stamps stay
// fresh.
template <class Rec>
void CopyRecordValues(Rec& to, const Rec& from) {
    const FieldTable<Rec>& table = Rec::GetFieldTable();
    for (uint32_t i = 0; i < table.GetRowCount(); ++i) {
        table.GetRow(i).copy(to, from);
    }
    to.mStamp = from.mStamp;
}

// Free forms of the vector operations.
inline void PackVector(BitStream& stream, const VectorBase& vector, uint64_t baseline) {
    vector.Pack(stream, baseline);
}
inline void UnpackVector(BitStream& stream, VectorBase& vector) {
    vector.Unpack(stream);
}

template <class T, class Indexing, class Callback>
void Vector<T, Indexing, Callback>::UnpackElement(BitStream& stream, Record& element) const {
    UnpackRecord(stream, static_cast<T&>(element), T::GetFieldTable());
}

template <class T, class Indexing, class Callback>
void Vector<T, Indexing, Callback>::PackElement(BitStream& stream, const Record& element,
                                                uint64_t baseline) const {
    PackRecord(stream, static_cast<const T&>(element), T::GetFieldTable(), baseline);
}

template <class T, class Indexing, class Callback>
void Vector<T, Indexing, Callback>::RestampElement(Record& element, uint64_t stamp) const {
    const FieldTable<T>& table = T::GetFieldTable();
    for (uint32_t i = 0; i < table.GetRowCount(); ++i) {
        table.GetRow(i).restamp(static_cast<T&>(element), stamp);
    }
}

}  // namespace AutoReplication
