/*
 * Carries a message's fields in one of three ways: into a bit stream, out of one, or into readable
 * text. A message's TransferFields makes one sequence of calls, and the writer, reader or
 * describer passed to it decides what each call does. Writer and reader have to mirror each other
 * in width, range and order, since the stream carries no field names to resynchronise on. The
 * reader also checks entry counts against the bits left in the packet, and the describer hides
 * fields marked secret.
 */
#include "knclient/net/NetMessageFields.h"

#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/net/KorvaneBitStream.h"

// ---------------------------------------------------------------- writer

NetMessageFieldWriter::NetMessageFieldWriter(KorvaneBitStream& stream)
    : NetMessageFields(Mode::Write), mStream(stream) {}

void NetMessageFieldWriter::UnsignedField(const char*, uint32_t& value, int bits) {
    mStream.WriteUnsigned(value, bits);
}

// Drops the low `shift` bits and sends the rest. With shift 8 and bits 8, 0x1234 goes out as 0x12,
// and the reader restores 0x1200.
void NetMessageFieldWriter::AngleBits(const char*, uint32_t& value, int shift, int bits) {
    mStream.WriteUnsigned(value >> shift, bits);
}

void NetMessageFieldWriter::Flag(const char*, uint8_t& member) {
    mStream.WriteFlag(member);
}

void NetMessageFieldWriter::Raw32(const char*, float& member) {
    mStream.WriteRawFloat(member);
}

void NetMessageFieldWriter::Quantized(const char*, float& member, float min, float max, int bits) {
    mStream.WriteQuantized(member, min, max, bits);
}

void NetMessageFieldWriter::Position(const char*, float& x, float& y, float& z) {
    mStream.WritePosition(x, y, z);
}

void NetMessageFieldWriter::Velocity(const char*, float& x, float& y, float& z) {
    mStream.WriteVelocity(x, y, z);
}

// A count of zero or less puts nothing on the wire. The reader has the same test, so both sides
// stay aligned.
void NetMessageFieldWriter::RawBytes(const char*, uint8_t* bytes, int count, Secrecy) {
    if (count > 0) {
        mStream.WriteBits(bytes, 8 * count);
    }
}

// strnlen stops at capacity, so a buffer filled to the end without a terminating zero is still
// read within its bounds.
void NetMessageFieldWriter::CharString(const char*, char* buffer, int capacity) {
    const size_t length = capacity > 0 ? strnlen(buffer, static_cast<size_t>(capacity)) : 0;
    mStream.WriteString(buffer, static_cast<int>(length));
}

// Longer text is cut to kMaxPrefixedLength bytes on the wire. The member itself keeps its full
// length, so a description can show more than was sent.
void NetMessageFieldWriter::Text(const char*, std::string& text, Secrecy) {
    const size_t length = text.size() > static_cast<size_t>(KorvaneBitStream::kMaxPrefixedLength)
                              ? static_cast<size_t>(KorvaneBitStream::kMaxPrefixedLength)
                              : text.size();
    mStream.WriteString(text.data(), static_cast<int>(length));
}

void NetMessageFieldWriter::ByteVector(const char*, std::vector<uint8_t>& bytes) {
    mStream.WriteByteVector(bytes);
}

void NetMessageFieldWriter::WideString(const char*, std::u16string& text) {
    mStream.WriteWideString(text);
}

// ---------------------------------------------------------------- reader

NetMessageFieldReader::NetMessageFieldReader(KorvaneBitStream& stream)
    : NetMessageFields(Mode::Read), mStream(stream) {}

void NetMessageFieldReader::UnsignedField(const char*, uint32_t& value, int bits) {
    value = mStream.ReadUnsigned(bits);
}

// The check runs before the count returns to the caller, so a list is not sized from a number the
// packet can't back up.
void NetMessageFieldReader::CountField(const char* name, uint32_t& value, int bits,
                                       int minEntryBits) {
    value = mStream.ReadUnsigned(bits);
    CheckEntries(name, value, minEntryBits);
}

// The count is a signed 32-bit value on the wire. Zero and negatives become 0 entries: 0xFFFFFFFF
// reads as -1 and yields an empty list, not a failed check.
void NetMessageFieldReader::SignedCountField(const char* name, uint32_t& value, int minEntryBits) {
    value = mStream.ReadUnsigned(32);
    if (static_cast<int32_t>(value) <= 0) {
        value = 0;
        return;
    }
    CheckEntries(name, value, minEntryBits);
}

void NetMessageFieldReader::CheckEntries(const char* name, uint64_t count, int minEntryBits) {
    // An entry is never free on the wire: at least one bit each, so a count
    // can never size more than the bits left.
    const int64_t entryBits = minEntryBits < 1 ? 1 : minEntryBits;
    // Both positions are in bits, and the write position marks the end of the received data. With
    // 100 bits left and entries of at least 8 bits, 100 / 8 = 12, so a count of 12 passes and 13
    // throws.
    const int64_t left =
        static_cast<int64_t>(mStream.GetWritePosition()) - mStream.GetReadPosition();
    if (count == 0 || static_cast<int64_t>(count) <= left / entryBits) {
        return;
    }
    klog::Error(
        "NetMessage", "Read", "Count %s of %llu entries exceeds the %lld bits left in the packet",
        name, static_cast<unsigned long long>(count), static_cast<long long>(left < 0 ? 0 : left));
    // The same exception as running out of bytes in mid-field, so a caller handles both cases
    // alike.
    throw BitStream::EBufferUnderflow();
}

