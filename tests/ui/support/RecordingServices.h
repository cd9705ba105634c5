#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ui/UIServices.h"
#include "ui/support/RecordingCanvas.h"

namespace uitest {

// Records the sounds the UI plays.
class RecordingSoundCanvas : public UISoundCanvas {
public:
    void PlaySound(std::string_view name) override { played.emplace_back(name); }
    std::vector<std::string> played;
};

// Records every script with the widget it ran for.
class RecordingScriptEngine : public UIScriptEngine {
public:
    bool Execute(std::string_view script, UIBaseObject* widget, std::string& error) override {
        (void)error;
        runs.emplace_back(std::string(script), widget);
        return true;
    }
    std::vector<std::pair<std::string, UIBaseObject*>> runs;
};

// Makes a recording canvas of a set size for every name it is asked for, and
// records the requests.
class RecordingCanvasFactory : public UICanvasFactory {
public:
    UIRef<UICanvas> CreateCanvas(std::string_view group, std::string_view name) override {
        requests.emplace_back(std::string(group), std::string(name));
        if (refuse) {
            return UIRef<UICanvas>();
        }
        return UIRef<UICanvas>(MakeUIRef<RecordingCanvas>(size));
    }
    std::vector<std::pair<std::string, std::string>> requests;
    UIPoint size{64, 32};
    bool refuse = false;
};

}  // namespace uitest
