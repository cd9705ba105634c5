/*
 * Builds the plain arrays on top of AllocStorage and fills those that promise set contents. The
 * memory comes back uninitialised, so the fill has to happen before the pointer is returned.
 */
#include <cstring>

#include "core/memory/MyMem.h"
#include "core/text/StringRef.h"

void* MyMem::AllocZeroed(int32_t bytes, MemKind kind) {
    void* p = AllocStorage(kind.category, 1, bytes, 1);
    // A negative length never gets here, because AllocStorage ends the process first. The cast to
    // size_t relies on that.
    std::memset(p, 0, static_cast<size_t>(bytes));
    return p;
}

int32_t* MyMem::NewIntArray(int32_t count) {
    auto* p = AllocArray<int32_t>(memkind::Int, count);
    std::memset(p, 0, static_cast<size_t>(count) * sizeof(int32_t));
    return p;
}

float* MyMem::NewMatrixArray(int32_t count) {
    auto* p = static_cast<float*>(
        AllocStorage(MemCategory::Matrix, memkind::Matrix.size, count, 16 * sizeof(float)));
    for (int32_t i = 0; i < count; ++i) {
        float* m = p + static_cast<size_t>(i) * 16;
        for (int32_t j = 0; j < 16; ++j) {
            // In a 4 x 4 matrix the diagonal sits at indexes 0, 5, 10 and 15, the multiples of 5.
            m[j] = j % 5 == 0 ? 1.0f : 0.0f;
        }
    }
    return p;
}

float* MyMem::AllocFloatArray(int32_t count) {
    return AllocArray<float>(memkind::Float, count);
}

uint16_t* MyMem::AllocUShortArray(int32_t count) {
    return AllocArray<uint16_t>(memkind::UnsignedShort, count);
}

StringRef* MyMem::NewStringrefArray(int32_t count) {
    return NewArray<StringRef>(memkind::Stringref, count);
}
