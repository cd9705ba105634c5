// The GL device's state calls and draws: each draw turns the mirrored
// Direct3D state into programs, uniforms, samplers and GL's fixed states.
#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/gl/GlDevice.h"

namespace platform::device {

namespace {

// Splits a packed ARGB word into red, green, blue, alpha order, each scaled from 0-255 to 0-1. For
// example 0x80FF0000 gives {1, 0, 0, 0.502}. The alpha shift needs no mask because only eight bits
// remain after it.
void ToVec4(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Plain product a * b. With row vectors the left matrix acts first, so Multiply(world, view) takes
// a point through the world and then the view. The result is built in a local, so the caller may
// assign it over either operand.
DeviceMatrix Multiply(const DeviceMatrix& a, const DeviceMatrix& b) {
    DeviceMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

// Row-vector point and direction transforms.
void TransformPoint(const DeviceMatrix& m, const DeviceVector& v, float out[3]) {
    for (int j = 0; j < 3; ++j) {
        // The translation row m[3] is added as if v had a fourth component of 1, and the fourth
        // output is not computed, so the matrix is taken to be affine. TransformDirection leaves
        // this row out because a direction does not move with the origin.
        out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
    }
}
void TransformDirection(const DeviceMatrix& m, const DeviceVector& v, float out[3]) {
    for (int j = 0; j < 3; ++j) {
        out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j];
    }
}

// The matrix that carries normals: for row vectors n * inverse(M)^T, which as
// a column-vector matrix is inverse(M) of the upper 3x3, stored column-major.
// The inverse of m (Gauss-Jordan with partial pivoting); false when singular.
bool Invert(const DeviceMatrix& m, DeviceMatrix& out) {
    // The left four columns start as m and the right four as the identity. The row steps that turn
    // the left half into the identity turn the right half into the inverse. Doubles keep the
    // rounding of the elimination below the precision of the float result.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m.m[r][c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        // The row with the largest entry in this column becomes the pivot row. A zero on the
        // diagonal of an invertible matrix is thereby swapped away rather than divided by, and
        // small divisors that magnify rounding errors are avoided.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) {
                pivot = r;
            }
        }
        if (std::abs(a[pivot][c]) < 1e-12) {
            // No usable pivot means the matrix is singular. out has not been written at this
            // point, so a caller must look at the result before reading it.
            return false;
        }
        std::swap(a[c], a[pivot]);
        // The factor is taken before the loop because the loop overwrites a[c][c] itself, turning
        // it into 1.
        const double scale = 1 / a[c][c];
        for (double& v : a[c]) {
            v *= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != c) {
                // Held in a copy for the same reason: at k == c the inner loop sets a[r][c] to
                // zero, and the later columns still need the old value.
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k) {
                    a[r][k] -= f * a[c][k];
                }
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = float(a[r][c + 4]);
        }
    }
    return true;
}

// Inverts the upper 3x3 by cofactors over the determinant and writes it column by column for GLSL.
// A uniform scale by 2 has cofactors of 4 and a determinant of 8, so the diagonal becomes 0.5.
// Normals therefore may come out with a length other than 1.
void NormalMatrix(const DeviceMatrix& m, float out[9]) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse. The factor 0 then makes the whole result zero, where a
    // division would have sent infinities or NaNs to the shader.
    const float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const float inv[3][3] = {{(e * i - f * h) * s, (c * h - b * i) * s, (b * f - c * e) * s},
                             {(f * g - d * i) * s, (a * i - c * g) * s, (c * d - a * f) * s},
                             {(d * h - e * g) * s, (b * g - a * h) * s, (a * e - b * d) * s}};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            out[col * 3 + row] = inv[row][col];
        }
    }
}

