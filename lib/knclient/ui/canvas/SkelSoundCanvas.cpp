/*
 * Hands a UI sound name to the shared sound system and drops empty names.
 */
#include "knclient/ui/canvas/SkelSoundCanvas.h"

#include <string>

#include "knclient/sound/SoundSystem.h"

void SkelSoundCanvas::PlaySound(std::string_view name) {
    if (name.empty()) {
        return;
    }
    // A string_view need not end in a zero, and c_str() must.
    const std::string text(name);
    (void)SoundSystem::GetInstance().PlaySound(InternName(text.c_str()), 1);
}
