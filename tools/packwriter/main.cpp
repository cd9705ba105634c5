// packwriter: builds a ".pak" file from loose files.
//
//   packwriter [-v VERSION] [--raw] OUTPUT.pak ENTRY...
//
// ENTRY is NAME=FILE (stored under NAME) or FILE (stored under its own file
// name). VERSION is 0, 1 (default) or higher; 0 and 1 are scrambled.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "packwriter/PackWriter.h"

namespace {

// Returns 2 for a bad command line, apart from the 1 that main returns when a file or an entry
// name fails.
int Usage() {
    std::fprintf(stderr, "usage: packwriter [-v VERSION] [--raw] OUTPUT.pak NAME=FILE|FILE...\n");
    return 2;
}

// Replaces whatever out held. An empty file succeeds and leaves out empty.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t version = 1;
    bool raw = false;
    int i = 1;
    // Options count only before the output name: the first argument that is not one ends the loop.
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v" && i + 1 < argc) {
            char* end = nullptr;
            unsigned long v = std::strtoul(argv[++i], &end, 10);
            // Refuses text with no digits and text with a tail, such as "1x". The range test
            // matters where unsigned long has 64 bits, as the cast below would drop the upper
            // half.
            if (end == argv[i] || *end != '\0' || v > 0xFFFFFFFFul) {
                return Usage();
            }
            version = static_cast<uint32_t>(v);
        } else if (arg == "--raw") {
            raw = true;
        } else {
            break;
        }
    }
    // Only the output is required; with no entries an empty pack is written.
    if (argc - i < 1) {
        return Usage();
    }
    const std::string output = argv[i++];
    PackWriter writer(version);
    writer.SetRaw(raw);
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // The first '=' splits, so "a=b=c" stores the file "b=c" under "a". A path that contains
        // '=' therefore needs the NAME= form.
        const size_t eq = arg.find('=');
        std::string name;
        std::string path;
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            path = arg.substr(eq + 1);
        } else {
            path = arg;
            const size_t slash = arg.find_last_of('/');
            name = slash == std::string::npos ? arg : arg.substr(slash + 1);
        }
        std::vector<uint8_t> data;
        // The output is opened only after all entries are in, so a failure here leaves an existing
        // pack untouched.
        if (!ReadWhole(path, data)) {
            std::fprintf(stderr, "packwriter: cannot read %s\n", path.c_str());
            return 1;
        }
        if (!writer.AddFile(name, std::move(data))) {
            std::fprintf(stderr, "packwriter: bad entry name %s\n", name.c_str());
            return 1;
        }
    }
    if (!writer.Write(output)) {
        std::fprintf(stderr, "packwriter: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
