#pragma once
#include <string>

class UIWidget;

// The base of the controllers of the dialogs under the root's "Dialogs"
// page (turret upgrade, virus upload, uplink abilities): each finds its
// dialog when bound and opens it on request.
class HUDDialogController {
public:
    explicit HUDDialogController(std::string path) : mPath(std::move(path)) {}
    virtual ~HUDDialogController() = default;
    HUDDialogController(const HUDDialogController&) = delete;
    HUDDialogController& operator=(const HUDDialogController&) = delete;

    // Finds the dialog by its path from the UI root.
    void Bind();
    void Unbind();
    // Shows the dialog; false without one.
    bool Open();
    bool IsOpen() const;

    const std::string& GetPath() const { return mPath; }
    UIWidget* GetDialog() const { return mDialog; }

private:
    std::string mPath;
    UIWidget* mDialog = nullptr;
};
