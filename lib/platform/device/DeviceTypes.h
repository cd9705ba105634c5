/*
 * Supplies the numbers and plain records that callers and device backends exchange, with no state
 * of its own. State numbers serve as array indices elsewhere, bounded by the kCount values, while
 * usage, lock, clear and create values are bits to be combined. A call reports through an HResult,
 * and its data travels in the records below. The records are aggregates with default values, so
 * they can be filled in by position, and reordering their members would silently change such code.
 */
#pragma once
#include <cstdint>

// Values and records of the device interface.  The numbers are those of the
// Direct3D 8 interface the renderer was designed against, so state tables and
// flag words written as numbers keep their meaning on every backend.
namespace platform::device {

using HResult = uint32_t;

namespace result {
// Each failure code below has the top bit set, which is what Failed tests, so a new failure code
// needs that bit too.
constexpr HResult kOk = 0;
constexpr HResult kFail = 0x80004005;
constexpr HResult kOutOfMemory = 0x8007000E;
constexpr HResult kWrongTextureFormat = 0x88760818;
constexpr HResult kDriverInternalError = 0x88760827;
constexpr HResult kNotFound = 0x88760866;
constexpr HResult kMoreData = 0x88760867;
constexpr HResult kDeviceLost = 0x88760868;
constexpr HResult kDeviceNotReset = 0x88760869;
constexpr HResult kNotAvailable = 0x8876086A;
constexpr HResult kInvalidDevice = 0x88760865;
constexpr HResult kInvalidCall = 0x8876086C;
constexpr HResult kOutOfVideoMemory = 0x8876017C;
}  // namespace result

// Looks at the top bit alone: 0x8876086C gives true, 0 gives false. A nonzero code with that bit
// clear would count as success, so compare with kOk where the exact code matters.
inline bool Failed(HResult hr) {
    return (hr & 0x80000000u) != 0;
}
inline bool Succeeded(HResult hr) {
    return !Failed(hr);
}

namespace rs {  // render states
// The numbering has gaps, such as 10 to 13, and a number in a gap still passes a plain bounds
// check against kCount. kWrap0 starts a run of eight, 128 to 135, one for each texture coordinate
// set.
constexpr uint32_t kZEnable = 7, kFillMode = 8, kShadeMode = 9, kZWriteEnable = 14,
                   kAlphaTestEnable = 15, kLastPixel = 16, kSrcBlend = 19, kDestBlend = 20,
                   kCullMode = 22, kZFunc = 23, kAlphaRef = 24, kAlphaFunc = 25, kDitherEnable = 26,
                   kAlphaBlendEnable = 27, kFogEnable = 28, kSpecularEnable = 29, kFogColor = 34,
                   kFogTableMode = 35, kFogStart = 36, kFogEnd = 37, kFogDensity = 38, kZBias = 47,
                   kRangeFogEnable = 48, kStencilEnable = 52, kStencilFail = 53, kStencilZFail = 54,
                   kStencilPass = 55, kStencilFunc = 56, kStencilRef = 57, kStencilMask = 58,
                   kStencilWriteMask = 59, kTextureFactor = 60, kWrap0 = 128, kClipping = 136,
                   kLighting = 137, kAmbient = 139, kFogVertexMode = 140, kColorVertex = 141,
                   kLocalViewer = 142, kNormalizeNormals = 143, kDiffuseMaterialSource = 145,
                   kSpecularMaterialSource = 146, kAmbientMaterialSource = 147,
                   kEmissiveMaterialSource = 148, kVertexBlend = 151, kClipPlaneEnable = 152,
                   kPointSize = 154, kPointSizeMin = 155, kPointSpriteEnable = 156,
                   kPointScaleEnable = 157, kPointScaleA = 158, kPointScaleB = 159,
                   kPointScaleC = 160, kMultisampleAntialias = 161, kPointSizeMax = 166,
                   kIndexedVertexBlendEnable = 167, kColorWriteEnable = 168, kTweenFactor = 170,
                   kBlendOp = 171;
// Used as an exclusive bound: MirroredDevice::GetRenderState refuses 176 and above before it
// indexes its table. A state added above has to stay below this number.
constexpr uint32_t kCount = 176;  // one past the highest state
}  // namespace rs

namespace tss {  // texture stage states
// Addressing and filtering are set per stage here, next to the blend operations, because Direct3D
// 8 has no separate sampler states.
constexpr uint32_t kColorOp = 1, kColorArg1 = 2, kColorArg2 = 3, kAlphaOp = 4, kAlphaArg1 = 5,
                   kAlphaArg2 = 6, kBumpEnvMat00 = 7, kBumpEnvMat01 = 8, kBumpEnvMat10 = 9,
                   kBumpEnvMat11 = 10, kTexCoordIndex = 11, kAddressU = 13, kAddressV = 14,
                   kBorderColor = 15, kMagFilter = 16, kMinFilter = 17, kMipFilter = 18,
                   kMipMapLodBias = 19, kMaxMipLevel = 20, kMaxAnisotropy = 21, kBumpEnvLScale = 22,
                   kBumpEnvLOffset = 23, kTextureTransformFlags = 24, kAddressW = 25,
                   kColorArg0 = 26, kAlphaArg0 = 27, kResultArg = 28;
// One past kResultArg, the highest type. With kStages it bounds the two-dimensional lookup
// [stage][type], so both must be checked before indexing.
constexpr uint32_t kCount = 29;
constexpr uint32_t kStages = 8;
}  // namespace tss

namespace ts {  // transform states
// Two of these are bases to add an index to: the texture matrix of stage 3 is 16 + 3 = 19, and
// world matrix 2 for vertex blending is 256 + 2 = 258.
constexpr uint32_t kView = 2, kProjection = 3, kTexture0 = 16, kWorld = 256;
}

namespace fmt {  // surface formats
// The last three describe buffers, not images; RecordingDevice::CreateIndexBuffer accepts kIndex16
// and kIndex32 and refuses other formats.
constexpr uint32_t kUnknown = 0, kR8G8B8 = 20, kA8R8G8B8 = 21, kX8R8G8B8 = 22, kR5G6B5 = 23,
                   kX1R5G5B5 = 24, kA1R5G5B5 = 25, kA4R4G4B4 = 26, kA8 = 28, kX4R4G4B4 = 30,
                   kP8 = 41, kL8 = 50, kA8L8 = 51, kD16Lockable = 70, kD32 = 71, kD15S1 = 73,
                   kD24S8 = 75, kD24X8 = 77, kD24X4S4 = 79, kD16 = 80, kVertexData = 100,
                   kIndex16 = 101, kIndex32 = 102;
// The first character sits in the lowest byte: 0x44 'D', 0x58 'X', 0x54 'T', 0x31 '1'. The three
// codes therefore differ only in their top byte.
constexpr uint32_t kDxt1 = 0x31545844;  // 'DXT1'
constexpr uint32_t kDxt3 = 0x33545844;
constexpr uint32_t kDxt5 = 0x35545844;
// Bytes per texel for uncompressed formats, 0 for block-compressed and unknown ones.
uint32_t BytesPerPixel(uint32_t format);
bool IsCompressed(uint32_t format);
// Bytes from one row of a level to the next (a row of 4 x 4 blocks when
// compressed), and how many such rows a level of that height has.
uint32_t LevelPitch(uint32_t format, uint32_t width);
uint32_t LevelRows(uint32_t format, uint32_t height);
}  // namespace fmt

// In Direct3D, kDefault resources have to be released before a device reset, while kManaged ones
// survive it.
enum class Pool : uint32_t { kDefault = 0, kManaged = 1, kSystemMem = 2, kScratch = 3 };

namespace usage {
constexpr uint32_t kRenderTarget = 0x1, kDepthStencil = 0x2, kWriteOnly = 0x8,
                   kSoftwareProcessing = 0x10, kDoNotClip = 0x20, kPoints = 0x40, kDynamic = 0x200;
}
namespace lock {
// kDiscard gives up the old contents of a dynamic buffer, and kNoOverwrite promises to leave alone
// data that earlier draws may still read. Breaking that promise can corrupt those draws.
constexpr uint32_t kReadOnly = 0x10, kNoSysLock = 0x800, kNoOverwrite = 0x1000, kDiscard = 0x2000,
                   kNoDirtyUpdate = 0x8000;
}
namespace fvf {
// kXyz and kXyzRhw are alternatives, the second for vertices already in screen space. The kTex
// values are a count held in a bit field, not flags: 0x100 | 0x200 would mean three coordinate
// sets.
constexpr uint32_t kXyz = 0x2, kXyzRhw = 0x4, kNormal = 0x10, kPSize = 0x20, kDiffuse = 0x40,
                   kSpecular = 0x80, kTex1 = 0x100, kTex2 = 0x200;
// The last blend weight of the vertex holds four matrix indices, one byte each.
constexpr uint32_t kLastBetaUByte4 = 0x1000;
}  // namespace fvf
namespace clear {
constexpr uint32_t kTarget = 1, kZBuffer = 2, kStencil = 4;
}
namespace create {
// The three vertex processing bits exclude one another; Direct3D 8 expects exactly one of them
// when a device is created.
constexpr uint32_t kFpuPreserve = 0x2, kMultithreaded = 0x4, kPureDevice = 0x10,
                   kSoftwareVertexProcessing = 0x20, kHardwareVertexProcessing = 0x40,
                   kMixedVertexProcessing = 0x80;
}
namespace caps {
constexpr uint32_t kDevHwTransformAndLight = 0x10000;  // DevCaps
constexpr uint32_t kCaps2CanRenderWindowed = 0x80000;  // Caps2
}  // namespace caps

// Draw calls count primitives, not vertices. Ten triangles take 30 vertices as a list, but 12 as a
// strip or fan.
enum class PrimitiveType : uint32_t {
    kPointList = 1,
    kLineList = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
};
enum class DeviceType : uint32_t { kHal = 1, kRef = 2, kSw = 3 };
enum class ResourceType : uint32_t {
    kSurface = 1,
    kVolume = 2,
    kTexture = 3,
    kVolumeTexture = 4,
    kCubeTexture = 5,
    kVertexBuffer = 6,
    kIndexBuffer = 7,
};
enum class LightType : uint32_t { kPoint = 1, kSpot = 2, kDirectional = 3 };
enum class SwapEffect : uint32_t { kDiscard = 1, kFlip = 2, kCopy = 3, kCopyVsync = 4 };

constexpr uint32_t kPresentIntervalImmediate = 0x80000000;
constexpr uint32_t kSdkVersion = 220;

// The default is all zeros, not identity, so a matrix must be filled before use. Comparison is by
// float value: 0 equals -0, and a matrix holding a NaN is unequal even to itself.
struct DeviceMatrix {
    float m[4][4] = {};
    bool operator==(const DeviceMatrix&) const = default;
};
struct DeviceVector {
    float x = 0, y = 0, z = 0;
    bool operator==(const DeviceVector&) const = default;
};
struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
    bool operator==(const Viewport&) const = default;
};

