/*
 * Packs values of any bit length into a growing byte buffer and reads them back, filling each byte
 * from its top bit down. Writing and reading keep separate bit positions. A write first grows the
 * buffer, then turns the value into a field with its low byte first and merges that through one
 * 64-bit word; a read checks the bounds and does the reverse. Strings and byte lists are a length
 * prefix, padding to a byte boundary, then the payload, so reader and writer must make matching
 * calls in the same order. The functions at the end map floats to integers and back.
 */
#include "core/BitStream.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {
namespace FILE_LOCAL {

// Zero bytes kept after the buffer so that a field is always moved through
// one unaligned 64-bit word.
constexpr uint32_t kPadding = 8;

// Big-endian order makes the first bit of the stream the top bit of the word, so a bit offset
// becomes a plain shift. memcpy is used because p can have any alignment.
inline uint64_t LoadBigEndian64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) {
        w = __builtin_bswap64(w);
    }
    return w;
}

inline void StoreBigEndian64(uint8_t* p, uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        w = __builtin_bswap64(w);
    }
    std::memcpy(p, &w, sizeof w);
}

inline uint64_t LowMask(int n) {
    // Shifting a 64-bit value by 64 is undefined, so a full mask is a separate case. LowMask(3) is
    // 7.
    return n >= 64 ? ~0ull : (1ull << n) - 1;
}

// Packs `count` (<= 7) source bytes into a big-endian integer.
inline uint64_t PackBytes(const uint8_t* s, int count) {
    uint64_t x = 0;
    for (int i = 0; i < count; ++i) {
        x = (x << 8) | s[i];
    }
    return x;
}

inline void UnpackBytes(uint8_t* d, uint64_t x, int count) {
    // Goes backwards because the low bits of x belong to the last byte.
    for (int i = count - 1; i >= 0; --i) {
        d[i] = static_cast<uint8_t>(x);
        x >>= 8;
    }
}

// Turns the low n bits (n <= 56) of a value into its wire field: low byte
// first, a final partial byte giving its low bits.
inline uint64_t ValueToField(uint64_t value, int n) {
    // For value 0xABC and n = 12 there is one whole byte and 4 bits left over. The low byte 0xBC
    // goes first and the remaining 0xA follows, giving the field 0xBCA.
    const int whole = n >> 3;
    const int rest = n & 7;
    uint64_t field = 0;
    // With no whole byte the shift would be by 64, which is undefined.
    if (whole > 0) {
        field = __builtin_bswap64(value) >> (64 - 8 * whole);
    }
    return (field << rest) | ((value >> (8 * whole)) & LowMask(rest));
}

// Undoes ValueToField: 0xBCA with n = 12 splits into the byte 0xBC and the bits 0xA, which go back
// above it to give 0xABC.
inline uint64_t FieldToValue(uint64_t field, int n) {
    const int whole = n >> 3;
    const int rest = n & 7;
    uint64_t value = 0;
    if (whole > 0) {
        value = __builtin_bswap64((field >> rest) << (64 - 8 * whole));
    }
    return value | ((field & LowMask(rest)) << (8 * whole));
}

// Stores a big-endian field of n bits (1..56) at bit `position`. With
// clearTail the rest of the field's last byte is cleared too, as a sequential
// writer leaves it; otherwise only the field's own bits change.
inline void PutField(uint8_t* data, uint32_t position, uint64_t field, int n, bool clearTail) {
    // The word starts at the byte that holds the position, so up to 7 bits come before the field.
    // That is why n stops at 56: 7 + 56 = 63 still fits in 64.
    uint8_t* at = data + (position >> 3);
    const int k = static_cast<int>(position & 7);
    const int end = k + n;
    const int stop = clearTail ? ((end + 7) & ~7) : end;
    // region marks the bits to replace. With k = 3 and n = 4 the field covers bits 3 to 6;
    // clearTail moves stop from 7 to 8, so bit 7 is cleared as well. When stop is 64 the region
    // runs to the end of the word, and the shift is skipped because it would be undefined.
    uint64_t region = ~0ull >> k;
    if (stop < 64) {
        region &= ~(~0ull >> stop);
    }
    // Eight bytes are loaded and stored even for a one-bit field, so near the end of the buffer
    // this reaches into the padding.
    const uint64_t w = LoadBigEndian64(at);
    StoreBigEndian64(at, (w & ~region) | (field << (64 - end)));
}

