/*
 * Keeps the installed KeyMapHost in Services, where Get finds it.
 */
#include "knclient/input/KeyMapHost.h"

#include "core/Services.h"

KeyMapHost* KeyMapHost::Get() {
    return Services::Get<KeyMapHost>();
}

void KeyMapHost::Set(KeyMapHost* host) {
    Services::Exchange<KeyMapHost>(host);
}
