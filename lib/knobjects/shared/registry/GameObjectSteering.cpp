// Steering of an object's velocity towards a point (homing projectiles).
#include <algorithm>
#include <cmath>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

bool GameObject::IsAutolockSteerTowardCentroid() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kAutolockSteerTowardCentroid);
}

void GameObject::SteerVelocityTowards(const Vector3d& point, float a, float b) {
    float t = a + b;
    if (std::isnan(t)) {
        t = 0.0f;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3d from = mVelocity;
    float speed = from.Normalize();
    Vector3d to = point - mPosition;
    if (speed <= 0.0f || to.Normalize() <= 0.0f || t <= 0.0f) {
        return;
    }
    float cosine = std::clamp(from.Dot(to), -1.0f, 1.0f);
    Vector3d direction;
    if (t >= 1.0f) {
        direction = to;
    } else if (cosine > 0.9999f) {
        // Nearly the same direction: the straight blend is exact enough.
        direction = from * (1.0f - t) + to * t;
        direction.Normalize();
    } else {
        // Turn within the plane of the two directions; opposite directions
        // turn over the top (or sideways when moving straight up or down).
        Vector3d side = to - from * cosine;
        if (side.Normalize() <= 1e-6f) {
            side = Vector3d::Cross(from, Vector3d(0.0f, 0.0f, 1.0f));
            if (side.Normalize() <= 1e-6f) {
                side = Vector3d(1.0f, 0.0f, 0.0f);
            }
            side = Vector3d::Cross(side, from);
            side.Normalize();
        }
        float angle = std::acos(cosine) * t;
        direction = from * std::cos(angle) + side * std::sin(angle);
    }
    SetVelocity(direction * speed);
}
