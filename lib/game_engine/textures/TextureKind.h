#pragma once
#include <cstdint>

// Texture kinds: one number per pixel format and size, 0 for unknown.  The
// texture factory counts memory, picks mip chains and recycles device
// textures by kind.
//   1 … 10   DXT1      4, 8, 16, 32, 64, 128, 256, 512 squares, 1024 × 512, 1024 × 1024
//  11 … 20   DXT5      as 1 … 10
//  21 … 30   A8R8G8B8  as 1 … 10
//  31 … 33   DXT5      128 × 64, 256 × 128, 512 × 256
//  34, 35    A8R8G8B8  256 × 128, 512 × 256
//  36 … 44   A4R4G4B4  4 … 1024 squares
//  45 … 53   A1R5G5B5  4 … 1024 squares
//  54 … 63   DXT3      as 1 … 10
namespace engine3d {

using TextureKind = int32_t;

constexpr TextureKind kMaxTextureKind = 63;

int32_t TextureKindWidth(TextureKind kind);
int32_t TextureKindHeight(TextureKind kind);
// log2 of the larger side: the chain stops at 2 texels on that side.
int32_t TextureKindMipCount(TextureKind kind);
// The bytes the texture factory counts for a copy of this kind.
int32_t TextureKindMemorySize(TextureKind kind);
// The device format of the kind, 0 when unknown.
uint32_t TextureKindFormat(TextureKind kind);
// The kind of a format and size, 0 when there is none.
TextureKind FindTextureKind(uint32_t format, int32_t width, int32_t height);
// The kind of the same format at half width and half height, 0 when none.
TextureKind HalfTextureKind(TextureKind kind);

}  // namespace engine3d
