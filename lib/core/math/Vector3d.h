#pragma once

// Three floats; the position and direction type of the whole program.
struct Vector3d {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3d() = default;
    Vector3d(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Add(float dx, float dy, float dz) {
        x += dx;
        y += dy;
        z += dz;
    }
    float Dot(const Vector3d& o) const { return x * o.x + y * o.y + z * o.z; }
    // sqrt(x*x + y*y + z*z).
    float Length() const;
    // Scales to length 1 and returns the length it had; a zero vector stays zero.
    float Normalize();
    // The approximate normalisations of decal normals and shadow light
    // directions: divided by the table-refined or the halved-exponent square
    // root of the length (core/math/ApproxSqrt.h); a vector of no length
    // becomes (1, 1, 1).  The length used.
    float FastNormalize();
    float RoughNormalize();
    static Vector3d Cross(const Vector3d& a, const Vector3d& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    Vector3d operator+(const Vector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3d operator-(const Vector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3d operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3d& operator+=(const Vector3d& o) { return *this = *this + o; }
    Vector3d& operator-=(const Vector3d& o) { return *this = *this - o; }
    Vector3d& operator*=(float s) { return *this = *this * s; }
    Vector3d& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vector3d& o) const { return x == o.x && y == o.y && z == o.z; }
};

inline Vector3d operator*(float s, const Vector3d& v) {
    return v * s;
}
