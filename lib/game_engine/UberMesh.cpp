/*
 * Reads a mesh entry through two independent cursors, one over the main bytes and one over the
 * bulk bytes, and appends records to a separate build buffer. OpenEntry replaces both inputs and
 * restarts both cursors; the build buffer is not affected.
 */
#include "game_engine/UberMesh.h"

namespace engine3d {

bool UberMesh::Load(int) {
    ++loads_;
    return false;
}

void UberMesh::OpenEntry(std::vector<uint8_t> main, std::vector<uint8_t> bulk) {
    mainBytes_ = std::move(main);
    // The reader is set over the member's storage, so the move has to come first.
    main_.Reset(mainBytes_.data(), mainBytes_.size());
    bulk_ = std::move(bulk);
    bulkCursor_ = 0;
}

void UberMesh::CloseEntry() {
    OpenEntry({}, {});
}

bool UberMesh::ReadString(std::string& value) {
    uint8_t length = 0;
    if (!main_.ReadU8(length)) {
        return false;
    }
    // One byte more than the length takes in the closing NUL, which resize drops again. The
    // caller's value changes only on success.
    std::string text(length + 1u, '\0');
    if (!main_.Read(text.data(), text.size())) {
        return false;
    }
    text.resize(length);
    value = std::move(text);
    return true;
}

const uint8_t* UberMesh::TakeBulk(size_t n) {
    const uint8_t* at = PeekBulk(n);
    if (at != nullptr) {
        bulkCursor_ += n;
    }
    return at;
}

const uint8_t* UberMesh::PeekBulk(size_t n) const {
    // Subtracting avoids the overflow that cursor plus n could hit; the cursor never passes the
    // size because TakeBulk advances only after this check.
    if (n > bulk_.size() - bulkCursor_ || bulk_.empty()) {
        return nullptr;
    }
    return bulk_.data() + bulkCursor_;
}

void UberMesh::WriteU32(uint32_t value) {
    // Low byte first: 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i) {
        build_.push_back(uint8_t(value >> (8 * i)));
    }
}

void UberMesh::WriteBytes(const void* bytes, size_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    build_.insert(build_.end(), p, p + n);
}

void UberMesh::WriteString(const std::string& text) {
    // The length must fit its one byte, so longer text is cut to 255 characters.
    const size_t length = text.size() < 255 ? text.size() : 255;
    build_.push_back(uint8_t(length));
    build_.insert(build_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    build_.push_back(0);
}

}  // namespace engine3d
