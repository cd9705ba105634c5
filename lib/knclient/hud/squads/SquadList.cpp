/*
 * Shows the player's squad and up to two more squads of his platoon as a bar of cells at the top
 * or bottom screen edge. AttachWidget builds a fixed pool of cells, LayOut gives each a member and
 * a place, and UpdateRows refreshes texts, colours and bars from the member pointers LayOut
 * stored. Mouse input runs the other way, from a point through the cell rectangles to a member.
 * The wish to be seen is kept in mWantVisible, and RefreshVisibility weighs it with the held key
 * and squad membership. Moving the bar only chooses an edge, which Pin applies.
 */
#include "knclient/hud/squads/SquadList.h"

#include <algorithm>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/files/IniFile.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/options/Settings.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Stands in for the screen height while the page has no separate root above it.
constexpr int32_t kDefaultRootHeight = 600;
constexpr int32_t kSquadListKey = 24;

ClientSquadHandler* Squads() {
    return Services::Get<ClientSquadHandler>();
}

// The player's squad, when the handler has one.
Squad* OwnSquad() {
    const ClientSquadHandler* squads = Squads();
    // A non-null result also proves that the handler exists, and callers rely on this when they
    // use the handler without testing it.
    return squads != nullptr && squads->GetSquadId() != 0 ? squads->GetOwnSquad() : nullptr;
}

UIColor Colour(const ColorManager& colours, int32_t index) {
    return colours.GetColor(index);
}

// A page that is its own root is not hanging in the UI yet, so its height says nothing about the
// screen and the default is used.
int32_t RootHeight(const UIWidget* page) {
    const auto* root = page != nullptr ? As<const UIWidget>(page->GetRoot()) : nullptr;
    return root != nullptr && root != page ? root->GetHeight() : kDefaultRootHeight;
}

void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

// Creates a hidden child that takes no input. The page keeps the widget alive after the local
// reference ends, so the returned raw pointer is good only while the widget remains the page's
// child. If the page refuses it, the result is null, which the cell code tests for.
template <class T>
T* Make(UIPage& page) {
    UIRef<T> widget = MakeUIRef<T>();
    if (!page.AddChild(widget.Get())) {
        return nullptr;
    }
    widget->SetVisible(false);
    widget->SetGetsInput(false);
    return widget.Get();
}

void Place(UIWidget* widget, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (widget != nullptr) {
        widget->SetLocationXY(x, y);
        widget->SetSize(UIPoint(w, h));
    }
}

// The member's map grid reference while he is in the player's zone (the
// overhead map knows the zone's grid), else empty.
std::u16string GridOf(const SquadMember& member, KorvaneUIHud* ui) {
    SessionFace* game = HUDSession();
    auto* hud = GameHudOf(ui);
    const auto* map =
        hud != nullptr ? hud->GetWindowAs<OverheadMapUI>(HUDRole::kOverheadMap) : nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // GetPosition comes last, so the coordinates are read only when every test has passed and it
    // has filled them.
    if (game == nullptr || map == nullptr || member.GetZone() != game->GetZone() ||
        !member.GetPosition(position)) {
        return std::u16string();
    }
    return map->GetGridReference(position, static_cast<uint32_t>(member.GetZone()));
}

// How far the member is from the player: 0 within the squad experience's
// close range, 1 within its medium range, 2 beyond (the large squad's ranges
// from six members on, the squad size that earns a second experience
// waypoint).
int32_t RangeClassOf(const SquadMember& member) {
    SessionFace* game = HUDSession();
    const Avatar* player = game != nullptr ? game->PlayerAvatar() : nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // Without a player or a known position the member counts as close, so his grid text keeps the
    // normal text colour.
    if (player == nullptr || !member.GetPosition(position)) {
        return 0;
    }
    const GameProperties* record = game->GetGameProperties();
    // Default-constructed properties supply the ranges while the session has no record of its own.
    const GameProperties defaults;
    const GameProperties& properties = record != nullptr ? *record : defaults;
    const Squad* squad = member.GetSquad();
    const bool large = squad != nullptr && static_cast<uint32_t>(squad->GetMemberCount()) >=
                                               properties.squadXpMinimumMembersToHaveSecondWaypoint;
    const float close =
        large ? properties.squadXpCloseRangeLargeSquad : properties.squadXpCloseRangeSmallSquad;
    const float medium =
        large ? properties.squadXpMediumRangeLargeSquad : properties.squadXpMediumRangeSmallSquad;
    const Vector3d& at = player->GetPosition();
    const double dx = position[0] - at.x;
    const double dy = position[1] - at.y;
    const double dz = position[2] - at.z;
    // Squared distances are compared, which spares the square root. With a close range of 50, an
    // offset of (30, 40, 0) gives 2500 against 2500 and still counts as close, since the limits
    // are inclusive.
    const double squared = dx * dx + dy * dy + dz * dz;
    if (squared <= static_cast<double>(close) * close) {
        return 0;
    }
    return squared <= static_cast<double>(medium) * medium ? 1 : 2;
}

}  // namespace FILE_LOCAL
}  // namespace

