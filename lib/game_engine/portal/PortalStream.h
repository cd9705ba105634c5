#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ChunkedData;

namespace engine3d {

class UberMesh;

// The two forms a portal system is read from, in one order: the
// "portal_system" chunk of a ".msh" file (every value mirrored into a
// combined file being built, when one is given) and its copy in a combined
// file.  A read that finds too few bytes copies nothing and leaves the value
// as it was; later reads find nothing either.
class PortalSource {
public:
    virtual ~PortalSource() = default;
    virtual bool Bytes(void* out, size_t n) = 0;
    virtual bool Text(std::string& out) = 0;
    virtual size_t Left() const = 0;
    // The chunk reader, or null for a combined file.
    virtual ChunkedData* Chunk() { return nullptr; }
    // The combined file read from (null for a chunk).
    virtual UberMesh* Combined() { return nullptr; }
    // The combined file being built alongside a chunk, or null.
    virtual UberMesh* Echo() { return nullptr; }

    bool I32(int32_t& value) { return Bytes(&value, 4); }
    bool U32(uint32_t& value) { return Bytes(&value, 4); }
    bool Floats(float* values, size_t count) { return Bytes(values, count * 4); }
    // A count of records of at least minBytes each: 0 when it can't be read,
    // and never more than the bytes left could hold (a larger count is
    // logged and cut, so bad input can't make a reader loop or allocate
    // without bound).
    uint32_t Count(size_t minBytes, const char* what);
};

class ChunkPortalSource final : public PortalSource {
public:
    ChunkPortalSource(ChunkedData& file, UberMesh* echo) : file_(file), echo_(echo) {}
    bool Bytes(void* out, size_t n) override;
    bool Text(std::string& out) override;
    size_t Left() const override;
    ChunkedData* Chunk() override { return &file_; }
    UberMesh* Echo() override { return echo_; }

private:
    ChunkedData& file_;
    UberMesh* echo_;
};

class UberPortalSource final : public PortalSource {
public:
    explicit UberPortalSource(UberMesh& file) : file_(file) {}
    bool Bytes(void* out, size_t n) override;
    bool Text(std::string& out) override;
    size_t Left() const override;
    UberMesh* Combined() override { return &file_; }

private:
    UberMesh& file_;
};

}  // namespace engine3d
