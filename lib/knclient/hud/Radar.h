#pragma once
#include "knclient/ui/HUDWindow.h"

// The radar window; its range follows the camera's field of view.
class Radar : public HUDWindow {
public:
    Radar() = default;

    void SetFieldOfView(float radians) { mFieldOfView = radians; }
    float GetFieldOfView() const { return mFieldOfView; }

private:
    float mFieldOfView = 0.0f;
};
