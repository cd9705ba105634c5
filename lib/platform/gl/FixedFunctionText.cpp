// GLSL text of the emulated fixed-function stages, generated from a key.
#include <string>

#include "platform/gl/FixedFunctionKeys.h"

namespace platform::device {

namespace {

// The version directive has to come first in a GLSL source, so both generators start from this
// string. The extension permits explicit locations on the varyings, which lets vertex and pixel
// programs be paired by location.
const char* kHeader =
    "#version 330 core\n"
    "#extension GL_ARB_separate_shader_objects : require\n";

// Turns an index into text for names and subscripts, such as the 2 in uTex2.
std::string N(uint32_t i) {
    return std::to_string(i);
}

// A material colour from its source: 0 material, 1 vertex diffuse, 2 vertex
// specular; a vertex colour the format lacks falls back to the material.
std::string Source(uint8_t source, const char* material, const FvfLayout& l) {
    // The format check matters because the attribute is declared in every vertex program, so
    // naming it would compile even when the vertex carries no such colour.
    if (source == 1 && l.diffuse) {
        return "aDiffuse";
    }
    if (source == 2 && l.specularColour) {
        return "aSpecular";
    }
    return material;
}

// One combiner argument as a vec4.
std::string Arg(uint8_t code, uint32_t stage) {
    std::string base;
    // The low four bits pick the register and two flag bits modify it. Code 0x32 on stage 1 starts
    // as t1, becomes t1.aaaa and ends as (vec4(1.0) - t1.aaaa).
    switch (code & 0xF) {
        case 0:
            base = "vDiffuse";
            break;
        case 1:
            base = "cur";
            break;
        case 2:
            base = "t" + N(stage);
            break;
        case 3:
            base = "uTFactor";
            break;
        case 4:
            base = "vSpecular";
            break;
        case 5:
            base = "tmp";
            break;
        default:
            base = "cur";
            break;
    }
    // Alpha replication goes before the complement, since the swizzle must attach to the bare
    // register name.
    if ((code & 0x20) != 0) {
        base = base + ".aaaa";
    }
    if ((code & 0x10) != 0) {
        base = "(vec4(1.0) - " + base + ")";
    }
    return base;
}

// The expression of one operation over the args a0, a1, a2 (vec4 names) in
// the swizzle sw (".rgb" or ".a").
std::string Op(uint8_t op, uint32_t stage, const std::string& sw) {
    const std::string a0 = "a0" + sw, a1 = "a1" + sw, a2 = "a2" + sw;
    const std::string t = "t" + N(stage);
    // The returned text is the whole right-hand side of an assignment, so it needs no outer
    // brackets. Results may leave the range 0 to 1, because the stage clamps them afterwards:
    // doubling 0.8 * 0.9 gives 1.44, stored as 1.
    switch (op) {
        case 2:
            return a1;
        case 3:
            return a2;
        case 4:
            return a1 + " * " + a2;
        case 5:
            return "2.0 * " + a1 + " * " + a2;
        case 6:
            return "4.0 * " + a1 + " * " + a2;
        case 7:
            return a1 + " + " + a2;
        case 8:
            return a1 + " + " + a2 + " - 0.5";
        case 9:
            return "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
        case 10:
            return a1 + " - " + a2;
        case 11:
            return a1 + " + " + a2 + " - " + a1 + " * " + a2;
        // In these blends the first argument is weighted by the alpha and the second by the
        // remainder: an alpha of 0.25 gives a quarter of a1 and three quarters of a2.
        case 12:
            return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
        case 13:
            return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
        case 14:
            return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
        case 15:
            return a1 + " + " + a2 + " * (1.0 - " + t + ".a)";
        case 16:
            return "mix(" + a2 + ", " + a1 + ", cur.a)";
        case 17:
            return a1 + " * " + a2;  // premodulate: as modulate
        case 18:
            // Operations 18 to 21 mix colour and alpha of the first argument, which only makes
            // sense for the colour half; in the alpha half they just pass a1's alpha.
            return sw == ".a" ? a1 : "a1.rgb + a1.a * a2.rgb";
        case 19:
            return sw == ".a" ? "a1.a" : "a1.rgb * a2.rgb + a1.a";
        case 20:
            return sw == ".a" ? a1 : "(1.0 - a1.a) * a2.rgb + a1.rgb";
        case 21:
            return sw == ".a" ? a1 : "(1.0 - a1.rgb) * a2.rgb + a1.a";
        // Both colours are expanded from 0..1 to -1..1 before the dot product. The scalar is
        // spread over a vec4 so that either swizzle can be applied to it.
        case 24:
            return "vec4(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0))" + sw;
        case 25:
            return a0 + " + " + a1 + " * " + a2;
        case 26:
            return a0 + " * " + a1 + " + (1.0 - " + a0 + ") * " + a2;
        // Operations without a case leave the running colour as it was.
        default:
            return "cur" + sw;
    }
}

}  // namespace

// Assembles main() in a fixed order: position, eye-space point and normal first, then clip
// distances, point size, lighting and texture coordinates. The later parts read eye and n, so the
// position block must stay ahead of them. For pre-transformed vertices both remain zero.
std::string VertexProgramText(const VertexKey& key) {
    const FvfLayout l = LayoutOf(key.fvf);
    std::string s = kHeader;
    // The built-in block is redeclared with only the outputs the program uses. gl_ClipDistance
    // joins it just for keys with clip planes, sized for the six bits of the mask.
    s += key.clipPlanes != 0 ? "out gl_PerVertex { vec4 gl_Position; float gl_PointSize; "
                               "float gl_ClipDistance[6]; };\nuniform vec4 uClipPlane[6];\n"
                             : "out gl_PerVertex { vec4 gl_Position; float gl_PointSize; };\n";
    s += "layout(location = 0) in vec4 aPosition;\n";
    s += "layout(location = 1) in vec4 aWeights;\n";
    s += "layout(location = 3) in vec3 aNormal;\n";
    s += "layout(location = 5) in vec4 aDiffuse;\n";
    s += "layout(location = 6) in vec4 aSpecular;\n";
    if (key.indexed) {
        s += "layout(location = 2) in vec4 aIndices;\n";
    }
    if (l.pointSize) {
        s += "layout(location = 4) in float aPointSize;\n";
    }
    if (key.tween) {
        s += "layout(location = 15) in vec4 aPosition2;\nuniform float uTween;\n";
    }
    // Eight sets occupy locations 7 to 14, which leaves 15 free for the second key frame's
    // position.
    for (uint32_t i = 0; i < 8; ++i) {
        s += "layout(location = " + N(attrib::kTexCoord0 + i) + ") in vec4 aTex" + N(i) + ";\n";
    }
    // The pixel program declares these two varyings with the same qualifier, so the two keys of a
    // draw must agree on flat; both builders take it from the shade mode.
    const std::string colour = key.flat ? "flat out vec4 " : "out vec4 ";
    s += "layout(location = 0) " + colour + "vDiffuse;\n";
    s += "layout(location = 1) " + colour + "vSpecular;\n";
    s += "layout(location = 2) out float vEyeDepth;\n";
    // The pixel program reads one coordinate varying for each of its own stages, so the vertex
    // key's stageCount must not be smaller than the pixel key's.
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        s += "layout(location = " + N(varying::kTexCoord0 + i) + ") out vec4 vTex" + N(i) + ";\n";
    }
    // The blend arrays need 256 entries only when index bytes pick the matrix. Otherwise at most
    // three weights are used, so matrices 0 to 3 are enough.
    s += "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat3 uNormalMatrix;\n"
         "uniform vec4 uViewport;\n"
         "uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;\n"
         "uniform float uMatPower;\nuniform vec4 uGlobalAmbient;\n"
         "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];\n"
         "uniform vec3 uLightPosition[8], uLightDirection[8], uLightAtten[8], uLightSpot[8];\n"
         "uniform float uLightRange[8];\n"
         "uniform mat4 uTexMatrix[8];\n"
         "uniform vec4 uPoint;\nuniform vec3 uPointScale;\n"
         "uniform mat4 uBlendWorldView[" +
         N(key.indexed ? kIndexedMatrices : 4) + "];\nuniform mat3 uBlendNormal[" +
         N(key.indexed ? kIndexedMatrices : 4) +
         "];\n"
         "void main() {\n"
         "  vec3 eye = vec3(0.0);\n"
         "  vec3 n = vec3(0.0);\n";
    // The fourth position component is the reciprocal of w, so it is inverted, with 1 standing in
    // for zero. Multiplying the position by w cancels GL's later divide but keeps w for
    // perspective-correct interpolation. In a 640-wide viewport starting at 0, x = 319.5 maps to
    // 0, the centre.
    if (l.pretransformed) {
        // Pixel coordinates on Direct3D's pixel centres: pixel x covers
        // [x - 0.5, x + 0.5), so half a pixel moves it onto GL's centres.
        s += "  float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "  vec2 ndc = vec2((aPosition.x + 0.5 - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                  1.0 - (aPosition.y + 0.5 - uViewport.y) / uViewport.w * 2.0);\n"
             "  gl_Position = vec4(ndc * w, aPosition.z * w, w);\n"
             "  vEyeDepth = w;\n";
    } else if (key.blendWeights > 0 || key.indexed) {
        // Weights w0..w(k-1) of the vertex and 1 - their sum for matrix k;
        // matrix i is world i, or the world the vertex's index byte i names.
        const std::string k = N(key.blendWeights);
        // With two weights 0.5 and 0.3, rest ends at 0.2 and goes into weights[2]. With none, as
        // in index-only blending, the first loop does nothing and weights[0] becomes 1. The count
        // must stay at 3 or below to fit the four-element array.
        s += "  float weights[4] = float[4](aWeights.x, aWeights.y, aWeights.z, 0.0);\n"
             "  float rest = 1.0;\n"
             "  for (int i = 0; i < " +
             k +
             "; ++i) rest -= weights[i];\n"
             "  weights[" +
             k + "] = rest;\n";
        // The index bytes arrive as floats, and the conversion truncates, so adding 0.5 rounds to
        // the nearest whole number. They must reach the shader as 0 to 255, not scaled to 0..1.
        s += key.indexed ? "  ivec4 matrix = ivec4(aIndices + 0.5);\n"
                         : "  ivec4 matrix = ivec4(0, 1, 2, 3);\n";
        s += "  vec4 eye4 = vec4(0.0);\n  vec3 blendN = vec3(0.0);\n"
             "  for (int i = 0; i <= " +
             k +
             "; ++i) {\n"
             "    eye4 += weights[i] * (uBlendWorldView[matrix[i]] * vec4(aPosition.xyz, 1.0));\n"
             "    blendN += weights[i] * (uBlendNormal[matrix[i]] * aNormal);\n"
             "  }\n"
             "  eye = eye4.xyz;\n"
             "  gl_Position = uProjection * eye4;\n"
             "  vEyeDepth = eye.z;\n";
        // Without a normal in the format n stays zero. Every light's diffuse and specular share is
        // then zero too, leaving emissive and ambient light.
        if (l.normal) {
            s += key.normalize ? "  n = normalize(blendN);\n" : "  n = blendN;\n";
        }
    } else {
        // Tweening moves position and normal from stream 0's key frame
        // towards stream 1's by the tween factor.
        s += key.tween ? "  vec3 position = mix(aPosition.xyz, aPosition2.xyz, uTween);\n"
                         "  vec3 normal = mix(aNormal, aWeights.xyz, uTween);\n"
                       : "  vec3 position = aPosition.xyz;\n  vec3 normal = aNormal;\n";
        // The second key frame's normal comes in through aWeights, whose slot is free because this
        // branch does no weight blending. A tween factor of 0 gives stream 0's frame and 1 gives
        // stream 1's.
        s += "  vec4 eye4 = uWorldView * vec4(position, 1.0);\n"
             "  eye = eye4.xyz;\n"
             "  gl_Position = uProjection * eye4;\n"
             "  vEyeDepth = eye.z;\n";
        if (l.normal) {
            s += key.normalize ? "  n = normalize(uNormalMatrix * normal);\n"
                               : "  n = uNormalMatrix * normal;\n";
        }
    }
    // User clip planes, given in eye space.
    for (uint32_t i = 0; i < 6; ++i) {
        // GL discards what lies on the negative side of a clip distance. Only planes in the mask
        // are written, so the draw must enable exactly those: an enabled distance that was never
        // written is undefined.
        if ((key.clipPlanes & (1u << i)) != 0) {
            s += "  gl_ClipDistance[" + N(i) + "] = dot(uClipPlane[" + N(i) +
                 "], vec4(eye, 1.0));\n";
        }
    }
    // Point size: the vertex's own where the format has one, else the
    // state's; in pixels, or with scaling in camera-space units seen at the
    // eye distance (viewport height x size / sqrt(A + B d + C d^2)); either
    // way held between the smallest and largest size.
    s += l.pointSize ? "  float size = aPointSize;\n" : "  float size = uPoint.x;\n";
    // With factors (1, 0, 0), a viewport height of 480 and a size of 0.1, the result is 48 pixels
    // at any distance. The small floor under q avoids dividing by zero when all factors are 0.
    if (key.pointScale) {
        s += "  float d = length(eye);\n"
             "  float q = uPointScale.x + uPointScale.y * d + uPointScale.z * d * d;\n"
             "  size = uPoint.w * size * inversesqrt(max(q, 1e-20));\n";
    }
    // The lower limit is never below one pixel, and the upper limit is raised to at least the
    // lower one because GLSL leaves clamp undefined when its bounds are reversed.
    s += "  float smallest = max(uPoint.y, 1.0);\n"
         "  gl_PointSize = clamp(size, smallest, max(uPoint.z, smallest));\n";
    if (key.lighting) {
        s += "  vec4 md = " + Source(key.diffuseSource, "uMatDiffuse", l) + ";\n";
        s += "  vec4 ma = " + Source(key.ambientSource, "uMatAmbient", l) + ";\n";
        s += "  vec4 ms = " + Source(key.specularSource, "uMatSpecular", l) + ";\n";
        s += "  vec4 me = " + Source(key.emissiveSource, "uMatEmissive", l) + ";\n";
        s += "  vec3 ambient = vec3(0.0), diffuse = vec3(0.0), specular = vec3(0.0);\n";
        s += key.localViewer ? "  vec3 toViewer = normalize(-eye);\n"
                             : "  vec3 toViewer = vec3(0.0, 0.0, 1.0);\n";
        // The loop is unrolled into the text, so the shader doesn't branch on light types and
        // unused slots cost nothing. Each light gets its own braces: the names L, atten, d and k
        // repeat for every light, and d also hides the distance declared by point scaling.
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            const uint8_t type = key.lightTypes[i];
            if (type == 0) {
                continue;
            }
            const std::string I = "[" + N(i) + "]";
            s += "  {\n    vec3 L; float atten = 1.0;\n";
            // L points from the vertex towards the light, hence the minus sign. Directional lights
            // keep atten at 1, having neither position nor range.
            if (type == uint8_t(LightType::kDirectional)) {
                s += "    L = -normalize(uLightDirection" + I + ");\n";
            } else {
                // Attenuation is the reciprocal of a quadratic in the distance: factors (1, 0.1,
                // 0) at distance 10 give 1 / 2 = 0.5. Beyond the range it is 0. A vertex exactly
                // at the light gets a fixed direction, as a zero vector can't be normalised.
                s += "    vec3 d = uLightPosition" + I +
                     " - eye;\n"
                     "    float dist = length(d);\n"
                     "    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n"
                     "    vec3 k = uLightAtten" +
                     I +
                     ";\n"
                     "    float denom = k.x + k.y * dist + k.z * dist * dist;\n"
                     "    atten = dist > uLightRange" +
                     I + " ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);\n";
            }
            // The value rho is the cosine of the angle off the spot's axis, so larger means nearer
            // the middle. With limits 0.9 and 0.7 and falloff 1, rho 0.8 gives 0.5. This block
            // uses L and scales atten, so it has to follow the position code above.
            if (type == uint8_t(LightType::kSpot)) {
                // uLightSpot: cos(theta / 2), cos(phi / 2), falloff.
                s += "    float rho = dot(-L, normalize(uLightDirection" + I +
                     "));\n"
                     "    vec3 sp = uLightSpot" +
                     I +
                     ";\n"
                     "    float spot = rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 :\n"
                     "        pow(clamp((rho - sp.y) / max(sp.x - sp.y, 1e-6), 0.0, 1.0), sp.z));\n"
                     "    atten *= spot;\n";
            }
            // Ambient light is attenuated but doesn't depend on the normal, so it also reaches
            // faces turned away from the light.
            s += "    float nl = max(dot(n, L), 0.0);\n"
                 "    ambient += atten * uLightAmbient" +
                 I +
                 ".rgb;\n"
                 "    diffuse += atten * nl * uLightDiffuse" +
                 I + ".rgb;\n";
            // The highlight is guarded by nl because the half vector can still line up with the
            // normal when the light is behind the surface.
            if (key.specular) {
                s += "    if (nl > 0.0) {\n"
                     "      vec3 h = normalize(L + toViewer);\n"
                     "      specular += atten * pow(max(dot(n, h), 0.0), uMatPower) * "
                     "uLightSpecular" +
                     I +
                     ".rgb;\n"
                     "    }\n";
            }
            s += "  }\n";
        }
        // Light changes only the colour; the output alpha is the diffuse source's alone.
        s += "  vDiffuse = clamp(vec4(me.rgb + ma.rgb * (uGlobalAmbient.rgb + ambient) + md.rgb * "
             "diffuse, md.a), 0.0, 1.0);\n"
             "  vSpecular = clamp(vec4(ms.rgb * specular, 0.0), 0.0, 1.0);\n";
        // The specular alpha can carry the vertex's fog factor, which the pixel program reads in
        // fog mode 4, so lighting must not overwrite it.
        if (l.specularColour) {
            s += "  vSpecular.a = aSpecular.a;\n";
        }
    } else {
        // Unlit vertices pass their colours straight through. The format isn't consulted here, so
        // a colour it lacks is whatever the draw supplies on attribute 5 or 6.
        s += "  vDiffuse = aDiffuse;\n  vSpecular = aSpecular;\n";
    }
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        // The low half selects a coordinate set and the high half a generator: 0x00000001 reads
        // set 1, while 0x00020000 uses the eye-space position.
        const uint32_t index = key.texCoordIndex[i] & 0xFFFF;
        const uint32_t gen = key.texCoordIndex[i] >> 16;
        std::string in;
        if (gen == 1) {
            in = "vec4(n, 1.0)";
        } else if (gen == 2) {
            in = "vec4(eye, 1.0)";
        } else if (gen == 3) {
            in = "vec4(reflect(normalize(eye), n), 1.0)";
        } else if (index < l.texCount) {
            // Two-component sets meet the matrix as (u, v, 1, 0): its third
            // row carries the translation, as Direct3D has it.
            const std::string a = "aTex" + N(index);
            // Each short set gets a 1 right after its last component, so that a translation in the
            // matching matrix row takes effect.
            switch (l.texFloats[index]) {
                case 1:
                    in = "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
                    break;
                case 3:
                    in = "vec4(" + a + ".xyz, 1.0)";
                    break;
                case 4:
                    in = a;
                    break;
                default:
                    in = "vec4(" + a + ".xy, 1.0, 0.0)";
                    break;
            }
        } else {
            in = "vec4(0.0, 0.0, 1.0, 0.0)";
        }
        // The matrix belongs to the stage, not to the coordinate set, so two stages can read one
        // set through different transforms.
        if (key.transformFlags[i] != 0) {
            s += "  vTex" + N(i) + " = uTexMatrix[" + N(i) + "] * " + in + ";\n";
        } else {
            s += "  vTex" + N(i) + " = " + in + ";\n";
        }
    }
    s += "}\n";
    return s;
}

