/*
 * Reads the settings of the parts that move when a vehicle deploys, in two separate records: one
 * for a part that turns and slides, one for a physics part with start and end poses. Each record
 * has its own key table, built on first use, and both fall back to the common property reader for
 * keys they do not list. Neither table has a key for the number field.
 */
#include "knclient/properties/ClientDeployProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Deploy = ClientDeployProperties;
using PhysicsDeploy = ClientPhysicsDeployProperties;

const RecordKeyTable<Deploy>& DeployKeys() {
    static const RecordKeyTable<Deploy> table = [] {
        using Key = RecordKeyTable<Deploy>::Key;
        RecordKeyTable<Deploy> t;
        t.Add("rotbonename", &Deploy::rotBoneName);
        // Angles3 marks the three values as angles, stored as whole numbers, while the float
        // triples such as transmaxdist are added by their member alone.
        t.Add("rotmaxangle", Key::Angles3{&Deploy::rotMaxAngle});
        t.Add("rotrate", Key::Angles3{&Deploy::rotRate});
        t.Add("rotrproname", &Deploy::rotRproName);
        t.Add("rotdynamicbodyname", &Deploy::rotDynamicBodyName);
        t.Add("transbonename", &Deploy::transBoneName);
        t.Add("transmaxdist", &Deploy::transMaxDist);
        t.Add("transrate", &Deploy::transRate);
        t.Add("transrproname", &Deploy::transRproName);
        t.Add("transdynamicbodyname", &Deploy::transDynamicBodyName);
        t.Add("ischildobject", &Deploy::isChildObject);
        t.Add("childname", &Deploy::childName);
        return t;
    }();
    return table;
}

// Shares the names rotrate and transrate with the table above; the two need separate tables
// because each row points at a member of its own record type.
const RecordKeyTable<PhysicsDeploy>& PhysicsDeployKeys() {
    static const RecordKeyTable<PhysicsDeploy> table = [] {
        using Key = RecordKeyTable<PhysicsDeploy>::Key;
        RecordKeyTable<PhysicsDeploy> t;
        t.Add("fixedphysicsname", &PhysicsDeploy::fixedPhysicsName);
        t.Add("rotendangle", Key::Angles3{&PhysicsDeploy::rotEndAngle});
        t.Add("rotstartangle", Key::Angles3{&PhysicsDeploy::rotStartAngle});
        t.Add("rotrate", Key::Angles3{&PhysicsDeploy::rotRate});
        t.Add("transendval", &PhysicsDeploy::transEndVal);
        t.Add("transstartval", &PhysicsDeploy::transStartVal);
        t.Add("transrate", &PhysicsDeploy::transRate);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientDeployProperties::ClientDeployProperties() = default;
ClientDeployProperties::~ClientDeployProperties() = default;

bool ClientDeployProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::DeployKeys().Find(key)) {
        return row->Read(*this, text);
    }
    // Only unlisted keys get here; a listed key returns its row's result, even when its text fails
    // to read.
    return Properties::SetProperty(key, text);
}

ClientPhysicsDeployProperties::ClientPhysicsDeployProperties() = default;
ClientPhysicsDeployProperties::~ClientPhysicsDeployProperties() = default;

bool ClientPhysicsDeployProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::PhysicsDeployKeys().Find(key)) {
        return row->Read(*this, text);
    }
    return Properties::SetProperty(key, text);
}
