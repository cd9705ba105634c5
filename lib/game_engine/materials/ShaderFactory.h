#pragma once
#include <array>
#include <map>
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/materials/CgBinding.h"

namespace engine3d {

class MeshRenderList;
class RenderCore;
class ShaderFactory;

struct ShaderLinks {
    RenderCore* core = nullptr;
    MeshRenderList* meshList = nullptr;  // the render mode
    platform::device::ShaderRuntime* runtime = nullptr;
    E3D_FileServices* files = nullptr;
};

class VertexShader {
public:
    VertexShader(StringRef shaderName, ShaderFactory& owner, VertexProgram* record)
        : name(shaderName), factory(owner), program(record) {}
    // False without a program (the render core then draws fixed-function).
    bool Apply(Material* material, void* renderItem);

    StringRef name;
    ShaderFactory& factory;
    VertexProgram* program;
};

class PixelShader {
public:
    PixelShader(StringRef shaderName, ShaderFactory& owner, PixelProgram* record)
        : name(shaderName), factory(owner), program(record) {}
    StringRef name;
    ShaderFactory& factory;
    PixelProgram* program;
};

// The engine's one shader cache: vertex and pixel shaders by name, and the
// engine-wide values they bind (matrices, eye, time).
class ShaderFactory : public CgBinding {
public:
    explicit ShaderFactory(const ShaderLinks& links);
    ~ShaderFactory() override;

    // Never null; a name that failed once is not compiled again.
    VertexShader* LocateVertexShader(StringRef name, int32_t vertexFormat);
    PixelShader* LocatePixelShader(StringRef name);

    bool CanBind(int32_t bindType) override;
    const float* GetBindValue(int32_t bindType, Material* material, void* renderItem) override;

private:
    ShaderLinks links_;
    std::map<StringRef, std::unique_ptr<VertexShader>> vertexShaders_;
    std::map<StringRef, std::unique_ptr<PixelShader>> pixelShaders_;
    std::array<std::array<float, 16>, 62> values_{};
};

}  // namespace engine3d
