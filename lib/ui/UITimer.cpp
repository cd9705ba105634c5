#include "ui/UITimer.h"

#include "platform/os/Clock.h"

namespace {
UITimer::Source gSource = nullptr;
}  // namespace

uint32_t UITimer::GetTime() {
    return gSource != nullptr ? gSource() : platform::os::GetTickMilliseconds();
}

void UITimer::SetSource(Source source) {
    gSource = source;
}
