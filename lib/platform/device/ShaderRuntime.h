#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The shader runtime beside the device: programs compiled from source text,
// their leaf parameters walked by name, uniforms set and programs bound.
namespace platform::device {

class Device;

enum class ShaderProfile : uint32_t { kVertex = 1, kPixel = 2 };
enum class ParameterVariability : uint32_t { kVarying = 1, kUniform = 2, kConstant = 3 };
enum class ParameterDirection : uint32_t { kIn = 1, kOut = 2, kInOut = 3 };

struct ShaderParameter {
    std::string name;
    ParameterVariability variability = ParameterVariability::kUniform;
    ParameterDirection direction = ParameterDirection::kIn;
    uint32_t floatCount = 0;  // 16 for a matrix, 4 for a vector
};

class ShaderProgram {
public:
    virtual ~ShaderProgram() = default;
    virtual const std::string& GetName() const = 0;
    // Leaf parameters in declaration order.
    virtual const std::vector<ShaderParameter>& GetParameters() const = 0;
    // false when the program has no uniform of that name.
    [[nodiscard]] virtual bool SetUniform(const std::string& name, const float* values,
                                          uint32_t count) = 0;
};

class ShaderRuntime {
public:
    virtual ~ShaderRuntime() = default;
    // Null with the reason in error when the text does not compile.
    virtual std::unique_ptr<ShaderProgram> Compile(const std::string& name,
                                                   const std::string& source, ShaderProfile profile,
                                                   std::string& error) = 0;
    // Makes the program current for its profile; null unbinds the profile.
    [[nodiscard]] virtual bool Bind(ShaderProfile profile, ShaderProgram* program) = 0;
};

}  // namespace platform::device
