/*
 * Pairs engine object and buffer kinds with a category and a recorded size, as constants that
 * callers hand to MyMem's New, NewArray, AllocArray and AllocZeroed. MyMem multiplies the recorded
 * size by the element count for its counters, while the bytes it reserves for typed objects come
 * from sizeof of the C++ type. Changing a size here therefore shifts the reported figures but not
 * the room an object gets. Free works from the block header, so releasing a block needs no kind.
 */
#pragma once
#include <cstdint>

#include "core/memory/MemCategory.h"

// What the typed creation operations record for one kind of engine object or
// buffer: the category it is counted in and its element size as the reports
// show it (the storage itself is the type's own size).
struct MemKind {
    // Selects the entry of MyMem's tracks_ array that counts the block. AllocStorage ends the
    // process when the value isn't below kMemCategoryCount, so a new category has to be part of
    // that count before a kind can use it.
    MemCategory category;
    // Must not be negative, because AllocStorage treats that as fatal. The counters multiply it by
    // the element count in 64 bits, so a large array of a large kind doesn't wrap them.
    int32_t size;
};

namespace memkind {

// An array of 3 elements of this kind adds 3 x 136 = 408 to the category's total and 3 to its
// count, whatever sizeof the constructed type is.
inline constexpr MemKind CustomUV{MemCategory::CustomUV, 136};
inline constexpr MemKind UberAnimTrack{MemCategory::UberAnimTrack, 20};
// Shares the figure 52 with Animation further down but has its own category, so swapping the two
// would leave the sums right and put the bytes on the wrong report line.
inline constexpr MemKind Anim{MemCategory::Anim, 52};
inline constexpr MemKind AnimTexture{MemCategory::AnimTexture, 84};
inline constexpr MemKind UberAnim{MemCategory::UberAnim, 60};
// Not interchangeable with Animfactory below, which has another category and records 24 instead of
// 116.
inline constexpr MemKind AnimationFactory{MemCategory::AnimationFactory, 116};
inline constexpr MemKind AnimationLoop{MemCategory::AnimationLoop, 68};
// A recorded 4 is narrower than a pointer on a 64-bit build. AllocArray for 10 pointers of 8 bytes
// counts 10 x 4 = 40 bytes but asks the block heap for 10 x 8 + 16 = 96.
inline constexpr MemKind AnimationOptionPtr{MemCategory::AnimationOptionPtr, 4};
inline constexpr MemKind Decal{MemCategory::Decal, 2944};
inline constexpr MemKind DecalPackage{MemCategory::DecalPackage, 36};
inline constexpr MemKind MaterialPtr{MemCategory::MaterialPtr, 4};
inline constexpr MemKind ConstCharPtrPtr{MemCategory::ConstCharPtrPtr, 4};
inline constexpr MemKind DecalMaterial{MemCategory::DecalMaterial, 216};
inline constexpr MemKind CollisionTri{MemCategory::CollisionTri, 28};
// Counts one element per 12 bytes where Float counts one per 4, so 1200 bytes show as a count of
// 100 here and 300 there, with the same total.
inline constexpr MemKind Vector3dFloat{MemCategory::Vector3dFloat, 12};
// AllocFloatArray uses this kind, and MyPool gives the same category to its float3 and float4
// pools.
inline constexpr MemKind Float{MemCategory::Float, 4};
inline constexpr MemKind Shadow{MemCategory::Shadow, 2804};
inline constexpr MemKind ShadowPackage{MemCategory::ShadowPackage, 88};
inline constexpr MemKind PoolEffectReference{MemCategory::PoolEffectReference, 32};
inline constexpr MemKind Effector{MemCategory::Effector, 292};
inline constexpr MemKind Meshsequence{MemCategory::Meshsequence, 908};
inline constexpr MemKind Meshpose{MemCategory::Meshpose, 152};
// NewMatrixArray takes the 64 from here as its recorded size and reserves 16 floats per element.
// With 4-byte floats the two agree, so the reported figure is also the real one.
inline constexpr MemKind Matrix{MemCategory::Matrix, 64};
inline constexpr MemKind Meshskeleton{MemCategory::Meshskeleton, 44};
inline constexpr MemKind Meshsequencelod{MemCategory::Meshsequencelod, 16};
// NewIntArray reserves sizeof(int32_t) per element, which equals this 4, so count x 4 is both the
// recorded and the cleared length.
inline constexpr MemKind Int{MemCategory::Int, 4};
inline constexpr MemKind UnsignedShort{MemCategory::UnsignedShort, 2};
// NewStringrefArray reserves sizeof(StringRef) per element, so this 4 shapes the counters alone
// and must not be used to step through the array.
inline constexpr MemKind Stringref{MemCategory::Stringref, 4};
inline constexpr MemKind Meshtransform{MemCategory::Meshtransform, 68};
inline constexpr MemKind Meshsequencebase{MemCategory::Meshsequencebase, 192};
inline constexpr MemKind Animationsystem{MemCategory::Animationsystem, 128};
inline constexpr MemKind Effect{MemCategory::Effect, 652};
inline constexpr MemKind Effectreference{MemCategory::Effectreference, 12};
inline constexpr MemKind Dynamiclight{MemCategory::Dynamiclight, 108};
inline constexpr MemKind Decalreference{MemCategory::Decalreference, 12};
inline constexpr MemKind Meshcontrol{MemCategory::Meshcontrol, 96};
inline constexpr MemKind Raytracetask{MemCategory::Raytracetask, 492};
inline constexpr MemKind Wiretri{MemCategory::Wiretri, 52};
inline constexpr MemKind Searchmessenger{MemCategory::Searchmessenger, 344};
inline constexpr MemKind Searchmessengerreference{MemCategory::Searchmessengerreference, 12};
inline constexpr MemKind Rangesearch{MemCategory::Rangesearch, 6188};
inline constexpr MemKind Portalsystemstate{MemCategory::Portalsystemstate, 252};
inline constexpr MemKind LeafNodeExtra{MemCategory::LeafNodeExtra, 148};
// The largest figure in the table: one such object adds 403640 / 1048576, printed as 0.3849 MB, to
// its category.
inline constexpr MemKind Rendercore{MemCategory::Rendercore, 403640};
inline constexpr MemKind Meshrender{MemCategory::Meshrender, 98864};
inline constexpr MemKind Screenpipeline{MemCategory::Screenpipeline, 168};
inline constexpr MemKind Spritepipeline{MemCategory::Spritepipeline, 6328};
inline constexpr MemKind Vertexbuffermanager{MemCategory::Vertexbuffermanager, 40};
inline constexpr MemKind Log{MemCategory::Log, 528};
inline constexpr MemKind Materialfactory{MemCategory::Materialfactory, 88};
inline constexpr MemKind Effectfactory{MemCategory::Effectfactory, 29720};
inline constexpr MemKind SwapRule{MemCategory::SwapRule, 16};
inline constexpr MemKind Dynamiclightfactory{MemCategory::Dynamiclightfactory, 332};
inline constexpr MemKind Lightfactory{MemCategory::Lightfactory, 24};
inline constexpr MemKind Attachmentrulefactory{MemCategory::Attachmentrulefactory, 24};
inline constexpr MemKind Universe{MemCategory::Universe, 56};
inline constexpr MemKind Raytracefactory{MemCategory::Raytracefactory, 520};
inline constexpr MemKind Gammacontrol{MemCategory::Gammacontrol, 72};
inline constexpr MemKind Shadowfactory{MemCategory::Shadowfactory, 2132};
inline constexpr MemKind Decalfactory{MemCategory::Decalfactory, 68};
inline constexpr MemKind Meshsequencefactory{MemCategory::Meshsequencefactory, 76};
inline constexpr MemKind Wavepackagefactory{MemCategory::Wavepackagefactory, 24};
inline constexpr MemKind Ubermesh{MemCategory::Ubermesh, 340};
inline constexpr MemKind Performancemonitor{MemCategory::Performancemonitor, 2596};
inline constexpr MemKind Mythunk{MemCategory::Mythunk, 4};
inline constexpr MemKind Addendumfactory{MemCategory::Addendumfactory, 56};
inline constexpr MemKind Effectpackagefactory{MemCategory::Effectpackagefactory, 48};
inline constexpr MemKind Meshfactory{MemCategory::Meshfactory, 32};
inline constexpr MemKind Lodcurvefactory{MemCategory::Lodcurvefactory, 24};
inline constexpr MemKind Animationpackagefactory{MemCategory::Animationpackagefactory, 36};
inline constexpr MemKind Quadtree{MemCategory::Quadtree, 72};
inline constexpr MemKind Spherepackfactory{MemCategory::Spherepackfactory, 73764};
inline constexpr MemKind Skeleton{MemCategory::Skeleton, 28};
inline constexpr MemKind Animation{MemCategory::Animation, 52};
inline constexpr MemKind Collisionrepresentation{MemCategory::Collisionrepresentation, 32};
inline constexpr MemKind E3d_animationsystem{MemCategory::E3d_animationsystem, 8};
inline constexpr MemKind Collisionzone{MemCategory::Collisionzone, 960};
inline constexpr MemKind Portalmembership{MemCategory::Portalmembership, 72};
inline constexpr MemKind Flatfile{MemCategory::Flatfile, 36};
inline constexpr MemKind Bonetemplatefactory{MemCategory::Bonetemplatefactory, 24};
inline constexpr MemKind Videofactory{MemCategory::Videofactory, 12};
inline constexpr MemKind Texturefactory{MemCategory::Texturefactory, 21020};
inline constexpr MemKind Shaderfactory{MemCategory::Shaderfactory, 1084};
inline constexpr MemKind Texturestagefactory{MemCategory::Texturestagefactory, 28};
inline constexpr MemKind Renderstatefactory{MemCategory::Renderstatefactory, 24};
inline constexpr MemKind Lightingpropertiesfactory{MemCategory::Lightingpropertiesfactory, 24};
inline constexpr MemKind Animfactory{MemCategory::Animfactory, 24};
// MyPool builds its material pool with this category and the same 164, and does likewise for
// Texture with 108 and Custommaterial with 56. The numbers are written out in both places, so a
// change to one of them has to be made in the other too.
inline constexpr MemKind Material{MemCategory::Material, 164};
// Differs from AsciiDatabase below only in the case of one letter. This one records an object of
// 56 bytes, the other a buffer counted per byte, and they belong to different categories.
inline constexpr MemKind Asciidatabase{MemCategory::Asciidatabase, 56};
inline constexpr MemKind Dynamicmeshunlitvertex{MemCategory::Dynamicmeshunlitvertex, 5980};
inline constexpr MemKind Meshsystemaabv{MemCategory::Meshsystemaabv, 44};
inline constexpr MemKind Portalregion{MemCategory::Portalregion, 296};
inline constexpr MemKind Meshitem{MemCategory::Meshitem, 188};
inline constexpr MemKind Convexhull{MemCategory::Convexhull, 52};
inline constexpr MemKind Custommaterial{MemCategory::Custommaterial, 56};
inline constexpr MemKind Meshstate{MemCategory::Meshstate, 32};
inline constexpr MemKind Joltcamera{MemCategory::Joltcamera, 28};
inline constexpr MemKind Texturestage{MemCategory::Texturestage, 120};
inline constexpr MemKind Texgen{MemCategory::Texgen, 216};
inline constexpr MemKind Renderstate{MemCategory::Renderstate, 64};
inline constexpr MemKind Texture{MemCategory::Texture, 108};
inline constexpr MemKind Vertexbuffer{MemCategory::Vertexbuffer, 60};
inline constexpr MemKind Meshfacecache{MemCategory::Meshfacecache, 104};
inline constexpr MemKind Meshfacecache_ptr{MemCategory::Meshfacecache_ptr, 4};
// The seven Vertexpool kinds all record 48 bytes. They stay separate because the category decides
// the report line, which lets the report show them apart.
inline constexpr MemKind Vertexpool_litvertex{MemCategory::Vertexpool_litvertex, 48};
inline constexpr MemKind Vertexpool_unlitvertex{MemCategory::Vertexpool_unlitvertex, 48};
inline constexpr MemKind Vertexpool_deformvertex{MemCategory::Vertexpool_deformvertex, 48};
inline constexpr MemKind Vertexpool_fatdeformvertex{MemCategory::Vertexpool_fatdeformvertex, 48};
inline constexpr MemKind Vertexpool_thinvertex{MemCategory::Vertexpool_thinvertex, 48};
inline constexpr MemKind Vertexpool_rawvertex{MemCategory::Vertexpool_rawvertex, 48};
inline constexpr MemKind Vertexpool_fatvertex{MemCategory::Vertexpool_fatvertex, 48};
inline constexpr MemKind Meshsection_ptr{MemCategory::Meshsection_ptr, 4};
inline constexpr MemKind Fload{MemCategory::Fload, 168};
inline constexpr MemKind Allocator{MemCategory::Allocator, 24};
inline constexpr MemKind Mesh_ptr{MemCategory::Mesh_ptr, 4};
inline constexpr MemKind Portalsystem{MemCategory::Portalsystem, 1456};
inline constexpr MemKind Meshsystemaabb{MemCategory::Meshsystemaabb, 136};
inline constexpr MemKind Meshaabb{MemCategory::Meshaabb, 48};
inline constexpr MemKind TriList{MemCategory::TriList, 32};
inline constexpr MemKind SpriteTriList{MemCategory::SpriteTriList, 24};
inline constexpr MemKind EffectSpool{MemCategory::EffectSpool, 3120};
inline constexpr MemKind AnimTransform{MemCategory::AnimTransform, 80};

// Zero-filled buffers, counted byte by byte.
inline constexpr MemKind Char{MemCategory::Char, 1};
// AllocZeroed takes just the category from the kind it gets and passes an element size of 1
// itself, so the count of such a block is its length in bytes.
inline constexpr MemKind UserData{MemCategory::UserData, 1};
inline constexpr MemKind AsciiDatabase{MemCategory::AsciiDatabase, 1};
// The default kind of AllocZeroed, so buffers whose caller names no kind gather in this category.
// A request for 4096 bytes adds 4096 to count and to total, but 1 to allocations.
inline constexpr MemKind VertexBufferReferenceBuffer{MemCategory::VertexBufferReferenceBuffer, 1};
inline constexpr MemKind EffectExecuteBuffer{MemCategory::EffectExecuteBuffer, 1};
inline constexpr MemKind EffectorExecuteBuffer{MemCategory::EffectorExecuteBuffer, 1};

}  // namespace memkind