// The page's button and cell borders hold this object as a callback, so a widget still attached is
// detached before the object goes.
SquadList::~SquadList() {
    if (GetWidget() != nullptr) {
        SquadList::DetachWidget();
    }
}

SquadList::SquadList(const ClientContext& context) : mContext(context) {}

// Returns true on each path, also for a null widget or one that is not a page. In the latter case
// no cells are built and mPage stays null, which the other methods test for.
bool SquadList::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return true;
    }
    mPage = As<UIPage>(widget);
    if (mPage == nullptr) {
        return true;
    }
    (void)mPage->SetProperty("WantsInput", u"true");
    // The page's own state becomes the first wish, so attaching does not override how the page was
    // set up.
    mWantVisible = mPage->IsVisible();
    mMaximizeButton =
        static_cast<UIButton*>(mPage->GetObjectFromPathTyped("Maximize", UITypeId::Button));
    if (mMaximizeButton != nullptr) {
        mMaximizeButton->AddCallback(this);
    }
    for (int32_t i = 0; i < kCellCount; ++i) {
        SquadListCell& cell = mCells[i];
        // The border goes first, so that it lies under the cell's texts.
        cell.border = FILE_LOCAL::Make<UIImage>(*mPage);
        cell.numberText = FILE_LOCAL::Make<UIText>(*mPage);
        cell.nameText = FILE_LOCAL::Make<UIText>(*mPage);
        cell.gridText = FILE_LOCAL::Make<UIText>(*mPage);
        cell.healthBar = FILE_LOCAL::Make<UIProgressbar>(*mPage);
        cell.armorBar = FILE_LOCAL::Make<UIProgressbar>(*mPage);
        cell.member = nullptr;
        std::fill(std::begin(cell.rect), std::end(cell.rect), 0);
        if (cell.border != nullptr) {
            cell.border->SetBackgroundOpacity(1.0f);
            (void)cell.border->SetProperty("RStyleDefault", u"SquadBorderRect");
            cell.border->AddCallback(this);
            // Make turned input off for all parts. Only the border takes it, so clicks on a cell
            // arrive through one widget that covers it.
            cell.border->SetGetsInput(true);
        }
        for (UIText* text : {cell.numberText, cell.nameText, cell.gridText}) {
            if (text != nullptr) {
                (void)text->SetProperty("Font", u"/Fonts.HudFont1");
            }
        }
        FILE_LOCAL::Place(cell.numberText, 0, 0, 18, 14);
        FILE_LOCAL::Place(cell.gridText, 0, 0, 25, 14);
        if (cell.numberText != nullptr) {
            cell.numberText->SetTextAlignment(UITextStyle::kAlignRight);
            // Numbers restart with each block of ten cells: cell 0 shows 1, cell 9 shows 10 and
            // cell 10 shows 1 again.
            cell.numberText->SetText(ToWideString(std::to_string(i % 10 + 1).c_str()));
        }
        if (cell.nameText != nullptr) {
            cell.nameText->SetTextAlignment(UITextStyle::kAlignRight);
        }
        const char16_t* bars[2] = {u"#FF0000", u"#0009C5"};
        const char16_t* tips[2] = {u"@HealthTooltip", u"@ArmorTooltip"};
        UIProgressbar* barWidgets[2] = {cell.healthBar, cell.armorBar};
        for (int b = 0; b < 2; ++b) {
            if (barWidgets[b] != nullptr) {
                (void)barWidgets[b]->SetProperty("Style", u"/ProgressBars.Health.style");
                (void)barWidgets[b]->SetProperty("BarBackgroundColor", bars[b]);
                barWidgets[b]->SetTooltip(tips[b]);
            }
        }
    }
    // Without a squad this returns at once, and the cells stay hidden as Make left them.
    LayOut();
    SetFlag(kWholeScreenBounds, true);
    SetFlag(kKeepPlacementOnShow, true);
    SetFlag(kRaiseOverMap, false);
    (void)LoadLayout();
    return true;
}

