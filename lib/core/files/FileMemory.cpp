/*
 * Gives access to one file in a way chosen by the constructor: pages filled with the whole
 * content, a mapping, or a stream whose ranges pass through a buffer shared by the whole process.
 * Each way sets size_ and data_ last, once its other steps have worked, so a failure leaves an
 * empty object. ReadAt and ReadRange serve streamed objects and return the shared buffer, so the
 * next streamed read, by whichever object, overwrites what the last one returned.
 */
#include "core/files/FileMemory.h"

#include <sys/types.h>

#include <cstdint>

#include "core/FileLocal.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Output.h"
#include "core/memory/MyMem.h"
#include "platform/os/PageMemory.h"

namespace {
namespace FILE_LOCAL {
// Taken with the first streamed file and kept for the rest of the process.
uint8_t* g_streamBuffer = nullptr;

// Large file buffers come straight from the system through the engine's
// memory manager (or from the platform before the engine made one).
uint8_t* TakeFilePages(size_t size) {
    if (MyMem* memory = MyMem::Instance()) {
        return static_cast<uint8_t*>(memory->AllocPages(size));
    }
    return static_cast<uint8_t*>(platform::os::AllocatePages(size));
}

void GiveFilePagesBack(uint8_t* pages, size_t size) {
    if (MyMem* memory = MyMem::Instance()) {
        memory->FreePages(pages, size);
    } else if (pages) {
        platform::os::ReleasePages(pages, size);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

uint8_t* FileMemory::SharedStreamBuffer() {
    // If no pages could be had, the pointer stays null and the next streamed file tries again.
    if (!FILE_LOCAL::g_streamBuffer) {
        FILE_LOCAL::g_streamBuffer = FILE_LOCAL::TakeFilePages(kStreamBufferSize);
    }
    return FILE_LOCAL::g_streamBuffer;
}

FileMemory::FileMemory(const char* name, int mode) : mode_(mode) {
    if (name == nullptr || std::char_traits<char>::length(name) > kMaxNameLength) {
        return;
    }
    name_ = name;
    if (mode_ == kStreamed) {
        stream_ = std::fopen(name, "rb");
        if (!stream_) {
            return;
        }
        // Stays -1 when the seek fails, and is then refused below together with sizes that don't
        // fit the 32-bit size_.
        off_t end = -1;
        if (fseeko(stream_, 0, SEEK_END) == 0) {
            end = ftello(stream_);
        }
        uint8_t* buffer = SharedStreamBuffer();
        if (end < 0 || static_cast<uint64_t>(end) > UINT32_MAX || !buffer) {
            std::fclose(stream_);
            stream_ = nullptr;
            return;
        }
        size_ = static_cast<uint32_t>(end);
        // Here data_ is only the base for the addresses given to ReadAt. The file is not laid out
        // there: the buffer holds whatever range was read last, and size_ may be larger than the
        // buffer.
        data_ = buffer;
        return;
    }
    if (mode_ != kWhole) {
        if (!mapped_.Open(name) || mapped_.Size() > UINT32_MAX) {
            mapped_.Close();
            return;
        }
        size_ = static_cast<uint32_t>(mapped_.Size());
        data_ = mapped_.Data();
        return;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (!file) {
        return;
    }
    off_t end = -1;
    if (fseeko(file, 0, SEEK_END) == 0) {
        end = ftello(file);
    }
    // An empty file takes no pages and ends as the empty object, since end must be above 0.
    if (end > 0 && static_cast<uint64_t>(end) <= UINT32_MAX && fseeko(file, 0, SEEK_SET) == 0) {
        pageBytes_ = static_cast<size_t>(end);
        pages_ = FILE_LOCAL::TakeFilePages(pageBytes_);
        if (pages_ && std::fread(pages_, 1, pageBytes_, file) == pageBytes_) {
            size_ = static_cast<uint32_t>(end);
            data_ = pages_;
            EngineLogFile::Printf("FileMemory::FileMemory: FileMemory(%s) %d bytes.\n", name,
                                  static_cast<int>(size_));
        } else {
            // Both fields are cleared afterwards so that the destructor doesn't give the same
            // pages back again.
            FILE_LOCAL::GiveFilePagesBack(pages_, pageBytes_);
            pages_ = nullptr;
            pageBytes_ = 0;
        }
    }
    std::fclose(file);
}

FileMemory::~FileMemory() {
    FILE_LOCAL::GiveFilePagesBack(pages_, pageBytes_);
    if (stream_) {
        std::fclose(stream_);
    }
    mapped_.Close();
}

const uint8_t* FileMemory::ReadAt(const uint8_t* address, uint32_t length) {
    if (mode_ != kStreamed || !data_ || !stream_ || length > kStreamBufferSize) {
        return nullptr;
    }
    const uintptr_t base = reinterpret_cast<uintptr_t>(data_);
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // Addresses are compared as integers because they may lie far past the real buffer. With size_
    // 1000, offset 900 passes with length 100 and is refused with 200. The sum is made in 64 bits
    // so that it can't wrap.
    if (at < base || at - base > size_ || uint64_t(at - base) + length > size_) {
        return nullptr;
    }
    const uint32_t offset = static_cast<uint32_t>(at - base);
    if (fseeko(stream_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        RaiseFatalErrorFormatted(
            "REF109910 Unable to seek to flat file location.  File name=%s, Offset %d",
            name_.c_str(), static_cast<int>(offset));
    }
    // Not null here: in streamed mode data_ is set only after this buffer was taken.
    uint8_t* buffer = FILE_LOCAL::g_streamBuffer;
    if (std::fread(buffer, 1, length, stream_) != length) {
        RaiseFatalErrorFormatted(
            "REF109911 Unable to read flat file data.  File name=%s, Offset %d, Length %d",
            name_.c_str(), static_cast<int>(offset), static_cast<int>(length));
    }
    return buffer;
}

// Answers a failed seek or read with null where ReadAt raises a fatal error. The range is not
// compared with size_; one that runs past the end shows up as a short read. The limit is one byte
// lower than ReadAt's, so 1,499,999 is the longest length taken.
const uint8_t* FileMemory::ReadRange(uint32_t offset, uint32_t length) {
    if (!stream_ || length >= kStreamBufferSize) {
        return nullptr;
    }
    uint8_t* buffer = FILE_LOCAL::g_streamBuffer;
    if (fseeko(stream_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(buffer, 1, length, stream_) != length) {
        return nullptr;
    }
    return buffer;
}
