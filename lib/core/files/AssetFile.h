#pragma once
#include <functional>
#include <string_view>

#include "core/files/ChunkedData.h"

// Receives the text lines of AssetFile::ForEachLine.
class AssetLineCallback {
public:
    virtual void HandleLine(char* line) = 0;

protected:
    ~AssetLineCallback() = default;
};

// A client data file read whole through the asset database.
class AssetFile : public ChunkedData {
public:
    // Lines handed to ForEachLine are cut to this buffer (terminator included).
    static constexpr size_t kLineBufferSize = 2048;

    AssetFile(StringRef name, bool wantChunks);
    // Over bytes already in memory (downloads, tests).
    AssetFile(StringRef name, std::vector<uint8_t> bytes, bool wantChunks);

    // Calls the callback with each line that is not empty and does not start
    // with '#'. CR and LF end lines; the bytes are changed in place, so the
    // file can't be walked as chunks afterwards.
    void ForEachLine(AssetLineCallback& callback);
    void ForEachLine(const std::function<void(char* line)>& callback);
};

// Splits line in place at spaces into at most capacity tokens; a token that
// starts with a double quote runs to the next double quote. Returns the count.
int TokenizeLine(char* line, char** tokens, int capacity);
