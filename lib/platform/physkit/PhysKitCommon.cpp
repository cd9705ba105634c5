/*
 * Holds the kit's shared helpers: the warning channel, ODE start-up, transform and vector maths,
 * the spring conversion used for joint stops and suspension, and the contact parameter setters.
 * Warnings from the setters and messages from ODE both end in Warn, which hands the finished text
 * to the installed handler or, without one, to stderr. Transforms are 16 floats for row vectors,
 * with the translation in elements 12 to 14.
 */
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {
namespace {

MessageHandler gHandler = nullptr;
void* gHandlerUser = nullptr;

// ODE's own reports go through the same channel; its errors and debug stops
// abort inside ODE, so only messages arrive here in practice.
void OdeMessage(int code, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    // The finished text goes in as an argument, so percent signs in it are not read as format
    // directives again.
    Warn("ODE message %d: %s", code, text);
}

}  // namespace

void SetMessageHandler(MessageHandler handler, void* user) {
    gHandler = handler;
    gHandlerUser = user;
}

// Text beyond 511 characters is cut off. The handler gets a pointer into this stack frame, so it
// must copy whatever it wants to keep.
void Warn(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (gHandler != nullptr) {
        gHandler(text, gHandlerUser);
    } else {
        std::fprintf(stderr, "physkit: %s\n", text);
    }
}

void EnsureOde() {
    static std::once_flag once;
    // Threads arriving during the first call wait here until ODE is initialised, so the per-thread
    // allocation below cannot run too early.
    std::call_once(once, [] {
        dInitODE2(0);
        dSetMessageHandler(&OdeMessage);
    });
    // Collision data is per thread; allocating it again is a no-op.
    dAllocateODEDataForThread(dAllocateMaskAll);
}

// The caller owns the block and returns it through FreeTransform; null means the allocation
// failed.
float* AllocateTransform() {
    void* block = std::aligned_alloc(16, 16 * sizeof(float));
    if (block == nullptr) {
        return nullptr;
    }
    Transform identity;
    float* m = static_cast<float*>(block);
    for (int i = 0; i < 16; ++i) {
        m[i] = identity.m[i];
    }
    return m;
}

void FreeTransform(float* transform) {
    std::free(transform);
}

// With row vectors the product applies a first, then b.
Transform Combine(const Transform& a, const Transform& b) {
    Transform out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            }
            out.m[row * 4 + col] = sum;
        }
    }
    return out;
}

Vec3 TransformPoint(const Vec3& p, const Transform& t) {
    Vec3 r = RotateVector(p, t);
    return {r.x + t.m[12], r.y + t.m[13], r.z + t.m[14]};
}

Vec3 RotateVector(const Vec3& v, const Transform& t) {
    return {v.x * t.m[0] + v.y * t.m[4] + v.z * t.m[8], v.x * t.m[1] + v.y * t.m[5] + v.z * t.m[9],
            v.x * t.m[2] + v.y * t.m[6] + v.z * t.m[10]};
}

Vec3 Normalized(const Vec3& v) {
    float length = std::sqrt(Dot(v, v));
    // A vector this short has no usable direction and comes back unchanged, so the result is not
    // always of unit length.
    if (length < 1e-12f) {
        return v;
    }
    return Scale(v, 1.0f / length);
}

// Turns stiffness k and damping d into ODE's pair for step h. With h = 0.01, k = 1000 and d = 10
// the denominator is 20, giving erp 0.5 and cfm 0.05.
void SpringToErpCfm(float h, float k, float d, float& erp, float& cfm) {
    const float denominator = h * k + d;
    if (denominator <= 0) {
        // No spring and no damper: the constraint is as soft as ODE allows.
        erp = 0;
        cfm = 1e10f;
        return;
    }
    erp = h * k / denominator;
    cfm = 1.0f / denominator;
}

// --- Contact parameters ------------------------------------------------------
namespace {
float NonNegative(float value, const char* what) {
    if (value < 0) {
        Warn("negative %s %g stored as 0", what, static_cast<double>(value));
        return 0;
    }
    return value;
}
}  // namespace

void ContactParams::SetFriction(float value) {
    // Clamping before the double assignment makes a negative value warn once, not twice.
    value = NonNegative(value, "friction");
    friction1 = friction2 = value;
}
void ContactParams::SetFriction(float primary, float secondary) {
    friction1 = NonNegative(primary, "friction");
    friction2 = NonNegative(secondary, "friction");
}
void ContactParams::SetRestitution(float value) {
    restitution = NonNegative(value, "restitution");
}
void ContactParams::SetSoftness(float value) {
    softness = NonNegative(value, "softness");
}
void ContactParams::SetPrimarySlip(float value) {
    slip1 = NonNegative(value, "slip");
}
void ContactParams::SetSecondarySlip(float value) {
    slip2 = NonNegative(value, "slip");
}

}  // namespace physkit
