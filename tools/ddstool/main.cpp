// dds_tool info <file.dds>
// dds_tool write <in.png> <out.dds>     (A8R8G8B8 with every level to 1 x 1)
// dds_tool decode <in.dds> <out.png>
#include <cstdio>
#include <cstring>

#include "ddstool/DdsTool.h"

// Picks one of three commands by the first word and the argument count together, so a known word
// with the wrong number of arguments falls through to the usage text. Exit codes are 0 for
// success, 1 for a failed read, write or decode and 2 for a usage mistake.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "info") == 0) {
        std::vector<uint8_t> file;
        if (!ddstool::ReadFile(argv[2], file)) {
            std::fprintf(stderr, "dds_tool: cannot read %s\n", argv[2]);
            return 1;
        }
        // Exit code 0 means only that the file could be read: the error line for an unsupported
        // one goes to stdout like any other description.
        std::printf("%s\n", ddstool::DescribeDds(file).c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!ddstool::ReadPng(argv[2], w, h, rgba)) {
            std::fprintf(stderr, "dds_tool: cannot read PNG %s\n", argv[2]);
            return 1;
        }
        return ddstool::WriteFile(argv[3], ddstool::BuildMippedArgbDds(w, h, rgba)) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0) {
        std::vector<uint8_t> file;
        if (!ddstool::ReadFile(argv[2], file) || !ddstool::DecodeDdsToPng(file, argv[3])) {
            std::fprintf(stderr, "dds_tool: cannot decode %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: dds_tool info <file.dds> | write <in.png> <out.dds> | decode <in.dds> "
                 "<out.png>\n");
    return 2;
}
