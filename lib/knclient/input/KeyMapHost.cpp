#include "knclient/input/KeyMapHost.h"

namespace {
KeyMapHost*& Slot() {
    static KeyMapHost* host = nullptr;
    return host;
}
}  // namespace

KeyMapHost* KeyMapHost::Get() {
    return Slot();
}
void KeyMapHost::Set(KeyMapHost* host) {
    Slot() = host;
}
