#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "core/files/FileLoader.h"
#include "ddstool/DdsTool.h"
#include "fatwriter/FatWriter.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/TextureFactory.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// A DDS file with its whole chain, every byte of level i set to fill + i.
inline std::vector<uint8_t> DdsChain(uint32_t format, uint32_t w, uint32_t h, uint8_t fill = 1) {
    std::vector<uint8_t> body;
    uint32_t lw = w, lh = h, levels = 0;
    while (true) {
        body.insert(body.end(), DdsLevelBytes(format, lw, lh), uint8_t(fill + levels));
        ++levels;
        if (lw <= 1 && lh <= 1) {
            break;
        }
        lw = std::max(1u, lw / 2);
        lh = std::max(1u, lh / 2);
    }
    return ddstool::BuildDds(format, w, h, levels, body);
}

// A texture factory over a recording device, with its content folder in a
// temp folder and, optionally, a file loader whose worker starts stopped.
class TextureFactoryFixture {
public:
    explicit TextureFactoryFixture(bool withLoader = false) {
        if (withLoader) {
            loader = std::make_unique<FileLoader>(false);
        }
        factory = std::make_unique<TextureFactory>(*render.core, folder.Path(), loader.get());
        factory->SetLoadingMode(false);
        gRenderFrameCount = 1000;
    }
    ~TextureFactoryFixture() { factory.reset(); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        return folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    void WriteArchive(const std::string& name, const std::vector<fatwriter::FatEntry>& entries,
                      bool index) {
        ASSERT_TRUE(fatwriter::WriteFlatFile(folder.Join(name), entries, index));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++gRenderFrameCount;
            factory->EndFrame();
        }
    }

    RenderCoreFixture render;
    TempFolder folder;
    std::unique_ptr<FileLoader> loader;
    std::unique_ptr<TextureFactory> factory;
};

namespace fmt = platform::device::fmt;

}  // namespace engine3d::test
