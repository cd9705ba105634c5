/*
 * Keeps the images for squad waypoints and member icons and puts them on the map layers of their
 * zones. Waypoint marks live in a fixed array of slots made once; hiding one only takes it off its
 * layer. Member icons are made on demand and go through a pass: BeginMemberIcons, a ShowMemberIcon
 * for each member, then EndMemberIcons, which drops those not shown. LoadImages has to run before
 * marks can take their styles, since the Show calls read the styles it stored. World positions are
 * turned into map points on each Show call.
 */
#include "knclient/hud/map/OverheadMapSquadMarks.h"

#include <iterator>
#include <string>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"

namespace {
namespace FILE_LOCAL {

// The widgets of "MiscImages" whose styles the marks take, in the order of
// the mark images and of the label images.
constexpr const char* kMarkImageNames[] = {"WaypointMark", "LazeWaypointMark", "ExpWaypointMark"};
// A label's enum value is its index here. LoadImages reads as many names as mLabelImages has
// entries, so the list and that array must grow together and keep the enum's order.
constexpr const char* kLabelImageNames[] = {
    "WaypointLabel",   "WaypointNumber1", "WaypointNumber2",   "WaypointNumber3",
    "WaypointNumber4", "WaypointNumber5", "ExpWaypointLabel1", "ExpWaypointLabel2",
    "ExpCentreLabel",  "HomeBaseLabel",   "CaptureFlag",       "MonolithUnit",
};

// The style still belongs to the widget on the page; only a pointer to it is kept. A missing page
// or widget gives null.
const UIImageStyle* WaypointImageOf(UIPage* page, const char* name) {
    auto* image = page != nullptr
                      ? static_cast<UIImage*>(page->GetObjectFromPathTyped(name, UITypeId::Image))
                      : nullptr;
    return image != nullptr ? static_cast<const UIImageStyle*>(image->GetStyle()) : nullptr;
}

// Made without a parent, so the image stands on no layer until ShowMark. Mark and label share
// clamp mode and margin, and so are held at the map's edge by the same rule.
std::unique_ptr<UIOverlayClampedImage> MakeMarkImage(bool enabled) {
    auto image = std::make_unique<UIOverlayClampedImage>(nullptr, enabled);
    image->mClampMode = UIOverlayClampedImage::kBoxAlongRay;
    image->mMargin = OverheadMapSquadMarks::kEdgeMargin;
    return image;
}

// A member icon's flash: white, black, white, then its own colour; twenty
// times over.
constexpr int32_t kMemberFlashLoops = 20;
// The last key is the icon's own colour, so the flash ends on it. The parameter is the image type
// so that the name label can be flashed by the same code.
void FlashMemberIcon(UIOverlayImage& object, uint32_t colour) {
    const UIOverlayFlashColor::Keyframe keys[] = {
        {0, 0xFFFFFFFFu}, {75, 0xFF000000u}, {75, 0xFFFFFFFFu}, {0, colour}};
    object.SetColorFlash(keys, 4, kMemberFlashLoops, false);
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapSquadMarks::OverheadMapSquadMarks(OverheadMapUI& map) : mMap(map) {
    for (Slot& slot : mSlots) {
        slot.mark = FILE_LOCAL::MakeMarkImage(true);
        // The highlight shows the waypoints the player may change.
        slot.mark->SetColor(0xFFFFFFFFu, true);
        slot.label = FILE_LOCAL::MakeMarkImage(false);
        slot.label->SetColor(0xFF000000u, false);
    }
}

// Uninstalls only itself: if another object has been installed since, that one stays in place.
OverheadMapSquadMarks::~OverheadMapSquadMarks() {
    if (SquadMapMarks::Get() == this) {
        SquadMapMarks::Install(nullptr);
    }
}

void OverheadMapSquadMarks::LoadImages(UIPage* misc) {
    for (size_t i = 0; i < mMarkImages.size(); ++i) {
        mMarkImages[i] = FILE_LOCAL::WaypointImageOf(misc, FILE_LOCAL::kMarkImageNames[i]);
    }
    for (size_t i = 0; i < mLabelImages.size(); ++i) {
        mLabelImages[i] = FILE_LOCAL::WaypointImageOf(misc, FILE_LOCAL::kLabelImageNames[i]);
    }
}

// A value out of range, or a style that was not found, falls back to the first image. A negative
// value becomes huge as size_t and takes the same way. The result is still null when the first
// image is missing too.
const UIImageStyle* OverheadMapSquadMarks::MarkImage(WaypointMarkImage image) const {
    const auto index = static_cast<size_t>(image);
    const UIImageStyle* style = index < mMarkImages.size() ? mMarkImages[index] : nullptr;
    return style != nullptr ? style : mMarkImages[0];
}

const UIImageStyle* OverheadMapSquadMarks::LabelImage(WaypointLabelImage label) const {
    const auto index = static_cast<size_t>(label);
    const UIImageStyle* style = index < mLabelImages.size() ? mLabelImages[index] : nullptr;
    return style != nullptr ? style : mLabelImages[0];
}

// Meant to be called over and over for the same slot: it sets position, style and size afresh, and
// moves the pair to another layer when the zone or kind changes.
void OverheadMapSquadMarks::ShowMark(int32_t slot, const WaypointMapMark& mark) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    // Zone 0 or below has no layer; the slot is then taken off the map instead of staying where it
    // last stood.
    UIOverlayLayer* layer = mark.zone > 0
                                ? mMap.GetLayer(static_cast<uint32_t>(mark.zone),
                                                mark.experience ? kExperienceLayer : kWaypointLayer)
                                : nullptr;
    if (layer == nullptr) {
        HideMark(slot);
        return;
    }
    Slot& entry = mSlots[static_cast<size_t>(slot)];
    UIOverlayClampedImage& image = *entry.mark;
    UIOverlayClampedImage& label = *entry.label;
    if (entry.colour != mark.colour || entry.flashColour != mark.flashColour) {
        // Set only on a change, so the flash runs on instead of restarting
        // every frame.
        image.SetColorBlink(mark.colour, kFlashMilliseconds, mark.flashColour, kFlashMilliseconds,
                            0, false);
        // The colours stay in the slot through HideMark, so a mark that returns with the same pair
        // does not set its blink again.
        entry.colour = mark.colour;
        entry.flashColour = mark.flashColour;
    }
    const float world[2] = {mark.x, mark.y};
    float point[2] = {mark.x, mark.y};
    mMap.WorldToMapPoint(world, point);
    for (UIOverlayClampedImage* each : {&image, &label}) {
        each->SetPosition({point[0], point[1]});
        each->SetVisible(mark.visible);
    }
    image.mStyle = MarkImage(mark.image);
    // Must follow the new style, as the extents read below are those this call fits.
    image.FitToStyle();
    if (!mark.experience) {
        // The mark's foot stands on the point: it runs from two pixels
        // below it to its height above.
        const float height =
            image.mPixelExtent[UIOverlayImage::kTop] - image.mPixelExtent[UIOverlayImage::kBottom];
        image.SetPixelExtent(image.mPixelExtent[UIOverlayImage::kLeft],
                             image.mPixelExtent[UIOverlayImage::kRight], height - 2.0f, -2.0f);
    }
    label.mStyle = LabelImage(mark.label);
    label.FitToStyle();
    if (mark.place != WaypointLabelPlace::kUnmoved) {
        // Half the sum of the mark's vertical extents is its middle, where the label is to sit:
        // extents of -2 and 30 give a shift of 14, or 17 when raised. It is read after the mark
        // has its final extents.
        float shift = (image.mPixelExtent[UIOverlayImage::kBottom] +
                       image.mPixelExtent[UIOverlayImage::kTop]) *
                      0.5f;
        if (mark.place == WaypointLabelPlace::kRaised) {
            shift += 3.0f;
        }
        label.SetPixelExtent(label.mPixelExtent[UIOverlayImage::kLeft],
                             label.mPixelExtent[UIOverlayImage::kRight],
                             label.mPixelExtent[UIOverlayImage::kBottom] + shift,
                             label.mPixelExtent[UIOverlayImage::kTop] + shift);
    }
    // The label goes on after its mark, so it is drawn over it.
    image.SetParent(layer);
    label.SetParent(layer);
    if (image.IsHighlighted() != mark.highlighted) {
        image.SetHighlighted(mark.highlighted);
    }
}

// Off the layer is what hidden means here: IsShown tests the parent. A mark on a layer but with
// its visible flag off still counts as shown.
void OverheadMapSquadMarks::HideMark(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    Slot& entry = mSlots[static_cast<size_t>(slot)];
    entry.mark->SetParent(nullptr);
    entry.label->SetParent(nullptr);
}

void OverheadMapSquadMarks::HighlightOffAll() {
    for (Slot& entry : mSlots) {
        entry.mark->SetHighlighted(false);
    }
}

// Only the one object the layer picks is compared with the marks. If that is a label or something
// else on the layer, the answer is -1.
int32_t OverheadMapSquadMarks::FindMarkAt(uint32_t zone, UIFloatPoint point,
                                          bool experience) const {
    UIOverlayLayer* layer = mMap.GetLayer(zone, experience ? kExperienceLayer : kWaypointLayer);
    UIOverlayObject* picked = layer != nullptr ? layer->PickAt(point, true, nullptr) : nullptr;
    if (picked == nullptr) {
        return -1;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (mSlots[static_cast<size_t>(slot)].mark.get() == picked) {
            return slot;
        }
    }
    return -1;
}

UIOverlayClampedImage* OverheadMapSquadMarks::GetMark(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? mSlots[static_cast<size_t>(slot)].mark.get() : nullptr;
}

UIOverlayClampedImage* OverheadMapSquadMarks::GetLabel(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? mSlots[static_cast<size_t>(slot)].label.get() : nullptr;
}

bool OverheadMapSquadMarks::IsShown(int32_t slot) const {
    const UIOverlayClampedImage* mark = GetMark(slot);
    return mark != nullptr && mark->GetParent() != nullptr;
}

// Starts a pass by unmarking each icon. With icons for members 7 and 9 and only 7 shown
// afterwards, EndMemberIcons erases 9.
void OverheadMapSquadMarks::BeginMemberIcons() {
    for (auto& [id, icon] : mMemberIcons) {
        icon.seen = false;
    }
}

void OverheadMapSquadMarks::ShowMemberIcon(uint32_t characterId, const SquadMemberIcon& icon) {
    MemberIcon& entry = mMemberIcons[characterId];
    // Set before the layer is looked up, so a member in a zone without a layer keeps his entry,
    // off the map, and is not erased at the end of the pass.
    entry.seen = true;
    if (entry.image == nullptr) {
        entry.image = std::make_unique<UIOverlayImage>(nullptr, true);
        entry.image->SetColor(0xFFFFFFFFu, true);
    }
    UIOverlayImage& image = *entry.image;
    UIOverlayLayer* layer =
        icon.zone > 0 ? mMap.GetLayer(static_cast<uint32_t>(icon.zone), kSquadLayer) : nullptr;
    if (entry.label == nullptr) {
        entry.label = std::make_unique<UIOverlayText>(nullptr, true);
        // A name from the server: never read for tags.
        entry.label->mReadTags = false;
    }
    UIOverlayText& label = *entry.label;
    if (layer == nullptr) {
        image.SetParent(nullptr);
        label.SetParent(nullptr);
        return;
    }
    // The icon's normal colour decides for the label as well, so the two have to be coloured
    // together.
    if (image.GetNormalColor() != icon.colour) {
        image.SetColor(icon.colour, false);
        label.SetColor(icon.colour, false);
    }
    // A counter, not a flag: any difference starts one flash, so going from 2 to 5 flashes once.
    // Because of the return above, a change made while the member has no layer is still pending
    // and flashes when he is placed again. It follows the colour change, as the flash ends on the
    // new colour.
    if (icon.flashes != entry.flashes) {
        entry.flashes = icon.flashes;
        FILE_LOCAL::FlashMemberIcon(image, icon.colour);
        FILE_LOCAL::FlashMemberIcon(label, icon.colour);
    }
    image.mStyle = mMap.GetSquadBlip(icon.slot);
    const float world[2] = {icon.x, icon.y};
    float point[2] = {icon.x, icon.y};
    mMap.WorldToMapPoint(world, point);
    image.SetPosition({point[0], point[1]});
    image.FitToStyle();
    image.mKey = characterId;
    image.SetVisible(!icon.hidden);
    image.SetParent(layer);

    // The name stands right of the icon.
    label.SetParent(layer);
    label.SetPosition({point[0], point[1]});
    label.mTextStyle = mMap.GetTextStyle(MapTextSize::kSmall);
    if (label.mText != icon.name) {
        label.mText = icon.name;
    }
    // Measured afresh: a shorter name gets a narrower box.
    label.SetPixelExtent(0.0f, 0.0f, 0.0f, 0.0f);
    label.FitToStyle();
    // Half of both widths brings two boxes centred on the same point side by side. An icon 16 wide
    // and a name 40 wide give 8 + 20 = 28, which moves the name from -20..20 to 8..48, starting at
    // the icon's right edge.
    const float shift =
        (image.mPixelExtent[UIOverlayImage::kRight] - image.mPixelExtent[UIOverlayImage::kLeft]) *
            0.5f +
        (label.mPixelExtent[UIOverlayImage::kRight] - label.mPixelExtent[UIOverlayImage::kLeft]) *
            0.5f;
    label.mPixelExtent[UIOverlayImage::kLeft] += shift;
    label.mPixelExtent[UIOverlayImage::kRight] += shift;
    label.mKey = characterId;
    label.SetVisible(!icon.hidden);
}

// Erasing destroys the icon and its label, so pointers from GetMemberIcon or GetMemberLabel must
// not be kept across a pass. erase returns the next entry, which keeps the loop valid.
void OverheadMapSquadMarks::EndMemberIcons() {
    for (auto it = mMemberIcons.begin(); it != mMemberIcons.end();) {
        it = it->second.seen ? std::next(it) : mMemberIcons.erase(it);
    }
}

void OverheadMapSquadMarks::HighlightOffMemberIcons() {
    for (auto& [id, icon] : mMemberIcons) {
        // Needs no null test: entries are added only by ShowMemberIcon, which makes the image at
        // once.
        icon.image->SetHighlighted(false);
        if (icon.label != nullptr) {
            icon.label->SetHighlighted(false);
        }
    }
}

// Stricter than IsShown for waypoints: the icon must stand on a layer and also be visible along
// with its parents.
bool OverheadMapSquadMarks::IsMemberIconShown(uint32_t characterId) const {
    const UIOverlayImage* icon = GetMemberIcon(characterId);
    return icon != nullptr && icon->GetParent() != nullptr && icon->IsVisibleInTree(true);
}

UIOverlayText* OverheadMapSquadMarks::GetMemberLabel(uint32_t characterId) const {
    const auto found = mMemberIcons.find(characterId);
    return found != mMemberIcons.end() ? found->second.label.get() : nullptr;
}

UIOverlayImage* OverheadMapSquadMarks::GetMemberIcon(uint32_t characterId) const {
    const auto found = mMemberIcons.find(characterId);
    return found != mMemberIcons.end() ? found->second.image.get() : nullptr;
}
