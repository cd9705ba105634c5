/*
 * Moves each vertex kind between three forms: the fields of a file chunk, the struct in memory,
 * and the combined mesh's streams. Positions go to one stream, while colours, normals, texture
 * pairs and bone weights each take one entry in a separate item stream. Nothing in the item stream
 * marks what an entry is, so ReadFromUber must take items in exactly the order WriteToUber wrote
 * them, and ItemsPerVertex must agree with both. VertexLess gives each kind an order in which
 * vertices with equal fields are equivalent.
 */
#include "game_engine/render/VertexKinds.h"

#include <tuple>

#include "core/files/ChunkedData.h"
#include "game_engine/mesh/UberMeshStreams.h"

namespace engine3d {

namespace {

// Reads each field in turn; once the chunk is exhausted the rest keep what
// they held.
template <typename... Fields>
void ReadFields(ChunkedData& file, Fields&... fields) {
    (file.ReadBytes(&fields, sizeof(fields)), ...);
}

void WritePosition(UberMeshStreams& uber, float x, float y, float z) {
    uber.AddPosition({x, y, z});
}

void ReadPosition(UberMeshStreams& uber, float& x, float& y, float& z) {
    const Vector3d p = uber.ReadPosition();
    x = p.x, y = p.y, z = p.z;
}

// Three floats come back from a single item, so a normal advances the item cursor by one.
void ReadNormal(UberMeshStreams& uber, float& x, float& y, float& z) {
    const Vector3d n = UberMeshStreams::DecodeNormal(uber.ReadInt());
    x = n.x, y = n.y, z = n.z;
}

// The item is not the pair itself but the value ReadTexCoord needs to look the pair up.
void ReadPair(UberMeshStreams& uber, float& u, float& v) {
    const TexCoord t = uber.ReadTexCoord(uber.ReadInt());
    u = t.u, v = t.v;
}

}  // namespace

// Has to match the writers below: a fat deform vertex writes a normal, two texture pairs and one
// bone entry, hence 4. Raw vertices have only a position and fall to the default 0, as do unknown
// formats.
int ItemsPerVertex(int format) {
    switch (format) {
        case LitVertex::kFormat:
        case UnlitVertex::kFormat:
            return 2;
        case ThinVertex::kFormat:
            return 1;
        case FatDeformVertex::kFormat:
            return 4;
        case FatVertex::kFormat:
        case DeformVertex::kFormat:
            return 3;
        default:
            return 0;
    }
}

// The colour sits between position and texture pair in the chunk, as in the struct.
void LitVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, colour, u, v);
}
void UnlitVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, nx, ny, nz, u, v);
}
void ThinVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, u, v);
}
void RawVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z);
}
void FatVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, nx, ny, nz, u0, v0, u1, v1);
}
// Reading field by field keeps struct padding out of the chunk: a vertex takes 38 bytes there
// (eight floats, two bone bytes, one float), though the weight is aligned to four bytes in memory.
void DeformVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, nx, ny, nz, u, v, bone0, bone1, weight);
}
// Takes 46 bytes of the chunk, eight more than the plain deform kind for the second texture pair.
void FatDeformVertex::ReadFromChunk(ChunkedData& f) {
    ReadFields(f, x, y, z, nx, ny, nz, u0, v0, u1, v1, bone0, bone1, weight);
}

// The colour is stored as a raw item, ahead of the texture pair.
void LitVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.WriteInt(colour);
    uber.AddTexCoord(u, v);
}
void UnlitVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.AddNormal({nx, ny, nz});
    uber.AddTexCoord(u, v);
}
void ThinVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.AddTexCoord(u, v);
}
// Adds no items, so a raw pool can leave the item cursor untouched.
void RawVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
}
void FatVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.AddNormal({nx, ny, nz});
    uber.AddTexCoord(u0, v0);
    uber.AddTexCoord(u1, v1);
}
// Both bones and the weight share one item, which makes three with the normal and the texture
// pair.
void DeformVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.AddNormal({nx, ny, nz});
    uber.AddTexCoord(u, v);
    uber.AddBoneWeights(bone0, bone1, weight);
}
void FatDeformVertex::WriteToUber(UberMeshStreams& uber) const {
    WritePosition(uber, x, y, z);
    uber.AddNormal({nx, ny, nz});
    uber.AddTexCoord(u0, v0);
    uber.AddTexCoord(u1, v1);
    uber.AddBoneWeights(bone0, bone1, weight);
}

