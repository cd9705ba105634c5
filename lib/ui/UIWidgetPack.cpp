// UIWidget: the pack records that keep a widget's size and position in
// proportion to its parent's scroll extent.
#include <cstdio>
#include <optional>

#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {

using Size = UIPackSizeRecord;
using Loc = UIPackLocationRecord;

// The pack text's two parts: before and after the first comma.
void SplitAxes(const std::u16string& text, std::string parts[2]) {
    const size_t comma = text.find(u',');
    parts[0] = UIUtils::WideToNarrow(std::u16string_view(text).substr(0, comma));
    parts[1] = comma == std::u16string::npos
                   ? std::string()
                   : UIUtils::WideToNarrow(std::u16string_view(text).substr(comma + 1));
}

bool StartsWithDigit(const std::string& part) {
    return !part.empty() && part[0] >= '0' && part[0] <= '9';
}

float PartFactor(const std::string& part) {
    return UIUtils::FloatPrefix(UIUtils::NarrowToWide(part));
}

int32_t OwnAnchor(const Loc& record, int32_t position, int32_t size) {
    switch (record.ownAnchor) {
        case Loc::kCenter:
            return (2 * position + size) / 2;
        case Loc::kFar:
            return position + size;
        default:
            return position;
    }
}

int32_t ParentAnchor(const Loc& record, int32_t extent) {
    switch (record.parentAnchor) {
        case Loc::kCenter:
            return extent / 2;
        case Loc::kFar:
            return extent;
        default:
            return 0;
    }
}

void RecordSize(Size& record, int32_t extent, int32_t size) {
    if (record.mode == Size::kAbsolute) {
        record.a = extent - size;
        record.b = 1;
    } else if (record.mode == Size::kProportional) {
        record.a = extent != 0 ? size : 1;
        record.b = extent != 0 ? extent : 2;
    }
}

void RecordLocation(Loc& record, int32_t extent, int32_t position, int32_t size) {
    if (record.mode == Loc::kFactor) {
        return;
    }
    record.num = OwnAnchor(record, position, size) - ParentAnchor(record, extent);
    if (record.mode == Loc::kProportional) {
        record.den = extent;
    }
}

int32_t ComputeSize(const Size& record, int32_t extent, int32_t current) {
    switch (record.mode) {
        case Size::kAbsolute:
            return extent - record.a;
        case Size::kProportional:
            if (record.b == 0) {
                return current;
            }
            return static_cast<int32_t>(static_cast<float>(extent) * static_cast<float>(record.a) /
                                        static_cast<float>(record.b));
        case Size::kFactor:
            return static_cast<int32_t>(static_cast<float>(extent) * record.factor);
        default:
            return current;
    }
}

int32_t ComputeLocation(const Loc& record, int32_t extent, int32_t position, int32_t size) {
    const int32_t ownOffset = OwnAnchor(record, position, size) - position;
    const int32_t parent = ParentAnchor(record, extent);
    // A proportional record made against an extent of 0 keeps its place as a
    // fixed one would, instead of dividing by zero.
    if (record.mode == Loc::kFixed || (record.mode == Loc::kProportional && record.den == 0)) {
        return parent + record.num - ownOffset;
    }
    if (record.mode == Loc::kProportional) {
        return static_cast<int32_t>(static_cast<float>(extent) * static_cast<float>(record.num) /
                                    static_cast<float>(record.den)) +
               parent - ownOffset;
    }
    if (size == 0) {
        return 0;
    }
    return 2 * static_cast<int32_t>(static_cast<float>(extent) * record.factor) / size;
}

}  // namespace

void UIWidget::SetPackSizeText(const std::u16string& text) {
    const UIPackModeTable& table = UIManager::GetInstance()->GetPackModeTable();
    std::string parts[2];
    SplitAxes(text, parts);
    bool copied = false;
    for (int axis = 0; axis < 2; ++axis) {
        std::unique_ptr<Size>& record = mPackSize[axis];
        if (const Size* named = table.FindSize(parts[axis])) {
            // A record made here is a change too: it records at once, so a
            // later pack never reads the unrecorded initial values.
            if (!record) {
                record = std::make_unique<Size>();
                copied = true;
            }
            if (record->mode != named->mode) {
                *record = *named;
                copied = true;
            }
        } else if (StartsWithDigit(parts[axis])) {
            if (!record) {
                record = std::make_unique<Size>();
            }
            record->mode = Size::kFactor;
            record->factor = PartFactor(parts[axis]);
        } else {
            record.reset();
        }
    }
    if (copied && GetParentAsWidget() != nullptr) {
        RecordPackSize();
    }
}

