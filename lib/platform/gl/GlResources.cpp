/*
 * Keeps a memory copy of colour texture levels and of buffers beside their GL objects, and moves
 * data between the two around locks. A lock hands out a pointer into the copy, and the unlock
 * sends the bytes to GL unless the lock was read-only. GlName owns one GL object and checks the
 * shared life flag before deleting it, so it may be destroyed after the context. Surfaces share
 * their texture's GlName, which keeps the GL texture until its last holder is gone. The GL calls
 * expect the context to be current.
 */
#include "platform/gl/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/gl/GlFormats.h"

namespace platform::device {

namespace {
// One decoder serves all surfaces. While it is null, decoded levels cannot be uploaded.
DxtDecoder gDxtDecoder = nullptr;
}

void InstallDxtDecoder(DxtDecoder decoder) {
    gDxtDecoder = decoder;
}

DxtDecoder InstalledDxtDecoder() {
    return gDxtDecoder;
}

namespace {
// Counts names actually handed to glDelete calls; those that went with their context are not
// included.
uint64_t gDeletedNames = 0;
}  // namespace

uint64_t DeletedGlNames() {
    return gDeletedNames;
}

GlName::GlName(GlNameKind kind, GlLife life) : kind_(kind), life_(std::move(life)) {
    GLuint n = 0;
    switch (kind_) {
        case GlNameKind::kTexture:
            glGenTextures(1, &n);
            break;
        case GlNameKind::kRenderbuffer:
            glGenRenderbuffers(1, &n);
            break;
        case GlNameKind::kBuffer:
            glGenBuffers(1, &n);
            break;
    }
    name_ = n;
}

GlName::~GlName() {
    if (!life_ || !*life_) {
        return;  // the context went first and took its objects with it
    }
    ++gDeletedNames;
    GLuint n = name_;
    switch (kind_) {
        case GlNameKind::kTexture:
            glDeleteTextures(1, &n);
            break;
        case GlNameKind::kRenderbuffer:
            glDeleteRenderbuffers(1, &n);
            break;
        case GlNameKind::kBuffer:
            glDeleteBuffers(1, &n);
            break;
    }
}

GlSurface::GlSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, Pool pool,
                     std::shared_ptr<GlName> texture, uint32_t level, ResourceType owner,
                     bool decoded)
    : SurfaceMemory(width, height, format, usage, pool, (usage & usage::kDepthStencil) == 0),
      owner_(owner),
      texture_(std::move(texture)),
      level_(level),
      decoded_(decoded) {}

HResult GlSurface::LockRect(LockedRect& out, const Rect* rect, uint32_t flags) {
    size_t offset = 0;
    if (IsDepth() || !CanLock(rect, offset)) {
        return result::kInvalidCall;
    }
    // GL may have drawn here since the copy was last filled. The unlock sends the whole level,
    // even after a lock of a small rectangle, so without this read the texels outside it would go
    // back to an old state.
    if ((desc_.usage & usage::kRenderTarget) != 0) {
        Download();
    }
    lockedReadOnly_ = (flags & lock::kReadOnly) != 0;
    return Lock(out, offset);
}

HResult GlSurface::UnlockRect() {
    if (!Unlock()) {
        return result::kInvalidCall;
    }
    // A read-only lock changed nothing, so the upload is spared.
    if (!lockedReadOnly_) {
        Upload();
    }
    return result::kOk;
}

// Binds the texture and returns the target that names this image, or 0 when there is nothing to
// transfer: no texture, a dead context, no memory copy or a format without GL storage. Binding a
// cube takes GL_TEXTURE_CUBE_MAP, but image calls take a single face: face 2 gives
// GL_TEXTURE_CUBE_MAP_POSITIVE_X + 2, the positive Y side. The texture stays bound on the active
// unit.
uint32_t GlSurface::BindImage(GlFormat& g) const {
    if (!texture_ || !texture_->Alive() || bytes_.empty()) {
        return 0;
    }
    g = GlFormatOf(desc_.format);
    if (g.internalFormat == 0) {
        return 0;
    }
    glBindTexture(face_ < 0 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, texture_->Get());
    return face_ < 0 ? GL_TEXTURE_2D : GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face_);
}

void GlSurface::Download() {
    GlFormat g;
    const GLenum image = BindImage(g);
    if (image == 0) {
        return;
    }
    // GL pads rows to 4 bytes by default, which would shift the rows of narrow 8- and 16-bit
    // levels against the tightly packed copy.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (g.compressed) {
        glGetCompressedTexImage(image, GLint(level_), bytes_.data());
    } else {
        glGetTexImage(image, GLint(level_), g.format, g.type, bytes_.data());
    }
}

