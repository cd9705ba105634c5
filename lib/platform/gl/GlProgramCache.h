#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/gl/FixedFunctionKeys.h"
#include "platform/gl/GlResources.h"

// Separable GL programs: one per stage, so a vertex program of the caller
// pairs with the emulated pixel stage and the other way round.  The emulated
// ones are made once per key and kept for the device's life.
namespace platform::device {

// Compiles and links one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER); 0
// with the driver's log in log when it fails.
uint32_t CompileSeparable(uint32_t stage, const std::string& text, std::string& log);

// Uniform locations of an emulated program, looked up once.
struct FixedUniforms {
    int worldView = -1, projection = -1, normalMatrix = -1, viewport = -1;
    int matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
    int globalAmbient = -1;
    int lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1;
    int lightDirection = -1, lightAtten = -1, lightSpot = -1, lightRange = -1;
    int texMatrix = -1;
    int point = -1, pointScale = -1, blendWorldView = -1, blendNormal = -1, tween = -1;
    int blendCount = 0;  // the length of the blend matrix arrays
    int clipPlane = -1;
    int tfactor = -1, alphaRef = -1, fogColor = -1, fog = -1, bumpMat = -1, bumpLum = -1;
    void Find(uint32_t program);
};

// The mirror's change counters as they stood when a program's uniforms were
// last sent (~0: never).
struct UniformSerials {
    uint64_t transform = ~uint64_t(0), light = ~uint64_t(0), state = ~uint64_t(0);
};

// What a program was last sent of the transforms that most draws leave as
// they are (the world matrix changes from draw to draw, the projection, the
// viewport and the texture matrices seldom): only a change is sent again.
struct SentTransforms {
    bool valid = false;
    float projection[16] = {};
    float viewport[4] = {};
    float texture[8][16] = {};
};

struct CachedProgram {
    uint32_t program = 0;
    FixedUniforms uniforms;
    UniformSerials sent;
    SentTransforms transforms;
};

class GlProgramCache {
public:
    explicit GlProgramCache(GlLife life) : life_(std::move(life)) {}
    ~GlProgramCache();
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    // Null program (0) when the generated text fails to build, which is a
    // fault of ours: it is logged with the driver's message.
    CachedProgram& Vertex(const VertexKey& key);
    CachedProgram& Pixel(const PixelKey& key);
    size_t Size() const { return vertex_.size() + pixel_.size(); }

private:
    GlLife life_;
    std::map<VertexKey, CachedProgram> vertex_;
    std::map<PixelKey, CachedProgram> pixel_;
};

}  // namespace platform::device
