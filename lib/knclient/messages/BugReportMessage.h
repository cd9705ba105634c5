/*
 * Declares the player support messages and the state that their TransferFields fills on reading
 * and sends on writing. The report's fields are open to callers, while the two assistance messages
 * offer getters only, so their content comes from a read.
 */
#pragma once

// Player support: bug reports and the support staff's assistance messages.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// There are no setters here, so code that changes a field of an already packed report has to call
// ClearPacked() itself.
class BugReportMessage : public NetMessageOf<137, kStartsValid> {
public:
    // Both limits count UTF-16 units and apply to received texts only.
    static constexpr size_t kSummaryKept = 128;
    static constexpr size_t kDescriptionKept = 2048;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    std::vector<uint8_t> mText;
    uint32_t mCategories[3] = {0, 0, 0};
    uint32_t mValue3 = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    std::u16string mSummary;
    std::u16string mDescription;
};

// Customer-service traffic; read and dropped.
class CSAssistMessage : public NetMessageOf<174, kValidWhenRead> {
public:
    uint32_t GetKind() const { return mKind; }
    uint32_t GetId() const { return mId; }
    uint8_t GetFlag() const { return mFlag; }
    const std::u16string& GetText() const { return mText; }
    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    uint32_t GetValue() const { return mValue; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mId = 0;
    uint8_t mFlag = 0;
    std::u16string mText;
    // Transferred for kind 5 only, together with mValue2; for other kinds both keep what they
    // held, 0 in a fresh message.
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    // Transferred for kinds 1, 4 and 8 only.
    uint32_t mValue = 0;
};

class CSAssistCommentMessage : public NetMessageOf<175, kValidWhenRead> {
public:
    uint32_t GetId() const { return mId; }
    uint32_t GetValue() const { return mValue; }
    uint8_t GetFlag() const { return mFlag; }
    const std::u16string& GetText1() const { return mText1; }
    const std::u16string& GetText2() const { return mText2; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mId = 0;
    uint32_t mValue = 0;
    uint8_t mFlag = 0;
    std::u16string mText1;
    std::u16string mText2;
};
