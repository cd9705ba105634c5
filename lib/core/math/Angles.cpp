#include "core/math/Angles.h"

#include "core/math/Matrix.h"

void Angles::SpinAboutTilt(const int32_t tilt[3], int32_t spin, int32_t out[3]) {
    // Points are row vectors: turning about the model's own z first and
    // tilting afterwards is the turn about the tilted up axis.
    Matrix turn;
    turn.SetRotationAngles(0, 0, spin);
    Matrix tilted;
    tilted.SetRotationAngles(tilt[0], tilt[1], tilt[2]);
    const Matrix both = turn * tilted;
    both.GetAngles(out[0], out[1], out[2]);
}