void NetMessageFieldReader::AngleBits(const char*, uint32_t& value, int shift, int bits) {
    value = mStream.ReadUnsigned(bits) << shift;
}

void NetMessageFieldReader::Flag(const char*, uint8_t& member) {
    member = mStream.ReadFlag();
}

void NetMessageFieldReader::Raw32(const char*, float& member) {
    member = mStream.ReadRawFloat();
}

void NetMessageFieldReader::Quantized(const char*, float& member, float min, float max, int bits) {
    member = mStream.ReadQuantized(min, max, bits);
}

void NetMessageFieldReader::Position(const char*, float& x, float& y, float& z) {
    mStream.ReadPosition(x, y, z);
}

void NetMessageFieldReader::Velocity(const char*, float& x, float& y, float& z) {
    mStream.ReadVelocity(x, y, z);
}

void NetMessageFieldReader::RawBytes(const char*, uint8_t* bytes, int count, Secrecy) {
    if (count > 0) {
        mStream.ReadBits(bytes, 8 * count);
    }
}

void NetMessageFieldReader::CharString(const char*, char* buffer, int capacity) {
    mStream.ReadString(buffer, capacity);
}

void NetMessageFieldReader::Text(const char*, std::string& text, Secrecy) {
    mStream.ReadString(text);
}

void NetMessageFieldReader::ByteVector(const char*, std::vector<uint8_t>& bytes) {
    mStream.ReadByteVector(bytes);
}

void NetMessageFieldReader::WideString(const char*, std::u16string& text) {
    mStream.ReadWideString(text);
}

// ---------------------------------------------------------------- describer

namespace {
namespace FILE_LOCAL {
// RawBytes and Text are the fields that take a Secrecy argument; a secret sent as another kind of
// field would be printed in full.
constexpr const char* kRedacted = "<redacted>";
}  // namespace FILE_LOCAL
}  // namespace

NetMessageFieldDescriber::NetMessageFieldDescriber(std::string& text)
    : NetMessageFields(Mode::Describe), mText(text) {}

// The leading space separates fields, so no caller adds a separator.
void NetMessageFieldDescriber::BeginField(const char* name) {
    mText += ' ';
    mText += name;
    mText += '=';
}

// Nine significant digits are enough to tell any two floats apart; 0.1f prints as 0.100000001.
void NetMessageFieldDescriber::AppendFloat(float value) {
    char number[48];
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
    mText += number;
}

void NetMessageFieldDescriber::AppendQuoted(const char* bytes, size_t count) {
    mText += '"';
    for (size_t i = 0; i < count; ++i) {
        // Unsigned, because a negative char would pass the c < 0x20 test and widen to FFFFFF80
        // instead of 80 in the escape.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            mText += '\\';
            mText += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            mText += escaped;
        } else {
            mText += static_cast<char>(c);
        }
    }
    mText += '"';
}

void NetMessageFieldDescriber::UnsignedField(const char* name, uint32_t& value, int) {
    BeginField(name);
    mText += std::to_string(value);
}

// Prints the member as it is held, not the shifted form: 0x1234 shows as 4660 even where the wire
// carries 0x12.
void NetMessageFieldDescriber::AngleBits(const char* name, uint32_t& value, int, int) {
    BeginField(name);
    mText += std::to_string(value);
}

void NetMessageFieldDescriber::Flag(const char* name, uint8_t& member) {
    BeginField(name);
    mText += std::to_string(static_cast<unsigned>(member));
}

void NetMessageFieldDescriber::Raw32(const char* name, float& member) {
    BeginField(name);
    AppendFloat(member);
}

void NetMessageFieldDescriber::Quantized(const char* name, float& member, float, float, int) {
    BeginField(name);
    AppendFloat(member);
}

void NetMessageFieldDescriber::Position(const char* name, float& x, float& y, float& z) {
    BeginField(name);
    mText += '(';
    AppendFloat(x);
    mText += ',';
    AppendFloat(y);
    mText += ',';
    AppendFloat(z);
    mText += ')';
}

void NetMessageFieldDescriber::Velocity(const char* name, float& x, float& y, float& z) {
    Position(name, x, y, z);
}

void NetMessageFieldDescriber::RawBytes(const char* name, uint8_t* bytes, int count,
                                        Secrecy secrecy) {
    BeginField(name);
    // Returns before count is used, so the length of the secret stays out of the text too.
    if (secrecy == kSecret) {
        mText += FILE_LOCAL::kRedacted;
        return;
    }
    char hex[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        mText += hex;
    }
}

void NetMessageFieldDescriber::CharString(const char* name, char* buffer, int capacity) {
    BeginField(name);
    const size_t length = capacity > 0 ? strnlen(buffer, static_cast<size_t>(capacity)) : 0;
    AppendQuoted(buffer, length);
}

void NetMessageFieldDescriber::Text(const char* name, std::string& text, Secrecy secrecy) {
    BeginField(name);
    if (secrecy == kSecret) {
        mText += FILE_LOCAL::kRedacted;
        return;
    }
    AppendQuoted(text.data(), text.size());
}

// Shown as quoted text with escapes, unlike RawBytes, which prints plain hex pairs.
void NetMessageFieldDescriber::ByteVector(const char* name, std::vector<uint8_t>& bytes) {
    BeginField(name);
    AppendQuoted(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void NetMessageFieldDescriber::WideString(const char* name, std::u16string& text) {
    BeginField(name);
    mText += "u\"";
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            mText += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            mText += escaped;
        }
    }
    mText += '"';
}
