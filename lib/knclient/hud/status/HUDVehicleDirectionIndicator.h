#pragma once

class ColorManager;
class UIEllipse;
class UIPage;

// The dial beside the vehicle icon that shows which way the player looks
// against the vehicle's heading.  Not a window: the vehicle icon window
// makes it, hands it its page, shows and hides it and turns the needle.
class HUDVehicleDirectionIndicator {
public:
    // Painted from the colour table its maker hands on.
    explicit HUDVehicleDirectionIndicator(const ColorManager& colours) : mColours(colours) {}
    virtual ~HUDVehicleDirectionIndicator() = default;
    HUDVehicleDirectionIndicator(const HUDVehicleDirectionIndicator&) = delete;
    HUDVehicleDirectionIndicator& operator=(const HUDVehicleDirectionIndicator&) = delete;

    // Keeps the page (none is kept for null) and finds its ellipse
    // "VehicleDirection" as the needle; always true.
    virtual bool AttachPage(UIPage* page);
    // Nothing without a page; showing with a needle paints the dial in the
    // user's colours and turns the needle to 0.
    void SetShown(bool show);
    // Every ellipse of the page takes colour 13 as its tint and colour 12 as
    // its inner colour, read from the colour table now.
    void ApplyColors();

    const ColorManager& mColours;
    UIPage* mPage = nullptr;
    UIEllipse* mNeedle = nullptr;
};
