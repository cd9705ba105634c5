#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/device/ShaderRuntime.h"

// A shader runtime that compiles nothing: a program's parameters are the ones
// the test declared for its name, uniforms set are kept for reading back, and
// binds are logged by program name.
namespace platform::device {

class RecordingShaderRuntime final : public ShaderRuntime {
public:
    // Declares the leaf parameters the program of this name will report.
    void DeclareProgram(const std::string& name, std::vector<ShaderParameter> parameters);
    // Programs with this name fail to compile with the given message.
    void FailProgram(const std::string& name, const std::string& error);

    std::unique_ptr<ShaderProgram> Compile(const std::string& name, const std::string& source,
                                           ShaderProfile profile, std::string& error) override;
    bool Bind(ShaderProfile profile, ShaderProgram* program) override;

    // "vertex:name" / "pixel:name" / "vertex:-" for each bind, in order.
    const std::vector<std::string>& BindLog() const { return binds_; }
    // Last values set on a uniform of a program (empty when never set).
    std::vector<float> Uniform(const std::string& program, const std::string& name) const;

private:
    friend class RecordingShaderProgram;
    std::map<std::string, std::vector<ShaderParameter>> declared_;
    std::map<std::string, std::string> failing_;
    std::vector<std::string> binds_;
    std::map<std::pair<std::string, std::string>, std::vector<float>> uniforms_;
};

}  // namespace platform::device
