#include "game_engine/effects/StreamAlgorithm.h"

#include <cmath>

#include "core/math/ApproxSqrt.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Octaves of noise: each doubles the frequency and halves the amplitude.
float Octaves(const PerlinNoise& noise, int octaves, float amplitude, float u, float t) {
    float sum = 0, scale = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * noise.Noise2(u * scale, t * scale) / scale;
        scale *= 2.0f;
    }
    return sum;
}

}  // namespace FILE_LOCAL
}  // namespace

int StreamLinear::Generate(const Vector3d& start, const Vector3d& end, float step, int count,
                           TrailPoint* last, float /*dt*/) {
    const Vector3d d = end - start;
    const float len = std::sqrt(d.Dot(d));
    const Vector3d u = len != 0 ? d / len : Vector3d(1, 1, 1);
    const Vector3d s = u * step;
    Vector3d at = start;
    float w = 0;
    for (int i = 0; i < count; ++i) {
        TrailPoint& p = last[-i];
        p.x = at.x, p.y = at.y, p.z = at.z;
        p.w = w;
        at += s;
        w += 0.1f;
    }
    return count;
}

GhostBusters::GhostBusters(const EffectClock& clock) : noise(clock) {
    noise.SetKind(2);
    // The second fill, seeded again, is the one the stream uses.
    noise.Fill();
}

void GhostBusters::Configure(float fadeInLength, float fadeOutLength, float timeScaleA_,
                             float stepA_, float amplitudeA_, int octavesA_, float timeScaleB_,
                             float stepB_, float amplitudeB_, int octavesB_) {
    fadeIn = fadeInLength;
    fadeOut = fadeOutLength;
    timeScaleA = timeScaleA_;
    stepA = stepA_;
    amplitudeA = amplitudeA_;
    octavesA = octavesA_;
    timeScaleB = timeScaleB_;
    stepB = stepB_;
    amplitudeB = amplitudeB_;
    octavesB = octavesB_;
    invFadeIn = 1.0f / fadeIn;
    invFadeOut = 1.0f / fadeOut;
}

int GhostBusters::Generate(const Vector3d& start, const Vector3d& end, float /*step*/, int count,
                           TrailPoint* last, float dt) {
    const Vector3d d = end - start;
    // The bit-pattern root of 0 is a tiny positive number, so equal ends
    // give a zero direction and every point on the start.
    const float len = ApproxSqrt(d.Dot(d));
    const Vector3d u = len > 0 ? d / len : Vector3d(1, 1, 1);
    const float step = count > 0 ? len / float(count) : 0.0f;
    const Vector3d s = u * step;
    time += dt;
    const float tA = time * timeScaleA, tB = time * timeScaleB;
    const float fadeOutStart = float(count) * step - fadeOut;
    float uA = 0, uB = 0, along = 0;
    Vector3d base = start;
    for (int i = 0; i < count; ++i) {
        const float nA = FILE_LOCAL::Octaves(noise, octavesA, amplitudeA, uA, tA);
        const float nB = FILE_LOCAL::Octaves(noise, octavesB, amplitudeB, uB, tB);
        float e = 1.0f;
        if (along < fadeIn) {
            e = along * invFadeIn;
        } else if (along > fadeOutStart) {
            e = 1.0f - (along - fadeOutStart) * invFadeOut;
        }
        // The sideways offset uses the step vector with x and y exchanged.
        TrailPoint& p = last[-i];
        p.x = base.x + nB * e * s.y;
        p.y = base.y + nB * e * s.x;
        p.z = base.z + nA * e;
        p.w = -uA;
        p.a = e;
        uA += stepA;
        uB += stepB;
        along += step;
        base += s;
    }
    return count;
}

}  // namespace engine3d
