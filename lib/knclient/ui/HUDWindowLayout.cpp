/*
 * Moves a window's placement, size, minimised state and opacities between the object and the
 * section of the layout file that bears its name. Both directions run UpdateAlignment first, so
 * that loading has the present position to fall back on and saving stores what is on screen.
 * SetPersistent(true) raises kLayoutChanged and saves at once; SaveLayout does nothing without
 * that flag and clears it after writing.
 */
#include <algorithm>

#include "core/Services.h"
#include "core/files/IniFile.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Opacities outside this band would make a window vanish or ignore its
// hover state.
float ClampOpacity(double value) {
    // For example, 0.05 becomes 0.2 and 1.5 becomes 1.0.
    return std::clamp(static_cast<float>(value), 0.2f, 1.0f);
}

}  // namespace FILE_LOCAL
}  // namespace

std::string HUDWindow::LayoutPath() {
    const HUDLayoutFile* file = Services::Get<HUDLayoutFile>();
    return file != nullptr ? file->path : std::string();
}

bool HUDWindow::LoadLayout() {
    if (!mWidget) {
        return true;
    }
    const IniFile file(LayoutPath());
    // Borrows the buffer of mName, so the name must not change before the last read below.
    const char* section = mName.c_str();
    // The current anchor and offsets are the defaults.
    UpdateAlignment();
    // True when either flag is set: a window that can only be resized still has its position read.
    if (HasFlag(kMovable | kResizable)) {
        SetFlag(kAlignmentFixed, file.ReadBool(section, "alignmentFixed", false));
        const int32_t alignment = file.ReadInt(section, "alignment", -1);
        // A missing key reads as -1 and keeps the anchor UpdateAlignment has just chosen.
        if (alignment >= 0) {
            mAlignment = alignment;
        }
        // Offsets count from the anchor, so they are read after it: x = -10 on a right anchor
        // leaves 10 pixels to the right edge.
        mOffset.x = file.ReadInt(section, "x", mOffset.x);
        mOffset.y = file.ReadInt(section, "y", mOffset.y);
        (void)ApplyAlignment();
    }
    if (HasFlag(kResizable)) {
        UIPoint size = mWidget->GetSize();
        const int32_t w = file.ReadInt(section, "w", -1);
        const int32_t h = file.ReadInt(section, "h", -1);
        // Each side stands alone: with only "w" stored, the height stays as it is.
        if (w >= 0) {
            size.x = w;
        }
        if (h >= 0) {
            size.y = h;
        }
        SetSizeKeepingAspect(size, true);
    }
    (void)ApplyAlignment();
    const bool minimized = file.ReadBool(section, "minimized", false);
    KorvaneUIHud* hud = GetHUD();
    if (hud != nullptr && minimized != IsMinimized()) {
        if (KorvaneUIMinimizeBar* bar = hud->GetMinimizeBar()) {
            if (minimized) {
                bar->AddWindow(this);
            } else {
                bar->RemoveWindow(this);
            }
            SetFlag(kMinimized, minimized);
            (void)SetVisible(!minimized);
        }
        // A changed minimised state is written back at once.
        SetPersistent(true);
    }
    mNormalOpacity =
        FILE_LOCAL::ClampOpacity(file.ReadFloat(section, "normal_opacity", mNormalOpacity));
    mHoverOpacity =
        FILE_LOCAL::ClampOpacity(file.ReadFloat(section, "hover_opacity", mHoverOpacity));
    (void)LoadWindowSettings(section, file);
    SetBackgroundOpacity(mNormalOpacity);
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
    // With a fixed alignment this renews only the offsets; otherwise the anchor may change too.
    UpdateAlignment();
    if (HasFlag(kMovable | kResizable)) {
        (void)file.WriteBool(section, "alignmentFixed", HasFlag(kAlignmentFixed));
        (void)file.WriteInt(section, "alignment", mAlignment);
        (void)file.WriteInt(section, "x", mOffset.x);
        (void)file.WriteInt(section, "y", mOffset.y);
    }
    if (HasFlag(kResizable)) {
        (void)file.WriteInt(section, "w", mWidget->GetWidth());
        (void)file.WriteInt(section, "h", mWidget->GetHeight());
    }
    (void)file.WriteBool(section, "minimized", IsMinimized());
    (void)file.WriteFloat(section, "hover_opacity", mHoverOpacity);
    (void)file.WriteFloat(section, "normal_opacity", mNormalOpacity);
    (void)SaveWindowSettings(section, file);
    // Cleared last, so that the next SetPersistent(true) writes again instead of returning early.
    SetFlag(kLayoutChanged, false);
    return true;
}

void HUDWindow::SetPersistent(bool changed) {
    if (!changed) {
        SetFlag(kLayoutChanged, false);
        return;
    }
    // SaveLayout can return without clearing the flag, for instance when the window has no name;
    // later calls then stop here.
    if (IsPersistent()) {
        return;
    }
    SetFlag(kLayoutChanged, true);
    (void)SaveLayout();
}
