#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class KorvaneBitStream;

// One pass over a message's fields in wire order.  A message class lists its
// fields once (NetMessage::TransferFields); the writer, the reader and the
// describer below each walk that list, so the three can never disagree.
class NetMessageFields {
public:
    enum class Mode { Write, Read, Describe };
    // Fields that must never appear in a log or dump.
    enum Secrecy : uint8_t { kPlain = 0, kSecret = 1 };

    virtual ~NetMessageFields() = default;

    Mode GetMode() const { return mMode; }
    bool IsReading() const { return mMode == Mode::Read; }
    bool IsWriting() const { return mMode == Mode::Write; }

    // Unsigned field of `bits` bits (1..32) held in any integer member.
    template <class T>
    void Unsigned(const char* name, T& member, int bits) {
        uint32_t value = static_cast<uint32_t>(member);
        UnsignedField(name, value, bits);
        if (IsReading()) {
            member = static_cast<T>(value);
        }
    }
    // Count of the entries that follow, `bits` wide.  Each entry takes at least
    // `minEntryBits` bits, so a reader refuses (underflow) a count that the
    // rest of the input cannot hold before any list is sized from it, whatever
    // the count's width.
    template <class T>
    void Count(const char* name, T& member, int bits, int minEntryBits) {
        uint32_t value = static_cast<uint32_t>(member);
        CountField(name, value, bits, minEntryBits);
        if (IsReading()) {
            member = static_cast<T>(value);
        }
    }
    // A list: its count (`bits` wide, checked as Count checks it), then each
    // entry through `entry`.  A reader adds entries as they arrive, never
    // reserving by the sent count, and reads and drops those past `kept`; an
    // `entry` that returns bool says whether a read entry is kept.
    template <class T, class Entry>
    void List(const char* countName, std::vector<T>& list, int bits, int minEntryBits,
              Entry&& entry, size_t kept = std::numeric_limits<size_t>::max()) {
        uint32_t count = static_cast<uint32_t>(list.size());
        Count(countName, count, bits, minEntryBits);
        if (!IsReading()) {
            for (T& item : list) {
                entry(item);
            }
            return;
        }
        list.clear();
        for (uint32_t i = 0; i < count; ++i) {
            T incoming{};
            bool keep = true;
            if constexpr (std::is_same_v<decltype(entry(incoming)), bool>) {
                keep = entry(incoming);
            } else {
                entry(incoming);
            }
            if (keep && list.size() < kept) {
                list.push_back(std::move(incoming));
            }
        }
    }
    // A signed 32-bit count: 0 or less carries no entries, and the reader
    // hands back 0 for it; a positive count is checked as Count checks it.
    void SignedCount(const char* name, uint32_t& member, int minEntryBits) {
        SignedCountField(name, member, minEntryBits);
    }
    // Refuses (underflow) `count` entries of at least `minEntryBits` bits each
    // when the rest of the input cannot hold them.  For counts that are not a
    // field of their own (a biased or derived value); only the reader checks.
    virtual void CheckEntries(const char* name, uint64_t count, int minEntryBits) {
        (void)name, (void)count, (void)minEntryBits;
    }
    // A value of 33 to 64 bits laid down from its little-endian storage: the
    // low 32 bits first, then the remaining bits.
    virtual void Unsigned64(const char* name, uint64_t& member, int bits) {
        uint32_t low = static_cast<uint32_t>(member);
        uint32_t high = static_cast<uint32_t>(member >> 32);
        UnsignedField(name, low, 32);
        UnsignedField(name, high, bits - 32);
        if (IsReading()) {
            const uint64_t mask = bits >= 64 ? ~0ull : ((1ull << bits) - 1);
            member = ((static_cast<uint64_t>(high) << 32) | low) & mask;
        }
    }
    // Flag: written as 1 only when the member equals 1; read as 0 or 1.
    virtual void Flag(const char* name, uint8_t& member) = 0;
    // A float as its 32 raw bits.
    virtual void Raw32(const char* name, float& member) = 0;
    // A float quantised to `bits` bits over [min, max].
    virtual void Quantized(const char* name, float& member, float min, float max, int bits) = 0;
    virtual void Position(const char* name, float& x, float& y, float& z) = 0;
    virtual void Velocity(const char* name, float& x, float& y, float& z) = 0;
    // Orientation angle (16384 units a turn) kept to 8 or 10 bits.
    template <class T>
    void Angle8(const char* name, T& member) {
        AngleField(name, member, 7, 8);
    }
    template <class T>
    void Angle10(const char* name, T& member) {
        AngleField(name, member, 4, 10);
    }
    // The three orientation angles most state messages carry, named angle1 to angle3.
    template <class T>
    void Angles8(T (&angles)[3]) {
        Angle8("angle1", angles[0]);
        Angle8("angle2", angles[1]);
        Angle8("angle3", angles[2]);
    }
    template <class T>
    void Angles10(T (&angles)[3]) {
        Angle10("angle1", angles[0]);
        Angle10("angle2", angles[1]);
        Angle10("angle3", angles[2]);
    }
    // N raw bytes of a fixed array, no prefix.
    virtual void RawBytes(const char* name, uint8_t* bytes, int count,
                          Secrecy secrecy = kPlain) = 0;
    // Prefixed text into a fixed buffer of `capacity` bytes.
    virtual void CharString(const char* name, char* buffer, int capacity) = 0;
    // Prefixed text held in a string object.
    virtual void Text(const char* name, std::string& text, Secrecy secrecy = kPlain) = 0;
    virtual void ByteVector(const char* name, std::vector<uint8_t>& bytes) = 0;
    virtual void WideString(const char* name, std::u16string& text) = 0;

protected:
    explicit NetMessageFields(Mode mode) : mMode(mode) {}
    virtual void UnsignedField(const char* name, uint32_t& value, int bits) = 0;
    virtual void CountField(const char* name, uint32_t& value, int bits, int minEntryBits) {
        (void)minEntryBits;
        UnsignedField(name, value, bits);
    }
    virtual void SignedCountField(const char* name, uint32_t& value, int minEntryBits) {
        CountField(name, value, 32, minEntryBits);
    }
    template <class T>
    void AngleField(const char* name, T& member, int shift, int bits) {
        uint32_t value = static_cast<uint32_t>(member);
        AngleBits(name, value, shift, bits);
        if (IsReading()) {
            member = static_cast<T>(value);
        }
    }
    virtual void AngleBits(const char* name, uint32_t& value, int shift, int bits) = 0;

private:
    Mode mMode;
};

