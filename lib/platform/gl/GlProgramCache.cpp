/*
 * Builds single-stage GL programs from generated text and keeps one per key. A lookup that misses
 * generates the text, compiles it, finds the uniform locations and stores the entry, so later
 * draws with the same key pay only for a map search. Building and deleting both need the GL
 * context to be current.
 */
#include "platform/gl/GlProgramCache.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace platform::device {

// A compile error still yields a program name, with the link status false and the compiler's
// message in the program's log, so one status check covers compiling and linking. The caller owns
// the returned program; a failed one is deleted here.
uint32_t CompileSeparable(uint32_t stage, const std::string& text, std::string& log) {
    const char* source = text.c_str();
    GLuint program = glCreateShaderProgramv(stage, 1, &source);
    if (program == 0) {
        log = "glCreateShaderProgramv failed";
        return 0;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminator and may be 0. At least one byte is kept, and
        // the trailing zeros and newlines are then stripped, so a length of 0 ends as an empty
        // string and gets the stock message.
        std::string message(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, message.data());
        while (!message.empty() && (message.back() == '\0' || message.back() == '\n')) {
            message.pop_back();
        }
        log = message.empty() ? "the program did not compile" : message;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A name the program lacks, or that its compiler dropped as unused, gives -1, which GL silently
// ignores when a uniform is set. One list of names can therefore serve vertex and pixel programs
// alike.
void FixedUniforms::Find(uint32_t p) {
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    worldView = at("uWorldView");
    point = at("uPoint");
    clipPlane = at("uClipPlane");
    blendWorldView = at("uBlendWorldView");
    blendNormal = at("uBlendNormal");
    tween = at("uTween");
    if (blendWorldView >= 0) {
        GLint count = 0;
        GLenum type = 0;
        GLint active = 0;
        glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &active);
        for (GLint i = 0; i < active; ++i) {
            char name[64] = {};
            glGetActiveUniform(p, GLuint(i), sizeof name, nullptr, &count, &type, name);
            // GL reports an array under its first element, as uBlendWorldView[0], so only the
            // start of the name is compared. The count is then the array's active length, 4 for an
            // array whose highest used index is 3.
            if (std::string(name).rfind("uBlendWorldView", 0) == 0) {
                blendCount = count;
            }
        }
    }
    pointScale = at("uPointScale");
    projection = at("uProjection");
    normalMatrix = at("uNormalMatrix");
    viewport = at("uViewport");
    matDiffuse = at("uMatDiffuse");
    matAmbient = at("uMatAmbient");
    matSpecular = at("uMatSpecular");
    matEmissive = at("uMatEmissive");
    matPower = at("uMatPower");
    globalAmbient = at("uGlobalAmbient");
    lightDiffuse = at("uLightDiffuse");
    lightSpecular = at("uLightSpecular");
    lightAmbient = at("uLightAmbient");
    lightPosition = at("uLightPosition");
    lightDirection = at("uLightDirection");
    lightAtten = at("uLightAtten");
    lightSpot = at("uLightSpot");
    lightRange = at("uLightRange");
    texMatrix = at("uTexMatrix");
    tfactor = at("uTFactor");
    alphaRef = at("uAlphaRef");
    fogColor = at("uFogColor");
    fog = at("uFog");
    bumpMat = at("uBumpMat");
    bumpLum = at("uBumpLum");
    // Ties sampler uTex0 to texture unit 0, uTex1 to unit 1 and so on. Samplers start at unit 0,
    // so without this they would all read the same texture. The value stays with the program, so
    // once is enough, and glProgramUniform1i needs no program in use.
    for (int i = 0; i < 8; ++i) {
        const std::string sampler = "uTex" + std::to_string(i);
        const GLint location = at(sampler.c_str());
        if (location >= 0) {
            glProgramUniform1i(p, location, i);
        }
    }
}

GlProgramCache::~GlProgramCache() {
    // Once the context is gone its programs are gone too, and there is nothing left to call GL on.
    if (!life_ || !*life_) {
        return;
    }
    for (auto& [key, entry] : vertex_) {
        // An entry that failed to build holds 0, which glDeleteProgram ignores.
        glDeleteProgram(entry.program);
    }
    for (auto& [key, entry] : pixel_) {
        glDeleteProgram(entry.program);
    }
}

// A failed build is stored as well, so a bad key is compiled and logged once and not on each draw.
// The returned reference stays good while other keys are added, since a std::map does not move its
// entries.
CachedProgram& GlProgramCache::Vertex(const VertexKey& key) {
    auto it = vertex_.find(key);
    if (it != vertex_.end()) {
        return it->second;
    }
    CachedProgram entry;
    std::string log;
    entry.program = CompileSeparable(GL_VERTEX_SHADER, VertexProgramText(key), log);
    if (entry.program == 0) {
        // A fault of the generator, never of the caller's input.
        std::fprintf(stderr, "GlProgramCache::Vertex: emulated vertex stage failed: %s\n",
                     log.c_str());
    } else {
        entry.uniforms.Find(entry.program);
    }
    return vertex_.emplace(key, entry).first->second;
}

// Works as Vertex does, with its own map and the fragment stage.
CachedProgram& GlProgramCache::Pixel(const PixelKey& key) {
    auto it = pixel_.find(key);
    if (it != pixel_.end()) {
        return it->second;
    }
    CachedProgram entry;
    std::string log;
    entry.program = CompileSeparable(GL_FRAGMENT_SHADER, PixelProgramText(key), log);
    if (entry.program == 0) {
        std::fprintf(stderr, "GlProgramCache::Pixel: emulated pixel stage failed: %s\n",
                     log.c_str());
    } else {
        entry.uniforms.Find(entry.program);
    }
    return pixel_.emplace(key, entry).first->second;
}

}  // namespace platform::device
