#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIBaseObject;
class TimedEventManager;
namespace engine3d {
class Engine3dGlobals;
}

// What the options window asks of the client UI module beyond what its
// key-binding editor asks (KeyMapUIHost): help topics, dialogs, the game's
// timed events, the display modes, the engine's options and the sound
// system.  The UI module implements it beside KeyMapUIHost; tests install a
// recording one.
class VideoUIHost {
public:
    virtual ~VideoUIHost() = default;

    // Opens the help window at the topic (front end: its own placement).
    virtual void ShowHelpTopic(const std::string& topic, bool frontEnd) = 0;
    // Hides whichever standard dialog holds the widget.
    virtual void HideDialogOf(UIBaseObject* widget) = 0;
    // Shows the dialog page of that name; hides the one shown.
    virtual void ShowDialog(const std::string& name) = 0;
    virtual void HideDialog() = 0;
    // The game session's scheduler, or null without a game.
    virtual TimedEventManager* GetTimedEvents() = 0;
    // The drawing device's display modes (width, height) in its order;
    // empty without a device.
    virtual std::vector<std::pair<int32_t, int32_t>> GetDisplayModes() = 0;
    // The engine's options (animation culling, adaptive level of detail),
    // null without an engine.
    virtual engine3d::Engine3dGlobals* GetEngineOptions() = 0;

    // The sound system: its 3-D providers in order and whether the open
    // one has environmental effects; an interface sound; a 3-D sample at
    // the listener (its play id, 0 when none) and whether it still plays.
    virtual std::vector<std::string> GetProviderNames() = 0;
    virtual bool ProviderSupportsEnvironment() = 0;
    virtual void PlayInterfaceSound(const std::string& name) = 0;
    virtual int32_t PlayTestSample(const std::string& name, float radius, float volume,
                                   uint32_t flags) = 0;
    virtual bool IsSamplePlaying(int32_t handle) = 0;
    // A plain OK dialog with the string table's text of the key.
    virtual void ShowOKMessage(const std::string& key) = 0;
};
