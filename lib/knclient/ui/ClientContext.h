#pragma once

class ClientSettings;
class ColorManager;
class GameClock;
class KeyMapManager;
class KorvaneUI;
class SoundSystem;
class StringTable;
class UIManager;
namespace engine3d {
class Engine3d;
}

// What the client's windows, screens and views use of the process, handed
// down at construction: the program builds one after its start-up installed
// the services and made the UI module (which reads the string table), and
// hands it to the HUD and the front-end screens; they give it to what they
// make.  Each service lives as long as the program's UI does.  The UI
// module and the engine may be absent (a HUD made alone, a headless run):
// their accessors fail loudly when asked for a missing one.
struct ClientContext {
    StringTable& strings;
    ColorManager& colours;
    KeyMapManager& keyMaps;
    UIManager& uiManager;
    GameClock& clock;
    ClientSettings& settings;
    KorvaneUI* ui = nullptr;
    engine3d::Engine3d* engine = nullptr;

    KorvaneUI& UI() const;
    engine3d::Engine3d& Engine() const;
};

// The context over the services the start-up installed (the string table,
// colour table and key maps of the UI module; the UI's manager, the clock and
// the client settings, the engine when there is one) with the given module.  The program's
// start-up calls it once; a test's fixture calls it over the services it
// installed.
ClientContext MakeClientContext(KorvaneUI* ui);
