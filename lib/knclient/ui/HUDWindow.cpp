#include "knclient/ui/HUDWindow.h"

#include <algorithm>

#include "core/IniFile.h"
#include "core/Services.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Opacities outside this band would make a window vanish or ignore its
// hover state.
float ClampOpacity(double value) {
    return std::clamp(static_cast<float>(value), 0.2f, 1.0f);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDWindow::HUDWindow() = default;

HUDWindow::~HUDWindow() {
    DetachBase();
}

std::string HUDWindow::LayoutPath() {
    const HUDLayoutFile* file = Services::Get<HUDLayoutFile>();
    return file != nullptr ? file->path : std::string();
}

bool HUDWindow::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return false;
    }
    if (mWidget.Get() != widget) {
        DetachBase();
        mWidget.Reset(widget);
    }
    mName = widget->GetName();
    widget->AddCallback(this);
    return true;
}

void HUDWindow::DetachWidget() {
    DetachBase();
}

void HUDWindow::DetachBase() {
    if (IsPersistent()) {
        (void)HUDWindow::SaveLayout();
    }
    if (mWidget) {
        mWidget->SetVisible(false);
        mWidget->RemoveCallback(this);
        mWidget.Reset(nullptr);
    }
}

bool HUDWindow::LoadLayout() {
    const std::string path = LayoutPath();
    if (!mWidget || mName.empty() || path.empty()) {
        return true;
    }
    const IniFile file(path);
    const char* section = mName.c_str();
    mNormalOpacity =
        FILE_LOCAL::ClampOpacity(file.ReadFloat(section, "normal_opacity", mNormalOpacity));
    mHoverOpacity =
        FILE_LOCAL::ClampOpacity(file.ReadFloat(section, "hover_opacity", mHoverOpacity));
    LoadWindowSettings(section, file);
    mWidget->SetBackgroundOpacity(mNormalOpacity);
    return true;
}

bool HUDWindow::SaveLayout() {
    const std::string path = LayoutPath();
    // A window without a name has no section: it stores nothing and its
    // flag stays as it is.
    if (!mWidget || !IsPersistent() || mName.empty() || path.empty()) {
        return true;
    }
    const IniFile file(path);
    const char* section = mName.c_str();
    (void)file.WriteBool(section, "minimized", false);
    (void)file.WriteFloat(section, "hover_opacity", mHoverOpacity);
    (void)file.WriteFloat(section, "normal_opacity", mNormalOpacity);
    SaveWindowSettings(section, file);
    mWindowFlags &= ~kPersist;
    return true;
}

void HUDWindow::SetVisible(bool visible) {
    if (mWidget) {
        mWidget->SetVisible(visible);
    }
}

void HUDWindow::SetPersistent(bool changed) {
    if (!changed) {
        mWindowFlags &= ~kPersist;
        return;
    }
    if (IsPersistent()) {
        return;
    }
    mWindowFlags |= kPersist;
    (void)SaveLayout();
}