// Direct3D's comparison codes run from 1 to 8 in the same order as the table, so code 4 picks
// entry 3, GL_LEQUAL. A code outside that range passes everything. Both the depth and the stencil
// test use this mapping.
GLenum Compare(uint32_t code) {
    static constexpr GLenum kFuncs[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                         GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code >= 1 && code <= 8 ? kFuncs[code - 1] : GL_ALWAYS;
}

// Maps one factor on its own. Codes 12 and 13 set source and destination together, so they cannot
// be expressed here and fall to GL_ONE; ApplyFixedStates replaces both factors when the source
// code is one of them.
GLenum BlendFactor(uint32_t code) {
    switch (code) {
        case 1:
            return GL_ZERO;
        case 2:
            return GL_ONE;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_SRC_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_ALPHA;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_DST_COLOR;
        case 10:
            return GL_ONE_MINUS_DST_COLOR;
        case 11:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

// Codes 1 to 8 index the table from zero; an unknown code keeps the stored stencil value. GL_INCR
// and GL_DECR stop at the ends of the range, while the last two entries wrap around.
GLenum StencilOp(uint32_t code) {
    static constexpr GLenum kOps[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                       GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return code >= 1 && code <= 8 ? kOps[code - 1] : GL_KEEP;
}

// Code 1 and unknown codes share the default, GL_REPEAT. The border colour that code 4 needs is
// set beside the wrap modes in ApplySamplers.
GLenum Address(uint32_t code) {
    switch (code) {
        case 2:
            return GL_MIRRORED_REPEAT;
        case 3:
            return GL_CLAMP_TO_EDGE;
        case 4:
            return GL_CLAMP_TO_BORDER;
        case 5:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// Triangle lists take the default branch. The draws call ValidType first, so a value outside the
// enumeration does not get this far.
GLenum Mode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::kPointList:
            return GL_POINTS;
        case PrimitiveType::kLineList:
            return GL_LINES;
        case PrimitiveType::kLineStrip:
            return GL_LINE_STRIP;
        case PrimitiveType::kTriangleStrip:
            return GL_TRIANGLE_STRIP;
        case PrimitiveType::kTriangleFan:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

// Vertices, or indices, that a draw consumes. Lists use a fixed number per primitive; strips and
// fans share vertices, so 4 strip triangles take 6. Zero primitives give 0 for lists but 1 for a
// line strip and 2 for a triangle strip or fan, from which GL draws nothing.
uint32_t VertexCount(PrimitiveType type, uint32_t primitives) {
    switch (type) {
        case PrimitiveType::kPointList:
            return primitives;
        case PrimitiveType::kLineList:
            return primitives * 2;
        case PrimitiveType::kLineStrip:
            return primitives + 1;
        case PrimitiveType::kTriangleList:
            return primitives * 3;
        case PrimitiveType::kTriangleStrip:
        case PrimitiveType::kTriangleFan:
            return primitives + 2;
    }
    return 0;
}

// The type arrives as a number from the caller, so it is checked as one. Primitive types occupy 1
// to 6 without gaps.
bool ValidType(PrimitiveType type) {
    const auto v = uint32_t(type);
    return v >= 1 && v <= 6;
}

}  // namespace

// Accepts only this device's two texture classes, or null. ApplySamplers depends on this: once a
// texture is not a cube, it casts it to GlTexture without another check.
HResult GlDevice::SetTexture(uint32_t stage, Texture* texture) {
    if (texture != nullptr && dynamic_cast<GlTexture*>(texture) == nullptr &&
        dynamic_cast<GlCubeTexture*>(texture) == nullptr) {
        return result::kInvalidCall;
    }
    return MirroredDevice::SetTexture(stage, texture);
}

// Turning away foreign buffers here is what lets the draws and BindVertices use static_cast on
// streams 0 and 1. Null passes through, and the draws test stream 0 for it.
HResult GlDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    if (buffer != nullptr && dynamic_cast<GlVertexBuffer*>(buffer) == nullptr) {
        return result::kInvalidCall;
    }
    return MirroredDevice::SetStreamSource(stream, buffer, stride);
}

// Same guard for the index buffer, which DrawIndexedPrimitive casts without a check. The base
// vertex is mirrored with it and added to each index at draw time.
HResult GlDevice::SetIndices(IndexBuffer* buffer, uint32_t baseVertex) {
    if (buffer != nullptr && dynamic_cast<GlIndexBuffer*>(buffer) == nullptr) {
        return result::kInvalidCall;
    }
    return MirroredDevice::SetIndices(buffer, baseVertex);
}

// Brings one emulated vertex program up to date with the mirrored state. The serials are kept per
// program, so a program that sat unused while states changed catches up on its next draw.
// glProgramUniform calls write to the named program, so it need not be in use yet.
void GlDevice::SetVertexUniforms(CachedProgram& entry) {
    const FixedUniforms& u = entry.uniforms;
    const uint32_t p = entry.program;
    // Each group of uniforms goes to the program again only after a change
    // of the states it comes from: most draws of a frame change the world
    // matrix and nothing else.
    UniformSerials& sent = entry.sent;
    const bool transforms = sent.transform != state_.transformSerial;
    const bool lights = sent.light != state_.lightSerial;
    const bool states = sent.state != state_.stateSerial;
    // All three serials are recorded at once, which is why the three comparisons above are taken
    // first. Nothing below may return early, or a changed group would count as sent.
    sent = {state_.transformSerial, state_.lightSerial, state_.stateSerial};
    if (transforms) {
        SetTransformUniforms(entry);
    }
    if (lights) {
        SetLightUniforms(u, p);
    }
    if (states) {
        float ambient[4];
        ToVec4(state_.renderStates[rs::kAmbient], ambient);
        glProgramUniform4fv(p, u.globalAmbient, 1, ambient);
        // Location -1 means that the linked program has no such uniform. GL ignores writes to -1,
        // so such tests only save the work of preparing values.
        if (u.tween >= 0) {
            glProgramUniform1f(p, u.tween, state_.RenderStateFloat(rs::kTweenFactor));
        }
    }
    // The point sizes scale with the viewport, a transform state.
    if (transforms || states) {
        if (u.point >= 0) {
            // Size, smallest, largest; the viewport's height for scaled sizes.
            glProgramUniform4f(p, u.point, state_.RenderStateFloat(rs::kPointSize),
                               state_.RenderStateFloat(rs::kPointSizeMin),
                               state_.RenderStateFloat(rs::kPointSizeMax),
                               float(std::max(1u, state_.viewport.height)));
        }
        if (u.pointScale >= 0) {
            glProgramUniform3f(p, u.pointScale, state_.RenderStateFloat(rs::kPointScaleA),
                               state_.RenderStateFloat(rs::kPointScaleB),
                               state_.RenderStateFloat(rs::kPointScaleC));
        }
    }
}

// Sends everything derived from the matrices, the viewport and the clip planes. World-view is sent
// on each call, as it is what usually changed; projection, viewport and texture matrices are
// compared with the program's last values first.
void GlDevice::SetTransformUniforms(CachedProgram& entry) {
    const FixedUniforms& u = entry.uniforms;
    const uint32_t p = entry.program;
    SentTransforms& sent = entry.transforms;
    // World first, then view: row vectors meet the left matrix first.
    const DeviceMatrix worldView =
        Multiply(state_.Transform(ts::kWorld), state_.Transform(ts::kView));
    // A row-vector matrix stored row by row is, to GLSL, the column-major
    // matrix that acts on column vectors: no transposition needed.
    glProgramUniformMatrix4fv(p, u.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    // Sent again only when changed: each uniform a draw sends is copied
    // into the driver's constants for that draw.
    auto changed = [&sent](float* last, const float* now, size_t count) {
        // Until valid is set there are no earlier values to compare with, so the first pass for a
        // program sends all groups. A match leaves the stored copy alone; a difference updates it
        // before the caller sends the same values.
        if (sent.valid && std::equal(now, now + count, last)) {
            return false;
        }
        std::copy(now, now + count, last);
        return true;
    };
    const float* projection = &state_.Transform(ts::kProjection).m[0][0];
    if (changed(sent.projection, projection, 16)) {
        glProgramUniformMatrix4fv(p, u.projection, 1, GL_FALSE, projection);
    }
    if (u.normalMatrix >= 0) {
        float normal[9];
        NormalMatrix(worldView, normal);
        glProgramUniformMatrix3fv(p, u.normalMatrix, 1, GL_FALSE, normal);
    }
    const Viewport& v = state_.viewport;
    // Width and height are raised to at least 1, so an empty viewport does not hand the shader a
    // zero size.
    const float viewport[4] = {float(v.x), float(v.y), float(std::max(1u, v.width)),
                               float(std::max(1u, v.height))};
    if (changed(sent.viewport, viewport, 4)) {
        glProgramUniform4fv(p, u.viewport, 1, viewport);
    }
    if (u.texMatrix >= 0) {
        // The matrices are gathered into one block because they go out as one uniform array and
        // are compared as a whole: a change in one stage sends all stages again.
        float matrices[tss::kStages][16];
        for (uint32_t i = 0; i < tss::kStages; ++i) {
            const DeviceMatrix& t = state_.Transform(ts::kTexture0 + i);
            std::copy(&t.m[0][0], &t.m[0][0] + 16, matrices[i]);
        }
        if (changed(&sent.texture[0][0], &matrices[0][0], tss::kStages * 16)) {
            glProgramUniformMatrix4fv(p, u.texMatrix, tss::kStages, GL_FALSE, &matrices[0][0]);
        }
    }
    // Set only after every compared group has stored its values. Setting it earlier would compare
    // the later groups with memory that was never filled.
    sent.valid = true;
    if (u.blendWorldView >= 0) {
        // World matrices 0-3 with the view, and their normal matrices; an
        // indexed blend may name any world matrix up to the last one set.
        uint32_t count = 4;
        if (u.blendCount > 4) {
            // lower_bound finds the first entry past the world matrices, so the entry before it is
            // the last transform set within or below them. If that is kWorld + 9, count becomes
            // 10. The clamp keeps it between one matrix and the size of the program's array.
            auto last = state_.transforms.lower_bound(ts::kWorld + kIndexedMatrices);
            count = last == state_.transforms.begin() ? 1 : std::prev(last)->first + 1 - ts::kWorld;
            count = std::clamp(count, 1u, uint32_t(u.blendCount));
        }
        // Sized by the matrices in use rather than by the array's full length, so a skeleton with
        // few bones costs few multiplications and a short upload.
        std::vector<float> matrices(size_t(count) * 16), normals(size_t(count) * 9);
        for (uint32_t i = 0; i < count; ++i) {
            const DeviceMatrix m =
                Multiply(state_.Transform(ts::kWorld + i), state_.Transform(ts::kView));
            std::copy(&m.m[0][0], &m.m[0][0] + 16, &matrices[size_t(i) * 16]);
            // Each matrix needs a normal matrix of its own, since the blended world matrices may
            // rotate and scale differently.
            NormalMatrix(m, &normals[size_t(i) * 9]);
        }
        glProgramUniformMatrix4fv(p, u.blendWorldView, GLsizei(count), GL_FALSE, matrices.data());
        glProgramUniformMatrix3fv(p, u.blendNormal, GLsizei(count), GL_FALSE, normals.data());
    }
    if (u.clipPlane >= 0) {
        // World-space planes to eye space: a world point is the eye point
        // times the inverse view, so the eye plane is that inverse times the plane.
        DeviceMatrix inverse;
        // Starts at zero both because the loop adds into it and because a view without an inverse
        // leaves all six planes zero.
        float planes[6][4] = {};
        if (Invert(state_.Transform(ts::kView), inverse)) {
            for (uint32_t i = 0; i < 6; ++i) {
                for (int r = 0; r < 4; ++r) {
                    for (int k = 0; k < 4; ++k) {
                        // Row r of the inverse view times the plane as a column. Points go through
                        // the matrix as rows and planes as columns, which keeps the point-plane
                        // product the same in both spaces.
                        planes[i][r] += inverse.m[r][k] * state_.clipPlanes[i][size_t(k)];
                    }
                }
            }
        }
        glProgramUniform4fv(p, u.clipPlane, 6, &planes[0][0]);
    }
}

// Sends the material and the enabled lights. The results hold the view matrix as well as the
// lights, and the caller runs this only when lightSerial has moved, so a new view reaches the
// lights through that serial.
void GlDevice::SetLightUniforms(const FixedUniforms& u, uint32_t p) {
    const MaterialRecord& m = state_.material;
    // Each colour is passed by the address of its red member, which relies on r, g, b and a lying
    // next to each other as four floats.
    glProgramUniform4fv(p, u.matDiffuse, 1, &m.diffuse.r);
    glProgramUniform4fv(p, u.matAmbient, 1, &m.ambient.r);
    glProgramUniform4fv(p, u.matSpecular, 1, &m.specular.r);
    glProgramUniform4fv(p, u.matEmissive, 1, &m.emissive.r);
    glProgramUniform1f(p, u.matPower, m.power);
    // A program may read only one of the two arrays, so either one is reason enough to gather the
    // lights. Writes to the locations it lacks are ignored by GL.
    if (u.lightDiffuse >= 0 || u.lightAmbient >= 0) {
        // Lights are given in world space; the emulation lights in eye space.
        float diffuse[kMaxLights][4] = {}, specular[kMaxLights][4] = {}, amb[kMaxLights][4] = {};
        float position[kMaxLights][3] = {}, direction[kMaxLights][3] = {};
        float atten[kMaxLights][3] = {}, spot[kMaxLights][3] = {}, range[kMaxLights] = {};
        const DeviceMatrix& view = state_.Transform(ts::kView);
        uint32_t slot = 0;
        for (const auto& [index, light] : state_.lights) {
            // Enabled lights are packed into slots without gaps: if lights 0 and 5 are on, they
            // take slots 0 and 1. Once kMaxLights slots are full, further enabled lights are left
            // out. Unused slots stay zero from the initialisers above.
            if (slot >= kMaxLights || !state_.IsLightEnabled(index)) {
                continue;
            }
            std::copy(&light.diffuse.r, &light.diffuse.r + 4, diffuse[slot]);
            std::copy(&light.specular.r, &light.specular.r + 4, specular[slot]);
            std::copy(&light.ambient.r, &light.ambient.r + 4, amb[slot]);
            // The position takes the view's translation and the direction does not. Swapping the
            // two helpers would make a spot's aim depend on where the camera stands.
            TransformPoint(view, light.position, position[slot]);
            TransformDirection(view, light.direction, direction[slot]);
            atten[slot][0] = light.attenuation0;
            atten[slot][1] = light.attenuation1;
            atten[slot][2] = light.attenuation2;
            // theta and phi are full cone angles, and the angle from the axis is half of that. A
            // phi of 90 degrees gives cos(45 degrees), about 0.707. Taking the cosine here costs
            // it once per light rather than once per vertex.
            spot[slot][0] = std::cos(light.theta / 2);
            spot[slot][1] = std::cos(light.phi / 2);
            spot[slot][2] = light.falloff;
            range[slot] = light.range;
            ++slot;
        }
        // The whole array is sent, empty slots included, so values of a light that has since been
        // switched off do not linger in the program.
        glProgramUniform4fv(p, u.lightDiffuse, kMaxLights, &diffuse[0][0]);
        glProgramUniform4fv(p, u.lightSpecular, kMaxLights, &specular[0][0]);
        glProgramUniform4fv(p, u.lightAmbient, kMaxLights, &amb[0][0]);
        glProgramUniform3fv(p, u.lightPosition, kMaxLights, &position[0][0]);
        glProgramUniform3fv(p, u.lightDirection, kMaxLights, &direction[0][0]);
        glProgramUniform3fv(p, u.lightAtten, kMaxLights, &atten[0][0]);
        glProgramUniform3fv(p, u.lightSpot, kMaxLights, &spot[0][0]);
        glProgramUniform1fv(p, u.lightRange, kMaxLights, range);
    }
}

// Pixel-side counterpart of SetVertexUniforms. All its inputs are render and stage states, so a
// single serial decides. Each program keeps its own copy of the serial, since several programs may
// take turns within one frame.
void GlDevice::SetPixelUniforms(CachedProgram& entry) {
    if (entry.sent.state == state_.stateSerial) {
        return;
    }
    entry.sent.state = state_.stateSerial;
    const FixedUniforms& u = entry.uniforms;
    const uint32_t p = entry.program;
    float factor[4];
    ToVec4(state_.renderStates[rs::kTextureFactor], factor);
    glProgramUniform4fv(p, u.tfactor, 1, factor);
    // Sent on the 0-255 scale, unlike the colours: only the low byte counts and it is not divided
    // by 255.
    glProgramUniform1f(p, u.alphaRef, float(state_.renderStates[rs::kAlphaRef] & 0xFF));
    float fog[4];
    ToVec4(state_.renderStates[rs::kFogColor], fog);
    // Only the first three of the four floats are read; the fog colour's alpha is not used.
    glProgramUniform3fv(p, u.fogColor, 1, fog);
    glProgramUniform3f(p, u.fog, state_.RenderStateFloat(rs::kFogStart),
                       state_.RenderStateFloat(rs::kFogEnd),
                       state_.RenderStateFloat(rs::kFogDensity));
    if (u.bumpMat >= 0) {
        float bump[tss::kStages][4], lum[tss::kStages][2];
        for (uint32_t i = 0; i < tss::kStages; ++i) {
            for (uint32_t k = 0; k < 4; ++k) {
                // The four bump matrix entries are read as kBumpEnvMat00 + k, which relies on
                // their state codes being consecutive.
                bump[i][k] = state_.StageStateFloat(i, tss::kBumpEnvMat00 + k);
            }
            lum[i][0] = state_.StageStateFloat(i, tss::kBumpEnvLScale);
            lum[i][1] = state_.StageStateFloat(i, tss::kBumpEnvLOffset);
        }
        glProgramUniform4fv(p, u.bumpMat, tss::kStages, &bump[0][0]);
        glProgramUniform2fv(p, u.bumpLum, tss::kStages, &lum[0][0]);
    }
}

// Binds a texture and a sampler to each of the first stageCount units. Bindings are made on every
// draw; the sampler's parameters are sent only when its snapshot differs. Units at or beyond
// stageCount keep what they had.
void GlDevice::ApplySamplers(uint32_t stageCount) {
    for (uint32_t i = 0; i < stageCount; ++i) {
        Texture* texture = state_.textures[i];
        auto* cube = dynamic_cast<GlCubeTexture*>(texture);
        // A null texture also lands here, since the failed cast leaves cube null; casting null
        // gives null and both bindings below become 0.
        auto* plain = cube == nullptr ? static_cast<GlTexture*>(texture) : nullptr;
        glActiveTexture(GL_TEXTURE0 + i);
        // A unit has separate 2D and cube bindings. Both are written, one of them with 0, so a
        // stage that changes from one kind to the other does not keep the earlier texture bound
        // beside the new one.
        glBindTexture(GL_TEXTURE_2D, plain != nullptr ? plain->Name() : 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube != nullptr ? cube->Name() : 0);
        glBindSampler(i, samplers_[i]);
        if (texture == nullptr) {
            continue;
        }
        // Sampler changes make the driver build new sampling code; only a
        // change of the stage's states (or of the texture's level count,
        // which decides mip filtering) is sent.
        SamplerSnapshot snapshot{state_.stages[i], texture->GetLevelCount()};
        // The sampler object belongs to the stage and not to the texture. Two textures with equal
        // level counts can alternate on a stage without any parameter being sent.
        if (samplerValid_[i] && snapshot == samplerSent_[i]) {
            continue;
        }
        samplerSent_[i] = snapshot;
        samplerValid_[i] = true;
        const auto& st = state_.stages[i];
        const GLuint s = samplers_[i];
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(Address(st[tss::kAddressU])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(Address(st[tss::kAddressV])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(Address(st[tss::kAddressW])));
        float border[4];
        ToVec4(st[tss::kBorderColor], border);
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
        const bool linearMag = st[tss::kMagFilter] >= 2;
        const bool linearMin = st[tss::kMinFilter] >= 2;
        // A texture with a single level is sampled without mip filtering, whatever the state says.
        const uint32_t mip = texture->GetLevelCount() > 1 ? st[tss::kMipFilter] : 0;
        GLenum min = linearMin ? GL_LINEAR : GL_NEAREST;
        // Min filter and mip filter combine into one GL value. A linear min filter with mip filter
        // 1 gives GL_LINEAR_MIPMAP_NEAREST; with mip filter 2 it gives GL_LINEAR_MIPMAP_LINEAR.
        if (mip == 1) {
            min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        } else if (mip >= 2) {
            min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(min));
        if (maxAnisotropy_ > 1) {
            // Filter 3 is anisotropic: linear, with the stage's degree (at
            // least 1, at most what the driver has); any other filter is isotropic.
            const bool anisotropic = st[tss::kMinFilter] == 3 || st[tss::kMagFilter] == 3;
            const float degree =
                anisotropic ? std::clamp(float(st[tss::kMaxAnisotropy]), 1.0f, maxAnisotropy_)
                            : 1.0f;
            glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, degree);
        }
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, state_.StageStateFloat(i, tss::kMipMapLodBias));
        // The largest level Direct3D may use is the smallest level of detail.
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, float(st[tss::kMaxMipLevel]));
    }
    // Leaves unit 0 active, so a later glBindTexture elsewhere does not land on whichever stage
    // came last in the loop.
    glActiveTexture(GL_TEXTURE0);
}

// Sends viewport, depth, blend, cull, fill, stencil and colour mask states as one group. GL is
// compared with the last snapshot and not queried, so code that changes one of these GL states
// elsewhere has to clear fixedValid_ for them to be restored.
void GlDevice::ApplyFixedStates() {
    const auto& r = state_.renderStates;
    const Viewport& v = state_.viewport;
    // Only a change of render states, viewport or depth surface is sent;
    // with the render states unchanged since the last look, the viewport
    // and depth surface alone decide.
    const bool depth = depth_ != nullptr;
    if (fixedValid_ && fixedSerial_ == state_.stateSerial && v == fixedSent_.viewport &&
        depth == fixedSent_.depth) {
        return;
    }
    // Stored before the full comparison. If the serial moved but the values came out the same, the
    // next draw can already leave through the cheap test above.
    fixedSerial_ = state_.stateSerial;
    FixedSnapshot snapshot{r, v, depth};
    if (fixedValid_ && snapshot == fixedSent_) {
        return;
    }
    fixedSent_ = snapshot;
    fixedValid_ = true;
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    // Without a depth surface the depth test stays off even when the state asks for it. This is
    // why the surface's presence is part of the snapshot: attaching one must send the states
    // again.
    if (r[rs::kZEnable] != 0 && depth_ != nullptr) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(r[rs::kZFunc]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(r[rs::kZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
    if (r[rs::kAlphaBlendEnable] != 0) {
        glEnable(GL_BLEND);
        GLenum src = BlendFactor(r[rs::kSrcBlend]);
        GLenum dst = BlendFactor(r[rs::kDestBlend]);
        // These two codes override the destination factor too, whatever kDestBlend holds. The
        // lookups above have returned GL_ONE for them as a placeholder.
        if (r[rs::kSrcBlend] == 12) {  // both source alpha
            src = GL_SRC_ALPHA;
            dst = GL_ONE_MINUS_SRC_ALPHA;
        } else if (r[rs::kSrcBlend] == 13) {  // both inverse source alpha
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        glBlendFunc(src, dst);
        static constexpr GLenum kOps[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                           GL_MIN, GL_MAX};
        const uint32_t op = r[rs::kBlendOp];
        glBlendEquation(op >= 1 && op <= 5 ? kOps[op - 1] : GL_FUNC_ADD);
    } else {
        glDisable(GL_BLEND);
    }
    // Front faces are clockwise on screen; cull mode 2 drops clockwise
    // faces, 3 counter-clockwise ones.
    glFrontFace(GL_CW);
    if (r[rs::kCullMode] == 2) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    } else if (r[rs::kCullMode] == 3) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const uint32_t fill = r[rs::kFillMode];
    glPolygonMode(GL_FRONT_AND_BACK, fill == 1 ? GL_POINT : fill == 2 ? GL_LINE : GL_FILL);
    if (r[rs::kZBias] != 0) {
        // Z bias 0..16 pulls coplanar geometry towards the viewer.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // Negative offsets lower the depth value, which is nearer to the viewer with the usual
        // less-than tests. A bias of 8 gives a slope factor of -1 and 8 units.
        glPolygonOffset(-1.0f, -float(r[rs::kZBias]));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    if (r[rs::kStencilEnable] != 0 && depth_ != nullptr) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(Compare(r[rs::kStencilFunc]), GLint(r[rs::kStencilRef]), r[rs::kStencilMask]);
        glStencilOp(StencilOp(r[rs::kStencilFail]), StencilOp(r[rs::kStencilZFail]),
                    StencilOp(r[rs::kStencilPass]));
        glStencilMask(r[rs::kStencilWriteMask]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    const uint32_t mask = r[rs::kColorWriteEnable];
    // One bit per channel: 1 red, 2 green, 4 blue, 8 alpha. A mask of 7 writes colour and leaves
    // the target's alpha as it is.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    glDisable(GL_SCISSOR_TEST);
}

// Selects the programs for the current states, updates their uniforms and applies samplers and
// fixed states. It must come first in a draw: it makes the context current for later GL calls and
// sets tween_, which SecondFrameHolds and BindVertices read. False means that a program is
// unavailable, and the draws then report an invalid call.
bool GlDevice::PrepareDraw(uint32_t fvf, PrimitiveType type) {
    const bool points = type == PrimitiveType::kPointList;
    context_->MakeCurrent();
    BindTarget();
    // Holds whatever the choice of programs depends on. While it matches the last draw's, the keys
    // are not built and the program cache is not searched. Stream 1 counts only as present or
    // absent, because which buffer it is matters to BindVertices alone.
    const DrawShape shape{state_.stateSerial,
                          state_.lightSerial,
                          state_.textureSerial,
                          fvf,
                          points,
                          state_.streams[1].buffer != nullptr,
                          userVertex_,
                          userPixel_};
    if (!shapeValid_ || !(shape == shape_)) {
        // Cleared before the work begins, so a return in the middle leaves no half-updated shape
        // behind and the next draw tries again.
        shapeValid_ = false;
        std::array<bool, tss::kStages> textured{}, cube{};
        for (uint32_t i = 0; i < tss::kStages; ++i) {
            textured[i] = state_.textures[i] != nullptr;
            cube[i] = textured[i] && dynamic_cast<GlCubeTexture*>(state_.textures[i]) != nullptr;
        }
        // The pixel key has to come first, since its stage count goes into the vertex key so that
        // both programs agree on the texture coordinates passed between them.
        PixelKey pixelKey = MakePixelKey(state_, textured, cube, points);
        // A caller's vertex program writes blended colours; the pixel stage
        // must read them as written.
        pixelKey.flat = pixelKey.flat && userVertex_ == 0;
        const VertexKey vertexKey = MakeVertexKey(state_, fvf, pixelKey.stageCount, points);
        shapeVertex_ = shapePixel_ = nullptr;
        if (userVertex_ == 0) {
            // The entry's address is kept across draws, so it has to stay put for as long as the
            // shape is valid. A null pointer here means that the caller's own program is used.
            shapeVertex_ = &programs_->Vertex(vertexKey);
            if (shapeVertex_->program == 0) {
                return false;
            }
        }
        if (userPixel_ == 0) {
            shapePixel_ = &programs_->Pixel(pixelKey);
            if (shapePixel_->program == 0) {
                return false;
            }
        }
        // Which textures a caller's pixel program samples is not known here, so every stage is
        // bound for it.
        shapeStages_ = userPixel_ != 0 ? tss::kStages : pixelKey.stageCount;
        // Clip distances only where the emulated vertex stage writes them.
        shapeClip_ = userVertex_ == 0 ? vertexKey.clipPlanes : 0;
        shapeTween_ = userVertex_ == 0 && vertexKey.tween;
        shape_ = shape;
        shapeValid_ = true;
    }
    tween_ = shapeTween_;
    // The mask comparison cannot change during the loop, so it runs in full or not at all.
    // clipEnabled_ is updated after it for that reason.
    for (uint32_t i = 0; i < kMaxClipPlanes && shapeClip_ != clipEnabled_; ++i) {
        if ((shapeClip_ & (1u << i)) != 0) {
            glEnable(GL_CLIP_DISTANCE0 + i);
        } else {
            glDisable(GL_CLIP_DISTANCE0 + i);
        }
    }
    clipEnabled_ = shapeClip_;
    GLuint vertexProgram = userVertex_;
    if (shapeVertex_ != nullptr) {
        SetVertexUniforms(*shapeVertex_);
        vertexProgram = shapeVertex_->program;
    }
    GLuint pixelProgram = userPixel_;
    if (shapePixel_ != nullptr) {
        SetPixelUniforms(*shapePixel_);
        pixelProgram = shapePixel_->program;
    }
    // The stage is attached to the pipeline only when the program differs from the one attached
    // last, so stageVertex_ and stagePixel_ must mirror the pipeline exactly.
    if (vertexProgram != stageVertex_) {
        glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, vertexProgram);
        stageVertex_ = vertexProgram;
    }
    if (pixelProgram != stagePixel_) {
        glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, pixelProgram);
        stagePixel_ = pixelProgram;
    }
    ApplySamplers(shapeStages_);
    ApplyFixedStates();
    return true;
}

// Points the vertex inputs at a buffer according to the vertex format. A stride of 0 means tightly
// packed, as the format's own size. Callers choose the first vertex in the draw call and not
// through offset, so consecutive draws from one buffer compare equal here.
void GlDevice::BindVertices(uint32_t buffer, size_t offset, uint32_t stride, uint32_t fvf) {
    const FvfLayout l = LayoutOf(fvf);
    if (stride == 0) {
        stride = l.stride;
    }
    const auto* second = static_cast<GlVertexBuffer*>(state_.streams[1].buffer);
    // Includes stream 1's buffer and stride only when tweening; otherwise a change there would
    // cause a needless rebuild.
    const VertexSource source{buffer,
                              stride,
                              fvf,
                              tween_ ? second->BufferName() : 0,
                              tween_ ? state_.streams[1].stride : 0,
                              offset,
                              tween_};
    // Pointing the inputs anew makes the driver rebuild its vertex fetch;
    // the same source as the last draw's needs nothing.
    if (verticesValid_ && source == verticesSent_) {
        return;
    }
    verticesSent_ = source;
    verticesValid_ = true;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // With a buffer bound, GL takes the pointer argument as a byte offset into it; nothing is
    // dereferenced on this side.
    auto at = [offset](uint32_t o) { return reinterpret_cast<const void*>(offset + o); };
    // Arrays enabled for the previous format would otherwise still be read. The constants set by
    // glVertexAttrib below take effect only for inputs whose array is disabled.
    for (uint32_t i = 0; i < 16; ++i) {
        glDisableVertexAttribArray(i);
    }
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, GLint(l.positionFloats), GL_FLOAT, GL_FALSE,
                          GLsizei(stride), at(0));
    if (l.blendWeights > 0) {
        glEnableVertexAttribArray(attrib::kBlendWeights);
        // Weights start at byte 12, right after the three position floats. An attribute holds four
        // components at most, hence the limit.
        glVertexAttribPointer(attrib::kBlendWeights, GLint(std::min(4u, l.blendWeights)), GL_FLOAT,
                              GL_FALSE, GLsizei(stride), at(12));
    } else {
        glVertexAttrib4f(attrib::kBlendWeights, 0, 0, 0, 0);
    }
    if (l.indexed) {
        // Four index bytes, read as the numbers 0-255.
        glEnableVertexAttribArray(attrib::kBlendIndices);
        glVertexAttribPointer(attrib::kBlendIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride),
                              at(l.indicesOffset));
    } else {
        // Without indices in the vertex, weight n belongs to matrix n, so the constant names
        // matrices 0 to 3 in order.
        glVertexAttrib4f(attrib::kBlendIndices, 0, 1, 2, 3);
    }
    if (l.pointSize) {
        glEnableVertexAttribArray(attrib::kPointSize);
        glVertexAttribPointer(attrib::kPointSize, 1, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              at(l.pointSizeOffset));
    }
    // Absent inputs read as Direct3D's defaults: no normal, white diffuse,
    // black specular, zero coordinates.
    if (l.normal) {
        glEnableVertexAttribArray(attrib::kNormal);
        glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              at(l.normalOffset));
    } else {
        glVertexAttrib3f(attrib::kNormal, 0, 0, 0);
    }
    // ARGB words are B, G, R, A bytes: GL's BGRA vertex size reads them as RGBA.
    if (l.diffuse) {
        glEnableVertexAttribArray(attrib::kDiffuse);
        glVertexAttribPointer(attrib::kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              at(l.diffuseOffset));
    } else {
        glVertexAttrib4f(attrib::kDiffuse, 1, 1, 1, 1);
    }
    if (l.specularColour) {
        glEnableVertexAttribArray(attrib::kSpecular);
        glVertexAttribPointer(attrib::kSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                              GLsizei(stride), at(l.specularOffset));
    } else {
        glVertexAttrib4f(attrib::kSpecular, 0, 0, 0, 0);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        const GLuint location = attrib::kTexCoord0 + i;
        if (i < l.texCount) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, GLint(l.texFloats[i]), GL_FLOAT, GL_FALSE,
                                  GLsizei(stride), at(l.texOffset[i]));
        } else {
            // The same fill GL uses for missing components: a set with two floats reads as (u, v,
            // 0, 1), and an absent set as (0, 0, 0, 1).
            glVertexAttrib4f(location, 0, 0, 0, 1);
        }
    }
    if (tween_) {
        // The second key frame: stream 1's position and normal, vertex for
        // vertex beside stream 0's.
        const uint32_t secondStride =
            state_.streams[1].stride != 0 ? state_.streams[1].stride : l.stride;
        // An attribute remembers the buffer that was bound when its pointer was set. Binding
        // another one now leaves the stream 0 inputs above as they are.
        glBindBuffer(GL_ARRAY_BUFFER, second->BufferName());
        glEnableVertexAttribArray(attrib::kPosition2);
        glVertexAttribPointer(attrib::kPosition2, 3, GL_FLOAT, GL_FALSE, GLsizei(secondStride),
                              nullptr);
        if (l.normal) {
            glEnableVertexAttribArray(attrib::kNormal2);
            // The normal is taken at the same byte offset as in stream 0, so both key frames must
            // share a layout up to that point.
            glVertexAttribPointer(attrib::kNormal2, 3, GL_FLOAT, GL_FALSE, GLsizei(secondStride),
                                  reinterpret_cast<const void*>(size_t(l.normalOffset)));
        } else {
            glVertexAttrib4f(attrib::kNormal2, 0, 0, 0, 0);
        }
    }
}

// Bounds check for stream 1, with vertexEnd one past the last vertex drawn. It reads tween_, so it
// is valid only after PrepareDraw. Without tweening, or without vertices, there is nothing to
// check; the early return also keeps vertexEnd - 1 from wrapping.
bool GlDevice::SecondFrameHolds(uint32_t vertexEnd, uint32_t fvf) const {
    if (!tween_ || vertexEnd == 0) {
        return true;
    }
    // Stream 1 must hold the position (and normal) of every vertex drawn.
    const FvfLayout l = LayoutOf(fvf);
    const uint32_t stride = state_.streams[1].stride != 0 ? state_.streams[1].stride : l.stride;
    // The last vertex needs only its position and normal, not a whole stride. With 4 vertices,
    // stride 32 and the normal at byte 12, the buffer must hold 3 * 32 + 24 = 120 bytes.
    const size_t read = l.normal ? l.normalOffset + 12 : 12;
    return size_t(vertexEnd - 1) * stride + read <= state_.streams[1].buffer->GetLength();
}

namespace {
// Copies bytes into a persistently mapped ring at a multiple of align; when
// the ring is full the device waits for the GL to finish reading it and
// starts again at the front.  No GL call per draw touches the buffer, so a
// software rasteriser that still bins earlier draws never has to finish
// them first.
size_t Stream(StreamRing& ring, const void* data, size_t size, size_t align) {
    size = std::max<size_t>(size, 1);
    // Rounds up by division because a vertex stride need not be a power of two: a cursor of 100
    // with align 24 gives 120. align must not be 0.
    size_t offset = (ring.cursor + align - 1) / align * align;
    // Data larger than the whole ring would not fit even after a restart. SIZE_MAX reports this,
    // and the cursor stays where it was.
    if (size > ring.capacity) {
        return SIZE_MAX;
    }
    if (offset + size > ring.capacity) {
        // Earlier draws may still be reading the front of the ring. Copying over it without this
        // wait would change their vertices before they are drawn. Offset 0 meets any alignment.
        glFinish();
        offset = 0;
    }
    std::memcpy(static_cast<uint8_t*>(ring.memory) + offset, data, size);
    ring.cursor = offset + size;
    return offset;
}
}  // namespace

// Returns a byte offset that divides evenly by stride, or SIZE_MAX when the data exceeds the ring.
// The stride must not be 0, which both callers check beforehand.
size_t GlDevice::StreamVertices(const void* data, size_t size, uint32_t stride) {
    // At a whole number of vertices from the front, so a draw from memory
    // starts at a first vertex and the inputs keep pointing at the front.
    return Stream(vertexRing_, data, size, stride);
}

size_t GlDevice::StreamIndices(const void* data, size_t size) {
    // The element buffer binding is part of the vertex array object, so vao_ has to be bound
    // before it is changed. elementsBound_ mirrors the binding of that one object.
    glBindVertexArray(vao_);
    if (elementsBound_ != streamIndices_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
        elementsBound_ = streamIndices_;
    }
    // Alignment 4 suits both index sizes, so 16-bit and 32-bit draws can follow each other in the
    // ring.
    return Stream(indexRing_, data, size, 4);
}

// Draws from the bound vertex buffer. Arguments and buffer length are checked before PrepareDraw,
// so a call rejected by those checks touches no GL state. The mirrored vertex shader value serves
// as the vertex format.
HResult GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    auto* buffer = static_cast<GlVertexBuffer*>(state_.streams[0].buffer);
    if (!ValidType(type) || buffer == nullptr) {
        return result::kInvalidCall;
    }
    const uint32_t fvf = state_.vertexShader;
    const uint32_t stride =
        state_.streams[0].stride != 0 ? state_.streams[0].stride : LayoutOf(fvf).stride;
    const uint32_t count = VertexCount(type, primitiveCount);
    if (count == 0) {
        return result::kOk;
    }
    // The last vertex needs the bytes of its format, not the whole stride. Start 10, 3 vertices,
    // stride 32 and a 24-byte format need 12 * 32 + 24 = 408 bytes.
    if (size_t(startVertex + count - 1) * stride + LayoutOf(fvf).stride > buffer->GetLength()) {
        return result::kInvalidCall;
    }
    // The order of the two calls matters: SecondFrameHolds uses the tween_ that PrepareDraw has
    // just set, and it is skipped when PrepareDraw fails.
    if (!PrepareDraw(fvf, type) || !SecondFrameHolds(startVertex + count, fvf)) {
        return result::kInvalidCall;
    }
    BindVertices(buffer->BufferName(), 0, stride, fvf);
    glDrawArrays(Mode(type), GLint(startVertex), GLsizei(count));
    return result::kOk;
}