inline uint64_t GetField(const uint8_t* data, uint32_t position, int n) {
    const uint64_t w = LoadBigEndian64(data + (position >> 3));
    // The left shift drops the bits before the field and the right shift drops those after it. n
    // must be at least 1, since 0 would shift by 64.
    return (w << (position & 7)) >> (64 - n);
}

}  // namespace FILE_LOCAL
}  // namespace

BitStream::BitStream(uint32_t capacity) {
    if (capacity > kMaxCapacity) {
        throw std::length_error("bit stream capacity too large");
    }
    mBuffer.assign(capacity + FILE_LOCAL::kPadding, 0);
    // mSize leaves out the padding, so bounds checks never count those extra bytes as data.
    mSize = capacity;
}

BitStream::BitStream(const void* bytes, uint32_t length) : BitStream(0u) {
    BitStreamFromBytes(bytes, length);
}

BitStream::~BitStream() = default;

// Replaces the contents with a copy of the bytes. Reading starts at the front, and later writes
// append after the last byte.
void BitStream::BitStreamFromBytes(const void* bytes, uint32_t length) {
    if (length > kMaxCapacity) {
        throw std::length_error("bit stream capacity too large");
    }
    mBuffer.assign(length + FILE_LOCAL::kPadding, 0);
    // memcpy must not be given a null pointer even for zero bytes, so empty input skips it.
    if (length > 0) {
        std::memcpy(mBuffer.data(), bytes, length);
    }
    mSize = length;
    // Positions are 32-bit bit counts, so kMaxCapacity must stay small enough for eight times its
    // value to fit.
    mWritePos = static_cast<int32_t>(length * 8);
    mReadPos = 0;
}

void BitStream::GrowFor(int64_t position, int64_t n) {
    // Counts the bytes up to the one holding the last bit: 8 bits at position 8 need 15 / 8 + 1 =
    // 2. The buffer also grows when needed equals mSize, not only when it is larger.
    const int64_t needed = (position + n - 1) / 8 + 1;
    if (needed < static_cast<int64_t>(mSize)) {
        return;
    }
    if (needed > static_cast<int64_t>(kMaxCapacity)) {
        throw std::length_error("bit stream too large");
    }
    // Doubling keeps repeated small writes cheap. From 3 bytes with 10 needed, the size goes to 6
    // and then 12, and it is cut to kMaxCapacity at the end.
    int64_t size = mSize == 0 ? 1 : 2 * static_cast<int64_t>(mSize);
    while (size < needed) {
        size *= 2;
    }
    size = std::min<int64_t>(size, kMaxCapacity);
    mBuffer.resize(static_cast<size_t>(size) + FILE_LOCAL::kPadding);
    // Starts at the old size because the old padding now becomes part of the data.
    std::fill(mBuffer.begin() + mSize, mBuffer.end(), uint8_t{0});
    mSize = static_cast<uint32_t>(size);
}

void BitStream::ReserveBits(int n) {
    if (n > 0) {
        GrowFor(mWritePos, n);
    }
}

// Callers must have grown the buffer already and pass 1 to 56 bits. Clearing the tail means a
// write over older data leaves no stale bits in its last byte.
void BitStream::AppendField(uint64_t field, int n) {
    FILE_LOCAL::PutField(mBuffer.data(), static_cast<uint32_t>(mWritePos), field, n, true);
    mWritePos += n;
}

void BitStream::AppendValue(uint64_t value, int n) {
    AppendField(FILE_LOCAL::ValueToField(value & FILE_LOCAL::LowMask(n), n), n);
}

