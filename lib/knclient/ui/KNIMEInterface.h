#pragma once
#include "ui/IMEInterface.h"

// The client's input-method pages: the notices go into the input system's
// list of input-method events and committed characters into its keyboard
// queue, where they are delivered like typed keys.  While it lives it is
// the process-wide interface the input-method support calls.
class KNIMEInterface : public IMEInterface {
public:
    KNIMEInterface();
    ~KNIMEInterface() override;
    KNIMEInterface(const KNIMEInterface&) = delete;
    KNIMEInterface& operator=(const KNIMEInterface&) = delete;

    void OnCompositionChanged() override;
    void OnCompositionEnded() override;
    void OnCandidatesChanged() override;
    void OnCandidatesClosed() override;
    void SendCharacter(char16_t c) override;
};
