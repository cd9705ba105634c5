#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/File.h"

// One flat file (a ".fat" texture file and the like), read whole into
// memory, mapped read-only, or streamed range by range through one shared
// buffer.
class FileMemory {
public:
    enum Mode { kWhole = 0, kMapped = 1, kStreamed = 2 };
    // The shared stream buffer; streamed reads are at most this long.
    static constexpr uint32_t kStreamBufferSize = 1500000;
    static constexpr size_t kMaxNameLength = 511;

    // Opens name in mode (0 whole, 2 streamed, anything else mapped). A file
    // that can't be opened (or a name longer than 511 characters, or a file
    // of 4 GB or more) gives an empty object: size 0, no data.
    FileMemory(const char* name, int mode);
    ~FileMemory();
    FileMemory(const FileMemory&) = delete;
    FileMemory& operator=(const FileMemory&) = delete;

    // Streamed mode: reads the range that address names, as if the whole file
    // were mapped at GetData(), into the shared buffer and returns it. Null
    // outside the file or for more than kStreamBufferSize bytes; a failed seek
    // or read inside the file is fatal ("REF109910", "REF109911").
    const uint8_t* ReadAt(const uint8_t* address, uint32_t length);
    // Streamed mode: length bytes at offset into the shared buffer; null when
    // there is no stream, length is kStreamBufferSize or more, or the seek or
    // read fails.
    const uint8_t* ReadRange(uint32_t offset, uint32_t length);

    int GetMode() const { return mode_; }
    uint32_t GetSize() const { return size_; }
    const uint8_t* GetData() const { return data_; }
    const std::string& GetName() const { return name_; }

private:
    static uint8_t* SharedStreamBuffer();

    int mode_;
    uint32_t size_ = 0;
    std::FILE* stream_ = nullptr;
    std::string name_;
    platform::os::MappedFile mapped_;
    uint8_t* pages_ = nullptr;  // whole mode
    size_t pageBytes_ = 0;
    const uint8_t* data_ = nullptr;
};
