/*
 * Turns a list of captured draws into ready-made GL draw records, then replays them on demand in a
 * second context that shares the device's objects. The constructor does the slow work once: it
 * creates the context, the targets, the programs and the vertex arrays. Frame then walks the
 * records in order and skips state that is already set, and ReadPixels fetches the picture it
 * left. Each of these steps enters the private context and ends by making the device's context
 * current again. A failure is reported only through the error string, which callers read before
 * asking for a frame.
 */
#pragma once
// The peer of the frame bench: a frame's draws made again by hand with plain
// OpenGL, as a developer would draw those meshes without the engine: a small
// program per kind of draw (texture times vertex colour, a white texel for
// the untextured ones, one directional light where the mesh is lit, linear
// fog where the frame had it, an alpha test where it had one), a vertex
// array per vertex format made once, and per draw only what changed of its
// program, buffers, texture and states, and its transform.  It draws the very buffers and textures the
// GL device made (a context sharing its objects) into a frame buffer of its
// own of the same size, so the device's own state is never touched.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CapturingDevice.h"
#include "platform/gl/FixedFunctionKeys.h"

namespace framebench {

// The records keep the names of the device's buffers and textures, not copies, so the device and
// those objects have to outlive this one. Only objects generated here are deleted by the
// destructor.
class HandWrittenFrame {
public:
    // Made while the device's context is current; leaves it current.
    HandWrittenFrame(const std::vector<CapturedDraw>& draws, uint32_t width, uint32_t height)
        : width_(width), height_(height) {
        // The display and context are taken from whatever is current on this thread, so the
        // constructor depends on the device having made its own context current first. Leave later
        // returns to exactly this context.
        display_ = eglGetCurrentDisplay();
        deviceContext_ = eglGetCurrentContext();
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        if (eglChooseConfig(display_, configAttribs, &config, 1, &configs) != EGL_TRUE ||
            configs == 0) {
            // With no matching config the context is requested without one. That is enough here
            // because it is never bound to a surface; all drawing goes to frame buffer objects.
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        // Passing the device's context as the share context makes its buffer and texture names
        // valid here. Vertex arrays and frame buffers are not shared between contexts, so those
        // have to be made in this one.
        context_ = eglCreateContext(display_, config, deviceContext_, contextAttribs);
        if (context_ == EGL_NO_CONTEXT) {
            error = "no context sharing the device's objects";
            return;
        }
        Enter();
        Build(draws);
        Leave();
    }
    ~HandWrittenFrame() {
        // After a failed context creation nothing else was made, so there is nothing to release.
        // After a Build that stopped halfway the deletes below still work, since GL ignores the
        // name zero.
        if (context_ == EGL_NO_CONTEXT) {
            return;
        }
        Enter();
        for (auto& [key, vao] : vaos_) {
            glDeleteVertexArrays(1, &vao);
        }
        // Buffers, textures, samplers, renderbuffers and programs belong to the whole share group
        // and would live on in the device's context if only this context were destroyed, so they
        // are deleted by name first. Device buffers are never in this list.
        glDeleteBuffers(GLsizei(ownBuffers_.size()), ownBuffers_.data());
        glDeleteFramebuffers(1, &fbo_);
        glDeleteFramebuffers(1, &frontFbo_);
        glDeleteRenderbuffers(3, renderbuffers_);
        glDeleteSamplers(1, &sampler_);
        glDeleteTextures(1, &white_);
        for (auto& [key, program] : programs_) {
            glDeleteProgram(program.name);
        }
        Leave();
        eglDestroyContext(display_, context_);
    }
    // A copy would delete the same GL names and the same context a second time.
    HandWrittenFrame(const HandWrittenFrame&) = delete;
    HandWrittenFrame& operator=(const HandWrittenFrame&) = delete;

    // Empty means the object is usable. After a failure the draw list may be empty or hold only
    // the draws before the one that failed.
    std::string error;
    size_t DrawCount() const { return draws_.size(); }

    // One frame: clear, every draw, the picture copied out as a present
    // does, and wait until the pixels are done.
    void Frame() {
        Enter();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, GLsizei(width_), GLsizei(height_));
        // The depth mask also governs glClear, and the last draw of the previous frame may have
        // switched depth writes off. Without this line the old depth values would stay.
        glDepthMask(GL_TRUE);
        glClearColor(0.4f, 0.45f, 0.83f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The locals below mirror what is bound in the context. They start at zero or null, which
        // no record uses for its program, vertex array or texture, so the first draw binds
        // everything even though the context still holds the last frame's bindings.
        States last{};
        bool first = true;
        const Program* program = nullptr;
        GLuint vao = 0, texture = 0, vertices = 0, indices = 0;
        uint32_t stride = 0;
        for (const Draw& d : draws_) {
            if (first || !(d.states == last)) {
                Apply(d.states, first ? nullptr : &last);
                last = d.states;
                first = false;
            }
            if (d.program != program) {
                program = d.program;
                glUseProgram(program->name);
            }
            if (d.vao != vao) {
                vao = d.vao;
                glBindVertexArray(vao);
                // The vertex and index buffer bindings are part of the vertex array object, so
                // after a switch the remembered names no longer describe what is bound. Zeroing
                // them forces both to be bound again.
                vertices = indices = 0;
            }
            if (d.vertices != vertices || d.stride != stride) {
                vertices = d.vertices;
                stride = d.stride;
                glBindVertexBuffer(0, vertices, 0, GLsizei(stride));
            }
            if (d.indexed && d.indices != indices) {
                indices = d.indices;
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            }
            if (d.texture != texture) {
                texture = d.texture;
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            glUniformMatrix4fv(program->worldView, 1, GL_FALSE, d.worldView);
            glUniformMatrix4fv(program->projection, 1, GL_FALSE, d.projection);
            // A location stays -1 in a program built without the feature, so this test doubles as
            // the check for whether the draw has fog. The alpha reference below works the same
            // way.
            if (program->fog >= 0) {
                glUniform4fv(program->fog, 1, d.fog);
                glUniform3fv(program->fogColour, 1, d.fogColour);
            }
            if (program->alphaRef >= 0) {
                // The reference is captured as a byte, while the shader compares alpha from 0 to
                // 1: 128 becomes about 0.502.
                glUniform1f(program->alphaRef, float(d.states.alphaRef) / 255.0f);
            }
            if (d.indexed) {
                // The pointer argument is a byte offset into the bound index buffer, not an
                // address. The base vertex is added to each index after it is read.
                glDrawElementsBaseVertex(
                    d.mode, GLsizei(d.count), d.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                    reinterpret_cast<const void*>(d.indexOffset), d.baseVertex);
            } else {
                glDrawArrays(d.mode, GLint(d.first), GLsizei(d.count));
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
        glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, 0, GLint(width_), GLint(height_),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Blocks until GL has completed all the work, so a caller timing Frame measures the
        // rasterizing and not just the queuing of commands.
        glFinish();
        Leave();
    }

    // The frame's pixels, A8R8G8B8 rows top first.
    std::vector<uint32_t> ReadPixels() {
        std::vector<uint32_t> pixels(size_t(width_) * height_);
        Enter();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        // Four-byte pixels leave no row padding, so the rows fit the vector exactly. BGRA bytes
        // read as a little-endian word give alpha in the top byte, then red, green and blue.
        glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_BYTE,
                     pixels.data());
        Leave();
        // GL's rows run bottom first.
        for (uint32_t y = 0; y < height_ / 2; ++y) {
            // Swaps rows from the outside in. With 768 rows, row 0 trades with 767 and the last
            // swap is 383 with 384; with an odd height the middle row stays where it is.
            std::swap_ranges(pixels.begin() + ptrdiff_t(y) * width_,
                             pixels.begin() + ptrdiff_t(y + 1) * width_,
                             pixels.begin() + ptrdiff_t(height_ - 1 - y) * width_);
        }
        return pixels;
    }

private:
    // Blend factors and the cull mode are kept as Direct3D numbers and translated only in Apply.
    // The defaulted comparison covers every member, so a new member automatically triggers Apply,
    // which then has to handle it. The alpha reference needs no GL call there because Frame sends
    // it as a uniform.
    struct States {
        bool blend = false;
        uint32_t sourceBlend = 0, destBlend = 0;
        bool depthTest = true, depthWrite = true;
        uint32_t cull = 1;
        uint32_t alphaRef = 0;
        bool operator==(const States&) const = default;
    };
    struct Program {
        GLuint name = 0;
        GLint worldView = -1, projection = -1, fog = -1, fogColour = -1, alphaRef = -1;
    };
    // One draw with everything resolved in advance, so Frame does no lookups or conversions of
    // formats. For indexed draws indexOffset and baseVertex are used; for the others only first
    // is.
    struct Draw {
        const Program* program = nullptr;
        GLuint vao = 0;
        GLuint vertices = 0, indices = 0;
        uint32_t stride = 0;
        GLuint texture = 0;
        GLenum mode = GL_TRIANGLES;
        bool indexed = false, index32 = false;
        uint32_t first = 0, count = 0;
        size_t indexOffset = 0;
        int32_t baseVertex = 0;
        bool textured = false, lit = false, pretransformed = false;
        float worldView[16];
        float projection[16];
        float fog[4] = {};  // start, 1 / (end - start)
        float fogColour[3] = {};
        States states;
    };

    // Binds no surface, so the context has no default frame buffer and drawing needs one of the
    // frame buffer objects bound.
    void Enter() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    // The device's context again, as its own bookkeeping believes it is.
    void Leave() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, deviceContext_); }

    static GLenum Mode(dev::PrimitiveType type) {
        switch (type) {
            case dev::PrimitiveType::kPointList:
                return GL_POINTS;
            case dev::PrimitiveType::kLineList:
                return GL_LINES;
            case dev::PrimitiveType::kLineStrip:
                return GL_LINE_STRIP;
            case dev::PrimitiveType::kTriangleList:
                return GL_TRIANGLES;
            case dev::PrimitiveType::kTriangleStrip:
                return GL_TRIANGLE_STRIP;
            case dev::PrimitiveType::kTriangleFan:
                return GL_TRIANGLE_FAN;
        }
        return GL_TRIANGLES;
    }
    // Maps Direct3D blend factor numbers to GL ones. The usual transparency pair, 5 and 6, becomes
    // source alpha and one minus source alpha.
    static GLenum Blend(uint32_t d3d) {
        switch (d3d) {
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
            default:
                return GL_ONE;
        }
    }

    // Issues only the calls that differ from the previous draw's states; a null previous state
    // means nothing is known and sets them all. The blend function is sent whenever blending is
    // on, without comparison, because the factors may have changed while blending was off.
    void Apply(const States& s, const States* was) {
        if (was == nullptr || s.blend != was->blend) {
            s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        }
        if (s.blend) {
            glBlendFunc(Blend(s.sourceBlend), Blend(s.destBlend));
        }
        if (was == nullptr || s.depthTest != was->depthTest) {
            s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        }
        if (was == nullptr || s.depthWrite != was->depthWrite) {
            glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        }
        if (was == nullptr || s.cull != was->cull) {
            // Direct3D and GL both name the winding as it shows on screen:
            // culling clockwise faces (2) or counter-clockwise ones (3).
            if (s.cull == 1) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                // The culled side is always the front, and the winding that counts as front is
                // what varies. Mode 2 declares clockwise faces to be front and so removes them;
                // the other culling mode does the same for counter-clockwise faces.
                glFrontFace(s.cull == 2 ? GL_CW : GL_CCW);
                glCullFace(GL_FRONT);
            }
        }
    }

