#pragma once
#include <functional>
#include <string>

namespace platform::os {

enum class MessageBoxIcon { kInformation, kWarning, kError };

// Shows a modal message box with an OK button.  Headless (until a window
// exists) the box is written to standard error as the title line followed by
// the text.
void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon);

// Replaces where message boxes go (tests, the window layer); an empty function
// restores standard error.
using MessageBoxSink = std::function<void(const std::string& title, const std::string& text)>;
void SetMessageBoxSink(MessageBoxSink sink);

// Debugger output: nowhere unless a sink is set.
void OutputDebugText(const char* text);
void SetDebugOutputSink(std::function<void(const char*)> sink);

}  // namespace platform::os
