/*
 * Ties the UI log and the manager's destruction to the lifetime of one test.
 */
#include "ui/support/UITest.h"

#include <fstream>

#include "ui/UIManager.h"

namespace uitest {

UITest::UITest() : mLog(mFolder.Join("ui.log")), mLogSlot(&mLog) {}

UITest::~UITest() {
    // Members are destroyed after this body, so the log still exists while the manager goes.
    UIManager::DestroyInstance();
}

std::vector<std::string> UITest::LogLines() {
    // Pushes out buffered lines before the file is read back.
    mLog.Flush();
    std::ifstream file(mLog.GetPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace uitest
