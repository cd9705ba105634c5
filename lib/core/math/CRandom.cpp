/*
 * Steps a 32-bit state that wraps on overflow and finds the shared generator through Services.
 */
#include "core/math/CRandom.h"

#include "core/Services.h"

int32_t CRandom::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
}

CRandom& CRandom::Global() {
    return Services::Require<CRandom>();
}
