#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"

// A client context over the test's own parts: its own string table, key
// maps, clock (on a counter the test holds still) and client settings, and
// the process's colour table and UI manager.  What is made with it reads
// these, whatever the shared services hold.
class ClientContextParts {
public:
    ClientContextParts()
        : clock(GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false),
          context{.strings = strings,
                  .colours = ColorManager::Instance(),
                  .keyMaps = keyMaps,
                  .uiManager = *UIManager::GetInstance(),
                  .clock = clock,
                  .settings = settings} {}
    ClientContextParts(const ClientContextParts&) = delete;
    ClientContextParts& operator=(const ClientContextParts&) = delete;

    // Lines of "@Key=text" into the context's own table.
    void AddStrings(const std::string& lines) {
        strings.ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(lines.data()), lines.size()),
            false);
    }

    StringTable strings;
    KeyMapManager keyMaps;
    GameClock clock;
    ClientSettings settings;
    ClientContext context;
};
