#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/CertificationTable.h"

// One character's held certifications with the grant and revoke rules of the
// certification tables: prerequisites, conflicts and implications. Revoking
// a certification also revokes what then misses a prerequisite.
class Certifications {
public:
    // Holds every default certification (those that need no purchase).
    Certifications();
    virtual ~Certifications() = default;

    const CertificationSet& GetSet() const { return mHeld; }
    void SetSet(const CertificationSet& set) { mHeld = set; }

    // False for a number outside 0..45.
    bool HasCertification(int32_t number, bool includeImplied) const;
    // True for "None"; false for an unknown name.
    bool HasCertificationByName(StringRef name, bool includeImplied) const;
    // "weapons", "armor", "vehicles" or "equipment".
    bool HasCertificationInCategory(const char* categoryName) const;
    bool HoldsAnyOf(const CertificationSet& set) const;
    bool HoldsAllOf(const CertificationSet& set) const;
    bool RequiresPurchase(StringRef name) const;
    bool CanLearn(StringRef name) const;
    void GetMissingPrerequisites(std::vector<StringRef>& out, StringRef name) const;
    bool IsMissingPrerequisite(StringRef name) const;
    void GetDependents(std::vector<StringRef>& out, StringRef name) const;

    bool Grant(StringRef name);
    bool Revoke(StringRef name);
    void RevokeConflictsOf(StringRef name);

    // Appends the held names in number order.
    void GetNames(std::vector<StringRef>& out) const;
    // The held set with everything the held certifications imply.
    CertificationSet GetEffectiveSet() const;

    // Timer in wall-clock seconds of the game clock.
    void SetTimer(uint32_t seconds);
    uint32_t GetTimeLeft() const;
    uint32_t GetTimerLength() const { return mTimerLength; }

private:
    static bool IsNoneName(StringRef name);
    bool IsHeldOrImplied(int32_t number) const;
    // Revokes the first held certification (in number order) that misses a
    // prerequisite; the revocation continues the cascade.
    void RunPrerequisiteCascade();

    CertificationSet mHeld;
    uint32_t mTimerLength = 0;
    uint32_t mTimerStart = 0;
};
