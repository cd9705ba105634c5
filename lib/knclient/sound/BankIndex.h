#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One checked line of a sample bank's text index: "name offset size rate bits".
struct BankIndexLine {
    std::string name;
    int32_t offset = 0;
    int32_t size = 0;
    int32_t rate = 0;
    int32_t bits = 0;
    int32_t lineNumber = 0;  // from 0, counting skipped lines too
};

// Reads an index over a sample file of sampleFileSize bytes.  Reading stops
// at the first line that does not give five fields (name and four decimal
// numbers).  A line whose fields are there but wrong (bytes outside the
// sample file, rate not positive, bits not 8 or 16, a name over 255
// characters) is skipped with one problem line, and reading goes on.
struct BankIndex {
    static constexpr size_t kMaxNameLength = 255;

    std::vector<BankIndexLine> lines;
    std::vector<std::string> problems;

    void Read(const char* text, size_t length, uint64_t sampleFileSize);
};