// Undoes AttachWidget, and does nothing when no widget is attached. The layout is saved before
// anything is taken apart, and the base class lets go of the widget last.
void SquadList::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    if (mPage != nullptr) {
        for (SquadListCell& cell : mCells) {
            if (cell.border != nullptr) {
                // The callback is removed before the child, because the page may hold the last
                // reference and RemoveChild could then destroy the border.
                cell.border->RemoveCallback(this);
            }
            for (UIWidget* widget :
                 {static_cast<UIWidget*>(cell.border), static_cast<UIWidget*>(cell.numberText),
                  static_cast<UIWidget*>(cell.nameText), static_cast<UIWidget*>(cell.gridText),
                  static_cast<UIWidget*>(cell.healthBar), static_cast<UIWidget*>(cell.armorBar)}) {
                if (widget != nullptr) {
                    (void)mPage->RemoveChild(widget);
                }
            }
            // Clears the raw pointers, which are no longer valid once the page has dropped the
            // widgets.
            cell = SquadListCell();
        }
        mPage = nullptr;
    }
    if (mMaximizeButton != nullptr) {
        mMaximizeButton->RemoveCallback(this);
        mMaximizeButton = nullptr;
    }
    HUDWindow::DetachWidget();
}

// ---- visibility and placement ----

bool SquadList::SetVisible(bool show) {
    mWantVisible = show;
    RefreshVisibility();
    return true;
}

void SquadList::Hide() {
    mWantVisible = false;
    RefreshVisibility();
}

// The bar shows when it is wanted or its key is held, and in both cases only in a squad. Call it
// after a change to any of these. It does nothing if the page already has the right state or is
// minimized.
void SquadList::RefreshVisibility() {
    const ClientSquadHandler* squads = FILE_LOCAL::Squads();
    // OwnSquad is tested first, which makes the use of the handler on the next line valid.
    const bool inSquad = FILE_LOCAL::OwnSquad() != nullptr &&
                         (squads->GetFlags() & ClientSquadHandler::kFlagInSquad) != 0;
    const bool show = (mWantVisible || mKeyHeld) && inSquad;
    if (mPage == nullptr || mPage->IsVisible() == show || IsMinimized()) {
        return;
    }
    (void)HUDWindow::SetVisible(show);
    Refresh();
}

// Lets the HUD place its windows again, or places just this bar when there is no game HUD.
void SquadList::Refresh() {
    if (HUD* hud = GameHudOf(GetHUD())) {
        hud->UpdateLayout();
    } else {
        Pin();
    }
}

void SquadList::Pin() {
    if (mPage == nullptr) {
        return;
    }
    // At the bottom the bar's lower edge meets the screen's: a root 600 high and a bar 48 high
    // give y = 552. The result depends on the page height, so Pin must run again after the height
    // changes.
    const int32_t y = mBarTop ? 0 : FILE_LOCAL::RootHeight(mPage) - mPage->GetHeight();
    mPage->SetLocationXY(0, y);
}

bool SquadList::LoadWindowSettings(const char* section, const IniFile& file) {
    // The current value is the default, so a section without the key leaves the edge as it is.
    mBarTop = file.ReadBool(section, "bartop", mBarTop);
    Pin();
    return true;
}

bool SquadList::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, "bartop", mBarTop);
    return true;
}

// The proposed rectangle is not used. A move of this page is treated as finished and snaps to an
// edge, while other widgets are ignored.
void SquadList::OnUserMoveResize(UIWidget* widget, UIRect& rect) {
    (void)rect;
    if (widget != nullptr && widget == mPage) {
        OnMoveEnd();
    }
}

// The player let go of the bar: it goes to the nearer edge.
void SquadList::OnMoveEnd() {
    if (mPage == nullptr) {
        return;
    }
    // The bar's middle decides. With a root 600 high and a bar 48 high, y = 270 has its middle at
    // 294 and goes to the top, while y = 280 has it at 304 and goes to the bottom.
    mBarTop = mPage->GetLocation().y + mPage->GetHeight() / 2 < FILE_LOCAL::RootHeight(mPage) / 2;
    if (!IsPersistent()) {
        SetPersistent(true);
    }
    Pin();
    Refresh();
}

