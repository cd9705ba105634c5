#pragma once
#include <initializer_list>
#include <string_view>

#include "ui/script/UIConsoleScriptEngine.h"

// The client's widget-script host: a script statement runs as a console
// command of the UI's own command owner only.  Its allow-list starts with
// the UI commands' words; markup that runs other words adds them.
class SkelScriptEngine final : public UIConsoleScriptEngine {
public:
    // The words of the UI command owner, all allowed from the start.
    static constexpr std::string_view kUICommandWords[] = {
        "ui_showpage",        "ui_hidedialog",   "ui_pushstate",          "ui_popstate",
        "ui_setprop",         "ui_sethudcolor",  "ui_waslogindisconnect", "ui_wasworlddisconnect",
        "ui_invalidversion",  "start_training",  "showphysics",           "shownetwork",
        "shownetworkpredict", "showprojectiles", "showbfmdamage",         "showhits",
        "showjoystick",       "showhitspheres",  "showdamageradius",      "showcollision",
        "showspherepack",     "showcentroid",    "showskeleton",          "showfootsteps",
        "showaudio",          "enableaudio",     "disableaudio",          "quit",
        "use_help",           "music_mute",      "music_unmute",          "music_setvolume"};

    SkelScriptEngine(CommandParserInterface& owner, WidgetSetter setCurrentWidget);

    // A statement with a second text runs nothing; any other runs as the
    // base does (root statements only, the owner alone, the widget current
    // for the one command).
    bool ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) override;
};