// Takes whole bytes in order and then the low bits of one more byte if n isn't a multiple of 8.
void BitStream::WriteBits(const void* source, int n) {
    if (n <= 0) {
        return;
    }
    GrowFor(mWritePos, n);
    const auto* s = static_cast<const uint8_t*>(source);
    int whole = n >> 3;
    const int rest = n & 7;
    // On a byte boundary the whole bytes can be copied directly, and only the leftover bits need a
    // field.
    if ((mWritePos & 7) == 0) {
        std::memcpy(mBuffer.data() + (mWritePos >> 3), s, static_cast<size_t>(whole));
        mWritePos += whole * 8;
        if (rest != 0) {
            AppendField(s[whole] & FILE_LOCAL::LowMask(rest), rest);
        }
        return;
    }
    // Seven bytes is the largest whole-byte piece that fits one word at any offset. For 75 bits
    // this writes one field of 56, and the 2 bytes and 3 bits left over go out together as a field
    // of 19.
    while (whole >= 7) {
        AppendField(FILE_LOCAL::PackBytes(s, 7), 56);
        s += 7;
        whole -= 7;
    }
    uint64_t field = FILE_LOCAL::PackBytes(s, whole);
    if (rest != 0) {
        field = (field << rest) | (s[whole] & FILE_LOCAL::LowMask(rest));
    }
    if (whole * 8 + rest > 0) {
        AppendField(field, whole * 8 + rest);
    }
}

// Writes over bits at a given place without moving the write position or changing the bits around
// them, so a value can be filled in after the data that follows it. More than 32 bits are cut to
// 32.
void BitStream::WriteBitsAt(int position, uint32_t value, int n) {
    if (position < 0) {
        throw std::out_of_range("bit stream position below 0");
    }
    if (n <= 0) {
        return;
    }
    n = std::min(n, 32);
    GrowFor(position, n);
    const uint64_t field = FILE_LOCAL::ValueToField(value & FILE_LOCAL::LowMask(n), n);
    FILE_LOCAL::PutField(mBuffer.data(), static_cast<uint32_t>(position), field, n, false);
}

void BitStream::WriteUInt8(uint8_t value, int n) {
    // Widening fills the upper bits with zeros, so asking for more than 8 bits writes the value
    // followed by zeros.
    WriteUInt32(value, n);
}

void BitStream::WriteUInt16(uint16_t value, int n) {
    WriteUInt32(value, n);
}

void BitStream::WriteUInt32(uint32_t value, int n) {
    if (n <= 0) {
        return;
    }
    GrowFor(mWritePos, n);
    if (n <= 32) {
        AppendValue(value, n);
        return;
    }
    AppendValue(value, 32);
    // Bits beyond 32 are written as zeros in fields of at most 56. For n = 100 that is 32 bits of
    // value, then 56 and 12 zeros.
    for (int left = n - 32; left > 0; left -= 56) {
        AppendField(0, std::min(left, 56));
    }
}

void BitStream::AlignWrite() {
    // Rounds up to a whole byte: 13 becomes 16, and 16 stays. No bits are written here;
    // AppendField has already cleared the rest of its last byte.
    mWritePos = (mWritePos + 7) & ~7;
}

void BitStream::AlignRead() {
    mReadPos = (mReadPos + 7) & ~7;
}

void BitStream::ThrowIfUnreadable(int64_t n) const {
    // The limit is the size of the buffer, not the write position. The sum is done in 64 bits so a
    // large n can't overflow it.
    if (mReadPos < 0 || mReadPos + n > static_cast<int64_t>(mSize) * 8) {
        throw EBufferUnderflow();
    }
}

// Does no check of its own, so callers must call ThrowIfUnreadable first and pass 1 to 56 bits.
uint64_t BitStream::TakeField(int n) {
    const uint64_t field = FILE_LOCAL::GetField(mBuffer.data(), static_cast<uint32_t>(mReadPos), n);
    mReadPos += n;
    return field;
}

void BitStream::ReadBits(void* destination, int n) {
    if (n <= 0) {
        return;
    }
    // Checks the full length first, so a read that is too long throws before the position moves or
    // the destination changes.
    ThrowIfUnreadable(n);
    auto* d = static_cast<uint8_t*>(destination);
    int whole = n >> 3;
    const int rest = n & 7;
    if ((mReadPos & 7) == 0) {
        std::memcpy(d, mBuffer.data() + (mReadPos >> 3), static_cast<size_t>(whole));
        mReadPos += whole * 8;
    } else {
        while (whole >= 7) {
            FILE_LOCAL::UnpackBytes(d, TakeField(56), 7);
            d += 7;
            whole -= 7;
        }
        if (whole > 0) {
            FILE_LOCAL::UnpackBytes(d, TakeField(whole * 8), whole);
        }
    }
    if (rest != 0) {
        // The leftover bits land in the low end of the last byte and its upper bits become 0.
        d[whole] = static_cast<uint8_t>(TakeField(rest));
    }
}

