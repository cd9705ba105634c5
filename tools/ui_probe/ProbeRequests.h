#pragma once
#include <string>
#include <vector>

namespace ui_probe {

// One picture's run of the probe: the script's text, the frames to draw (0:
// until told to stop), the picture to write, the options window, and the
// working folder the module's files land in (empty: the probe's own).
struct ProbeRun {
    std::string script;
    unsigned long frames = 0;
    std::string png;
    bool options = false;
    std::string folder;
};

// A run from its arguments: [--options] [--script FILE] [--frames N]
// [--png OUT] [--dir FOLDER].  The script file is read here.  False, with
// what was wrong, for an unknown or incomplete argument, a frame count that
// is no number, or a script file that cannot be read.
[[nodiscard]] bool ParseRunArguments(const std::vector<std::string>& args, ProbeRun& run,
                                     std::string& error);

// A request line split at blanks (paths in requests hold none).
std::vector<std::string> SplitRequest(const std::string& line);

// The lines of a request stream (the probe's standard input when it serves
// runs): Next waits for a line, Poll takes one only when it is already there
// (a run that draws until told to stop looks once a frame).
class RequestReader {
public:
    explicit RequestReader(int fd) : mFd(fd) {}

    // False at the end of the input, on a read error, or when a signal
    // interrupted the wait.
    [[nodiscard]] bool Next(std::string& line);
    [[nodiscard]] bool Poll(std::string& line);
    // The input ended and every line of it was taken.
    bool Ended() const { return mEnded && mBuffer.empty(); }

private:
    bool TakeLine(std::string& line);
    // Reads what is there (waiting for it when asked); false when nothing
    // more will come.
    bool Fill(bool wait);

    int mFd;
    std::string mBuffer;
    bool mEnded = false;
};

}  // namespace ui_probe
