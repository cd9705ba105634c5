#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Services.h"
#include "support/TempFolder.h"
#include "ui/UILog.h"

namespace uitest {

// Each test gets a fresh manager (destroyed after it, with the global
// clock) and a UI log in a temp folder.
class UITest : public ::testing::Test {
protected:
    UITest();
    ~UITest() override;

    // The lines written to the UI log so far.
    std::vector<std::string> LogLines();

    TempFolder mFolder;
    UILog mLog;

private:
    ScopedService<UILog> mLogSlot;
};

}  // namespace uitest
