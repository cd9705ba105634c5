/*
 * Turns the probe's arguments into a run and its input stream into request lines. RequestReader
 * gathers raw bytes in a buffer through Fill and cuts whole lines from it with TakeLine; Next
 * blocks until a line is complete, while Poll makes at most one read that does not wait. Once the
 * stream has ended, the reader stays ended and only hands out what is still buffered.
 */
#include "ui_probe/ProbeRequests.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace ui_probe {

bool ParseRunArguments(const std::vector<std::string>& args, ProbeRun& run, std::string& error) {
    // Everything is reset first, so nothing from an earlier run remains; after a failure the run
    // may be partly filled.
    run = ProbeRun();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--options") {
            run.options = true;
            continue;
        }
        if (a != "--script" && a != "--frames" && a != "--png" && a != "--dir") {
            error = "unknown argument " + a;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The value is taken whatever it looks like, even if it starts with dashes, and the index
        // moves past it.
        const std::string& value = args[++i];
        if (a == "--frames") {
            // A count of digits only: strtoul alone takes "-1" or "3x".
            if (value.empty() || value.size() > 9 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                error = "--frames needs a number, not " + value;
                return false;
            }
            run.frames = std::stoul(value);
        } else if (a == "--png") {
            run.png = value;
        } else if (a == "--dir") {
            run.folder = value;
        } else {
            std::ifstream in(value);
            if (!in) {
                error = "cannot read " + value;
                return false;
            }
            std::stringstream text;
            text << in.rdbuf();
            run.script = text.str();
        }
    }
    return true;
}

std::vector<std::string> SplitRequest(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool RequestReader::TakeLine(std::string& line) {
    const size_t end = mBuffer.find('\n');
    if (end == std::string::npos) {
        return false;
    }
    line = mBuffer.substr(0, end);
    mBuffer.erase(0, end + 1);
    return true;
}

// True means only that more may come, not that a whole line, or even a byte, has arrived.
bool RequestReader::Fill(bool wait) {
    if (mEnded) {
        return false;
    }
    pollfd ready{mFd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, wait ? -1 : 0);
    // A timeout can happen only without waiting, and it does not end the stream.
    if (polled == 0) {
        return true;
    }
    char chunk[4096];
    const ssize_t got = polled < 0 ? -1 : ::read(mFd, chunk, sizeof chunk);
    if (got > 0) {
        mBuffer.append(chunk, static_cast<size_t>(got));
        return true;
    }
    // EINTR is a stop signal (the probe installs its handlers without
    // restarting calls): the wait ends as at the end of the input.
    mEnded = true;
    if (!mBuffer.empty()) {
        // A last line without its newline still counts.
        mBuffer.push_back('\n');
    }
    return false;
}

bool RequestReader::Next(std::string& line) {
    while (!TakeLine(line)) {
        if (!Fill(true)) {
            // The end may have just completed an unfinished last line, so the buffer is tried once
            // more before giving up.
            return TakeLine(line);
        }
    }
    return true;
}

// A buffered line is handed out without touching the descriptor. A line that has only partly
// arrived stays buffered for a later call.
bool RequestReader::Poll(std::string& line) {
    if (TakeLine(line)) {
        return true;
    }
    (void)Fill(false);
    return TakeLine(line);
}

}  // namespace ui_probe
