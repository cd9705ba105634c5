// animwriter: writes animations from a text description (see AnimText.h).
//
//   animwriter pack OUTPUT.ubr INPUT.txt    every animation into one pack
//   animwriter anm FOLDER INPUT.txt         one FOLDER/NAME.anm per animation
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "animwriter/AnimText.h"

// Parses the whole input before opening any output, so a text error leaves existing files
// untouched. Returns 2 for a wrong argument count or mode, and 1 when reading, parsing or writing
// fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: animwriter pack OUTPUT.ubr INPUT | anm FOLDER INPUT\n");
        return 2;
    }
    const std::string mode = argv[1], output = argv[2];
    std::ifstream in(argv[3]);
    if (!in) {
        std::fprintf(stderr, "animwriter: can't read %s\n", argv[3]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<animwriter::PackAnimation> animations;
    std::string error;
    if (!animwriter::ParseAnimationText(text.str(), animations, error)) {
        std::fprintf(stderr, "animwriter: %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    if (mode == "pack") {
        return animwriter::WriteAnimationPack(output, animations) ? 0 : 1;
    }
    if (mode == "anm") {
        // Stops at the first failure and leaves the files already written in place. Two animations
        // of the same name share one path, so the later replaces the earlier, while a pack keeps
        // both. The folder must exist, as opening a stream doesn't create it.
        for (const auto& a : animations) {
            if (!animwriter::WriteAnmFile(output + "/" + a.name + ".anm", animwriter::ToLoose(a))) {
                std::fprintf(stderr, "animwriter: can't write %s.anm\n", a.name.c_str());
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "animwriter: unknown mode %s\n", mode.c_str());
    return 2;
}