void SquadList::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == mMaximizeButton) {
        (void)SetVisible(!mWantVisible);
    }
}

// ---- layout ----

void SquadList::LayOut() {
    Squad* own = FILE_LOCAL::OwnSquad();
    if (own == nullptr) {
        return;
    }
    int32_t w = kDefaultCellWidth;
    uint32_t room = 0;
    if (mPage != nullptr) {
        if (const auto* parent = As<const UIWidget>(mPage->GetParent())) {
            mPage->SetSize(UIPoint(parent->GetWidth(), mPage->GetHeight()));
        }
        // Clamped at 0 before the cast, because a page narrower than the margin would otherwise
        // turn into a huge unsigned width.
        room = static_cast<uint32_t>(std::max(mPage->GetWidth() - kLeftMargin, 0));
        // Ten cells must fit on a line, one for each slot of a squad, so a tenth of the room is
        // the widest a cell gets.
        w = static_cast<int32_t>(room / 10);
    }
    // The player's own squad comes first, and the others follow in platoon order. Unused entries
    // stay null and yield empty cells.
    std::array<Squad*, 3> shown = {own, nullptr, nullptr};
    int32_t count = 1;
    if (const SquadPlatoon* platoon = own->GetPlatoon()) {
        for (int32_t position = 0; position < SquadPlatoon::kPositions && count < 3; ++position) {
            Squad* other = platoon->GetSquad(position);
            if (other != nullptr && other != own) {
                shown[count++] = other;
            }
        }
    }
    const auto members = [&shown](int32_t i) {
        return shown[i] != nullptr ? static_cast<uint32_t>(shown[i]->GetMemberCount()) : 0u;
    };
    mOneSquadPerLine = Settings::GetInstance().GetBool("game one squad per line");
    // A quota counts cell slots per line, empty ones included, so 10 stands for one squad and 20
    // for two.
    mQuota = {10, 10, 10};
    if (!mOneSquadPerLine && mPage != nullptr) {
        // Tests whether n members fit side by side with cells wider than the minimum, and if so
        // narrows the cell width. With a room of 1000, 15 members get 66 instead of 100. Zero is
        // refused first, which also prevents a division by zero. A failed test leaves the width
        // alone, so the tests below can be tried in turn.
        const auto fits = [&](uint32_t n) {
            if (n == 0 || room / n <= static_cast<uint32_t>(kMinCellWidth)) {
                return false;
            }
            w = std::min(w, static_cast<int32_t>(room / n));
            return true;
        };
        // Tried from the fewest lines up: all squads on one line, then the own squad with the
        // second, the own with the third, and last the two others together. If none fits, each
        // squad keeps its own line.
        if (fits(members(0) + members(1) + members(2))) {
            mQuota = {30, 0, 0};
        } else if (fits(members(0) + members(1))) {
            mQuota = {20, 10, 0};
        } else if (fits(members(0) + members(2))) {
            // Cells are filled in the order of shown, so the third squad has to move next to the
            // own one to share its line.
            std::swap(shown[1], shown[2]);
            mQuota = {20, 10, 0};
        } else if (fits(members(1) + members(2))) {
            mQuota = {10, 20, 0};
        }
    }
    mCellWidth = w;
    int32_t line = 0;
    int32_t y = 0;
    int32_t column = 0;
    int32_t inLine = 0;
    for (int32_t i = 0; i < kCellCount; ++i) {
        SquadListCell& cell = mCells[i];
        // Cells 0 to 9 belong to the first shown squad, 10 to 19 to the second and 20 to 29 to the
        // third; cell 23 is slot 3 of the third.
        const Squad* squad = shown[i / 10];
        SquadMember* member = squad != nullptr ? squad->GetMember(i % 10) : nullptr;
        cell.member = member;
        UIWidget* widgets[6] = {cell.border,   cell.numberText, cell.nameText,
                                cell.gridText, cell.healthBar,  cell.armorBar};
        if (member != nullptr) {
            if (auto* client = ClientMemberOf(member)) {
                client->UpdateColor();
            }
            // The column counts only occupied cells, so gaps in a squad close up. With a width of
            // 100, column 2 starts at x = 256, its name at 276 with width 71, and its border spans
            // 258 to 354.
            const int32_t x = column * w + 56;
            if (cell.numberText != nullptr) {
                cell.numberText->SetLocationXY(x, y + 1);
            }
            FILE_LOCAL::Place(cell.nameText, x + 20, y + 1, w - 29, 14);
            if (cell.nameText != nullptr) {
                cell.nameText->SetText(member->GetName());
            }
            if (cell.gridText != nullptr) {
                cell.gridText->SetLocationXY(x + 6, y + 11);
                cell.gridText->SetText(FILE_LOCAL::GridOf(*member, GetHUD()));
            }
            FILE_LOCAL::Place(cell.healthBar, x + 4, y + 2, w - 9, 10);
            FILE_LOCAL::Place(cell.armorBar, x + 4, y + 12, w - 9, 10);
            FILE_LOCAL::Place(cell.border, x + 2, y, w - 4, kCellHeight);
            cell.rect[0] = x;
            cell.rect[1] = y;
            cell.rect[2] = x + w;
            cell.rect[3] = y + kCellHeight;
            for (UIWidget* widget : widgets) {
                FILE_LOCAL::Show(widget, true);
            }
            ++column;
        } else {
            // An empty cell loses its rectangle as well, so no old area remains where a member
            // used to be.
            std::fill(std::begin(cell.rect), std::end(cell.rect), 0);
            for (UIWidget* widget : widgets) {
                FILE_LOCAL::Show(widget, false);
            }
        }
        // Counts each slot, occupied or not, because the quotas are in slots. The test on line
        // keeps the index inside mQuota once the last line is full.
        if (line < 3 && ++inLine >= mQuota[static_cast<size_t>(line)]) {
            ++line;
            y += kLineHeight;
            column = 0;
            inLine = 0;
        }
    }
    const int32_t lines = mOneSquadPerLine ? count : line;
    if (mPage != nullptr && mPage->GetHeight() != lines * kLineHeight) {
        mPage->SetSize(UIPoint(mPage->GetWidth(), lines * kLineHeight));
        // A new height moves the bar's upper edge when it sits at the bottom, so it must be placed
        // again.
        Refresh();
    }
    UpdateRows();
}