    // One vertex array per vertex format; the buffers are bound per draw
    // where they change (binding a buffer keeps the format the driver built
    // its vertex fetch for).
    GLuint Vao(uint32_t fvf) {
        auto found = vaos_.find(fvf);
        if (found != vaos_.end()) {
            return found->second;
        }
        const dev::FvfLayout l = dev::LayoutOf(fvf);
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalised,
                            uint32_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribFormat(index, size, type, normalised, offset);
            // Every attribute reads from binding point 0, the one Frame attaches the interleaved
            // vertex buffer to. That lets the buffer change without describing the format again.
            glVertexAttribBinding(index, 0);
        };
        attribute(0, GLint(l.positionFloats), GL_FLOAT, GL_FALSE, 0);
        if (l.normal) {
            attribute(1, 3, GL_FLOAT, GL_FALSE, l.normalOffset);
        } else {
            // This constant is context state and is not stored in the vertex array. It works
            // because each format that lacks an attribute uses the same constant for it: a zero
            // normal, white diffuse and zero texture coordinates.
            glVertexAttrib3f(1, 0, 0, 0);
        }
        if (l.diffuse) {
            // The BGRA size makes GL swap the packed colour's bytes into red, green, blue, alpha
            // order for the shader, and normalising turns 255 into 1.0.
            attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, l.diffuseOffset);
        } else {
            glVertexAttrib4f(2, 1, 1, 1, 1);
        }
        if (l.texCount > 0) {
            attribute(3, 2, GL_FLOAT, GL_FALSE, l.texOffset[0]);
        } else {
            glVertexAttrib2f(3, 0, 0);
        }
        vaos_.emplace(fvf, vao);
        return vao;
    }

    GLuint OwnBuffer(GLenum target, const std::vector<uint8_t>& bytes) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        glBindBuffer(target, name);
        glBufferData(target, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        ownBuffers_.push_back(name);
        return name;
    }

    static void Multiply(const dev::DeviceMatrix& a, const dev::DeviceMatrix& b, float* out) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += a.m[r][k] * b.m[k][c];
                }
                // The product is in row-vector order, world first, and stored row by row. GL reads
                // the same sixteen floats column by column, which transposes them, so the shader
                // can multiply matrix times column vector. A translation in row 3 lands in
                // elements 12 to 14, GL's fourth column.
                out[r * 4 + c] = sum;
            }
        }
    }

    // Must run with the private context current. The clip control, sampler binding and active
    // texture unit set here persist in that context, and Frame relies on them without setting them
    // again.
    void Build(const std::vector<CapturedDraw>& draws) {
        glGenFramebuffers(1, &fbo_);
        glGenFramebuffers(1, &frontFbo_);
        glGenRenderbuffers(3, renderbuffers_);
        // Renderbuffer 0 holds the drawn colour, 1 its depth and stencil, and 2 the colour that
        // Frame copies the finished picture into.
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[2]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width_), GLsizei(height_));
        glBindFramebuffer(GL_FRAMEBUFFER, frontFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[2]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width_), GLsizei(height_));
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width_),
                              GLsizei(height_));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the frame buffer is incomplete";
            return;
        }
        // Direct3D's depth runs 0 to 1.
        if (epoxy_has_gl_extension("GL_ARB_clip_control")) {
            // Keeping the lower-left origin leaves GL's bottom-first rows in place, which is why
            // ReadPixels flips the picture.
            glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        }
        glGenSamplers(1, &sampler_);
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // A sampler object takes precedence over a texture's own filter and wrap settings, so the
        // shared textures can be sampled this way without changing their parameters. Every draw
        // gets the same filtering and wrapping.
        glBindSampler(0, sampler_);
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint32_t texel = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        for (const CapturedDraw& c : draws) {
            const dev::FvfLayout l = dev::LayoutOf(c.fvf);
            Draw d;
            GLuint vertices = c.vertexBuffer;
            GLuint indices = c.indexBuffer;
            // Zero means the vertices did not come from a device buffer, so the captured bytes are
            // uploaded once here. Clearing the index name makes the indices of such a draw come
            // from their captured bytes as well.
            if (vertices == 0) {
                vertices = OwnBuffer(GL_ARRAY_BUFFER, c.vertexBytes);
                if (c.indexed) {
                    indices = 0;
                }
            }
            if (c.indexed && indices == 0) {
                // The index buffer binding is recorded in the current vertex array, so the array
                // of the previous draw is unbound before the upload binds a new buffer.
                glBindVertexArray(0);
                indices = OwnBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBytes);
            }
            glBindVertexArray(0);
            d.vao = Vao(c.fvf);
            d.vertices = vertices;
            d.indices = c.indexed ? indices : 0;
            d.stride = c.stride != 0 ? c.stride : l.stride;
            d.mode = Mode(c.type);
            d.indexed = c.indexed;
            d.index32 = c.index32;
            d.first = c.first;
            d.count = c.count;
            // Indices left in the device's buffer start at the draw's first index, counted in
            // bytes: first 6 gives offset 12 for 16-bit indices and 24 for 32-bit ones. Indices
            // uploaded from captured bytes start at 0.
            d.indexOffset = c.indexBytes.empty() ? size_t(c.first) * (c.index32 ? 4 : 2) : 0;
            d.baseVertex = c.baseVertex;
            // Untextured draws sample a white texel: one program serves both,
            // as a hand-written renderer would have it.
            d.textured = c.texture != 0 && l.texCount > 0;
            d.texture = d.textured ? c.texture : white_;
            // Pretransformed vertices are already in screen space and have no eye-space position,
            // so both lighting and fog are turned off for them.
            d.lit = l.normal && c.lighting && !l.pretransformed;
            d.pretransformed = l.pretransformed;
            const bool fog = c.fog && !l.pretransformed;
            if (fog) {
                d.fog[0] = c.fogStart;
                // Storing the reciprocal spares the shader a division. With fog from 100 to 300
                // this is 0.005, and a vertex at depth 200 keeps half its own colour. An end at or
                // before the start gives 0, which leaves the colour without fog.
                d.fog[1] = c.fogEnd > c.fogStart ? 1.0f / (c.fogEnd - c.fogStart) : 0.0f;
                d.fogColour[0] = float((c.fogColour >> 16) & 0xFF) / 255.0f;
                d.fogColour[1] = float((c.fogColour >> 8) & 0xFF) / 255.0f;
                d.fogColour[2] = float(c.fogColour & 0xFF) / 255.0f;
            }
            d.program = ProgramFor(true, d.lit, d.pretransformed, fog, c.alphaRef != 0);
            // The error string was already set by ProgramFor or Compile, so the build just stops
            // here.
            if (d.program == nullptr) {
                return;
            }
            Multiply(c.world, c.view, d.worldView);
            std::memcpy(d.projection, &c.projection.m[0][0], sizeof d.projection);
            d.states.blend = c.blend;
            d.states.sourceBlend = c.sourceBlend;
            d.states.destBlend = c.destBlend;
            d.states.depthTest = c.depthTest;
            d.states.depthWrite = c.depthWrite;
            d.states.cull = c.cull;
            d.states.alphaRef = c.alphaRef;
            draws_.push_back(d);
        }
    }

    // The program of one kind of draw, made on first use.
    const Program* ProgramFor(bool textured, bool lit, bool pretransformed, bool fog,
                              bool alphaTest) {
        // Each feature has its own bit, so every combination gets a distinct key: textured, lit
        // and fogged is 1 + 2 + 8 = 11, and an alpha test makes it 27.
        const int key = (textured ? 1 : 0) | (lit ? 2 : 0) | (pretransformed ? 4 : 0) |
                        (fog ? 8 : 0) | (alphaTest ? 16 : 0);
        auto found = programs_.find(key);
        if (found != programs_.end()) {
            return &found->second;
        }
        std::string defines = "#version 330 core\n";
        defines += textured ? "#define TEXTURED\n" : "";
        defines += lit ? "#define LIT\n" : "";
        defines += pretransformed ? "#define PRETRANSFORMED\n" : "";
        defines += fog ? "#define FOG\n" : "";
        defines += alphaTest ? "#define ALPHA_TEST\n" : "";
        // The pretransformed branch maps pixels to clip space with y turned over: on a 1024 x 768
        // target, (512, 384) goes to the centre and (0, 0) to the top left corner. The light
        // direction is fixed in eye space, so it follows the camera, and a face turned away from
        // it keeps 0.35 of its colour.
        const std::string vertex = defines + R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec2 aTex;
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform vec2 uScreen;
uniform vec4 uFog;
out vec4 vColour;
out vec2 vTex;
out float vFog;
void main() {
#ifdef PRETRANSFORMED
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     aPosition.z, 1.0);
  vec4 eye = vec4(0.0);
#else
  vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);
  gl_Position = uProjection * eye;
