#pragma once
#include "ui/UITypes.h"

class UIPage;

// The front end's pages, its dialogs page and the link-dead page are laid out
// for 1024 x 768, the display mode the front end runs in.  Full screen keeps
// the display as it is, so on a larger screen each page of that size under
// the root sits centred, and on a smaller one at the top-left corner.  The
// `hud` page is not one of them: the HUD sizes it to the screen; nor is a
// page that packs with the root (the front end's backdrop).
namespace ReferenceLayout {

inline constexpr int32_t kWidth = 1024;
inline constexpr int32_t kHeight = 768;

// Where a page of the reference size goes on a root of this size.
UIPoint FrameOrigin(UIPoint rootSize);
// Centres the page when it is a reference-sized page directly under `root`.
void CentrePage(const UIPage& root, UIPage& page);
// The same for every page directly under `root`.
void CentrePages(UIPage& root);

}  // namespace ReferenceLayout
