#pragma once
#include <string>
#include <vector>

#include "game_engine/Engine3d.h"

namespace engine3d::test {

// Audio services that note what was played: "2d name" or "3d name".
class RecordingAudio : public E3D_AudioServices {
public:
    int32_t PlaySound2D(const char* name, int) override {
        played.push_back(std::string("2d ") + name);
        return 1;
    }
    int32_t PlaySound3D(const char* name, int, const float*, const float*, float, int,
                        uint32_t) override {
        played.push_back(std::string("3d ") + name);
        return 1;
    }
    std::vector<std::string> played;
};

}  // namespace engine3d::test
