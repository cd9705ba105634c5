// chunkwriter: builds a chunk file from payload files.
//
//   chunkwriter [--container MAJOR.MINOR] OUTPUT CHUNK...
//
// CHUNK is NAME:MAJOR.MINOR=FILE; NAME has at most 16 characters.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chunkwriter/ChunkWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: chunkwriter [--container MAJOR.MINOR] OUTPUT NAME:MAJOR.MINOR=FILE...\n");
    return 2;
}

// The trailing %c catches leftovers: "1.2" converts two fields and passes, "1.2x" converts three
// and is refused. The outputs are set only on success, and each part must fit a byte.
bool ParseVersion(const std::string& text, uint8_t& major, uint8_t& minor) {
    unsigned a = 0;
    unsigned b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u%c", &a, &b, &tail) != 2 || a > 255 || b > 255) {
        return false;
    }
    major = static_cast<uint8_t>(a);
    minor = static_cast<uint8_t>(b);
    return true;
}

}  // namespace

// Reads every payload into memory and writes the output last, so a malformed argument or an
// unreadable file leaves an existing output as it was.
int main(int argc, char** argv) {
    uint8_t major = 1;
    uint8_t minor = 0;
    int i = 1;
    // The option counts only as the first argument and with a value after it; otherwise the word
    // is taken as the output path.
    if (i + 1 < argc && std::string(argv[i]) == "--container") {
        if (!ParseVersion(argv[i + 1], major, minor)) {
            return Usage();
        }
        i += 2;
    }
    if (argc - i < 1) {
        return Usage();
    }
    const std::string output = argv[i++];
    ChunkWriter writer(major, minor);
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t colon = arg.find(':');
        // The search starts at the colon, so an earlier '=' stays in the name: "a=b:1.2=f.bin"
        // gives name "a=b", version "1.2" and file "f.bin".
        const size_t eq = arg.find('=', colon == std::string::npos ? 0 : colon);
        uint8_t cmajor = 0;
        uint8_t cminor = 0;
        if (colon == std::string::npos || eq == std::string::npos ||
            !ParseVersion(arg.substr(colon + 1, eq - colon - 1), cmajor, cminor)) {
            return Usage();
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "chunkwriter: cannot read %s\n", arg.substr(eq + 1).c_str());
            return 1;
        }
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> payload((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
        if (!writer.AddChunk(arg.substr(0, colon), cmajor, cminor, std::move(payload))) {
            std::fprintf(stderr, "chunkwriter: chunk name longer than 16 characters: %s\n",
                         arg.substr(0, colon).c_str());
            return 1;
        }
    }
    if (!writer.Write(output)) {
        std::fprintf(stderr, "chunkwriter: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
