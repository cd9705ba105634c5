// DDS files: the header, the kind and the decode of the top level.
#include <vector>

#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "game_engine/textures/DdsHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    uint32_t width = 0, height = 0, levels = 0;
    (void)engine3d::ParseDdsHeader(reader, width, height, levels);
    ByteReader again(data, size);
    (void)engine3d::GetDdsTextureKind(again);
    engine3d::DdsInfo info;
    std::vector<uint8_t> rgba;
    (void)engine3d::DecodeDdsFile(data, size, info, rgba);
    return 0;
}
