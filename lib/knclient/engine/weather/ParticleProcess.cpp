// The particle step, scalar and four-wide. Built with -ffp-contract=off so
// neither path fuses a multiply and an add: both give the same bits.
#include <xmmintrin.h>

#include "knclient/engine/weather/ParticleSet.h"

bool ParticleEmitter::HasSSE() {
    return __builtin_cpu_supports("sse") != 0;
}

void ParticleSet::ProcessWide(float seconds) {
    // Whole groups of four run four-wide; a last partial group runs on the
    // scalar path, so particles past the active count are never touched.
    const int whole = mActiveCount / 4 * 4;
    const __m128 dt = _mm_set1_ps(seconds);
    const __m128 zero = _mm_setzero_ps();
    for (int i = 0; i < whole; i += 4) {
        __m128 vx = _mm_add_ps(_mm_load_ps(mVelX + i), _mm_mul_ps(dt, _mm_load_ps(mAccX + i)));
        __m128 vy = _mm_add_ps(_mm_load_ps(mVelY + i), _mm_mul_ps(dt, _mm_load_ps(mAccY + i)));
        __m128 vz = _mm_add_ps(_mm_load_ps(mVelZ + i), _mm_mul_ps(dt, _mm_load_ps(mAccZ + i)));
        _mm_store_ps(mVelX + i, vx);
        _mm_store_ps(mVelY + i, vy);
        _mm_store_ps(mVelZ + i, vz);
        _mm_store_ps(mPosX + i, _mm_add_ps(_mm_load_ps(mPosX + i), _mm_mul_ps(dt, vx)));
        _mm_store_ps(mPosY + i, _mm_add_ps(_mm_load_ps(mPosY + i), _mm_mul_ps(dt, vy)));
        _mm_store_ps(mPosZ + i, _mm_add_ps(_mm_load_ps(mPosZ + i), _mm_mul_ps(dt, vz)));
        const __m128 life = _mm_sub_ps(_mm_load_ps(mLife + i), dt);
        _mm_store_ps(mLife + i, life);
        int mask = _mm_movemask_ps(_mm_cmple_ps(life, zero));
        for (int lane = 0; mask != 0; ++lane, mask >>= 1) {
            if ((mask & 1) != 0) {
                Expire(i + lane);
            }
        }
    }
    for (int i = whole; i < mActiveCount; ++i) {
        mVelX[i] += seconds * mAccX[i];
        mVelY[i] += seconds * mAccY[i];
        mVelZ[i] += seconds * mAccZ[i];
        mPosX[i] += seconds * mVelX[i];
        mPosY[i] += seconds * mVelY[i];
        mPosZ[i] += seconds * mVelZ[i];
        mLife[i] -= seconds;
        if (mLife[i] <= 0.0f) {
            Expire(i);
        }
    }
}
