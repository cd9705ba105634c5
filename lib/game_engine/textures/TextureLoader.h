#pragma once
#include <vector>

#include "core/text/StringRef.h"

// Named loading policies: what happens to particular textures when their
// flat file is registered, when they load and when the world zone changes.
namespace engine3d {

class Texture;
class TextureFactory;

class TextureLoader {
public:
    enum Kind { kOnDemand = 1, kUnloadOnZone = 2, kMutuallyExclusive = 3, kDoNotLoad = 4 };
    virtual ~TextureLoader() = default;
    // Whether the low-resolution copy may load with its flat file: never.
    virtual bool LoadWithFlatFile() { return false; }
    virtual void OnLoad(Texture&) {}
    virtual void OnZoneChange(Texture&) {}
};

class OnDemandTextureLoader final : public TextureLoader {};
class DoNotLoadTextureLoader final : public TextureLoader {};

class UnloadOnZoneTextureLoader final : public TextureLoader {
public:
    void OnZoneChange(Texture& texture) override;
};

// One member of the group loaded at a time: loading another unloads the last.
class MutuallyExclusiveTextureLoader final : public TextureLoader {
public:
    MutuallyExclusiveTextureLoader(TextureFactory& factory, std::vector<StringRef> names)
        : factory_(factory), names_(std::move(names)) {}
    void OnLoad(Texture& texture) override;
    int GetLoadedIndex() const { return loaded_; }

private:
    TextureFactory& factory_;
    std::vector<StringRef> names_;
    int loaded_ = -1;
};

}  // namespace engine3d