uint32_t BitStream::ReadUInt32(int n) {
    if (n <= 0) {
        return 0;
    }
    if (n > 32) {
        throw std::invalid_argument("ReadUInt32 takes at most 32 bits");
    }
    ThrowIfUnreadable(n);
    return static_cast<uint32_t>(FILE_LOCAL::FieldToValue(TakeField(n), n));
}

void BitStream::WriteRawFloat(float value) {
    // Stores the bit pattern itself, so no precision is lost and negative zero keeps its sign.
    WriteUInt32(std::bit_cast<uint32_t>(value), 32);
}

float BitStream::ReadRawFloat() {
    return std::bit_cast<float>(ReadUInt32(32));
}

void BitStream::WriteLengthPrefix(uint32_t n) {
    // A length below 128 takes one byte with the top bit set: 5 is 0x85. Others take two bytes,
    // high part first with the top bit clear: 300 is 0x01, 0x2C. Two bytes hold at most 32767.
    if (n < 128) {
        WriteUInt32(0x80u | n, 8);
    } else {
        WriteUInt32((n >> 8) & 0x7Fu, 8);
        WriteUInt32(n & 0xFFu, 8);
    }
    AlignWrite();
}

uint32_t BitStream::ReadLengthPrefix() {
    const uint32_t first = ReadUInt32(8);
    uint32_t length = first & 0x7Fu;
    // A clear top bit means a second byte follows: 0x01 and 0x2C give 256 + 44 = 300.
    if ((first & 0x80u) == 0) {
        length = (first << 8) | ReadUInt32(8);
    }
    // The writer aligns after the prefix too, so leaving this out would shift everything read
    // afterwards.
    AlignRead();
    return length;
}

void BitStream::WriteNarrowString(std::string_view text) {
    WriteByteList(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BitStream::WriteByteList(const uint8_t* bytes, size_t count) {
    // A null pointer is written as an empty list, and anything beyond kMaxPrefixedLength is cut
    // off without an error.
    const uint32_t n =
        bytes == nullptr ? 0u : static_cast<uint32_t>(std::min<size_t>(count, kMaxPrefixedLength));
    // Makes room for the payload and the longest prefix, 16 bits, in one step.
    ReserveBits(8 * static_cast<int>(n) + 16);
    WriteLengthPrefix(n);
    WriteBits(bytes, 8 * static_cast<int>(n));
}

void BitStream::WriteWideString(std::u16string_view text) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), kMaxPrefixedLength));
    // Two bytes for each unit, and one more unit's worth for the prefix.
    ReserveBits(16 * static_cast<int>(n + 1));
    WriteLengthPrefix(n);
    for (uint32_t i = 0; i < n; ++i) {
        WriteUInt16(static_cast<uint16_t>(text[i]), 16);
    }
}

bool BitStream::ReadNarrowString(std::string& out) {
    const uint32_t length = ReadLengthPrefix();
    // The length comes from the data, so it is checked against the written bytes before anything
    // is copied. On failure out is empty and the read position stays after the prefix. If the
    // prefix itself can't be read, an exception is thrown instead.
    if (UnreadBytes() < static_cast<int64_t>(length)) {
        out.clear();
        return false;
    }
    out.assign(reinterpret_cast<const char*>(ReadPointer()), length);
    mReadPos += static_cast<int32_t>(8 * length);
    return true;
}

bool BitStream::ReadByteList(std::vector<uint8_t>& out) {
    const uint32_t length = ReadLengthPrefix();
    if (UnreadBytes() < static_cast<int64_t>(length)) {
        out.clear();
        return false;
    }
    // The prefix read left the position on a byte boundary, so the bytes can be copied straight
    // from the buffer.
    const uint8_t* p = ReadPointer();
    out.assign(p, p + length);
    mReadPos += static_cast<int32_t>(8 * length);
    return true;
}

