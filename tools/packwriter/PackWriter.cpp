/*
 * Collects named byte blocks and lays them out as one pack image. Build works from the inside out,
 * since each layer records the sizes and check of the one within: entries first, then the index,
 * then the header. Each check is taken over the encoded but still unscrambled bytes, and
 * scrambling follows because it takes its seed from that check. Write passes Build the base name
 * of the path, as the header depends on it.
 */
#include "packwriter/PackWriter.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "core/files/CompressedBlock.h"
#include "core/files/PackCipher.h"

namespace {
namespace FILE_LOCAL {

// Lowest byte first on any host: 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Folds only A to Z, whatever the locale; other bytes pass through unchanged.
std::string FoldLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

bool PackWriter::AddFile(std::string_view name, std::vector<uint8_t> data) {
    // The explicit length 3 keeps the leading NUL in the set; without it the literal would end at
    // once and forbid nothing. Duplicate names are accepted, each with its own entry.
    if (name.empty() || name.size() > 255 ||
        name.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
        return false;
    }
    files_.push_back({std::string(name), std::move(data)});
    return true;
}

std::vector<uint8_t> PackWriter::Build(std::string_view packFileName) const {
    namespace d = FILE_LOCAL;
    const bool scrambled = version_ <= 1;

    // Entries first: their offsets and checks go into the index.
    std::vector<uint8_t> dataArea;
    std::vector<uint8_t> index;
    for (const File& file : files_) {
        std::vector<uint8_t> block =
            CompressedBlock::Encode(file.data.data(), file.data.size(), raw_);
        // Offsets count from the start of the data area, not of the file: blocks of 10 and 20
        // bytes get offsets 0 and 10.
        const uint32_t offset = static_cast<uint32_t>(dataArea.size());
        const uint32_t storedSize = static_cast<uint32_t>(block.size());
        // The check also covers where the entry lies and its folded name, so a change of letter
        // case alone leaves it the same, while a move does not.
        const uint32_t check = PackCipher::Check(
            PackCipher::EntryCrcStart(d::FoldLower(file.name), offset, storedSize), block.data(),
            block.size());
        if (scrambled) {
            PackCipher::Scramble(check, block.data(), block.size());
        }
        dataArea.insert(dataArea.end(), block.begin(), block.end());

        // The name keeps its given case here. With the NUL and six words, "a.txt" takes 5 + 1 + 24
        // = 30 bytes.
        index.insert(index.end(), file.name.begin(), file.name.end());
        index.push_back(0);
        d::PutU32(index, 0);  // reserved
        d::PutU32(index, offset);
        d::PutU32(index, 0);  // reserved
        d::PutU32(index, storedSize);
        d::PutU32(index, static_cast<uint32_t>(file.data.size()));
        d::PutU32(index, check);
    }

    std::vector<uint8_t> storedIndex = CompressedBlock::Encode(index.data(), index.size(), raw_);
    const uint32_t storedIndexSize = static_cast<uint32_t>(storedIndex.size());
    const uint32_t indexSize = static_cast<uint32_t>(index.size());
    const uint32_t entryCount = static_cast<uint32_t>(files_.size());
    const uint32_t indexCheck =
        PackCipher::Check(PackCipher::IndexCrcStart(storedIndexSize, indexSize, entryCount),
                          storedIndex.data(), storedIndex.size());
    if (scrambled) {
        PackCipher::Scramble(indexCheck, storedIndex.data(), storedIndex.size());
    }

    std::vector<uint8_t> header;
    d::PutU32(header, storedIndexSize);
    d::PutU32(header, indexSize);
    d::PutU32(header, entryCount);
    d::PutU32(header, indexCheck);
    const uint32_t headerCheck =
        PackCipher::Check(PackCipher::HeaderCrcStart(packFileName), header.data(), 16);
    d::PutU32(header, headerCheck);
    if (scrambled) {
        // Only the first 16 bytes are scrambled. The fifth word, the check, stays plain because
        // the seed is made from it and the file name.
        PackCipher::Scramble(PackCipher::HeaderSeed(packFileName, headerCheck), header.data(), 16);
    }

    std::vector<uint8_t> out;
    // Added after the scrambling, so signature and version stay readable.
    if (version_ != 0 || forceSignature_) {
        out = {'P', 'A', 'C', 'K'};
        d::PutU32(out, version_);
    }
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), storedIndex.begin(), storedIndex.end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

bool PackWriter::Write(const std::string& path) const {
    const size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::vector<uint8_t> bytes = Build(fileName);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is called first so that the file is closed even after a short write; it can also fail
    // itself, when buffered bytes do not reach the disk.
    return std::fclose(file) == 0 && ok;
}
