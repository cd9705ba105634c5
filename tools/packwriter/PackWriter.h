#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds a ".pak" file: optional "PACK" signature with the version, the
// 20-byte header, the index as one compressed block and one compressed block
// per entry. Versions 0 and 1 are scrambled and checked as the reader expects.
class PackWriter {
public:
    // Version 0 is written without a signature unless forceSignature is set.
    explicit PackWriter(uint32_t version = 1, bool forceSignature = false)
        : version_(version), forceSignature_(forceSignature) {}

    // Store payloads as they are instead of LZO1X-compressed.
    void SetRaw(bool raw) { raw_ = raw; }
    // Adds a named file; names are written as given (the reader folds case).
    // False for names the index can't hold (empty, longer than 255, or with
    // a byte 0, 10 or 13).
    bool AddFile(std::string_view name, std::vector<uint8_t> data);

    // The whole pack; packFileName is the file's own name ("startup.pak"),
    // which seeds the header scrambling.
    std::vector<uint8_t> Build(std::string_view packFileName) const;
    // Writes Build(basename of path) to path.
    bool Write(const std::string& path) const;

private:
    struct File {
        std::string name;
        std::vector<uint8_t> data;
    };
    uint32_t version_;
    bool forceSignature_;
    bool raw_ = false;
    std::vector<File> files_;
};
