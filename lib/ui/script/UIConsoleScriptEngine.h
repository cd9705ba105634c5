#pragma once
#include <functional>

#include "ui/script/UIScriptEngine.h"

class CommandParser;
class CommandParserInterface;

// The script host that runs command lines as console commands: an allowed
// line runs through the global console as text (never as a format) while
// only the UI's own command owner may act, with the widget whose script runs
// set as that owner's current widget for the one command.  A line holding a
// control character is refused: the console would split it at a line end
// into commands the allow-list never saw.  Refused assignments are ignored.
class UIConsoleScriptEngine : public UIScriptEngine {
public:
    using WidgetSetter = std::function<void(UIBaseObject*)>;

    // The owner must outlive the engine; setCurrentWidget may be empty.
    UIConsoleScriptEngine(CommandParserInterface& owner, WidgetSetter setCurrentWidget);

    // Runs the line only for a root node; true.
    bool ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) override;
    bool OnAssignFailed(UIScriptNode& left, UIScriptNode& right) override;

private:
    CommandParserInterface& mOwner;
    WidgetSetter mSetCurrentWidget;
};
