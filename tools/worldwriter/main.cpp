// worldwriter: writes sample world files of a map.
//   worldwriter trn FILE HEIGHT       a flat height map, landing flag set
//   worldwriter water FILE MAP CELL LEVEL
//                                     one lake: the first half of every row
//                                     is water at LEVEL
//   worldwriter zpl FILE X1 Y1 Z1 X2 Y2 Z2
//                                     one zip line between two points
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "worldwriter/WorldWriter.h"

namespace {

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: worldwriter trn FILE HEIGHT\n"
                 "       worldwriter water FILE MAPSIZE CELLSIZE LEVEL\n"
                 "       worldwriter zpl FILE X1 Y1 Z1 X2 Y2 Z2\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const std::string kind = argv[1];
    if (kind == "trn" && argc == 4) {
        worldwriter::TerrainMapWriter writer;
        const auto sample = static_cast<uint16_t>((std::atoi(argv[3]) & 0x3FF) | 0x8000);
        for (int page = 0; page < 256; ++page) {
            writer.FillPage(page, sample);
        }
        return WriteFile(argv[2], writer.Build()) ? 0 : 1;
    }
    if (kind == "water" && argc == 6) {
        worldwriter::WaterMapWriter writer(std::atoi(argv[3]), std::atoi(argv[4]));
        const int rows = writer.RowCount();
        if (rows <= 0) {
            return Usage();
        }
        worldwriter::WaterMapWriter::Layer layer;
        layer.levels = {float(std::atof(argv[5]))};
        const auto half = uint32_t(rows / 2);
        layer.rows.assign(size_t(rows), {{true, 0, half}, {false, 0, uint32_t(rows) - half}});
        writer.SetFirstLayer(layer);
        return WriteFile(argv[2], writer.Build()) ? 0 : 1;
    }
    if (kind == "zpl" && argc == 9) {
        worldwriter::ZipLineWriter writer;
        writer.AddPath(
            {{float(std::atof(argv[3])), float(std::atof(argv[4])), float(std::atof(argv[5]))},
             {float(std::atof(argv[6])), float(std::atof(argv[7])), float(std::atof(argv[8]))}});
        const std::string& text = writer.Build();
        return WriteFile(argv[2], std::vector<uint8_t>(text.begin(), text.end())) ? 0 : 1;
    }
    return Usage();
}
