#pragma once
#include <cstdint>
#include <type_traits>
#include <variant>

#include "core/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// One row of a property record's key table: the member a key fills, read by
// the member's type, or the bit of the record's flag set that the key turns on
// or off, or a tag for a value the record reads in its own way.  Each record
// class keeps one table from key name to PropertyFieldKey and reads every
// value through Read, so a new key is one row.
template <class Record>
class PropertyFieldKey {
public:
    struct FlagBit {
        uint32_t bit;
    };
    // Read by the record itself (a word list, a value of its own form);
    // `member` is the field it fills, when there is one.
    struct Special {
        int tag;
        int32_t Record::*member = nullptr;
    };

    PropertyFieldKey(float Record::*member) : mTarget(member) {}
    PropertyFieldKey(int32_t Record::*member) : mTarget(member) {}
    PropertyFieldKey(uint32_t Record::*member) : mTarget(member) {}
    PropertyFieldKey(StringRef Record::*member) : mTarget(member) {}
    PropertyFieldKey(float (Record::*member)[3]) : mTarget(member) {}
    PropertyFieldKey(FlagBit flag) : mTarget(flag) {}
    PropertyFieldKey(Special special) : mTarget(special) {}

    // Reads text into the record: a member by its type (as Properties reads
    // numbers, names and vectors), a flag as a boolean into `flags`, a special
    // key through `readSpecial(tag, member)`.  False when the text does not read.
    template <class Flags, class ReadSpecial>
    bool Read(Record& record, const char* text, Flags& flags, ReadSpecial&& readSpecial) const {
        return std::visit(
            [&](const auto& target) -> bool {
                using Target = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<Target, FlagBit>) {
                    bool on = false;
                    if (!Properties::ParseBoolean(text, on)) {
                        return false;
                    }
                    flags.set(target.bit, on);
                    return true;
                } else if constexpr (std::is_same_v<Target, Special>) {
                    return readSpecial(target.tag, target.member);
                } else {
                    return ReadMember(text, record.*target);
                }
            },
            mTarget);
    }

    // For tables without special keys.
    template <class Flags>
    bool Read(Record& record, const char* text, Flags& flags) const {
        return Read(record, text, flags, [](int, int32_t Record::*) { return false; });
    }

    // For tables of member keys only.
    bool Read(Record& record, const char* text) const {
        struct NoFlags {
            void set(uint32_t, bool) {}
        } noFlags;
        return Read(record, text, noFlags);
    }

private:
    static bool ReadMember(const char* text, float& value) {
        return Properties::ParseFloat(text, value);
    }
    static bool ReadMember(const char* text, int32_t& value) {
        return Properties::ParseInteger(text, value);
    }
    static bool ReadMember(const char* text, uint32_t& value) {
        return Properties::ParseUnsigned(text, value);
    }
    static bool ReadMember(const char* text, StringRef& value) {
        return Properties::ParseStringRef(text, value);
    }
    static bool ReadMember(const char* text, float (&value)[3]) {
        return Properties::ParseVector3(text, value[0], value[1], value[2]);
    }

    std::variant<float Record::*, int32_t Record::*, uint32_t Record::*, StringRef Record::*,
                 float (Record::*)[3], FlagBit, Special>
        mTarget;
};
