#pragma once
#include <string>
#include <vector>

// The engine's texture-load policies the engine front hands over at
// start-up, in their order.  Kinds: 1 loaded on demand, 2 released when the
// zone changes, 3 one mutually exclusive group, 4 never loaded.
struct TextureLoadPolicy {
    int kind = 0;
    std::vector<std::string> names;
};

std::vector<TextureLoadPolicy> MakeTextureLoadPolicies();

// A run "first|last" (numbered names, either direction) as its names; any
// other entry as itself.
std::vector<std::string> ExpandNameRun(const std::string& entry);