void UIWidget::SetPackLocationText(const std::u16string& text) {
    const UIPackModeTable& table = UIManager::GetInstance()->GetPackModeTable();
    std::string parts[2];
    SplitAxes(text, parts);
    bool copied = false;
    for (int axis = 0; axis < 2; ++axis) {
        std::unique_ptr<Loc>& record = mPackLocation[axis];
        if (const Loc* named = table.FindLocation(parts[axis])) {
            if (!record) {
                record = std::make_unique<Loc>();
                copied = true;
            }
            if (record->mode != named->mode || record->ownAnchor != named->ownAnchor ||
                record->parentAnchor != named->parentAnchor) {
                *record = *named;
                copied = true;
            }
        } else if (StartsWithDigit(parts[axis])) {
            if (!record) {
                record = std::make_unique<Loc>();
            }
            record->mode = Loc::kFactor;
            record->factor = PartFactor(parts[axis]);
        } else {
            record.reset();
        }
    }
    if (copied) {
        RecordPackLocation();
    }
}

std::u16string UIWidget::FormatPackProp(const int32_t* x, const int32_t* y) {
    std::string text;
    char buffer[40];
    const int32_t* axes[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        if (axes[i] == nullptr) {
            text += "xxxx/xxxx";
        } else {
            std::snprintf(buffer, sizeof buffer, "%04d/%04d", axes[i][0], axes[i][1]);
            text += buffer;
        }
        if (i == 0) {
            text += ",";
        }
    }
    return UIUtils::NarrowToWide(text);
}

void UIWidget::CopyPackRecordsFrom(const UIWidget& source) {
    for (int axis = 0; axis < 2; ++axis) {
        if (mPackSize[axis] && source.mPackSize[axis]) {
            *mPackSize[axis] = *source.mPackSize[axis];
        }
        if (mPackLocation[axis] && source.mPackLocation[axis]) {
            *mPackLocation[axis] = *source.mPackLocation[axis];
        }
    }
}

void UIWidget::RecordPackSize() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return;
    }
    const UIPoint extent = parent->GetScrollExtent();
    if (mPackSize[0]) {
        RecordSize(*mPackSize[0], extent.x, mSize.x);
    }
    if (mPackSize[1]) {
        RecordSize(*mPackSize[1], extent.y, mSize.y);
    }
}

void UIWidget::RecordPackLocation() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return;
    }
    const UIPoint extent = parent->GetScrollExtent();
    if (mPackLocation[0]) {
        RecordLocation(*mPackLocation[0], extent.x, mLocation.x, mSize.x);
    }
    if (mPackLocation[1]) {
        RecordLocation(*mPackLocation[1], extent.y, mLocation.y, mSize.y);
    }
}

namespace {

// The recorded values of a widget's records, held over a pack.
struct Recorded {
    std::optional<Size> size[2];
    std::optional<Loc> location[2];
};

}  // namespace

bool UIWidget::ApplyPackSize() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return false;
    }
    if (!mPackSize[0] && !mPackSize[1]) {
        return false;
    }
    const UIPoint extent = parent->GetScrollExtent();
    const UIPoint size(mPackSize[0] ? ComputeSize(*mPackSize[0], extent.x, mSize.x) : mSize.x,
                       mPackSize[1] ? ComputeSize(*mPackSize[1], extent.y, mSize.y) : mSize.y);
    // Packing never changes the recorded proportions.
    Recorded held;
    for (int axis = 0; axis < 2; ++axis) {
        if (mPackSize[axis]) {
            held.size[axis] = *mPackSize[axis];
        }
        if (mPackLocation[axis]) {
            held.location[axis] = *mPackLocation[axis];
        }
    }
    SetSize(size);
    for (int axis = 0; axis < 2; ++axis) {
        if (mPackSize[axis] && held.size[axis]) {
            *mPackSize[axis] = *held.size[axis];
        }
        if (mPackLocation[axis] && held.location[axis]) {
            *mPackLocation[axis] = *held.location[axis];
        }
    }
    return true;
}

bool UIWidget::ApplyPackLocation() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return false;
    }
    if (!mPackLocation[0] && !mPackLocation[1]) {
        return false;
    }
    const UIPoint extent = parent->GetScrollExtent();
    const UIPoint location(
        mPackLocation[0] ? ComputeLocation(*mPackLocation[0], extent.x, mLocation.x, mSize.x)
                         : mLocation.x,
        mPackLocation[1] ? ComputeLocation(*mPackLocation[1], extent.y, mLocation.y, mSize.y)
                         : mLocation.y);
    std::optional<Loc> held[2];
    for (int axis = 0; axis < 2; ++axis) {
        if (mPackLocation[axis]) {
            held[axis] = *mPackLocation[axis];
        }
    }
    mLocation = location;
    RecordPackLocation();
    for (int axis = 0; axis < 2; ++axis) {
        if (mPackLocation[axis] && held[axis]) {
            *mPackLocation[axis] = *held[axis];
        }
    }
    return true;
}
