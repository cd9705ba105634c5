#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/PropertyFieldKey.h"

// The key table of a record class: each key atom names one PropertyFieldKey
// row.  A record keeps one static table and asks it between its own rules
// (prefix keys, keys that do more than parse) and its base class.  Include
// it only from record sources.
template <class Record>
class RecordKeyTable {
public:
    using Key = PropertyFieldKey<Record>;
    using Angle = typename Key::Angle;

    void Add(const char* key, Key row) { rows_.emplace(InternName(key), row); }
    // A boolean word sets or clears bit in word.
    void AddFlag(const char* key, uint32_t Record::*word, uint32_t bit) {
        Add(key, typename Key::FlagWord{word, 1u << bit});
    }

    // The row of key, or null when the table has no such key.
    const Key* Find(StringRef key) const {
        auto it = rows_.find(key);
        return it != rows_.end() ? &it->second : nullptr;
    }

    // Parses text into the row of key, for records that take a key of their
    // table whether or not its text reads.  False when the table has no such
    // key; a text that does not parse leaves the field unchanged.
    bool Apply(Record& record, StringRef key, const char* text) const {
        return Apply(record, key, text, [](int, int32_t Record::*) { return false; });
    }
    // As above; special rows are read by `readSpecial(tag, member)`.
    template <class ReadSpecial>
    bool Apply(Record& record, StringRef key, const char* text, ReadSpecial&& readSpecial) const {
        const Key* row = Find(key);
        if (row == nullptr) {
            return false;
        }
        (void)row->ReadSpecialOnly(record, text, readSpecial);
        return true;
    }

private:
    std::unordered_map<StringRef, Key> rows_;
};