bool BitStream::ReadWideString(std::u16string& out) {
    const uint32_t length = ReadLengthPrefix();
    // Each unit takes two bytes, and the product is done in 64 bits before the comparison.
    if (UnreadBytes() < 2 * static_cast<int64_t>(length)) {
        out.clear();
        return false;
    }
    out.resize(length);
    const uint8_t* p = ReadPointer();
    for (uint32_t i = 0; i < length; ++i) {
        // Puts each unit together low byte first, matching what WriteUInt16 writes, whatever the
        // byte order of the machine.
        out[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    mReadPos += static_cast<int32_t>(16 * length);
    return true;
}

int BitStream::UnreadBytes() const {
    // Counts whole bytes only: 15 unread bits give 1. Reads are limited by the buffer size, so the
    // read position can pass the write position and make this negative. Callers compare it as a
    // signed number for that reason.
    return (mWritePos - mReadPos) / 8;
}

const uint8_t* BitStream::ReadPointer() const {
    // Drops any bit offset within the byte, so the result is exact only on a byte boundary.
    return mBuffer.data() + mReadPos / 8;
}

void BitStream::SetWritePosition(int32_t bits) {
    // The position just past the last bit is allowed. Moving back doesn't erase anything; old bits
    // stay until they are overwritten.
    if (bits < 0 || static_cast<int64_t>(bits) > static_cast<int64_t>(mSize) * 8) {
        throw std::out_of_range("bit stream write position outside the buffer");
    }
    mWritePos = bits;
}

void BitStream::SetReadPosition(int32_t bits) {
    if (bits < 0 || static_cast<int64_t>(bits) > static_cast<int64_t>(mSize) * 8) {
        throw std::out_of_range("bit stream read position outside the buffer");
    }
    mReadPos = bits;
}

namespace {
namespace FILE_LOCAL {

uint32_t QuantizeWithScale(float v, float lo, float hi, double scale, double limit) {
    const double range = static_cast<double>(hi) - static_cast<double>(lo);
    // Equal bounds would divide by zero below, so such a range gives 0 for any input.
    if (range == 0.0) {
        return 0;
    }
    // Adding 0.5 before floor rounds to the nearest step. For 0.5 in a range of 0 to 1 with scale
    // 256, 128.5 becomes 128.
    const double q =
        std::floor((static_cast<double>(v) - static_cast<double>(lo)) * scale / range + 0.5);
    if (!(q >= 0.0)) {
        return 0;  // below the range, or not a number
    }
    // The cap comes before the conversion, because turning a double that is too large into
    // uint32_t is undefined.
    return static_cast<uint32_t>(std::min(q, limit));
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t QuantizeFloat(float v, float lo, float hi, int n) {
    if (n <= 0 || n > 32) {
        return 0;
    }
    // The scale is 2^n but the largest n-bit value is one less, so the top of the range is capped.
    // With n = 8, hi gives 256 and is stored as 255.
    const double scale = static_cast<double>(1ull << n);
    return FILE_LOCAL::QuantizeWithScale(v, lo, hi, scale, scale - 1.0);
}

uint32_t QuantizeSignedFloat(float v, float lo, float hi, int n, bool halfRange) {
    if (n <= 0 || n > 32) {
        return 0;
    }
    // Here the cap equals the scale, so hi maps to the scale itself. With n = 8 that is 255, or
    // 128 with halfRange.
    const double scale =
        halfRange ? static_cast<double>(1ull << (n - 1)) : static_cast<double>((1ull << n) - 1);
    return FILE_LOCAL::QuantizeWithScale(v, lo, hi, scale, scale);
}

float DequantizeFloat(uint32_t q, float lo, float hi, int n) {
    // Divides by 2^n, the scale QuantizeFloat uses: 128 with n = 8 in a range of 0 to 1 gives 0.5.
    // The sum is done in long double and rounded to float once at the end.
    const long double range = static_cast<long double>(hi) - static_cast<long double>(lo);
    return static_cast<float>(static_cast<long double>(lo) + range * q / std::ldexp(1.0L, n));
}
