#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// One row of a property record's key table: the member a key fills, read by
// the member's type, or the bit of a flag set that the key turns on or off,
// or a tag for a value the record reads in its own way.  Each record class
// keeps one RecordKeyTable from key name to PropertyFieldKey and reads its
// values through it, so a new key is one row.  Every kind reads with the
// Properties parser that a hand-written setter would call for it.
template <class Record>
class PropertyFieldKey {
public:
    // A bit of the flag set passed to Read (a std::bitset of the record).
    struct FlagBit {
        uint32_t bit;
    };
    // A boolean word sets or clears mask in a flag word (ParseFlag).
    struct FlagWord {
        uint32_t Record::*word;
        uint32_t mask;
    };
    // Degrees into 16384ths of a turn (ParseAngle).
    struct Angle {
        int32_t Record::*member;
    };
    // Three angles in degrees (ParseAngle3).
    struct Angles3 {
        int32_t (Record::*member)[3];
    };
    // An integer number of milliseconds, stored in seconds.
    struct Milliseconds {
        float Record::*member;
    };
    // List keys read into the list as it stands, by the parser alone: numbers
    // are added to the list (a repeated key adds its numbers), names replace
    // it.  The parser's line about a list that was not empty names `source`.
    struct IntegersWithSource {
        std::vector<int32_t> Record::*member;
        const char* source;
    };
    struct NamesWithSource {
        std::vector<StringRef> Record::*member;
        const char* source;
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
    PropertyFieldKey(bool Record::*member) : mTarget(member) {}
    PropertyFieldKey(StringRef Record::*member) : mTarget(member) {}
    PropertyFieldKey(std::string Record::*member) : mTarget(member) {}
    PropertyFieldKey(SoundEntry Record::*member) : mTarget(member) {}
    PropertyFieldKey(float (Record::*member)[3]) : mTarget(member) {}
    // A list key replaces the list: it is cleared, then parsed.
    PropertyFieldKey(std::vector<int32_t> Record::*member) : mTarget(member) {}
    PropertyFieldKey(std::vector<StringRef> Record::*member) : mTarget(member) {}
    PropertyFieldKey(std::vector<bool> Record::*member) : mTarget(member) {}
    PropertyFieldKey(FlagBit flag) : mTarget(flag) {}
    PropertyFieldKey(FlagWord flag) : mTarget(flag) {}
    PropertyFieldKey(Angle angle) : mTarget(angle) {}
    PropertyFieldKey(Angles3 angles) : mTarget(angles) {}
    PropertyFieldKey(Milliseconds time) : mTarget(time) {}
    PropertyFieldKey(IntegersWithSource list) : mTarget(list) {}
    PropertyFieldKey(NamesWithSource list) : mTarget(list) {}
    PropertyFieldKey(Special special) : mTarget(special) {}

    // Reads text into the record: a member by its type (as Properties reads
    // numbers, names and vectors), a flag bit as a boolean into `flags`, a
    // special key through `readSpecial(tag, member)`.  False when the text
    // does not read.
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
                    return ReadMember(record, text, target);
                }
            },
            mTarget);
    }

    // For tables without special keys.
    template <class Flags>
    bool Read(Record& record, const char* text, Flags& flags) const {
        return Read(record, text, flags, [](int, int32_t Record::*) { return false; });
    }

    // For tables without flag-set bits; special keys are read by
    // `readSpecial(tag, member)`.  A name of its own, since an overload of
    // Read would take the reader for a flag set.
    template <class ReadSpecial>
    bool ReadSpecialOnly(Record& record, const char* text, ReadSpecial&& readSpecial) const {
        NoFlags noFlags;
        return Read(record, text, noFlags, readSpecial);
    }

    // For tables without flag-set bits or special keys.
    bool Read(Record& record, const char* text) const {
        return ReadSpecialOnly(record, text, [](int, int32_t Record::*) { return false; });
    }

private:
    // The flag set of tables without flag-set bits.
    struct NoFlags {
        void set(uint32_t, bool) {}
    };

    template <class Member>
    static bool ReadMember(Record& record, const char* text, Member Record::*member) {
        return ReadValue(text, record.*member);
    }
    static bool ReadMember(Record& record, const char* text, FlagWord flag) {
        return Properties::ParseFlag(text, record.*flag.word, flag.mask);
    }
    static bool ReadMember(Record& record, const char* text, Angle angle) {
        return Properties::ParseAngle(text, record.*angle.member);
    }
    static bool ReadMember(Record& record, const char* text, Angles3 angles) {
        int32_t(&value)[3] = record.*angles.member;
        return Properties::ParseAngle3(text, value[0], value[1], value[2]);
    }
    static bool ReadMember(Record& record, const char* text, Milliseconds time) {
        return Properties::ParseMilliseconds(text, record.*time.member);
    }
    static bool ReadMember(Record& record, const char* text, IntegersWithSource list) {
        return Properties::ParseIntegerVector(text, record.*list.member, list.source);
    }
    static bool ReadMember(Record& record, const char* text, NamesWithSource list) {
        return Properties::ParseStringRefVector(text, record.*list.member, list.source);
    }

    static bool ReadValue(const char* text, float& value) {
        return Properties::ParseFloat(text, value);
    }
    static bool ReadValue(const char* text, int32_t& value) {
        return Properties::ParseInteger(text, value);
    }
    static bool ReadValue(const char* text, uint32_t& value) {
        return Properties::ParseUnsigned(text, value);
    }
    static bool ReadValue(const char* text, bool& value) {
        return Properties::ParseBoolean(text, value);
    }
    static bool ReadValue(const char* text, StringRef& value) {
        return Properties::ParseStringRef(text, value);
    }
    static bool ReadValue(const char* text, std::string& value) {
        return Properties::ParseString(text, value);
    }
    static bool ReadValue(const char* text, SoundEntry& value) {
        return Properties::ParseSoundEntry(text, value);
    }
    static bool ReadValue(const char* text, float (&value)[3]) {
        return Properties::ParseVector3(text, value[0], value[1], value[2]);
    }
    static bool ReadValue(const char* text, std::vector<int32_t>& values) {
        values.clear();
        return Properties::ParseIntegerVector(text, values);
    }
    static bool ReadValue(const char* text, std::vector<StringRef>& values) {
        values.clear();
        return Properties::ParseStringRefVector(text, values);
    }
    static bool ReadValue(const char* text, std::vector<bool>& values) {
        values.clear();
        return Properties::ParseBooleanVector(text, values);
    }

    std::variant<float Record::*, int32_t Record::*, uint32_t Record::*, bool Record::*,
                 StringRef Record::*, std::string Record::*, SoundEntry Record::*,
                 float (Record::*)[3], std::vector<int32_t> Record::*,
                 std::vector<StringRef> Record::*, std::vector<bool> Record::*, FlagBit, FlagWord,
                 Angle, Angles3, Milliseconds, IntegersWithSource, NamesWithSource, Special>
        mTarget;
};