// Refreshes what changes between layouts without moving a cell or looking up members anew. It
// reads the member pointers from the last LayOut, so a change in membership needs LayOut first.
void SquadList::UpdateRows() {
    const Squad* own = FILE_LOCAL::OwnSquad();
    if (own == nullptr) {
        return;
    }
    const bool inPlatoon = own->GetPlatoon() != nullptr;
    for (const SquadListCell& cell : mCells) {
        const SquadMember* member = cell.member;
        if (member == nullptr) {
            continue;
        }
        const auto* client = ClientMemberOf(member);
        // A member without a client record counts as neither talking nor flashing.
        const uint32_t flags = client != nullptr ? client->GetClientFlags() : 0;
        UIColor text;
        UIColor border;
        // Talking wins over flashing, and either one colours both text and border, hiding the
        // squad's colour for that time.
        if ((flags & ClientSquadMember::kFlagTalking) != 0) {
            text = border = FILE_LOCAL::Colour(mContext.colours, kTalkingColour);
        } else if ((flags & ClientSquadMember::kFlagFlashing) != 0) {
            text = border = FILE_LOCAL::Colour(mContext.colours, kVoiceColour);
        } else {
            text = FILE_LOCAL::Colour(mContext.colours, kTextColour);
            // Outside a platoon the position is taken as 0, so the border has the first squad
            // colour.
            const int32_t position = inPlatoon ? member->GetPlatoonPosition() : 0;
            if (position < 0 || position > 2) {
                // No position yet counts as the first; anything else has no
                // colour of its own.
                border = position < 0 ? FILE_LOCAL::Colour(mContext.colours, kSquadColours[0])
                                      : UIColor();
            } else {
                border = FILE_LOCAL::Colour(mContext.colours, kSquadColours[position]);
            }
        }
        for (UIText* label : {cell.numberText, cell.nameText}) {
            if (label != nullptr) {
                label->SetTextColor(text);
            }
        }
        if (cell.gridText != nullptr) {
            const int32_t range = FILE_LOCAL::RangeClassOf(*member);
            cell.gridText->SetText(FILE_LOCAL::GridOf(*member, GetHUD()));
            // Only the grid text tells the distance. In close range it follows the cell's text
            // colour, including that of a talking member.
            cell.gridText->SetTextColor(
                range == 0   ? text
                : range == 1 ? FILE_LOCAL::Colour(mContext.colours, kMediumRangeColour)
                             : FILE_LOCAL::Colour(mContext.colours, kLongRangeColour));
        }
        if (cell.nameText != nullptr) {
            cell.nameText->SetText(member->GetName());
        }
        if (cell.healthBar != nullptr) {
            cell.healthBar->SetColor(text);
            // The bars take a fraction and the members store percent, so 75 becomes 0.75.
            cell.healthBar->SetProgress(member->GetHealthPercent() * 0.01f);
        }
        if (cell.armorBar != nullptr) {
            cell.armorBar->SetColor(text);
            cell.armorBar->SetProgress(member->GetArmourPercent() * 0.01f);
        }
        if (cell.border != nullptr) {
            cell.border->SetColor(border);
            cell.border->SetBackgroundColor(border);
        }
    }
}