// The default is directional with a zero direction, so a caller has to set the direction as well
// as the colours. Theta and phi are the inner and outer cone angles of a spot light, in radians.
struct Light {
    LightType type = LightType::kDirectional;
    ColorValue diffuse, specular, ambient;
    DeviceVector position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};

// Ambient comes before specular here but after it in Light, so a positional initialiser cannot be
// carried over from one to the other.
struct MaterialRecord {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const MaterialRecord&) const = default;
};

// The zero default maps every level to black. An unchanged picture needs entry i to be i * 257,
// which takes 255 to 65535.
struct GammaRamp {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0, format = fmt::kUnknown;
    bool operator==(const DisplayMode&) const = default;
};

struct AdapterIdentifier {
    char driver[512] = {};
    char description[512] = {};
    uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
};

// The defaults are usable limits with no optional feature bits and no shader versions.
// RecordingDevice enforces the texture sizes on creation; a size equal to the limit is still
// allowed.
struct Caps {
    DeviceType deviceType = DeviceType::kHal;
    uint32_t adapterOrdinal = 0;
    uint32_t caps = 0, caps2 = 0, caps3 = 0;
    uint32_t devCaps = 0;
    uint32_t maxTextureWidth = 2048, maxTextureHeight = 2048;
    uint32_t maxActiveLights = 8, maxSimultaneousTextures = 4, maxTextureBlendStages = 8;
    uint32_t maxPrimitiveCount = 0xFFFFF, maxVertexIndex = 0xFFFFF, maxStreams = 16;
    uint32_t vertexShaderVersion = 0, pixelShaderVersion = 0;
};

