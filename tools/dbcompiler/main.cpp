// dbcompiler <section> <folder> <output.adb> [begin-command]
// Compiles the loose records "<section>_*.lst" of folder into one ".adb".
#include <cstdio>
#include <string>

#include "core/files/AsciiDatabaseReader.h"
#include "dbcompiler/DbCompiler.h"

// Without a fourth argument the begin command is looked up from the section name. A missing folder
// or an unreadable record file ends the run before anything is written, while refused lines only
// give warnings and the database is still built.
int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s <section> <folder> <output.adb> [begin-command]\n",
                     argv[0]);
        return 2;
    }
    const std::string section = argv[1];
    const std::string begin =
        argc == 5
            ? std::string(argv[4])
            : std::string(AsciiDatabaseReader::BeginCommandForSection(section.c_str()).c_str());
    DbCompiler compiler(begin);
    const bool read = compiler.AddFolder(argv[2], section);
    // Printed before the result is checked, so the reasons for a failed read are shown too.
    for (const std::string& warning : compiler.GetWarnings()) {
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    }
    if (!read) {
        return 1;
    }
    if (!compiler.Write(argv[3])) {
        std::fprintf(stderr, "unable to write %s\n", argv[3]);
        return 1;
    }
    std::printf("%s: %zu records\n", argv[3], compiler.GetRecordCount());
    return 0;
}
