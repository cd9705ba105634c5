#pragma once
#include <cstdint>

#include "game_engine/render/RenderSeams.h"

namespace engine3d {

// The application as the engine's user implements it.
class E3D_RenderApp {
public:
    virtual ~E3D_RenderApp() = default;
    virtual bool Startup(int argument) = 0;
    virtual void Shutdown() = 0;
    virtual bool Frame() = 0;
    virtual void OnDeviceRestored() = 0;
};

// How the render core calls the application: each operation forwards to the
// application's operation of the same name; with no application the two with
// a result answer false and the others do nothing.
class RenderAppWrapper final : public RenderApp {
public:
    void SetApplication(E3D_RenderApp* app) { app_ = app; }
    E3D_RenderApp* GetApplication() const { return app_; }

    uint8_t Startup(int argument) override;
    void Shutdown() override;
    uint8_t Frame() override;
    void OnDeviceRestored() override;

private:
    E3D_RenderApp* app_ = nullptr;
};

}  // namespace engine3d
