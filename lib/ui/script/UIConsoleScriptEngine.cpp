/*
 * Runs an allowed script line on the global console. The line is joined from the node tree and
 * checked, then the widget is made current, the command runs under the owner restriction, and the
 * current widget is cleared again.
 */
#include "ui/script/UIConsoleScriptEngine.h"

#include <algorithm>

#include "core/text/CommandParser.h"
#include "ui/UILog.h"

UIConsoleScriptEngine::UIConsoleScriptEngine(CommandParserInterface& owner,
                                             WidgetSetter setCurrentWidget)
    : mOwner(owner), mSetCurrentWidget(std::move(setCurrentWidget)) {}

bool UIConsoleScriptEngine::ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) {
    if (node.parent != nullptr) {
        return true;
    }
    const std::string line = JoinCommand(node);
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
        // The joined line is checked because property values may have replaced its words by now.
        // Without the unsigned cast, bytes from 0x80 up could be negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control) {
        UILog::Get() << "Script command refused: it holds a control character\n";
        return true;
    }
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return true;
    }
    if (mSetCurrentWidget) {
        mSetCurrentWidget(widget);
    }
    {
        CommandParser::OwnerRestriction restriction(*parser, &mOwner);
        (void)parser->ExecuteText(line);
    }
    if (mSetCurrentWidget) {
        mSetCurrentWidget(nullptr);
    }
    return true;
}

bool UIConsoleScriptEngine::OnAssignFailed(UIScriptNode& left, UIScriptNode& right) {
    (void)left;
    (void)right;
    return true;
}
