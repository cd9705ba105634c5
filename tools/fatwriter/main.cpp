// fatwriter [--index] <out.fat> <file.dds>...
// Each file becomes an entry named by its base name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fatwriter/FatWriter.h"

// Loads each input whole, in argument order, and calls WriteFlatFile only after all of them were
// read, so an unreadable input leaves an existing archive untouched. The output path sits at
// position first, which --index moves from 1 to 2.
int main(int argc, char** argv) {
    int first = 1;
    bool index = false;
    if (argc > 1 && std::strcmp(argv[1], "--index") == 0) {
        index = true;
        first = 2;
    }
    if (argc - first < 1) {
        std::fprintf(stderr, "usage: fatwriter [--index] <out.fat> <file.dds>...\n");
        return 2;
    }
    std::vector<fatwriter::FatEntry> entries;
    // With an output path alone the loop does not run and an archive of zero entries is written.
    for (int i = first + 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fatwriter: cannot read %s\n", argv[i]);
            return 1;
        }
        fatwriter::FatEntry entry;
        entry.name = std::filesystem::path(argv[i]).filename().string();
        entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        entries.push_back(std::move(entry));
    }
    return fatwriter::WriteFlatFile(argv[first], entries, index) ? 0 : 1;
}