// Builds the combiner chain: cur starts as the diffuse colour and each stage rewrites it or tmp.
// Specular, fog and the alpha test then work on cur, in that order. With no stages the diffuse
// colour goes directly to those last steps.
std::string PixelProgramText(const PixelKey& key) {
    std::string s = kHeader;
    const std::string colour = key.flat ? "flat in vec4 " : "in vec4 ";
    s += "layout(location = 0) " + colour + "vDiffuse;\n";
    s += "layout(location = 1) " + colour + "vSpecular;\n";
    s += "layout(location = 2) in float vEyeDepth;\n";
    // Varying and sampler are declared for every stage, textured or not, so the sampler type
    // follows the cube flag even where nothing is sampled.
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        s += "layout(location = " + N(varying::kTexCoord0 + i) + ") in vec4 vTex" + N(i) + ";\n";
        s += std::string("uniform ") + (key.stages[i].cube ? "samplerCube" : "sampler2D") +
             " uTex" + N(i) + ";\n";
    }
    s += "layout(location = 0) out vec4 oColor;\n"
         "uniform vec4 uTFactor;\nuniform float uAlphaRef;\nuniform vec3 uFogColor;\n"
         "uniform vec3 uFog;\nuniform vec4 uBumpMat[8];\nuniform vec2 uBumpLum[8];\n"
         "void main() {\n"
         "  vec4 cur = vDiffuse;\n  vec4 tmp = vec4(0.0);\n"
         "  vec2 bump = vec2(0.0);\n  float lum = 1.0;\n"
         "  vec4 a0, a1, a2;\n";
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        const StageKey& st = key.stages[i];
        const std::string I = N(i);
        s += "  // stage " + I + "\n";
        // Sprite coordinates take precedence over a projective divide. A projectDivide of 3 on
        // stage 0 yields (vTex0.xy / vTex0.z).
        std::string uv = "vTex" + I + ".xy";
        if (key.pointSprite) {
            // The whole texture across the sprite, its top row first; the
            // window's top-left origin turns GL's point coordinates upside down.
            uv = "vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y)";
        } else if (st.projectDivide != 0) {
            static const char* kComp[4] = {"x", "y", "z", "w"};
            uv = "(vTex" + I + ".xy / vTex" + I + "." + kComp[st.projectDivide - 1] + ")";
        }
        // Cube maps are looked up by the raw direction, so neither the divide, the sprite
        // coordinates nor the bump offset applies to them. The luminance from a preceding bump
        // stage still scales the colour.
        if (st.texture && st.cube) {
            s += "  vec4 t" + I + " = texture(uTex" + I + ", vTex" + I +
                 ".xyz) * vec4(vec3(lum), 1.0);\n";
        } else if (st.texture) {
            s += "  vec4 t" + I + " = texture(uTex" + I + ", " + uv +
                 " + bump) * vec4(vec3(lum), 1.0);\n";
        } else {
            // White lets a modulate with the missing texture return its other argument unchanged.
            s += "  vec4 t" + I + " = vec4(1.0);\n";
        }
        // The reset must come after this stage's sampling and before the bump code below. That way
        // an offset affects just the stage following the one that made it.
        s += "  bump = vec2(0.0);\n  lum = 1.0;\n";
        if (st.colorOp == 22 || st.colorOp == 23) {
            // Bump mapping perturbs the next stage's coordinates by this
            // stage's texel through the stage's 2x2 matrix; the colour passes.
            s += "  {\n    vec2 duv = t" + I +
                 ".rg * 2.0 - 1.0;\n"
                 "    vec4 m = uBumpMat[" +
                 I +
                 "];\n"
                 "    bump = vec2(m.x * duv.x + m.z * duv.y, m.y * duv.x + m.w * duv.y);\n";
            // Operation 23 also sets a brightness for the next stage's texel: the blue channel
            // times a scale plus an offset, held to 0..1.
            if (st.colorOp == 23) {
                s += "    lum = clamp(t" + I + ".b * uBumpLum[" + I + "].x + uBumpLum[" + I +
                     "].y, 0.0, 1.0);\n";
            }
            s += "  }\n";
            // A bump stage has no combiner step, so cur and tmp go on to the next stage untouched.
            continue;
        }
        const std::string target = st.resultArg == 5 ? "tmp" : "cur";
        // The result is gathered in r and stored only at the end, so the alpha half still sees cur
        // as it was before this stage, even after the colour half has been computed.
        s += "  {\n    vec4 r;\n";
        s += "    a0 = " + Arg(st.colorArg0, i) + "; a1 = " + Arg(st.colorArg1, i) +
             "; a2 = " + Arg(st.colorArg2, i) + ";\n";
        s += "    r.rgb = " + Op(st.colorOp, i, ".rgb") + ";\n";
        // For the dot product the stage's own alpha operation is ignored.
        if (st.colorOp == 24) {
            s += "    r.a = r.r;\n";  // the dot product fills alpha as well
        } else if (st.alphaOp <= 1 || st.alphaOp == 22 || st.alphaOp == 23) {
            // With no usable alpha operation the alpha comes from cur, even when the result is
            // written to tmp.
            s += "    r.a = cur.a;\n";
        } else {
            // The same three variables are reused for the alpha arguments, so this must follow the
            // colour expression that reads the colour arguments.
            s += "    a0 = " + Arg(st.alphaArg0, i) + "; a1 = " + Arg(st.alphaArg1, i) +
                 "; a2 = " + Arg(st.alphaArg2, i) + ";\n";
            s += "    r.a = " + Op(st.alphaOp, i, ".a") + ";\n";
        }
        s += "    " + target + " = clamp(r, 0.0, 1.0);\n  }\n";
    }
    // Specular is added after all stages, so textures don't tint it, and before fog, so that
    // highlights fade with distance too.
    if (key.specular) {
        s += "  cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    }
    // A factor of 1 means no fog and 0 means the pure fog colour. In linear mode uFog.x is the
    // start and uFog.y the end: from 10 to 110, depth 60 gives 0.5. Equal start and end would
    // divide by zero, so they give 1.
    switch (key.fogMode) {
        case 1:
            s += "  float fog = exp(-uFog.z * vEyeDepth);\n";
            break;
        case 2:
            s += "  float fog = exp(-(uFog.z * vEyeDepth) * (uFog.z * vEyeDepth));\n";
            break;
        case 3:
            s += "  float fog = uFog.y != uFog.x ? (uFog.y - vEyeDepth) / (uFog.y - uFog.x) : "
                 "1.0;\n";
            break;
        case 4:
            s += "  float fog = vSpecular.a;\n";
            break;
        default:
            break;
    }
    // Only the colour is mixed; alpha reaches the test below unchanged.
    if (key.fogMode != 0) {
        s += "  cur.rgb = mix(uFogColor, cur.rgb, clamp(fog, 0.0, 1.0));\n";
    }
    if (key.alphaFunc != 8) {
        // Direct3D compares the 8-bit alpha with the 8-bit reference.
        static const char* kTest[8] = {"false",   "a < ref",  "a == ref", "a <= ref",
                                       "a > ref", "a != ref", "a >= ref", "true"};
        // An alpha of 0.5 becomes 128 after rounding, so uAlphaRef must be given on the 0 to 255
        // scale. Rounding to whole numbers is what makes the equality tests meaningful.
        s += "  float a = floor(cur.a * 255.0 + 0.5);\n  float ref = uAlphaRef;\n";
        // The table starts at function 1, hence the minus one. The condition states when a pixel
        // passes, so it is negated for the discard; function 1 discards every pixel.
        s += "  if (!(" + std::string(kTest[key.alphaFunc - 1]) + ")) discard;\n";
    }
    // Only cur is output. A result left in tmp has no effect unless a later stage reads it.
    s += "  oColor = cur;\n}\n";
    return s;
}

}  // namespace platform::device
