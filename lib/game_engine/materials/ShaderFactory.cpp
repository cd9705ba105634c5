/*
 * Creates vertex and pixel shaders on first request, keeps them by name, and supplies the
 * engine-wide values their programs read. A lookup answers from its map or asks the CgBinding base
 * for a program, and stores the outcome either way. VertexShader::Apply passes the factory along
 * when uniforms are set, and GetBindValue answers by type number from the render core or hands the
 * request to the material's own binder. Computed values live in values_, one slot per type, so the
 * next call for a type overwrites what an earlier pointer shows.
 */
#include "game_engine/materials/ShaderFactory.h"

#include <strings.h>

#include "core/math/Matrix.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "platform/device/ShaderRuntime.h"

namespace engine3d {

namespace {

// Transposed copy of a row-major matrix.
void Transposed(const Matrix& m, float out[16]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[c * 4 + r] = m.m[r][c];
        }
    }
}

// Determinant of the 3x3 matrix left when one row and one column are struck out. The target row i
// advances only past kept rows and j only on kept columns, so row 1, col 2 gathers rows 0, 2, 3
// and columns 0, 1, 3.
float Minor(const Matrix& a, int row, int col) {
    float m[3][3];
    for (int r = 0, i = 0; r < 4; ++r) {
        if (r == row) {
            continue;
        }
        for (int c = 0, j = 0; c < 4; ++c) {
            if (c != col) {
                m[i][j++] = a.m[r][c];
            }
        }
        ++i;
    }
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cofactors over the determinant (the inverse transpose), transposed like
// every matrix handed to a program.
void InverseTransposeTransposed(const Matrix& a, float out[16]) {
    float cof[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            cof[r][c] = ((r + c) % 2 == 0 ? 1.0f : -1.0f) * Minor(a, r, c);
        }
    }
    float det = 0;
    for (int c = 0; c < 4; ++c) {
        det += a.m[0][c] * cof[0][c];
    }
    // A singular matrix has no inverse; scale 0 then yields an all-zero result instead of a
    // division by zero.
    const float scale = det != 0.0f ? 1.0f / det : 0.0f;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Transposing the inverse transpose gives the plain inverse in row order: for a
            // translation of 5 in m[3][0], cof[0][3] is -5 and goes to out[12].
            out[c * 4 + r] = cof[r][c] * scale;
        }
    }
}

bool IsDecalProgram(const char* name) {
    return strcasecmp(name, "decal.cg") == 0 || strcasecmp(name, "animated_decal.cg") == 0;
}

bool CompilesInMode(int mode) {
    return mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 7 || mode == 8;
}

}  // namespace

bool VertexShader::Apply(Material* material, void* renderItem) {
    if (program == nullptr || program->program == nullptr) {
        return false;
    }
    // Uniforms are set before the program is bound. A missing runtime only skips the binding; the
    // answer is still true.
    program->SetUniforms(factory, material, renderItem);
    if (factory.GetRuntime() != nullptr) {
        (void)factory.GetRuntime()->Bind(platform::device::ShaderProfile::kVertex,
                                         program->program.get());
    }
    return true;
}

ShaderFactory::ShaderFactory(const ShaderLinks& links)
    : CgBinding(links.runtime, links.files), links_(links) {}

ShaderFactory::~ShaderFactory() {
    // The shaders hold plain pointers, so their programs are released through the base class here,
    // while the maps and the base still exist.
    for (auto& [name, shader] : vertexShaders_) {
        if (shader->program != nullptr) {
            (void)ReleaseVertexShader(shader->program);
        }
    }
    for (auto& [name, shader] : pixelShaders_) {
        if (shader->program != nullptr) {
            (void)ReleasePixelShader(shader->program);
        }
    }
}

VertexShader* ShaderFactory::LocateVertexShader(StringRef name, int32_t vertexFormat) {
    // The name alone is the key: a later request with another vertexFormat gets the shader made
    // for the first one.
    auto it = vertexShaders_.find(name);
    if (it != vertexShaders_.end()) {
        return it->second.get();
    }
    // Without a mesh list the mode is 0, which CompilesInMode refuses, as it does 3 and 6.
    const int mode = links_.meshList != nullptr ? links_.meshList->GetRenderMode() : 0;
    const bool compile = !IsDecalProgram(name.c_str()) && CompilesInMode(mode);
    platform::device::Device* device = links_.core != nullptr ? links_.core->GetDevice() : nullptr;
    VertexProgram* program = CreateVertexShader(name.c_str(), vertexFormat, device, compile);
    if (program == nullptr) {
        Engine3dLog("VertexShader::VertexShader: VertexShader Failed: %s\n",
                    GetLastMessage().c_str());
    }
    auto& slot = vertexShaders_[name];
    slot = std::make_unique<VertexShader>(name, *this, program);
    return slot.get();
}

PixelShader* ShaderFactory::LocatePixelShader(StringRef name) {
    auto it = pixelShaders_.find(name);
    if (it != pixelShaders_.end()) {
        return it->second.get();
    }
    PixelProgram* program = CreatePixelShader(name.c_str());
    if (program == nullptr) {
        Engine3dLog("PixelShader::PixelShader: PixelShader Failed: %s\n", GetLastMessage().c_str());
    }
    auto& slot = pixelShaders_[name];
    slot = std::make_unique<PixelShader>(name, *this, program);
    return slot.get();
}

bool ShaderFactory::CanBind(int32_t t) {
    // These are exactly the types GetBindValue has a case for; a new case there needs its number
    // here too.
    return t == 1 || t == 2 || t == 5 || t == 7 || t == 8 || t == 11 || t == 13 || t == 17 ||
           t == 47;
}

const float* ShaderFactory::GetBindValue(int32_t type, Material* material, void* renderItem) {
    if (type < 0 || type >= int32_t(values_.size())) {
        return nullptr;
    }
    float* out = values_[size_t(type)].data();
    RenderCore* core = links_.core;
    Matrix identity;
    identity.SetIdentity();
    switch (type) {
        case 1:
        case 2: {
            const Matrix* world = core != nullptr ? core->GetWorldTransform() : nullptr;
            const Matrix& w = world != nullptr ? *world : identity;
            if (type == 1) {
                Transposed(w, out);
            } else {
                InverseTransposeTransposed(w, out);
            }
            return out;
        }
        case 5:
            Transposed(core != nullptr ? core->GetWorldViewProjection() : identity, out);
            return out;
        case 7: {
            const Vector3d eye = core != nullptr ? core->GetEye() : Vector3d{};
            out[0] = eye.x;
            out[1] = eye.y;
            out[2] = eye.z;
            out[3] = 1.0f;
            return out;
        }
        case 8:
        case 13:
        case 47: {
            if (material == nullptr || material->userData == nullptr) {
                return nullptr;
            }
            // The cast is unchecked, so a material asked for one of these types must keep a
            // CgBinding in userData.
            auto* binder = static_cast<CgBinding*>(material->userData);
            return binder->GetBindValue(type, material, renderItem);
        }
        case 11:
            out[0] = 1.0f;
            out[1] = out[2] = out[3] = 0.0f;
            return out;
        case 17: {
            const float time = core != nullptr ? core->GetAccumulatedTime() : 0.0f;
            out[0] = out[1] = out[2] = out[3] = time;
            return out;
        }
        default:
            return nullptr;
    }
}

}  // namespace engine3d
