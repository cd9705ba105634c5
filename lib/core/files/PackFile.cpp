#include "core/files/PackFile.h"

#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/files/CompressedBlock.h"
#include "core/files/PackCipher.h"
#include "platform/os/Process.h"

namespace {
namespace FILE_LOCAL {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void DefaultFatal(const std::string& message) {
    std::fputs(message.c_str(), stdout);
    if (message.empty() || message.back() != '\n') {
        std::fputc('\n', stdout);
    }
    // At once and without the exit handlers: a damaged pack is the user's
    // file to replace, not a crash of the program to report.
    platform::os::TerminateProcess(1);
}

PackFile::FatalHandler g_fatalHandler = &DefaultFatal;

bool IsScrambled(uint32_t version) {
    return version <= 1;
}

}  // namespace FILE_LOCAL
}  // namespace

void PackFile::SetFatalHandler(FatalHandler handler) {
    FILE_LOCAL::g_fatalHandler = handler ? handler : &FILE_LOCAL::DefaultFatal;
}

void PackFile::Fail(const char* format, std::string_view name) {
    // format is one of this file's own message texts with a single %s.
    const std::string text(name);
    int length = std::snprintf(nullptr, 0, format, text.c_str());
    std::string message(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) {
        std::snprintf(message.data(), message.size() + 1, format, text.c_str());
    }
    FILE_LOCAL::g_fatalHandler(message);
}

PackFile::PackFile(std::string_view directory, StringRef name, EntryMap& entries) {
    packFileName_ = std::string(name.c_str()) + ".pak";
    if (!directory.empty()) {
        pathText_ = std::string(directory);
        if (pathText_.back() != '/') {
            pathText_ += '/';
        }
    }
    pathText_ += packFileName_;
    path_ = InternName(pathText_.c_str());
    file_ = std::fopen(pathText_.c_str(), "rb");
    if (!file_) {
        Output::Trace(Output::Instance(), "Pack file %s not found.\n", packFileName_.c_str());
        // Survivable, but what its files were needed for fails later: the
        // log names the missing pack.
        klog::Warning("PackFile", "Open", "Pack file %s not found", pathText_.c_str());
        return;
    }
    Open(entries);
}

PackFile::PackFile(FILE* file, std::string_view packFileName, std::string_view path,
                   EntryMap& entries)
    : path_(InternName(std::string(path).c_str())),
      pathText_(path),
      packFileName_(packFileName),
      file_(file) {
    if (file_) {
        Open(entries);
    }
}

PackFile::~PackFile() {
    if (file_) {
        std::fclose(file_);
    }
}

bool PackFile::ReadAt(uint64_t position, uint8_t* out, size_t length) const {
    if (!file_ || position > fileSize_ || length > fileSize_ - position) {
        return false;
    }
    if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
        return false;
    }
    return length == 0 || std::fread(out, 1, length, file_) == length;
}

void PackFile::Open(EntryMap& entries) {
    if (fseeko(file_, 0, SEEK_END) == 0) {
        off_t end = ftello(file_);
        fileSize_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    std::rewind(file_);
    if (!ReadHeader(packFileName_, file_)) {
        return;
    }
    valid_ = ReadIndex(entries);
}

bool PackFile::ReadHeader(const std::string& packFileName, FILE* file) {
    namespace d = FILE_LOCAL;
    uint8_t signature[8];
    const long start = std::ftell(file);
    size_t got = std::fread(signature, 1, sizeof signature, file);
    if (got == sizeof signature && std::memcmp(signature, "PACK", 4) == 0) {
        version_ = d::ReadU32(signature + 4);
    } else {
        version_ = 0;
        std::fseek(file, start, SEEK_SET);
    }
    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        Fail("Failed to read header of pack file %s\n", packFileName);
        return false;
    }
    const uint32_t headerCheck = d::ReadU32(header + 16);
    if (d::IsScrambled(version_)) {
        PackCipher::Scramble(PackCipher::HeaderSeed(packFileName, headerCheck), header, 16);
        uint32_t check = PackCipher::Check(PackCipher::HeaderCrcStart(packFileName), header, 16);
        if (check != (headerCheck & PackCipher::kCheckMask)) {
            Fail("Checksum failed for pack file header %s", packFileName);
            return false;
        }
    }
    storedIndexSize_ = d::ReadU32(header);
    indexSize_ = d::ReadU32(header + 4);
    entryCount_ = d::ReadU32(header + 8);
    indexCheck_ = d::ReadU32(header + 12);
    return true;
}

