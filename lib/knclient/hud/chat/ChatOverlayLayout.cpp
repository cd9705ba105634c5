/*
 * Reads and writes the window's layout keys and switches the primary window between two remembered
 * placements. The primary window keeps logging, the window count, the mode and two size records; a
 * secondary window keeps its channel and filter bits instead. Loading settles both records and
 * then applies one through ApplySizeMode, while saving first captures the present placement into
 * the current mode's record and then writes both.
 */
#include <cstdio>
#include <string>

#include "core/files/IniFile.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "ui/widgets/UICheckbox.h"

// The chat window's keys in the user's layout file and the two size modes
// of the primary window.

namespace {
namespace FILE_LOCAL {

// The chat manager's option of chat logging.
constexpr int32_t kOptionLogging = 5;
// The record of width and height grown for the larger mode's default.
constexpr int32_t kRecordOneExtraWidth = 100;
constexpr int32_t kRecordOneExtraHeight = 200;

std::string RecordKey(int32_t index) {
    return "Mode" + std::to_string(index);
}

// Six decimal integers separated by single spaces, nothing else, with a
// width and height above 0.
bool ParseRecord(const std::string& text, ChatOverlay::SizeRecord& record) {
    // For example, "0 10 -20 400 300 150" gives alignment 0, position (10, -20), size 400 by 300
    // and divider 150.
    int32_t values[6] = {};
    size_t at = 0;
    for (int32_t i = 0; i < 6; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != ' ') {
                return false;
            }
            ++at;
        }
        const bool negative = at < text.size() && text[at] == '-';
        at += negative ? 1 : 0;
        const size_t first = at;
        int64_t value = 0;
        // At most ten digits are taken, so the 64-bit value cannot overflow. An eleventh digit is
        // left in place and fails the test for a space or for the end of the text.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 10) {
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        // A lone minus sign has no digits and is refused. The limit is tested before the sign is
        // applied, so -2147483648 is refused as well.
        if (at == first || value > INT32_MAX) {
            return false;
        }
        values[i] = static_cast<int32_t>(negative ? -value : value);
    }
    // A window of no size could never be seen or grabbed again.
    if (at != text.size() || values[3] <= 0 || values[4] <= 0) {
        return false;
    }
    record.alignment = values[0];
    record.position = UIPoint(values[1], values[2]);
    record.size = UIPoint(values[3], values[4]);
    record.divider = values[5];
    return true;
}

std::string FormatRecord(const ChatOverlay::SizeRecord& record) {
    // Six 32-bit integers of up to 11 characters, five spaces and the terminator need 72 bytes, so
    // the buffer holds any record.
    char text[96];
    (void)std::snprintf(text, sizeof text, "%d %d %d %d %d %d", record.alignment, record.position.x,
                        record.position.y, record.size.x, record.size.y, record.divider);
    return text;
}

}  // namespace FILE_LOCAL
}  // namespace

ChatOverlay::SizeRecord ChatOverlay::DefaultRecord(int32_t index) {
    CapturePlacement();
    SizeRecord record;
    record.alignment = GetAlignment();
    record.position = GetOffset();
    if (UIWidget* page = GetWidget()) {
        record.size = page->GetSize();
    }
    // From a page of 400 by 300, record 0 gets that size with its divider at 150, and record 1
    // gets 500 by 500 with its divider at 250.
    if (index == 1) {
        record.size.x += FILE_LOCAL::kRecordOneExtraWidth;
        record.size.y += FILE_LOCAL::kRecordOneExtraHeight;
    }
    record.divider = record.size.y / 2;
    return record;
}

void ChatOverlay::CaptureRecord(SizeRecord& record) {
    CapturePlacement();
    record.alignment = GetAlignment();
    record.position = GetOffset();
    UIWidget* page = GetWidget();
    record.size = page != nullptr ? page->GetSize() : UIPoint(0, 0);
    // Without a divider widget the record keeps the divider value it already had.
    if (UIWidget* divider = GetDivider()) {
        record.divider = divider->GetLocation().y;
    }
}

