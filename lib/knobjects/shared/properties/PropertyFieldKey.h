#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// One row of a property record's key table: the member a key fills, read by
// the member's type, or the bit of a flag set that the key turns on or off,
// or a tag for a value the record reads in its own way.  Each record class
// keeps one RecordKeyTable from key name to PropertyFieldKey and reads its
// values through it, so a new key is one row.  Every kind reads with the
// Properties parser that a hand-written setter would call for it.
//
// The row is a kind and a union rather than a std::variant: some sixty record
// classes instantiate it, and a variant of this many alternatives costs each
// of them seconds of compile time for its constructors and visit tables.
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

    PropertyFieldKey(float Record::*member) : mKind(Kind::kFloat) { mTarget.floatMember = member; }
    PropertyFieldKey(int32_t Record::*member) : mKind(Kind::kInteger) {
        mTarget.integerMember = member;
    }
    PropertyFieldKey(uint32_t Record::*member) : mKind(Kind::kUnsigned) {
        mTarget.unsignedMember = member;
    }
    PropertyFieldKey(bool Record::*member) : mKind(Kind::kBoolean) {
        mTarget.booleanMember = member;
    }
    PropertyFieldKey(StringRef Record::*member) : mKind(Kind::kName) {
        mTarget.nameMember = member;
    }
    PropertyFieldKey(std::string Record::*member) : mKind(Kind::kText) {
        mTarget.textMember = member;
    }
    PropertyFieldKey(SoundEntry Record::*member) : mKind(Kind::kSound) {
        mTarget.soundMember = member;
    }
    PropertyFieldKey(float (Record::*member)[3]) : mKind(Kind::kVector3) {
        mTarget.vectorMember = member;
    }
    // A list key replaces the list: it is cleared, then parsed.
    PropertyFieldKey(std::vector<int32_t> Record::*member) : mKind(Kind::kIntegers) {
        mTarget.integersMember = member;
    }
    PropertyFieldKey(std::vector<StringRef> Record::*member) : mKind(Kind::kNames) {
        mTarget.namesMember = member;
    }
    PropertyFieldKey(std::vector<bool> Record::*member) : mKind(Kind::kBooleans) {
        mTarget.booleansMember = member;
    }
    PropertyFieldKey(FlagBit flag) : mKind(Kind::kFlagBit) { mTarget.flagBit = flag; }
    PropertyFieldKey(FlagWord flag) : mKind(Kind::kFlagWord) { mTarget.flagWord = flag; }
    PropertyFieldKey(Angle angle) : mKind(Kind::kAngle) { mTarget.angle = angle; }
    PropertyFieldKey(Angles3 angles) : mKind(Kind::kAngles3) { mTarget.angles3 = angles; }
    PropertyFieldKey(Milliseconds time) : mKind(Kind::kMilliseconds) {
        mTarget.milliseconds = time;
    }
    PropertyFieldKey(IntegersWithSource list) : mKind(Kind::kIntegersWithSource) {
        mTarget.integersWithSource = list;
    }
    PropertyFieldKey(NamesWithSource list) : mKind(Kind::kNamesWithSource) {
        mTarget.namesWithSource = list;
    }
    PropertyFieldKey(Special special) : mKind(Kind::kSpecial) { mTarget.special = special; }

    // Reads text into the record: a member by its type (as Properties reads
    // numbers, names and vectors), a flag bit as a boolean into `flags`, a
    // special key through `readSpecial(tag, member)`.  False when the text
    // does not read.
    template <class Flags, class ReadSpecial>
    bool Read(Record& record, const char* text, Flags& flags, ReadSpecial&& readSpecial) const {
        if (mKind == Kind::kFlagBit) {
            bool on = false;
            if (!Properties::ParseBoolean(text, on)) {
                return false;
            }
            flags.set(mTarget.flagBit.bit, on);
            return true;
        }
        if (mKind == Kind::kSpecial) {
            return readSpecial(mTarget.special.tag, mTarget.special.member);
        }
        return ReadMember(record, text);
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

    enum class Kind : uint8_t {
        kFloat,
        kInteger,
        kUnsigned,
        kBoolean,
        kName,
        kText,
        kSound,
        kVector3,
        kIntegers,
        kNames,
        kBooleans,
        kFlagBit,
        kFlagWord,
        kAngle,
        kAngles3,
        kMilliseconds,
        kIntegersWithSource,
        kNamesWithSource,
        kSpecial,
    };

    // Every kind but the flag bit and the special key: one function per
    // record class, whatever the callers' flag sets and readers.
    bool ReadMember(Record& record, const char* text) const {
        switch (mKind) {
            case Kind::kFloat:
                return Properties::ParseFloat(text, record.*mTarget.floatMember);
            case Kind::kInteger:
                return Properties::ParseInteger(text, record.*mTarget.integerMember);
            case Kind::kUnsigned:
                return Properties::ParseUnsigned(text, record.*mTarget.unsignedMember);
            case Kind::kBoolean:
                return Properties::ParseBoolean(text, record.*mTarget.booleanMember);
            case Kind::kName:
                return Properties::ParseStringRef(text, record.*mTarget.nameMember);
            case Kind::kText:
                return Properties::ParseString(text, record.*mTarget.textMember);
            case Kind::kSound:
                return Properties::ParseSoundEntry(text, record.*mTarget.soundMember);
            case Kind::kVector3: {
                float(&value)[3] = record.*mTarget.vectorMember;
                return Properties::ParseVector3(text, value[0], value[1], value[2]);
            }
            case Kind::kIntegers: {
                std::vector<int32_t>& values = record.*mTarget.integersMember;
                values.clear();
                return Properties::ParseIntegerVector(text, values);
            }
            case Kind::kNames: {
                std::vector<StringRef>& values = record.*mTarget.namesMember;
                values.clear();
                return Properties::ParseStringRefVector(text, values);
            }
            case Kind::kBooleans: {
                std::vector<bool>& values = record.*mTarget.booleansMember;
                values.clear();
                return Properties::ParseBooleanVector(text, values);
            }
            case Kind::kFlagWord:
                return Properties::ParseFlag(text, record.*mTarget.flagWord.word,
                                             mTarget.flagWord.mask);
            case Kind::kAngle:
                return Properties::ParseAngle(text, record.*mTarget.angle.member);
            case Kind::kAngles3: {
                int32_t(&value)[3] = record.*mTarget.angles3.member;
                return Properties::ParseAngle3(text, value[0], value[1], value[2]);
            }
            case Kind::kMilliseconds:
                return Properties::ParseMilliseconds(text, record.*mTarget.milliseconds.member);
            case Kind::kIntegersWithSource:
                return Properties::ParseIntegerVector(text,
                                                      record.*mTarget.integersWithSource.member,
                                                      mTarget.integersWithSource.source);
            case Kind::kNamesWithSource:
                return Properties::ParseStringRefVector(
                    text, record.*mTarget.namesWithSource.member, mTarget.namesWithSource.source);
            case Kind::kFlagBit:
            case Kind::kSpecial:
                break;
        }
        return false;
    }

    // Only the member of mKind is ever read.
    union Target {
        Target() : floatMember(nullptr) {}
        float Record::*floatMember;
        int32_t Record::*integerMember;
        uint32_t Record::*unsignedMember;
        bool Record::*booleanMember;
        StringRef Record::*nameMember;
        std::string Record::*textMember;
        SoundEntry Record::*soundMember;
        float (Record::*vectorMember)[3];
        std::vector<int32_t> Record::*integersMember;
        std::vector<StringRef> Record::*namesMember;
        std::vector<bool> Record::*booleansMember;
        FlagBit flagBit;
        FlagWord flagWord;
        Angle angle;
        Angles3 angles3;
        Milliseconds milliseconds;
        IntegersWithSource integersWithSource;
        NamesWithSource namesWithSource;
        Special special;
    };

    Kind mKind;
    Target mTarget;
};