void GlSurface::Upload() {
    GlFormat g;
    const GLenum image = BindImage(g);
    if (image == 0) {
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pixel store settings are context state, so a row length left by other code would skew this
    // upload; 0 means the rows are as long as the image is wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Must come before the compressed case: a decoded level still has a DXT format, so
    // g.compressed is true, but its GL storage is plain RGBA8.
    if (decoded_) {
        // Four bytes per texel whatever the source blocks: 64 x 64 needs 16384 bytes.
        std::vector<uint8_t> rgba(size_t(desc_.width) * desc_.height * 4);
        if (gDxtDecoder == nullptr || !gDxtDecoder(desc_.format, bytes_.data(), bytes_.size(),
                                                   desc_.width, desc_.height, rgba.data())) {
            return;  // the level keeps its last good texels
        }
        glTexSubImage2D(image, GLint(level_), 0, 0, GLsizei(desc_.width), GLsizei(desc_.height),
                        GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else if (g.compressed) {
        glCompressedTexSubImage2D(image, GLint(level_), 0, 0, GLsizei(desc_.width),
                                  GLsizei(desc_.height), g.internalFormat, GLsizei(bytes_.size()),
                                  bytes_.data());
    } else {
        glTexSubImage2D(image, GLint(level_), 0, 0, GLsizei(desc_.width), GLsizei(desc_.height),
                        g.format, g.type, bytes_.data());
    }
}

// Allocates each level in GL, wraps it in a GlSurface and then fills it. The surfaces share name_,
// so a level held by a caller keeps the GL texture after this object is gone.
GlTexture::GlTexture(GlLife life, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     uint32_t format, Pool pool, bool decodeDxt)
    : name_(std::make_shared<GlName>(GlNameKind::kTexture, std::move(life))), format_(format) {
    const bool depth = (usage & usage::kDepthStencil) != 0;
    const GlFormat g = GlFormatOf(format);
    glBindTexture(GL_TEXTURE_2D, name_->Get());
    ForEachLevel(width, height, levels, [&](uint32_t i, uint32_t w, uint32_t h) {
        // Tested first, as GlFormatOf knows no depth format. All of them, D16 included, get the
        // same storage of 24 depth and 8 stencil bits.
        if (depth) {
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_DEPTH24_STENCIL8, GLsizei(w), GLsizei(h), 0,
                         GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        } else if (decodeDxt) {
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, nullptr);
        } else if (g.compressed) {
            // The byte count has to match the block layout exactly: a 16 x 16 DXT1 level is 4 x 4
            // blocks of 8 bytes, 128 in all.
            std::vector<uint8_t> zero(size_t(fmt::LevelPitch(format, w)) *
                                      fmt::LevelRows(format, h));
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), g.internalFormat, GLsizei(w),
                                   GLsizei(h), 0, GLsizei(zero.size()), zero.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(g.internalFormat), GLsizei(w), GLsizei(h),
                         0, g.format, g.type, nullptr);
        }
        levels_.push_back(std::make_shared<GlSurface>(w, h, format, usage, pool, name_, i,
                                                      ResourceType::kTexture, decodeDxt));
    });
    if (!depth) {
        // Uncompressed levels start as zero texels, as their memory copies do.
        for (auto& level : levels_) {
            // Natively compressed levels were given zero blocks when allocated. The others,
            // decoded DXT among them, were allocated without data and hold undefined texels until
            // this upload.
            if (!g.compressed || decodeDxt) {
                level->Upload();
            }
        }
    }
    // GL expects a full mipmap chain by default and treats a shorter one as incomplete under a
    // mipmapping filter. A 256 x 256 texture with 3 levels gets a maximum of 2, so only 256, 128
    // and 64 are asked for.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels_.size() - 1));
    if (g.swizzle[0] != 0) {
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, g.swizzle);
    }
}

