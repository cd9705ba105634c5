// Compiled text databases (".adb" payloads of the "asciidatabase" chunk):
// indexed, then every record replayed as console lines.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"

namespace databasefuzz {

struct World {
    CommandParser parser;
    World() { DataBaseManager::CreateInstance("/nonexistent-korvane-fuzz"); }
};

}  // namespace databasefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static databasefuzz::World world;
    AsciiDatabaseReader reader(InternName("fuzzsection"), "/nonexistent-korvane-fuzz");
    (void)reader.ReadCompiled(data, size);
    std::vector<StringRef> names;
    reader.ListRecordNames(names);
    for (const StringRef name : names) {
        (void)reader.LoadRecord(name);
    }
    return 0;
}