bool PackFile::ReadIndex(EntryMap& entries) {
    const long position = std::ftell(file_);
    const uint64_t indexStart = position > 0 ? static_cast<uint64_t>(position) : 0;
    std::vector<uint8_t> stored;
    if (storedIndexSize_ > fileSize_ - std::min(fileSize_, indexStart)) {
        Fail("Failed reading index table for pack file %s", packFileName_);
        return false;
    }
    stored.resize(storedIndexSize_);
    if (!ReadAt(indexStart, stored.data(), stored.size())) {
        Fail("Failed reading index table for pack file %s", packFileName_);
        return false;
    }
    if (FILE_LOCAL::IsScrambled(version_)) {
        PackCipher::Scramble(indexCheck_, stored.data(), stored.size());
        uint32_t start = PackCipher::IndexCrcStart(storedIndexSize_, indexSize_, entryCount_);
        if (PackCipher::Check(start, stored.data(), stored.size()) !=
            (indexCheck_ & PackCipher::kCheckMask)) {
            Fail("Index table for pack %s failed CRC check.\n", packFileName_);
            return false;
        }
    }
    std::vector<uint8_t> index;
    if (!CompressedBlock::Decode(stored.data(), stored.size(), index, indexSize_, pathText_.c_str(),
                                 indexStart)) {
        Fail("Failed decompressing index table for pack file %s\n", packFileName_);
        return false;
    }
    stored = {};
    ParseIndex(index, indexStart + storedIndexSize_, entries);
    return true;
}

void PackFile::ParseIndex(const std::vector<uint8_t>& index, uint64_t dataStart,
                          EntryMap& entries) {
    const size_t size = index.size();
    size_t pos = 0;
    for (uint32_t record = 0; record < entryCount_; ++record) {
        while (pos < size && (index[pos] == 13 || index[pos] == 10)) {
            ++pos;
        }
        std::string folded;
        while (pos < size && index[pos] != 0 && index[pos] != 13 && index[pos] != 10) {
            char c = static_cast<char>(index[pos++]);
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (folded.size() < kMaxNameLength) {
                folded.push_back(c);
            }
        }
        if (pos < size) {
            ++pos;  // the terminator
        }
        uint32_t fields[6] = {};
        bool truncated = false;
        for (uint32_t& field : fields) {
            if (size - pos < 4) {
                truncated = true;
                break;
            }
            field = FILE_LOCAL::ReadU32(index.data() + pos);
            pos += 4;
        }
        PackEntry entry;
        entry.packPath = path_;
        entry.pack = this;
        entry.offset = fields[1];
        entry.position = dataStart + fields[1];
        entry.storedSize = fields[3];
        entry.size = fields[4];
        entry.check = fields[5];
        entry.version = version_;
        const StringRef name = InternName(folded.c_str());
        entries.emplace(name, entry);  // an earlier entry of the name stays
        index_.emplace_back(name, entry);
        if (truncated) {
            break;
        }
    }
}

std::vector<uint8_t> PackEntry::Read(StringRef name) const {
    if (pack == nullptr || !pack->IsOpen() || size == 0 || storedSize == 0) {
        return {};
    }
    std::vector<uint8_t> stored;
    if (storedSize > pack->GetFileSize() || position > pack->GetFileSize() - storedSize) {
        PackFile::Fail("Compressed Pack file %s failed file read.\n", name.c_str());
        return {};
    }
    stored.resize(storedSize);
    if (!pack->ReadAt(position, stored.data(), stored.size())) {
        PackFile::Fail("Compressed Pack file %s failed file read.\n", name.c_str());
        return {};
    }
    if (version <= 1) {
        PackCipher::Scramble(check, stored.data(), stored.size());
        uint32_t start = PackCipher::EntryCrcStart(name.c_str(), offset, storedSize);
        if (PackCipher::Check(start, stored.data(), stored.size()) !=
            (check & PackCipher::kCheckMask)) {
            PackFile::Fail("Compressed Pack file %s failed CRC check.\n", name.c_str());
            return {};
        }
    }
    std::vector<uint8_t> decoded;
    const std::string source = pack->GetPathText() + " (entry " + name.c_str() + ")";
    if (!CompressedBlock::Decode(stored.data(), stored.size(), decoded, size, source.c_str(),
                                 position)) {
        PackFile::Fail("Pack file decompression error %s\n", name.c_str());
        return {};
    }
    return decoded;
}