GlCubeTexture::GlCubeTexture(GlLife life, uint32_t edge, uint32_t levels, uint32_t usage,
                             uint32_t format, Pool pool)
    : name_(std::make_shared<GlName>(GlNameKind::kTexture, std::move(life))) {
    const GlFormat g = GlFormatOf(format);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name_->Get());
    // GL numbers the face targets in a row from positive X, so the loop index serves as target
    // offset, as index into faces_ and as the surface's face.
    for (int face = 0; face < 6; ++face) {
        const GLenum image = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        ForEachLevel(edge, edge, levels, [&](uint32_t i, uint32_t e, uint32_t) {
            if (g.compressed) {
                std::vector<uint8_t> zero(size_t(fmt::LevelPitch(format, e)) *
                                          fmt::LevelRows(format, e));
                glCompressedTexImage2D(image, GLint(i), g.internalFormat, GLsizei(e), GLsizei(e), 0,
                                       GLsizei(zero.size()), zero.data());
            } else {
                glTexImage2D(image, GLint(i), GLint(g.internalFormat), GLsizei(e), GLsizei(e), 0,
                             g.format, g.type, nullptr);
            }
            auto surface = std::make_shared<GlSurface>(e, e, format, usage, pool, name_, i,
                                                       ResourceType::kCubeTexture);
            // BindImage picks the cube side from this number, so it has to be set before the
            // upload.
            surface->SetCubeFace(face);
            if (!g.compressed) {
                surface->Upload();
            }
            faces_[face].push_back(std::move(surface));
        });
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, name_->Get());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, GLint(faces_[0].size() - 1));
    if (g.swizzle[0] != 0) {
        glTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_SWIZZLE_RGBA, g.swizzle);
    }
}

// The unsigned cast lets one comparison reject any face outside 0 to 5. The pointer is borrowed
// from faces_ and is null for a bad face or level.
GlSurface* GlCubeTexture::Face(CubeFace face, uint32_t level) const {
    const auto f = uint32_t(face);
    return f < 6 && level < faces_[f].size() ? faces_[f][level].get() : nullptr;
}

HResult GlCubeTexture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const {
    // All six faces are built with the same edge, format and level count, so one of them can
    // answer for the level.
    GlSurface* surface = Face(CubeFace::kPositiveX, level);
    if (surface == nullptr) {
        return result::kInvalidCall;
    }
    const HResult hr = surface->GetDesc(out);
    out.type = ResourceType::kCubeTexture;
    return hr;
}

// Shares ownership, unlike Face, so the surface can outlive the cube texture.
std::shared_ptr<Surface> GlCubeTexture::GetCubeMapSurface(CubeFace face, uint32_t level) {
    const auto f = uint32_t(face);
    return f < 6 && level < faces_[f].size() ? faces_[f][level] : nullptr;
}

HResult GlCubeTexture::LockFace(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect,
                                uint32_t flags) {
    GlSurface* surface = Face(face, level);
    return surface != nullptr ? surface->LockRect(out, rect, flags) : result::kInvalidCall;
}

HResult GlCubeTexture::UnlockFace(CubeFace face, uint32_t level) {
    GlSurface* surface = Face(face, level);
    return surface != nullptr ? surface->UnlockRect() : result::kInvalidCall;
}

// The byte vector starts as zeros and is sent at once, so the copy and the GL buffer agree before
// the first lock.
GlBuffer::GlBuffer(GlLife life, uint32_t target, uint32_t length, uint32_t usage)
    : name_(GlNameKind::kBuffer, std::move(life)), target_(target), bytes_(length) {
    glBindBuffer(target_, name_.Get());
    glBufferData(target_, GLsizeiptr(length), bytes_.data(),
                 (usage & usage::kDynamic) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

// Only one lock may be open at a time. The pointer handed out goes straight into bytes_, and GL
// sees the changes only at UnlockBytes.
HResult GlBuffer::LockBytes(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
    if (data == nullptr || locked_ || !ValidLockRange(bytes_.size(), offset, size)) {
        return result::kInvalidCall;
    }
    locked_ = true;
    readOnly_ = (flags & lock::kReadOnly) != 0;
    lockOffset_ = offset;
    // Size 0 means up to the end: offset 40 in a buffer of 100 bytes locks 60. The range check
    // above keeps the subtraction from wrapping.
    lockSize_ = size != 0 ? size : uint32_t(bytes_.size()) - offset;
    *data = bytes_.data() + offset;
    return result::kOk;
}

HResult GlBuffer::UnlockBytes() {
    if (!locked_) {
        return result::kInvalidCall;
    }
    locked_ = false;
    // Only the locked range is sent, so writes outside it never reach GL. With the context gone
    // the unlock still succeeds and just the memory copy is changed.
    if (!readOnly_ && lockSize_ != 0 && name_.Alive()) {
        glBindBuffer(target_, name_.Get());
        glBufferSubData(target_, GLintptr(lockOffset_), GLsizeiptr(lockSize_),
                        bytes_.data() + lockOffset_);
    }
    return result::kOk;
}

}  // namespace platform::device