// ---- input ----

const SquadListCell* SquadList::CellAt(UIPoint point) const {
    for (const SquadListCell& cell : mCells) {
        if (cell.member != nullptr && point.x >= cell.rect[0] && point.x <= cell.rect[2] &&
            point.y >= cell.rect[1] && point.y <= cell.rect[3]) {
            return &cell;
        }
    }
    return nullptr;
}

bool SquadList::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (message.kind == UIMessage::LeftDoubleClick) {
        UIPoint point = message.location;
        if (widget != nullptr && widget != mPage) {
            // The location is relative to the widget that got the click, while the cell rectangles
            // are relative to the page. A click at (10, 5) on a border placed at (258, 0) becomes
            // (268, 5).
            point = UIPoint(point.x + widget->GetLocation().x, point.y + widget->GetLocation().y);
        }
        if (const SquadListCell* cell = CellAt(point)) {
            const ClientSquadHandler* squads = FILE_LOCAL::Squads();
            SessionFace* game = HUDSession();
            // A tell needs a player in the game, and a member who is not the player himself and
            // has a name.
            if (game != nullptr && game->PlayerAvatar() != nullptr && squads != nullptr &&
                cell->member->GetCharacterId() != squads->GetLocalDatabaseId() &&
                !cell->member->GetName().empty()) {
                BeginTellTo(cell->member->GetName());
            }
            // A double click on a cell ends here even if no tell was started, and the base class
            // does not see it.
            return false;
        }
    }
    if (message.kind == UIMessage::RightButtonUp) {
        // The leader marks a member's spot with his own waypoint.
        UIPoint point = message.location;
        if (widget != nullptr && widget != mPage) {
            point = UIPoint(point.x + widget->GetLocation().x, point.y + widget->GetLocation().y);
        }
        ClientSquadHandler* squads = FILE_LOCAL::Squads();
        const Squad* own = FILE_LOCAL::OwnSquad();
        const SquadListCell* cell = CellAt(point);
        // Only the leader of the squad may do this, and only for members of his own squad, not for
        // the platoon's other squads shown in the bar.
        if (cell != nullptr && squads != nullptr && own != nullptr &&
            squads->IsLocalSquadLeader() && !cell->member->IsSquadLeader() &&
            cell->member->GetSquad() == own) {
            squads->SetWaypoint(ClientSquadHandler::kPersonalWaypointSlot,
                                cell->member->GetPositionRecord(), cell->member->GetZone());
        }
    }
    // A right click is passed on to the base class also after it has set a waypoint, unlike a
    // double click on a cell.
    return HUDWindow::OnMessage(widget, message);
}

void SquadList::BeginTellTo(const std::u16string& name) {
    if (HUD* hud = GameHudOf(GetHUD())) {
        hud->BeginTell(name);
    } else {
        ClientChatManager::Instance().StartTell(&name);
    }
}

// Maps an action number to a slot of the player's own squad: the first tell action means slot 0,
// the next one slot 1. It works only while the bar is visible, and other squads in the bar can't
// be reached this way.
void SquadList::TellSquadMember(int32_t action) {
    const Squad* own = FILE_LOCAL::OwnSquad();
    const ClientSquadHandler* squads = FILE_LOCAL::Squads();
    if (action < kFirstTellAction || action > kLastTellAction || own == nullptr ||
        mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    const SquadMember* member = own->GetMember(action - kFirstTellAction);
    // The handler needs no test here, because own would be null without it and the method would
    // have returned above.
    if (member != nullptr && member->GetCharacterId() != squads->GetLocalDatabaseId() &&
        !member->GetName().empty()) {
        BeginTellTo(member->GetName());
    }
}