// The defaults cannot be used as they are, since the size is zero. A kUnknown back buffer format
// makes RecordingDevice take the display's format, and it reads autoDepthStencilFormat only when
// enableAutoDepthStencil is set.
struct PresentParameters {
    uint32_t backBufferWidth = 0, backBufferHeight = 0, backBufferFormat = fmt::kUnknown;
    uint32_t backBufferCount = 0, multiSampleType = 0;
    SwapEffect swapEffect = SwapEffect::kDiscard;
    void* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    uint32_t autoDepthStencilFormat = fmt::kUnknown;
    uint32_t flags = 0, fullScreenRefreshRate = 0, fullScreenPresentationInterval = 0;
};

// The parameters the tools and tests draw with: a windowed X8R8G8B8 back
// buffer of the size with a D24S8 depth buffer, presented at once.
PresentParameters WindowedParameters(uint32_t width, uint32_t height);

struct SurfaceDesc {
    uint32_t format = fmt::kUnknown;
    ResourceType type = ResourceType::kSurface;
    uint32_t usage = 0;
    Pool pool = Pool::kDefault;
    uint32_t size = 0, width = 0, height = 0;
};

// Step from row to row by pitch, in bytes, not by width times texel size, because rows may be
// padded. The pointer holds only until the surface is unlocked.
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace platform::device
