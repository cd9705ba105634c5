#pragma once
#include <cstdio>
#include <string>

#include "knclient/game/KorvaneEngine.h"
#include "knclient/game/KorvaneGameHost.h"

// The game session's host in the program while the screens are missing:
// the map state comes from the engine front, chat and console lines go to
// stdout.
class ProgramGameHost final : public KorvaneGameHost {
public:
    bool IsMapLoaded() override {
        const KorvaneEngine* front = KorvaneEngine::Instance();
        return front != nullptr && front->IsMapLoaded();
    }
    void ConsolePrint(const std::string& text) override { std::printf("%s", text.c_str()); }
    void PrintChat(const std::string& text) override {
        // Only our own string keys reach here; the zone entry is the line
        // the headless runs look for.
        if (text.rfind("@Enter_zone", 0) == 0) {
            std::printf("Zone entry: %s\n", text.c_str());
            std::fflush(stdout);
        }
    }
};
