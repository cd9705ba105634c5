/*
 * Decodes a compiled text database held in memory, in two separate steps. FindDatabaseChunk walks
 * the outer chunk container and copies out the database payload; Parse then runs one cursor over
 * such a payload from front to back and fills the struct as it goes. Lengths taken from the data
 * are compared with the bytes left before they are used. Parse expects a fresh object, because it
 * appends to the record list and leaves an earlier error text in place.
 */
#include "core/files/AdbPayload.h"

#include "core/FileLocal.h"

#include <cstring>

namespace {
namespace FILE_LOCAL {

// Bounds-checked little-endian cursor.
class Cursor {
public:
    // A null pointer counts as an empty buffer, so reads fail instead of following it.
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    size_t Left() const { return size_ - pos_; }
    bool ReadU32(uint32_t& value) {
        if (Left() < 4) {
            return false;
        }
        const uint8_t* p = data_ + pos_;
        // Built byte by byte, so neither alignment nor the host's byte order matters: 2C 01 00 00
        // gives 300.
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        pos_ += 4;
        return true;
    }
    const uint8_t* Take(size_t length) {
        if (Left() < length) {
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += length;
        return p;
    }
    // Consumes exactly one terminator after the text. Text that reaches the end of the buffer
    // without one is refused, and the position then stays behind the skipped line ends.
    bool ReadLine(std::string& text) {
        while (pos_ < size_ && (data_[pos_] == '\r' || data_[pos_] == '\n')) {
            ++pos_;
        }
        size_t end = pos_;
        while (end < size_ && data_[end] != 0 && data_[end] != '\r' && data_[end] != '\n') {
            ++end;
        }
        if (end == size_) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(data_ + pos_), end - pos_);
        pos_ = end + 1;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace FILE_LOCAL
}  // namespace

bool AdbPayload::Parse(const uint8_t* data, size_t size) {
    FILE_LOCAL::Cursor in(data, size);
    auto fail = [this](const char* what) {
        error = what;
        return false;
    };
    if (!in.ReadLine(beginCommand)) {
        return fail("the begin command is cut short");
    }
    hasBeginCommand = true;
    uint32_t stringBytes = 0;
    if (!in.ReadU32(stringBytes)) {
        return fail("the string-table size is cut short");
    }
    // Sizes are kept as signed 32-bit values by the reader, so FFFFFFFF counts as -1 and is
    // refused.
    if (static_cast<int32_t>(stringBytes) < 0) {
        return fail("negative string-table size");
    }
    const uint8_t* bytes = in.Take(stringBytes);
    if (!bytes) {
        return fail("the string table runs past the end of the chunk");
    }
    table.assign(reinterpret_cast<const char*>(bytes),
                 reinterpret_cast<const char*>(bytes) + stringBytes);
    table.push_back(0);
    tableSize = stringBytes;

    uint32_t recordCount = 0;
    if (!in.ReadU32(recordCount)) {
        return fail("the record count is cut short");
    }
    if (static_cast<int32_t>(recordCount) < 0) {
        return fail("negative record count");
    }
    // Nothing is reserved from the claimed count; an overstated one fails at the first missing
    // entry.
    for (uint32_t i = 0; i < recordCount; ++i) {
        uint32_t nameOffset = 0;
        uint32_t firstWord = 0;
        if (!in.ReadU32(nameOffset) || !in.ReadU32(firstWord)) {
            return fail("a record entry is cut short");
        }
        if (nameOffset >= tableSize) {
            return fail("a record name lies outside the string table");
        }
        records.emplace_back(nameOffset, firstWord);
    }

    uint32_t wordCount = 0;
    if (!in.ReadU32(wordCount)) {
        return fail("the word count is cut short");
    }
    if (static_cast<int32_t>(wordCount) < 0) {
        return fail("negative word count");
    }
    // Dividing the bytes left avoids overflow in count * 4: 10 bytes left allow 2 words. It also
    // bounds the resize below.
    if (wordCount > in.Left() / 4) {
        return fail("the words run past the end of the chunk");
    }
    const uint8_t* wordBytes = in.Take(size_t(wordCount) * 4);
    words.resize(wordCount);
    for (uint32_t i = 0; i < wordCount; ++i) {
        words[i] = static_cast<int32_t>(FILE_LOCAL::LoadU32(wordBytes + size_t(i) * 4));
    }
    return true;
}

bool AdbPayload::FindDatabaseChunk(const std::vector<uint8_t>& file,
                                   std::vector<uint8_t>& payload) {
    constexpr size_t kHeader = 22;
    // Compares at most 16 bytes, since a name filling its field has no zero.
    auto nameIs = [&file](size_t at, const char* name) {
        return std::strncmp(reinterpret_cast<const char*>(file.data() + at), name, 16) == 0;
    };
    if (file.size() < kHeader || !nameIs(0, "chunky")) {
        return false;
    }
    // In the container's own header this field is the number of chunks; in the headers after it,
    // it is a payload length.
    uint32_t chunks = FILE_LOCAL::LoadU32(file.data() + 18);
    size_t pos = kHeader;
    // pos never passes the file size, so the subtraction can't wrap.
    while (chunks-- > 0 && file.size() - pos >= kHeader) {
        const size_t length = FILE_LOCAL::LoadU32(file.data() + pos + 18);
        if (length > file.size() - pos - kHeader) {
            return false;
        }
        if (nameIs(pos, "asciidatabase")) {
            payload.assign(file.begin() + pos + kHeader, file.begin() + pos + kHeader + length);
            return true;
        }
        pos += kHeader + length;
    }
    return false;
}
