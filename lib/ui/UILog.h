#pragma once
#include <fstream>
#include <string>
#include <string_view>

// The UI log, "ui.log" in the working folder: markup and data problems of the
// toolkit, plain lines without level, time or source.  The file is opened
// (truncated) on the first message and kept open; when it cannot be opened
// the messages are dropped.  One per process through the services hub; a
// test installs its own over a file of its temp folder.
class UILog {
public:
    UILog();
    explicit UILog(std::string path);
    UILog(const UILog&) = delete;
    UILog& operator=(const UILog&) = delete;

    // The process's log, made on first use.
    static UILog& Get();

    UILog& operator<<(const char* text);
    UILog& operator<<(std::string_view text);
    UILog& operator<<(const std::string& text) { return *this << std::string_view(text); }
    // Written narrowed, each unit's low byte.
    UILog& operator<<(std::u16string_view text);
    UILog& operator<<(const std::u16string& text) { return *this << std::u16string_view(text); }
    UILog& operator<<(char c);
    UILog& operator<<(int value);

    // Text from markup or scripts as a log line may show it: control bytes
    // written as \xNN, so such text never starts a line of its own.
    static std::string Printable(std::string_view text);

    // Hands the buffered lines to the file (tests read it back).
    void Flush();
    const std::string& GetPath() const { return mPath; }

private:
    std::ofstream& Stream();

    std::string mPath;
    bool mOpened = false;
    std::ofstream mFile;
};