// The field kinds each visitor below implements, listed once.
#define KN_NET_MESSAGE_FIELD_KINDS                                                            \
    void Flag(const char* name, uint8_t& member) override;                                    \
    void Raw32(const char* name, float& member) override;                                     \
    void Quantized(const char* name, float& member, float min, float max, int bits) override; \
    void Position(const char* name, float& x, float& y, float& z) override;                   \
    void Velocity(const char* name, float& x, float& y, float& z) override;                   \
    void RawBytes(const char* name, uint8_t* bytes, int count, Secrecy secrecy) override;     \
    void CharString(const char* name, char* buffer, int capacity) override;                   \
    void Text(const char* name, std::string& text, Secrecy secrecy) override;                 \
    void ByteVector(const char* name, std::vector<uint8_t>& bytes) override;                  \
    void WideString(const char* name, std::u16string& text) override;

// Writes every field to a stream.
class NetMessageFieldWriter final : public NetMessageFields {
public:
    explicit NetMessageFieldWriter(KorvaneBitStream& stream);
    KN_NET_MESSAGE_FIELD_KINDS

protected:
    void UnsignedField(const char* name, uint32_t& value, int bits) override;
    void AngleBits(const char* name, uint32_t& value, int shift, int bits) override;

private:
    KorvaneBitStream& mStream;
};

// Reads every field from a stream; running out of bytes throws the stream's
// underflow exception.
class NetMessageFieldReader final : public NetMessageFields {
public:
    explicit NetMessageFieldReader(KorvaneBitStream& stream);
    KN_NET_MESSAGE_FIELD_KINDS

protected:
    void UnsignedField(const char* name, uint32_t& value, int bits) override;
    void CountField(const char* name, uint32_t& value, int bits, int minEntryBits) override;
    void SignedCountField(const char* name, uint32_t& value, int minEntryBits) override;
    void AngleBits(const char* name, uint32_t& value, int shift, int bits) override;

public:
    void CheckEntries(const char* name, uint64_t count, int minEntryBits) override;

private:
    KorvaneBitStream& mStream;
};

// Appends " name=value" for every field to a text; secret fields show as
// "<redacted>", texts are quoted with control characters escaped.
class NetMessageFieldDescriber final : public NetMessageFields {
public:
    explicit NetMessageFieldDescriber(std::string& text);
    KN_NET_MESSAGE_FIELD_KINDS

protected:
    void UnsignedField(const char* name, uint32_t& value, int bits) override;
    void AngleBits(const char* name, uint32_t& value, int shift, int bits) override;

private:
    void BeginField(const char* name);
    void AppendQuoted(const char* bytes, size_t count);
    void AppendFloat(float value);

    std::string& mText;
};
