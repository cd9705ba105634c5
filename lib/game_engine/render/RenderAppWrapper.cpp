/*
 * Relays the render core's startup, frame, shutdown and device-restored calls to a replaceable
 * application object, turning its bool results into 1 or 0.
 */
#include "game_engine/render/RenderAppWrapper.h"

namespace engine3d {

uint8_t RenderAppWrapper::Startup(int argument) {
    return app_ != nullptr && app_->Startup(argument) ? 1 : 0;
}

void RenderAppWrapper::Shutdown() {
    if (app_ != nullptr) {
        app_->Shutdown();
    }
}

uint8_t RenderAppWrapper::Frame() {
    return app_ != nullptr && app_->Frame() ? 1 : 0;
}

void RenderAppWrapper::OnDeviceRestored() {
    if (app_ != nullptr) {
        app_->OnDeviceRestored();
    }
}

}  // namespace engine3d
