/*
 * Appends each mail at the back and drops from the front past the limit: the 1001st pushes out the
 * first.
 */
#include "knclient/hud/HUDMailPane.h"

bool HUDMailPane::AddMail(const std::u16string& sender, const std::u16string& subject,
                          const std::u16string& text) {
    mMails.push_back({sender, subject, text});
    while (mMails.size() > kMaxMails) {
        mMails.pop_front();
    }
    return true;
}
