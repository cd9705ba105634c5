/*
 * Builds separable GL programs from GLSL source and puts them on the device. Compile makes the
 * context current, compiles for one profile and wraps the result in an object that walks the
 * active uniforms once, keeping parameters, locations and types in parallel lists. SetUniform
 * works from those lists, and Bind hands the GL name to the device's vertex or pixel slot. The
 * shared life flag lets a program object outlast the context; it then makes no GL call.
 */
#include "platform/gl/GlShaderRuntime.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/gl/GlProgramCache.h"

namespace platform::device {

namespace {

// Floats that one element takes, so a 3x3 matrix needs 9. SetUniform has a case for the same
// types; a new type must go into both switches. Everything else, samplers included, counts 0.
uint32_t FloatCount(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return 1;
        case GL_FLOAT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
            return 4;
        case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT3:
            return 9;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 0;
    }
}

class GlShaderProgram final : public ShaderProgram {
public:
    GlShaderProgram(GlLife life, std::string name, GLuint program, ShaderProfile profile)
        : life_(std::move(life)), name_(std::move(name)), program_(program), profile_(profile) {
        Walk();
    }
    ~GlShaderProgram() override {
        if (life_ && *life_) {
            glDeleteProgram(program_);
        }
    }

    const std::string& GetName() const override { return name_; }
    const std::vector<ShaderParameter>& GetParameters() const override { return parameters_; }
    bool SetUniform(const std::string& name, const float* values, uint32_t count) override {
        for (size_t i = 0; i < parameters_.size(); ++i) {
            if (parameters_[i].name != name) {
                continue;
            }
            const GLint at = locations_[i];
            const uint32_t n = parameters_[i].floatCount;
            // Surplus values are ignored: a vec3 given 16 floats reads the first 3, while 2 floats
            // are refused. A negative location belongs to an active uniform that cannot be set
            // this way, such as a member of a uniform block.
            if (values == nullptr || count < n || at < 0 || !life_ || !*life_) {
                return false;
            }
            // These calls name the program themselves, so it need not be bound and the device's
            // bindings stay as they are. Matrices go in untransposed, that is column by column.
            switch (types_[i]) {
                case GL_FLOAT:
                    glProgramUniform1fv(program_, at, 1, values);
                    break;
                case GL_FLOAT_VEC2:
                    glProgramUniform2fv(program_, at, 1, values);
                    break;
                case GL_FLOAT_VEC3:
                    glProgramUniform3fv(program_, at, 1, values);
                    break;
                case GL_FLOAT_VEC4:
                    glProgramUniform4fv(program_, at, 1, values);
                    break;
                case GL_FLOAT_MAT2:
                    glProgramUniformMatrix2fv(program_, at, 1, GL_FALSE, values);
                    break;
                case GL_FLOAT_MAT3:
                    glProgramUniformMatrix3fv(program_, at, 1, GL_FALSE, values);
                    break;
                case GL_FLOAT_MAT4:
                    glProgramUniformMatrix4fv(program_, at, 1, GL_FALSE, values);
                    break;
                // A sampler gets this far, since its float count is 0, and is refused here, so the
                // unit given in Walk stays.
                default:
                    return false;
            }
            return true;
        }
        return false;
    }
    GLuint Program() const { return program_; }
    ShaderProfile Profile() const { return profile_; }

private:
    // Active uniforms as leaves: a structure's members come as "s.member",
    // array elements as "a[0]"; samplers take their unit from declaration order.
    void Walk() {
        GLint count = 0, longest = 0;
        glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
        glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
        // GL's longest length counts the terminating zero; the lower bound of 1 covers a program
        // without active uniforms.
        std::vector<char> buffer(size_t(std::max(longest, 1)) + 1);
        GLint unit = 0;
        for (GLint i = 0; i < count; ++i) {
            GLint size = 0;
            GLenum type = 0;
            GLsizei length = 0;
            glGetActiveUniform(program_, GLuint(i), GLsizei(buffer.size()), &length, &size, &type,
                               buffer.data());
            std::string name(buffer.data(), size_t(length));
            const GLint location = glGetUniformLocation(program_, name.c_str());
            // 2D samplers get units 0, 1, 2 and so on in the order GL lists them; other uniforms
            // use up no unit.
            if (type == GL_SAMPLER_2D) {
                glProgramUniform1i(program_, location, unit++);
            }
            ShaderParameter p;
            p.name = name;
            p.variability = ParameterVariability::kUniform;
            p.direction = ParameterDirection::kIn;
            p.floatCount = FloatCount(type);
            parameters_.push_back(p);
            locations_.push_back(location);
            types_.push_back(type);
        }
    }

    GlLife life_;
    std::string name_;
    GLuint program_;
    ShaderProfile profile_;
    std::vector<ShaderParameter> parameters_;
    std::vector<GLint> locations_;
    std::vector<GLenum> types_;
};

}  // namespace

std::unique_ptr<ShaderProgram> GlShaderRuntime::Compile(const std::string& name,
                                                        const std::string& source,
                                                        ShaderProfile profile, std::string& error) {
    if (source.empty()) {
        error = "empty program text";
        return nullptr;
    }
    device_.MakeCurrent();
    const GLuint program = CompileSeparable(
        profile == ShaderProfile::kVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source, error);
    if (program == 0) {
        return nullptr;
    }
    return std::make_unique<GlShaderProgram>(device_.Life(), name, program, profile);
}

bool GlShaderRuntime::Bind(ShaderProfile profile, ShaderProgram* program) {
    auto* gl = dynamic_cast<GlShaderProgram*>(program);
    // A null program is valid and unbinds the profile through name 0. The cast also yields null
    // for a program of another class, so the pointer itself is tested to tell the two apart. A
    // refused program leaves the binding as it was.
    if (program != nullptr && (gl == nullptr || gl->Profile() != profile)) {
        return false;
    }
    const uint32_t name = gl != nullptr ? gl->Program() : 0;
    if (profile == ShaderProfile::kVertex) {
        device_.BindVertexProgram(name);
    } else {
        device_.BindPixelProgram(name);
    }
    return true;
}

}  // namespace platform::device