#endif
  vColour = aDiffuse;
#ifdef LIT
  vec3 n = normalize(mat3(uWorldView) * aNormal);
  vColour.rgb *= 0.35 + 0.65 * max(dot(n, normalize(vec3(0.3, 0.5, -0.8))), 0.0);
#endif
  vTex = aTex;
  vFog = clamp(1.0 - (eye.z - uFog.x) * uFog.y, 0.0, 1.0);
})";
        // Alpha is tested after the texture is applied, and a pixel equal to the reference is
        // kept. Fog comes last and changes only the colour, never the alpha.
        const std::string pixel = defines + R"(
in vec4 vColour;
in vec2 vTex;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uFogColour;
uniform float uAlphaRef;
out vec4 oColour;
void main() {
  vec4 c = vColour;
#ifdef TEXTURED
  c *= texture(uTex, vTex);
#endif
#ifdef ALPHA_TEST
  if (c.a < uAlphaRef) {
    discard;
  }
#endif
#ifdef FOG
  c.rgb = mix(uFogColour, c.rgb, vFog);
#endif
  oColour = c;
})";
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str());
        GLuint fs = Compile(GL_FRAGMENT_SHADER, pixel.c_str());
        if (vs == 0 || fs == 0) {
            return nullptr;
        }
        Program p;
        p.name = glCreateProgram();
        glAttachShader(p.name, vs);
        glAttachShader(p.name, fs);
        glLinkProgram(p.name);
        // A shader still attached to a program is only marked for deletion and goes away with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(p.name, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            error = "a program did not link";
            glDeleteProgram(p.name);
            return nullptr;
        }
        // glUniform calls write to the program in use, so it has to be current before the
        // constants below are set. Screen size and texture unit never change, so Frame does not
        // send them. A uniform the compiler dropped has location -1, which GL silently ignores.
        glUseProgram(p.name);
        p.worldView = glGetUniformLocation(p.name, "uWorldView");
        p.projection = glGetUniformLocation(p.name, "uProjection");
        if (fog) {
            p.fog = glGetUniformLocation(p.name, "uFog");
            p.fogColour = glGetUniformLocation(p.name, "uFogColour");
        }
        if (alphaTest) {
            p.alphaRef = glGetUniformLocation(p.name, "uAlphaRef");
        }
        glUniform2f(glGetUniformLocation(p.name, "uScreen"), float(width_), float(height_));
        glUniform1i(glGetUniformLocation(p.name, "uTex"), 0);
        // Map nodes do not move when others are added, so the pointers stored in the draw records
        // stay valid as more programs are made.
        return &programs_.emplace(key, p).first->second;
    }

    // Returns 0 on failure, after putting the driver's log, cut to 1023 characters, in the error
    // string.
    GLuint Compile(GLenum kind, const char* text) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == 0) {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            error = std::string("a shader did not compile: ") + log;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    // These should match the size the captured frame was drawn at, since pretransformed positions
    // are pixels and the shader divides them by this size.
    uint32_t width_, height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext deviceContext_ = EGL_NO_CONTEXT;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint fbo_ = 0, frontFbo_ = 0, renderbuffers_[3] = {}, sampler_ = 0, white_ = 0;
    std::map<int, Program> programs_;
    std::map<uint32_t, GLuint> vaos_;
    std::vector<GLuint> ownBuffers_;
    std::vector<Draw> draws_;
};

}  // namespace framebench