// Draws through the bound index buffer. The range of indices read is checked against the buffer's
// length; minIndex and vertexCount serve only the check of the second key frame, and the index
// values themselves are not looked at.
HResult GlDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount) {
    auto* buffer = static_cast<GlVertexBuffer*>(state_.streams[0].buffer);
    auto* indices = static_cast<GlIndexBuffer*>(state_.indices);
    if (!ValidType(type) || buffer == nullptr || indices == nullptr) {
        return result::kInvalidCall;
    }
    const uint32_t count = VertexCount(type, primitiveCount);
    const uint32_t indexSize = indices->GetFormat() == fmt::kIndex32 ? 4 : 2;
    if (count == 0) {
        return result::kOk;
    }
    // Starting at index 6 with 6 indices of 16 bits needs 24 bytes.
    if (size_t(startIndex + count) * indexSize > indices->GetLength()) {
        return result::kInvalidCall;
    }
    const uint32_t fvf = state_.vertexShader;
    if (!PrepareDraw(fvf, type) ||
        !SecondFrameHolds(state_.baseVertex + minIndex + vertexCount, fvf)) {
        return result::kInvalidCall;
    }
    BindVertices(buffer->BufferName(), 0, state_.streams[0].stride, fvf);
    // Comes after BindVertices, which binds vao_ when it sets up new inputs. StreamIndices changes
    // the same binding, and the shared elementsBound_ tells each of them when to bind its own
    // buffer again.
    if (elementsBound_ != indices->BufferName()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->BufferName());
        elementsBound_ = indices->BufferName();
    }
    glDrawElementsBaseVertex(
        Mode(type), GLsizei(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(size_t(startIndex) * indexSize), GLint(state_.baseVertex));
    return result::kOk;
}

