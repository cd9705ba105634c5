#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"

namespace platform::device {
class Device;
class ShaderProgram;
class ShaderRuntime;
}  // namespace platform::device

namespace engine3d {

class CgBinding;
class E3D_FileServices;
class Material;

struct VertexProgram {
    uint32_t id = 0;
    std::unique_ptr<platform::device::ShaderProgram> program;
    int32_t vertexFormat = 0;
    // {bind type, uniform name as the program knows it}, in walk order.
    std::vector<std::pair<int32_t, std::string>> bindings;

    VertexProgram();
    ~VertexProgram();
    void SetUniforms(CgBinding& binder, Material* material, void* renderItem);
};

struct PixelProgram {
    uint32_t id = 0;
    std::unique_ptr<platform::device::ShaderProgram> program;
    std::vector<std::pair<int32_t, std::string>> bindings;

    PixelProgram();
    ~PixelProgram();
};

// Compiles vertex and pixel programs over the shader runtime and records
// which uniforms are tied to engine values (bind types).  Program texts are
// read through the engine's file services, never opened by path.
class CgBinding {
public:
    static constexpr size_t kMessageSize = 1024;

    CgBinding(platform::device::ShaderRuntime* runtime, E3D_FileServices* files);
    virtual ~CgBinding();
    CgBinding(const CgBinding&) = delete;
    CgBinding& operator=(const CgBinding&) = delete;

    virtual bool CanBind(int32_t bindType) = 0;
    virtual const float* GetBindValue(int32_t bindType, Material* material, void* renderItem) = 0;
    virtual bool CanBindExtra(int32_t) { return false; }
    virtual const float* GetExtraValue(int32_t, Material*, void*) { return nullptr; }

    // compile says whether the source is compiled at all (render mode and
    // name rules are the caller's).
    VertexProgram* CreateVertexShader(const char* fileName, int32_t vertexFormat,
                                      platform::device::Device* device, bool compile);
    PixelProgram* CreatePixelShader(const char* fileName);
    [[nodiscard]] bool ReleaseVertexShader(VertexProgram* program);
    [[nodiscard]] bool ReleasePixelShader(PixelProgram* program);

    static int32_t LookupVertexBindName(const char* name);
    static int32_t LookupPixelBindName(const char* name);

    const std::string& GetLastMessage() const { return message_; }
    int32_t GetLastIdentifier() const { return nextId_; }
    platform::device::ShaderRuntime* GetRuntime() const { return runtime_; }

protected:
    void SetMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::unique_ptr<platform::device::ShaderProgram> Compile(const char* fileName, bool vertex);
    bool Walk(platform::device::ShaderProgram& program, bool vertex,
              std::vector<std::pair<int32_t, std::string>>& bindings);

    platform::device::ShaderRuntime* runtime_;
    E3D_FileServices* files_;
    int32_t nextId_ = 0;
    bool context_ = false;
    std::map<int32_t, std::unique_ptr<VertexProgram>> vertexPrograms_;
    std::map<int32_t, std::unique_ptr<PixelProgram>> pixelPrograms_;
    std::string message_ = "NO ERROR: CgBind Initialized";
};

}  // namespace engine3d
