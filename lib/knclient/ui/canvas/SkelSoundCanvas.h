#pragma once
#include <string_view>

#include "ui/UIServices.h"

// The UI's sounds: each name played once as a 2-D sample of the sound
// system.
class SkelSoundCanvas : public UISoundCanvas {
public:
    void PlaySound(std::string_view name) override;
};
