#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "knclient/squads/SquadMapMarks.h"
#include "ui/UITypes.h"

class OverheadMapUI;
class UIImageStyle;
class UIOverlayClampedImage;
class UIOverlayImage;
class UIOverlayText;
class UIPage;

// The overhead map's marks of the squad handler's 59 waypoint slots (per
// slot a flashing mark and a label on it, the waypoint's number or kind,
// both kept at the map's edge when the waypoint lies outside the view) and
// the icons of the squad's members.  The window owns them; the handler's
// per-frame passes place them on the layers of their zone or take them off.
class OverheadMapSquadMarks final : public SquadMapMarks {
public:
    static constexpr int32_t kSlotCount = 59;
    static constexpr int32_t kWaypointLayer = 23;
    static constexpr int32_t kExperienceLayer = 24;
    static constexpr int32_t kSquadLayer = 18;
    static constexpr uint32_t kFlashMilliseconds = 500;
    static constexpr float kEdgeMargin = 5.0f;

    explicit OverheadMapSquadMarks(OverheadMapUI& map);
    ~OverheadMapSquadMarks() override;
    OverheadMapSquadMarks(const OverheadMapSquadMarks&) = delete;
    OverheadMapSquadMarks& operator=(const OverheadMapSquadMarks&) = delete;

    // The mark and label images of the map's "MiscImages" page (a missing
    // image leaves the default look).
    void LoadImages(UIPage* misc);

    void ShowMark(int32_t slot, const WaypointMapMark& mark) override;
    void HideMark(int32_t slot) override;
    void HighlightOffAll() override;
    void BeginMemberIcons() override;
    void ShowMemberIcon(uint32_t characterId, const SquadMemberIcon& icon) override;
    void EndMemberIcons() override;
    void HighlightOffMemberIcons() override;
    bool IsMemberIconShown(uint32_t characterId) const override;
    // The member's icon; null while he has none.
    UIOverlayImage* GetMemberIcon(uint32_t characterId) const;
    UIOverlayText* GetMemberLabel(uint32_t characterId) const;

    // The slot whose mark in the zone lies under the canvas point, on the
    // waypoint layer or (experience) on the experience layer; -1 for none.
    int32_t FindMarkAt(uint32_t zone, UIFloatPoint point, bool experience) const;
    // The slot's mark and label; null outside 0-58.
    UIOverlayClampedImage* GetMark(int32_t slot) const;
    UIOverlayClampedImage* GetLabel(int32_t slot) const;
    // The slot's mark stands on a layer of the map.
    bool IsShown(int32_t slot) const;

private:
    struct Slot {
        std::unique_ptr<UIOverlayClampedImage> mark;
        std::unique_ptr<UIOverlayClampedImage> label;
        uint32_t colour = 0;
        uint32_t flashColour = 0;
    };
    const UIImageStyle* MarkImage(WaypointMarkImage image) const;
    const UIImageStyle* LabelImage(WaypointLabelImage label) const;

    struct MemberIcon {
        std::unique_ptr<UIOverlayImage> image;
        std::unique_ptr<UIOverlayText> label;
        uint32_t flashes = 0;
        bool seen = false;
    };

    OverheadMapUI& mMap;
    std::map<uint32_t, MemberIcon> mMemberIcons;
    std::array<Slot, kSlotCount> mSlots;
    std::array<const UIImageStyle*, 3> mMarkImages{};
    std::array<const UIImageStyle*, 12> mLabelImages{};
};
