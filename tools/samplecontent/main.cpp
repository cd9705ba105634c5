// samplecontent: writes the sample content into a folder.
//   samplecontent FOLDER
#include <cstdio>
#include <string>

#include "samplecontent/SampleContent.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplecontent FOLDER\n");
        return 2;
    }
    std::string error;
    if (!samplecontent::WriteSampleContent(argv[1], error)) {
        std::fprintf(stderr, "samplecontent: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote map '%s' and %s into %s\n", samplecontent::kMapName,
                samplecontent::kStartupPack, argv[1]);
    return 0;
}
