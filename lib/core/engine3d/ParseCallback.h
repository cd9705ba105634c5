#pragma once

namespace engine3d {

// Receives text one line at a time.
class ParseCallback {
public:
    virtual void ParseLine(const char* line) = 0;

protected:
    ~ParseCallback() = default;
};

}  // namespace engine3d
