#include "platform/gl/GlContext.h"

namespace platform::device {

namespace {
// The context this thread made current through MakeCurrent (or that was
// just created, which makes it current).  Every context of the program is
// one of ours, so nothing else changes what is current behind it.
thread_local const GlContext* tCurrent = nullptr;
}  // namespace

GlContext::GlContext() {
    tCurrent = this;
}

GlContext::~GlContext() {
    // Releasing a context may leave none current (EGL's teardown makes
    // nothing current): the next MakeCurrent of any context reaches the driver.
    tCurrent = nullptr;
}

void GlContext::MakeCurrent() {
    if (tCurrent != this) {
        Activate();
        tCurrent = this;
    }
}

}  // namespace platform::device