// Draws from the caller's memory by copying it into the vertex ring, so that memory is free for
// reuse on return. A stride of 0 is refused because it serves as the ring's alignment and as a
// divisor below.
HResult GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    if (!ValidType(type) || vertices == nullptr || stride == 0) {
        return result::kInvalidCall;
    }
    const uint32_t count = VertexCount(type, primitiveCount);
    if (count == 0) {
        return result::kOk;
    }
    const uint32_t fvf = state_.vertexShader;
    if (!PrepareDraw(fvf, type) || !SecondFrameHolds(count, fvf)) {
        return result::kInvalidCall;
    }
    // Upload after PrepareDraw: a full ring makes Stream call glFinish, which needs the context to
    // be current.
    const size_t offset = StreamVertices(vertices, size_t(count) * stride, stride);
    if (offset == SIZE_MAX) {
        return result::kInvalidCall;
    }
    BindVertices(streamVertices_, 0, stride, fvf);
    // The ring offset becomes the first vertex. With stride 24, an offset of 240 starts at vertex
    // 10, and the inputs keep pointing at the ring's front.
    glDrawArrays(Mode(type), GLint(offset / stride), GLsizei(count));
    return result::kOk;
}

// Copies the caller's vertices and indices into their two rings and draws from there. The index
// format has to be one of the two known codes because it decides how many bytes are copied from
// the caller's memory.
HResult GlDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex,
                                         uint32_t vertexCount, uint32_t primitiveCount,
                                         const void* indices, uint32_t indexFormat,
                                         const void* vertices, uint32_t stride) {
    if (!ValidType(type) || indices == nullptr || vertices == nullptr || stride == 0 ||
        (indexFormat != fmt::kIndex16 && indexFormat != fmt::kIndex32)) {
        return result::kInvalidCall;
    }
    const uint32_t count = VertexCount(type, primitiveCount);
    if (count == 0) {
        return result::kOk;
    }
    const uint32_t indexSize = indexFormat == fmt::kIndex32 ? 4 : 2;
    // Only the vertices the indices may reach are uploaded; an index past
    // them reads nothing the caller did not hand over.
    const size_t vertexBytes = size_t(minIndex + vertexCount) * stride;
    const uint32_t fvf = state_.vertexShader;
    if (!PrepareDraw(fvf, type) || !SecondFrameHolds(minIndex + vertexCount, fvf)) {
        return result::kInvalidCall;
    }
    const size_t offset = StreamVertices(vertices, vertexBytes, stride);
    // A failed vertex upload skips the index upload and passes its SIZE_MAX on, so the single test
    // below covers both. The rings are separate, so a restart of the index ring cannot overwrite
    // the vertices just copied.
    const size_t indexOffset =
        offset == SIZE_MAX ? SIZE_MAX : StreamIndices(indices, size_t(count) * indexSize);
    if (indexOffset == SIZE_MAX) {
        return result::kInvalidCall;
    }
    // The vertices sit a whole number of vertices from the front; indices
    // count from there.
    BindVertices(streamVertices_, 0, stride, fvf);
    // The range is in index values, before the base vertex is added: minIndex 4 with 8 vertices
    // gives 4 to 11. The base comes from the ring offset here; the mirrored baseVertex is not
    // used.
    glDrawRangeElementsBaseVertex(Mode(type), minIndex, minIndex + vertexCount - 1, GLsizei(count),
                                  indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(indexOffset),
                                  GLint(offset / stride));
    return result::kOk;
}

}  // namespace platform::device
