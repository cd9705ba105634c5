/*
 * Fills the base's allow-list on construction and filters statements before the base runs them.
 */
#include "knclient/ui/canvas/SkelScriptEngine.h"

#include "ui/script/UIScriptEngine.h"

SkelScriptEngine::SkelScriptEngine(CommandParserInterface& owner, WidgetSetter setCurrentWidget)
    : UIConsoleScriptEngine(owner, std::move(setCurrentWidget)) {
    for (std::string_view word : kUICommandWords) {
        AllowCommand(word);
    }
}

bool SkelScriptEngine::ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) {
    // A statement stopped here still reports true, and the base does not see it.
    if (node.left != nullptr && !node.left->text.empty()) {
        return true;
    }
    return UIConsoleScriptEngine::ExecuteCommand(node, widget);
}
