#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"

namespace engine3d {

class AsciiDatabase;
class Material;
class MaterialFactory;
class Texture;
struct CustomMaterial;

// One frame of a flip-book: a cell of a texture page.
struct AnimTexture {
    StringRef textureName;  // the null name until the frame is made
    bool hasTransform = false;
    Texture* texture = nullptr;
    // Texture-coordinate matrix: scale at [0][0] and [1][1], offset in row 2.
    float matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    int32_t page = 0;
    // The animation's material with this frame's page on stage 1.
    std::unique_ptr<Material> frameMaterial;
};

// An animated texture of the "anims" database: frames laid out as cells of
// pages named "<name>001", "<name>002", ...
class Anim {
public:
    // Custom material flags that pin the frame to its frame-index word.
    static constexpr uint32_t kPinPages = 0x400, kPinFrame = 0x400000;

    Anim(MaterialFactory& materials, StringRef name);
    ~Anim();
    Anim(const Anim&) = delete;
    Anim& operator=(const Anim&) = delete;

    // anc_anim: frames, columns, rows, frames a second, ping-pong.
    void Define(int32_t frames, int32_t columns, int32_t rows, int32_t fps, bool pingPong);
    // Steps at most once a render frame; the frame index to show.
    int32_t Advance(const CustomMaterial* pin, int32_t offset);
    // Advance, then the frame's texture; sets the stage's texture transform.
    Texture* BindFrame(int stage, const CustomMaterial* pin, int32_t offset);
    // Maps two (u, v) pairs through a frame's cell (index -1: the current
    // frame); the frame's material for an explicit index, else material.
    Material* TransformUV(int32_t index, Material* material, float uv[4]);
    void BindMaterials(Material* source);
    void ReloadTextures();
    void TouchTextures();

    StringRef GetName() const { return name_; }
    int32_t GetFrameCount() const { return int32_t(frames_.size()); }
    int32_t GetCurrentFrame() const { return current_; }
    int32_t GetPeriod() const { return period_; }
    int32_t GetDirection() const { return direction_; }
    bool IsPingPong() const { return pingPong_; }
    const AnimTexture& GetFrame(int32_t index) const { return frames_[size_t(index)]; }

private:
    void Step();

    MaterialFactory& materials_;
    StringRef name_;
    int32_t columns_ = 1, rows_ = 1, current_ = 0;
    uint32_t lastFrameNumber_ = 0;
    int32_t fps_ = 30;
    bool pingPong_ = false;
    int32_t direction_ = 1;
    int32_t cellsPerPage_ = 1;
    uint32_t lastStepTime_ = 0;
    int32_t period_ = 33;
    std::vector<AnimTexture> frames_;
};

// The animated textures by name, defined by anc_begin and anc_anim records.
class AnimFactory : public CommandParserInterface {
public:
    explicit AnimFactory(MaterialFactory& materials);
    ~AnimFactory() override;

    Anim* LocateAnim(StringRef name);
    // Frame materials for every animation from the material of its name.
    void BindMaterials();
    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    MaterialFactory& materials_;
    std::map<StringRef, std::unique_ptr<Anim>> anims_;
    Anim* current_ = nullptr;
    std::unique_ptr<AsciiDatabase> database_;
};

}  // namespace engine3d
