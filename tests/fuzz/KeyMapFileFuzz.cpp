// Key-map files: run as the console's batch lines into a key map, which is
// then written as a key-map file; that file must read back into the same
// bindings and unbound actions.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapCommands.h"
#include "knclient/input/KeyMapManager.h"

namespace keymapfilefuzz {

struct World {
    CommandParser parser;
    World() {
        DataBaseManager::CreateInstance("/nonexistent-korvane-fuzz");
        KeyMapCommands::Instance().EnsureRegistered();
    }
};

void Run(CommandParser& parser, KeyMap& map, std::string_view text) {
    KeyMapManager& manager = KeyMapManager::GetInstance();
    manager.SetLoadTarget(&map);
    CommandParser::OwnerRestriction only(parser, &KeyMapCommands::Instance(), nullptr);
    (void)parser.ExecuteBatchData(text);
    manager.ClearLoadTarget();
}

// The text SaveKeyMap writes for the map.
std::string FileText(const KeyMap& map) {
    std::string text;
    std::vector<std::pair<std::string, std::string>> bindings;
    map.ListBindings(bindings);
    for (const auto& [chord, action] : bindings) {
        text += "km_addbinding \"" + chord + "\" \"" + action + "\"\r\n";
    }
    std::vector<int32_t> unbound;
    map.GetUnboundActions(unbound);
    for (int32_t action : unbound) {
        std::string name;
        KeyMap::GetActionName(action, name);
        text += "km_unbound \"" + name + "\"\r\n";
    }
    return text;
}

}  // namespace keymapfilefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static keymapfilefuzz::World world;
    KeyMap read;
    keymapfilefuzz::Run(world.parser, read,
                        std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = keymapfilefuzz::FileText(read);
    KeyMap again;
    keymapfilefuzz::Run(world.parser, again, written);
    if (keymapfilefuzz::FileText(again) != written) {
        __builtin_trap();
    }
    return 0;
}