// Expects both cursors on this vertex and leaves them on the next: one position and two items
// further.
void LitVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    colour = uber.ReadInt();
    ReadPair(uber, u, v);
}
void UnlitVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    ReadNormal(uber, nx, ny, nz);
    ReadPair(uber, u, v);
}
void ThinVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    ReadPair(uber, u, v);
}
void RawVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
}
void FatVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    ReadNormal(uber, nx, ny, nz);
    ReadPair(uber, u0, v0);
    ReadPair(uber, u1, v1);
}
// Swapping any two of these reads would decode one kind of item as another without an error.
void DeformVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    ReadNormal(uber, nx, ny, nz);
    ReadPair(uber, u, v);
    UberMeshStreams::DecodeBoneWeights(uber.ReadInt(), bone0, bone1, weight);
}
void FatDeformVertex::ReadFromUber(UberMeshStreams& uber) {
    ReadPosition(uber, x, y, z);
    ReadNormal(uber, nx, ny, nz);
    ReadPair(uber, u0, v0);
    ReadPair(uber, u1, v1);
    UberMeshStreams::DecodeBoneWeights(uber.ReadInt(), bone0, bone1, weight);
}

// The colour decides only when position and texture pair tie, so vertices that differ in colour
// alone still count as different.
bool VertexLess(const LitVertex& a, const LitVertex& b) {
    return std::tie(a.x, a.y, a.z, a.u, a.v, a.colour) <
           std::tie(b.x, b.y, b.z, b.u, b.v, b.colour);
}
// The first differing field settles it: with equal positions and nx of 0 and 1, the first vertex
// is less whatever its texture pair holds.
bool VertexLess(const UnlitVertex& a, const UnlitVertex& b) {
    return std::tie(a.x, a.y, a.z, a.nx, a.ny, a.nz, a.u, a.v) <
           std::tie(b.x, b.y, b.z, b.nx, b.ny, b.nz, b.u, b.v);
}
bool VertexLess(const ThinVertex& a, const ThinVertex& b) {
    return std::tie(a.x, a.y, a.z, a.u, a.v) < std::tie(b.x, b.y, b.z, b.u, b.v);
}
bool VertexLess(const RawVertex& a, const RawVertex& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}
// Vertices that differ only in the second texture pair stay distinct.
bool VertexLess(const FatVertex& a, const FatVertex& b) {
    return std::tie(a.x, a.y, a.z, a.nx, a.ny, a.nz, a.u0, a.v0, a.u1, a.v1) <
           std::tie(b.x, b.y, b.z, b.nx, b.ny, b.nz, b.u0, b.v0, b.u1, b.v1);
}
// A field left out here would make vertices that differ only in it equivalent, so new fields must
// be added on both sides.
bool VertexLess(const DeformVertex& a, const DeformVertex& b) {
    return std::tie(a.x, a.y, a.z, a.nx, a.ny, a.nz, a.u, a.v, a.bone0, a.bone1, a.weight) <
           std::tie(b.x, b.y, b.z, b.nx, b.ny, b.nz, b.u, b.v, b.bone0, b.bone1, b.weight);
}
bool VertexLess(const FatDeformVertex& a, const FatDeformVertex& b) {
    return std::tie(a.x, a.y, a.z, a.nx, a.ny, a.nz, a.u0, a.v0, a.u1, a.v1, a.bone0, a.bone1,
                    a.weight) < std::tie(b.x, b.y, b.z, b.nx, b.ny, b.nz, b.u0, b.v0, b.u1, b.v1,
                                         b.bone0, b.bone1, b.weight);
}

}  // namespace engine3d