void ChatOverlay::ApplySizeMode(bool mode, bool keepCurrent) {
    if (!IsPrimary()) {
        return;
    }
    if (!keepCurrent) {
        // mSizeMode still names the mode being left, so this has to come before the assignment
        // below. True maps to record 0 and false to record 1.
        CaptureRecord(mRecords[mSizeMode ? 0 : 1]);
    }
    mSizeMode = mode;
    UIWidget* divider = GetDivider();
    // The mode is already remembered at this point, even when there is no page or divider to
    // place.
    if (GetWidget() == nullptr || divider == nullptr) {
        return;
    }
    const SizeRecord& record = mRecords[mode ? 0 : 1];
    // Size and alignment are set before the position, and the divider is moved last, when the page
    // has been given the record's size.
    SetSizeKeepingAspect(record.size, false);
    SetAlignment(record.alignment);
    ApplyPlacement();
    SetOffset(record.position);
    ApplyPlacement();
    ApplyPlacement();
    (void)MoveDivider(divider->GetLocation().x, record.divider, keepCurrent);
}

bool ChatOverlay::LoadWindowSettings(const char* section, const IniFile& file) {
    if (IsPrimary()) {
        mManager.SetLogging(file.ReadBool(section, "logging", false));
        mManager.SetWindowCount(file.ReadInt(section, "num_windows", 0));
        // Both records are settled before ApplySizeMode moves the window, so a default for either
        // one comes from the placement the window had before loading.
        for (int32_t index = 0; index < 2; ++index) {
            const std::string text =
                file.ReadString(section, FILE_LOCAL::RecordKey(index).c_str(), "");
            SizeRecord record;
            // A record that does not parse, or one without a divider, is
            // made from the present placement.
            if (!FILE_LOCAL::ParseRecord(text, record) || record.divider == 0) {
                record = DefaultRecord(index);
            }
            mRecords[index] = record;
        }
        const bool mode = file.ReadBool(section, "mode", true);
        if (mSizeToggle != nullptr) {
            mSizeToggle->SetChecked(mode);
        }
        mReadingLayout = true;
        // keepCurrent is true because capturing now would overwrite a record just read with the
        // old placement.
        ApplySizeMode(mode, true);
        mReadingLayout = false;
        return true;
    }
    // Only the members are set here; the pane, title and server filter are not refreshed by this
    // function. The present channel is passed as the fallback.
    mChannel = file.ReadInt(section, "chat_channel", mChannel);
    for (int32_t bit = 0; bit < kFilterCount; ++bit) {
        const std::string key = "filtered" + std::to_string(bit);
        const bool shown = file.ReadBool(section, key.c_str(), true);
        // With a mask of 511, a false value for bit 5 clears 32 and leaves 479.
        mFilterMask = shown ? (mFilterMask | (1u << bit)) : (mFilterMask & ~(1u << bit));
    }
    return true;
}

bool ChatOverlay::SaveWindowSettings(const char* section, const IniFile& file) {
    if (IsPrimary()) {
        (void)file.WriteBool(section, "logging", mManager.IsOptionSet(FILE_LOCAL::kOptionLogging));
        (void)file.WriteInt(section, "num_windows", mManager.GetWindowCount());
        // The present placement belongs to the current mode's record.
        ApplySizeMode(mSizeMode, false);
        // These writes have to follow the capture above, or the current mode's record would be
        // written with an outdated placement.
        for (int32_t index = 0; index < 2; ++index) {
            (void)file.WriteString(section, FILE_LOCAL::RecordKey(index).c_str(),
                                   FILE_LOCAL::FormatRecord(mRecords[index]).c_str());
        }
        (void)file.WriteBool(section, "mode", mSizeToggle != nullptr && mSizeToggle->IsChecked());
        return true;
    }
    (void)file.WriteInt(section, "chat_channel", mChannel);
    for (int32_t bit = 0; bit < kFilterCount; ++bit) {
        const std::string key = "filtered" + std::to_string(bit);
        (void)file.WriteBool(section, key.c_str(), (mFilterMask & (1u << bit)) != 0);
    }
    return true;
}
