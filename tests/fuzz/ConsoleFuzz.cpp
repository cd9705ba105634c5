// Console text and batch-file contents from outside: parsed, dispatched and
// run as batch data, with the batch commands reachable.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "core/files/DataBaseManager.h"
#include "core/text/ArgList.h"
#include "core/text/CommandParser.h"

namespace consolefuzz {

class Sink : public CommandParserInterface {
public:
    bool HandleCommand(int, const ArgList& args) override {
        words += args.size();
        return true;
    }
    size_t words = 0;
};

struct World {
    CommandParser parser;
    Sink sink;
    World() {
        sink.RegisterCommand("say", 1);
        sink.RegisterCommand("set", 2);
        // No content: batch lines find no files.
        DataBaseManager::CreateInstance("/nonexistent-fuzz-root");
    }
};

}  // namespace consolefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static consolefuzz::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ArgList list(text);
    for (const std::string& word : list) {
        (void)word.size();
    }
    world.parser.ExecuteText(text);
    world.parser.ExecuteBatchData(text);
    world.parser.SetWarnings(false);
    return 0;
}
