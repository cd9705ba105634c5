/*
 * Gets a file's bytes from the database manager or the caller and walks them as text lines, which
 * TokenizeLine can split into words. Both steps write zeros over separators in place. A line
 * passed to a callback lives in a buffer reused for the next one, so text to be kept must be
 * copied.
 */
#include "core/files/AssetFile.h"

#include <cstring>

#include "core/files/DataBaseManager.h"

AssetFile::AssetFile(StringRef name, bool wantChunks) {
    name_ = name;
    SetBytes(DataBaseManager::GetInstance().GetFile(name), wantChunks);
}

AssetFile::AssetFile(StringRef name, std::vector<uint8_t> bytes, bool wantChunks) {
    name_ = name;
    SetBytes(std::move(bytes), wantChunks);
}

void AssetFile::ForEachLine(AssetLineCallback& callback) {
    ForEachLine([&callback](char* line) { callback.HandleLine(line); });
}

void AssetFile::ForEachLine(const std::function<void(char* line)>& callback) {
    if (!IsLoaded()) {
        return;
    }
    // The walk below ends lines at zero bytes; the data becomes plain text.
    uint8_t* data = const_cast<uint8_t*>(GetData());
    const size_t size = GetSize();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 10 || data[i] == 13) {
            data[i] = 0;
        }
    }
    Reader().Reset(data, size);
    char line[kLineBufferSize];
    size_t pos = 0;
    while (pos < size) {
        const uint8_t* start = data + pos;
        const void* zero = std::memchr(start, 0, size - pos);
        const size_t length = zero ? static_cast<const uint8_t*>(zero) - start : size - pos;
        // Steps over the zero as well. The second half of a CR LF pair shows up as an empty line
        // and is skipped.
        pos += length + 1;
        if (length == 0 || start[0] == '#') {
            continue;
        }
        // A line of 3000 bytes is cut to 2047 and the rest is dropped, not delivered as another
        // line.
        const size_t kept = length < kLineBufferSize ? length : kLineBufferSize - 1;
        std::memcpy(line, start, kept);
        line[kept] = '\0';
        callback(line);
    }
}

// Tokens point into line. The text say "a b" c gives three tokens, and "" gives an empty one. Tabs
// do not separate.
int TokenizeLine(char* line, char** tokens, int capacity) {
    int count = 0;
    char* p = line;
    while (p && count < capacity) {
        while (*p == ' ') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        char end = ' ';
        if (*p == '"') {
            end = '"';
            ++p;
        }
        tokens[count++] = p;
        while (*p != '\0' && *p != end) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        *p++ = '\0';
    }
    return count;
}
