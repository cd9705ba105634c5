/*
 * Hands out shader programs whose parameters or failures were registered by name beforehand.
 * Compile consults those registrations, and a program's SetUniform writes back into the runtime's
 * uniforms_, where Uniform finds the values. Declarations therefore have to come before the
 * Compile they should affect.
 */
#include "platform/device/RecordingShaderRuntime.h"

namespace platform::device {

class RecordingShaderProgram final : public ShaderProgram {
public:
    RecordingShaderProgram(RecordingShaderRuntime& runtime, std::string name,
                           std::vector<ShaderParameter> parameters)
        : runtime_(runtime), name_(std::move(name)), parameters_(std::move(parameters)) {}

    const std::string& GetName() const override { return name_; }
    const std::vector<ShaderParameter>& GetParameters() const override { return parameters_; }
    // Only a declared parameter of kUniform variability is accepted. The count is not compared
    // with floatCount, and values must hold at least count floats.
    bool SetUniform(const std::string& name, const float* values, uint32_t count) override {
        for (const auto& p : parameters_) {
            if (p.name == name && p.variability == ParameterVariability::kUniform) {
                // The key uses the program's name, so two programs compiled under one name share
                // their values. assign replaces the whole entry: two floats set after four leave
                // two.
                runtime_.uniforms_[{name_, name}].assign(values, values + count);
                return true;
            }
        }
        return false;
    }

private:
    // A reference, so the runtime must outlive its programs.
    RecordingShaderRuntime& runtime_;
    std::string name_;
    std::vector<ShaderParameter> parameters_;
};

void RecordingShaderRuntime::DeclareProgram(const std::string& name,
                                            std::vector<ShaderParameter> parameters) {
    // A second declaration replaces the first, but programs already compiled keep their own copy.
    declared_[name] = std::move(parameters);
}

void RecordingShaderRuntime::FailProgram(const std::string& name, const std::string& error) {
    failing_[name] = error;
}

std::unique_ptr<ShaderProgram> RecordingShaderRuntime::Compile(const std::string& name,
                                                               const std::string& source,
                                                               ShaderProfile, std::string& error) {
    // Tested before the text, so a registered message wins even when the source is empty.
    auto failed = failing_.find(name);
    if (failed != failing_.end()) {
        error = failed->second;
        return nullptr;
    }
    if (source.empty()) {
        error = "empty program text";
        return nullptr;
    }
    auto it = declared_.find(name);
    // An undeclared name still compiles, with no parameters, so SetUniform on it returns false.
    return std::make_unique<RecordingShaderProgram>(
        *this, name, it == declared_.end() ? std::vector<ShaderParameter>{} : it->second);
}

bool RecordingShaderRuntime::Bind(ShaderProfile profile, ShaderProgram* program) {
    const char* kind = profile == ShaderProfile::kVertex ? "vertex:" : "pixel:";
    binds_.push_back(kind + (program != nullptr ? program->GetName() : std::string("-")));
    return true;
}

std::vector<float> RecordingShaderRuntime::Uniform(const std::string& program,
                                                   const std::string& name) const {
    auto it = uniforms_.find({program, name});
    // find adds no entry for an unknown key, and the caller gets a copy that later SetUniform
    // calls do not change.
    return it == uniforms_.end() ? std::vector<float>{} : it->second;
}

}  // namespace platform::device
