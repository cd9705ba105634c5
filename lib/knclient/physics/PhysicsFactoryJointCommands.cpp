// The phys_ commands of joints (their builders and parameters) and of the
// material pairs' contact parameters.
#include <string>

#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsScriptReaders.h"
#include "knclient/physics/PhysicsTrace.h"

namespace {

// Makes the widening explicit that a float undergoes anyway when passed to a printf-style
// function.
double D(float v) {
    return static_cast<double>(v);
}

// The two report texts of a joint setter: no primitive, or one without the
// joint record ("what" is the record's name as each text has it).
void NoPrimitive(const char* operation, const char* values) {
    // The values arrive already formatted, so commands with one, two or three numbers share the
    // same text.
    PhysicsTrace("PhysicsFactory_C::%s(%s): No physics primitive selected.\n", operation, values);
}
void WrongKind(const char* operation, const char* values, const char* what) {
    PhysicsTrace("PhysicsFactory_C::%s(%s): Selected physics primitive is not %s constraint.\n",
                 operation, values, what);
}

std::string Values(std::initializer_list<float> values) {
    std::string text;
    // Large enough for any float: the greatest has 39 digits before the point, and sign, point,
    // two decimals and terminator bring it to 44 characters.
    char number[64];
    for (float v : values) {
        std::snprintf(number, sizeof(number), "%.2f", D(v));
        // Puts the separator between numbers only, so 1 and 2.5 become "1.00, 2.50" and an empty
        // list gives an empty text.
        if (!text.empty()) {
            text += ", ";
        }
        text += number;
    }
    return text;
}

}  // namespace

// Runs in two stages: the switch deals with the commands that need their own code and returns, and
// what is left is looked up in the skeletal table at the end. An id found in neither has no
// effect. The cases read their values from args[1] upwards, so the arguments a command needs must
// be present before the call.
void PhysicsFactory_C::HandleJointCommand(PhysCommand id, const ArgList& args) {
    // May be null when no primitive is selected. The cases that write through it test it first,
    // then test for the joint record, and report either failure without changing anything.
    PhysicsPrimitiveDef* p = currentPrimitive;
    auto number = [&args](size_t i) { return ReadPhysNumber(args[i]); };
    switch (id) {
        case PhysCommand::kCarWheel:
        case PhysCommand::kPrismaticWheel:
        case PhysCommand::kSpringWheel:
        case PhysCommand::kRpro:
        case PhysCommand::kCone:
        case PhysCommand::kBallSocket:
        case PhysCommand::kHinge:
        case PhysCommand::kSkeletal: {
            // Indexed by the command's distance from kCarWheel, so this order must match the
            // enum's and the eight commands must be consecutive there. A command inserted between
            // them would build the wrong kind of joint.
            static constexpr JointKind kKinds[] = {JointKind::kCarWheel,  JointKind::kPrismatic,
                                                   JointKind::kSpring,    JointKind::kRPRO,
                                                   JointKind::kConeLimit, JointKind::kBallSocket,
                                                   JointKind::kHinge,     JointKind::kSkeletal};
            excludeDimensions = 1;
            const int index = static_cast<int>(id) - static_cast<int>(PhysCommand::kCarWheel);
            // The three arguments are passed on as names in the order typed.
            AddJoint(kKinds[index], ReadPhysName(args[1]), ReadPhysName(args[2]),
                     ReadPhysName(args[3]));
            return;
        }
        case PhysCommand::kCarWheelChassisHeight:
        case PhysCommand::kCarWheelTravel:
        case PhysCommand::kCarWheelDamping:
        case PhysCommand::kCarWheelZtoS:
        case PhysCommand::kCarWheelSoftness:
        case PhysCommand::kPrismaticChassisHeight:
        case PhysCommand::kPrismaticTravel:
        case PhysCommand::kPrismaticDamping:
        case PhysCommand::kPrismaticZtoS:
        case PhysCommand::kPrismaticSoftness:
        case PhysCommand::kSpringChassisHeight:
        case PhysCommand::kSpringTravel:
        case PhysCommand::kSpringDamping:
        case PhysCommand::kSpringZtoS:
        case PhysCommand::kSpringSoftness: {
            // One handler per value whatever wheel kind the name says.
            const int which =
                (static_cast<int>(id) - static_cast<int>(PhysCommand::kCarWheelChassisHeight)) % 5;
            SetSuspensionValue(which, number(1));
            return;
        }
        case PhysCommand::kCarWheelSteers:
        case PhysCommand::kCarWheelDrives:
        case PhysCommand::kCarWheelBrakes: {
            // Setter names for the reports, in the enum order of steers, drives and brakes. The
            // fields array below must keep the same order, since both are indexed by which.
            static constexpr const char* kSetters[] = {"SetSuspensionSteers", "SetSuspensionDrives",
                                                       "SetSuspensionBrakes"};
            const int which = static_cast<int>(id) - static_cast<int>(PhysCommand::kCarWheelSteers);
            // Read before the checks because both reports show the value.
            const bool on = ReadPhysSwitch(args[1]);
            if (p == nullptr) {
                PhysicsTrace("PhysicsFactory_C::%s(%d): No physics primitive selected.\n",
                             kSetters[which], on ? 1 : 0);
                return;
            }
            if (!p->carWheel) {
                PhysicsTrace(
                    "PhysicsFactory_C::%s(%d): Selected physics primitive is not a car "
                    "wheel constraint.\n",
                    kSetters[which], on ? 1 : 0);
                return;
            }
            // Taking these addresses dereferences the car wheel record, so the array can be built
            // only after the check above.
            uint8_t* fields[] = {&p->carWheel->steers, &p->carWheel->drives, &p->carWheel->brakes};
            *fields[which] = on ? 1 : 0;
            return;
        }
        case PhysCommand::kRproLinearStrength:
        case PhysCommand::kRproAngularStrength: {
            const bool linear = id == PhysCommand::kRproLinearStrength;
            const char* operation = linear ? "SetRPROLinearStrength" : "SetRPROAngularStrength";
            // Read ahead of the checks, so a failed command still reports the three numbers that
            // were typed.
            const PhysVec3 v{number(1), number(2), number(3)};
            const std::string values = Values({v.x, v.y, v.z});
            if (p == nullptr) {
                NoPrimitive(operation, values.c_str());
            } else if (!p->rpro) {
                WrongKind(operation, values.c_str(), "an RPRO");
            } else {
                (linear ? p->rpro->linearStrength : p->rpro->angularStrength) = v;
            }
            return;
        }
        case PhysCommand::kConeAxis:
            SetConeAxes(number(1), number(2), number(3), number(4), number(5), number(6));
            return;
        case PhysCommand::kConeHalfAngle:
        case PhysCommand::kConeStiffness:
        case PhysCommand::kConeDamping: {
            // The number as typed, kept for the reports. Stiffness and damping store it directly,
            // whereas the half angle is read again from the same argument as degrees.
            const float typed = number(1);
            const char* operation = id == PhysCommand::kConeHalfAngle   ? "SetConeAngle"
                                    : id == PhysCommand::kConeStiffness ? "SetConeStiffness"
                                                                        : "SetConeDamping";
            const std::string values = Values({typed});
            if (p == nullptr) {
                NoPrimitive(operation, values.c_str());
            } else if (!p->coneLimit) {
                WrongKind(operation, values.c_str(), "an cone");
            } else if (id == PhysCommand::kConeHalfAngle) {
                // Goes through ReadDegrees and not through typed, so the reports keep showing the
                // script's own figure.
                p->coneLimit->halfAngle = ReadDegrees(args[1]);
            } else if (id == PhysCommand::kConeStiffness) {
                p->coneLimit->stiffness = typed;
            } else {
                p->coneLimit->damping = typed;
            }
            return;
        }
        case PhysCommand::kBallSocketPosOffset: {
            const PhysVec3 v{number(1), number(2), number(3)};
            // Formatted before the checks and used only if one of them fails.
            const std::string values = Values({v.x, v.y, v.z});
            if (p == nullptr) {
                NoPrimitive("SetBallSocketPosOffset", values.c_str());
            } else if (!p->ballSocket) {
                WrongKind("SetBallSocketPosOffset", values.c_str(), "an BallSocket");
            } else {
                p->ballSocket->positionOffset = v;
            }
            return;
        }
        case PhysCommand::kHingeAxis: {
            // The axis is stored as three whole-number angles, while the report text below formats
            // the same arguments as plain numbers with two decimals.
            const int32_t a = ReadWholeAngle(args[1]);
            const int32_t b = ReadWholeAngle(args[2]);
            const int32_t c = ReadWholeAngle(args[3]);
            const std::string values = Values({number(1), number(2), number(3)});
            if (p == nullptr) {
                NoPrimitive("SetHingeAxis", values.c_str());
            } else if (!p->hinge) {
                WrongKind("SetHingeAxis", values.c_str(), "an hinge");
            } else {
                // All three angles are replaced together; a failed check leaves the earlier axis
                // in place.
                p->hinge->axisAngles = {a, b, c};
            }
            return;
        }
        case PhysCommand::kHingeStiffness:
        case PhysCommand::kHingeLimits: {
            const bool limits = id == PhysCommand::kHingeLimits;
            const char* operation = limits ? "SetHingeLimits" : "SetHingeStiffness";
            // Position 0 holds no value, so a size above 2 means that two values were given.
            const bool two = args.size() > 2;
            // One limit v means -v to +v; one stiffness serves both ends.
            const float first = number(1);
            // A single 30 gives -30 and 30 for the limits but 30 and 30 for the stiffness. With
            // two values, such as -10 and 40, both commands take them as typed.
            const float lowerTyped = limits && !two ? -first : first;
            const float upperTyped = two ? number(2) : first;
            const std::string values = Values({lowerTyped, upperTyped});
            if (p == nullptr) {
                NoPrimitive(operation, values.c_str());
            } else if (!p->hinge) {
                WrongKind(operation, values.c_str(), "an hinge");
            } else if (limits) {
                // Repeats the one-or-two rule on values read as degrees, because lowerTyped and
                // upperTyped hold the plain numbers for the report. With one argument the sign is
                // flipped here for the lower limit and the value is reused for the upper one.
                const float lower = ReadDegrees(args[1]);
                p->hinge->lowerLimit = two ? lower : -lower;
                p->hinge->upperLimit = two ? ReadDegrees(args[2]) : lower;
            } else {
                // Stiffness is no angle, so the typed numbers are stored without passing through
                // ReadDegrees.
                p->hinge->lowerStiffness = lowerTyped;
                p->hinge->upperStiffness = upperTyped;
            }
            return;
        }
        case PhysCommand::kHingePosOffset:
        case PhysCommand::kSkeletalPosOffset: {
            const bool hinge = id == PhysCommand::kHingePosOffset;
            const char* operation = hinge ? "SetHingePosOffset" : "SetSkeletalPosOffset";
            const PhysVec3 v{number(1), number(2), number(3)};
            const std::string values = Values({v.x, v.y, v.z});
            if (p == nullptr) {
                // Tests the record that belongs to the command, not just whether the primitive has
                // some joint. A skeletal offset on a hinge primitive is therefore reported as the
                // wrong kind.
                NoPrimitive(operation, values.c_str());
            } else if (hinge ? !p->hinge : !p->skeletal) {
                WrongKind(operation, values.c_str(), hinge ? "an Hinge" : "an Skeletal");
            } else if (hinge) {
                p->hinge->positionOffset = v;
            } else {
                p->skeletal->positionOffset = v;
            }
            return;
        }
        case PhysCommand::kSkeletalAxis: {
            std::vector<float> values;
            // Takes however many numbers the script gives, so SetSkeletalAxes may receive a list
            // of any length, including an empty one.
            for (size_t i = 1; i < args.size(); ++i) {
                values.push_back(number(i));
            }
            SetSkeletalAxes(values);
            return;
        }
        // The remaining ids leave the switch for the table below.
        default:
            break;
    }
    // The skeletal limits: one value, or two for the cone limits.
    struct SkeletalRow {
        // One row describes one command: its id, the setter name for the reports, whether its
        // values are read as degrees, and the fields to fill. A null second field marks a command
        // that takes a single value.
        PhysCommand id;
        const char* operation;
        bool degrees;
        float SkeletalConstraintDef::*first;
        float SkeletalConstraintDef::*second;
    };
    // Limits are marked as degrees; stiffness and damping are plain numbers. A further limit
    // command of this shape needs only a new row, provided the switch above does not catch its id
    // first.
    static const SkeletalRow kSkeletal[] = {
        {PhysCommand::kSkeletalHardTwist, "SetSkeletalHardTwistLimit", true,
         &SkeletalConstraintDef::hardTwistLimit, nullptr},
        {PhysCommand::kSkeletalHardCone, "SetSkeletalHardConeLimits", true,
         &SkeletalConstraintDef::hardConeLimit1, &SkeletalConstraintDef::hardConeLimit2},
        {PhysCommand::kSkeletalSoftTwist, "SetSkeletalSoftTwistLimit", true,
         &SkeletalConstraintDef::softTwistLimit, nullptr},
        {PhysCommand::kSkeletalSoftCone, "SetSkeletalSoftConeLimits", true,
         &SkeletalConstraintDef::softConeLimit1, &SkeletalConstraintDef::softConeLimit2},
        {PhysCommand::kSkeletalSoftConeStiffness, "SetSkeletalSoftConeStiffness", false,
         &SkeletalConstraintDef::softConeStiffness, nullptr},
        {PhysCommand::kSkeletalSoftConeDamping, "SetSkeletalSoftConeDamping", false,
         &SkeletalConstraintDef::softConeDamping, nullptr},
        {PhysCommand::kSkeletalSoftTwistStiffness, "SetSkeletalSoftTwistStiffness", false,
         &SkeletalConstraintDef::softTwistStiffness, nullptr},
        {PhysCommand::kSkeletalSoftTwistDamping, "SetSkeletalSoftTwistDamping", false,
         &SkeletalConstraintDef::softTwistDamping, nullptr},
    };
    for (const SkeletalRow& row : kSkeletal) {
        if (row.id != id) {
            continue;
        }
        // The row decides how many values are read, not the argument count, so a cone limit
        // command needs both of its arguments.
        const bool two = row.second != nullptr;
        // Shows the numbers as typed, before any reading as degrees, and must be built before the
        // checks that report it.
        const std::string shown = two ? Values({number(1), number(2)}) : Values({number(1)});
        if (p == nullptr) {
            NoPrimitive(row.operation, shown.c_str());
        } else if (!p->skeletal) {
            WrongKind(row.operation, shown.c_str(), "a skeletal");
        } else {
            // Chooses the reader by the row's flag, so both fields of a cone limit are read in the
            // same way.
            auto value = [&](size_t i) { return row.degrees ? ReadDegrees(args[i]) : number(i); };
            // The raw pointer is fetched first because the standard smart pointers offer -> but
            // not the ->* needed to follow a pointer to member.
            p->skeletal.get()->*row.first = value(1);
            if (two) {
                p->skeletal.get()->*row.second = value(2);
            }
        }
        // Ids are unique in the table, so the search ends at the first match whether the value was
        // stored or reported.
        return;
    }
}

// Works like the joint handler: special commands in the switch, single-value ones in a table.
// Apart from the selecting command, each one changes the contact parameters of the interaction
// that is current, so a selection has to come first in the script.
void PhysicsFactory_C::HandleMaterialCommand(PhysCommand id, const ArgList& args) {
    // Fetched on entry and null while nothing is selected. The kMaterialInteraction case does not
    // use it.
    physkit::ContactParams* params = currentMaterialInteraction;
    auto number = [&args](size_t i) { return ReadPhysNumber(args[i]); };
    switch (id) {
        case PhysCommand::kMaterialInteraction: {
            // Three entries mean two material names at positions 1 and 2.
            if (args.size() == 3) {
                SelectMaterialInteraction(ReadPhysName(args[1]), ReadPhysName(args[2]));
                return;
            }
            // One argument: "a+b" is the pair split at the first "+", at any
            // length; without "+" the material and "default".
            const std::string& text = args[1];
            // Only the first "+" splits, so "wood+steel+ice" gives "wood" and "steel+ice".
            const size_t plus = text.find('+');
            if (plus == std::string::npos) {
                SelectMaterialInteraction(ReadPhysName(text), InternName("default"));
            } else {
                SelectMaterialInteraction(ReadPhysName(text.substr(0, plus)),
                                          ReadPhysName(text.substr(plus + 1)));
            }
            return;
        }
        case PhysCommand::kMaterialDimensions: {
            const int32_t dimensions = ReadPhysInteger(args[1]);
            if (params == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetMaterialDimensions(%d): No material "
                    "interaction selected.\n",
                    dimensions);
                return;
            }
            // Checked after the selection, so with nothing selected an out-of-range number gets
            // the other report. A refused value leaves the contact type unchanged.
            if (dimensions < 0 || dimensions > 2) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetMaterialDimensions(%d): Dimensions must be 0, "
                    "1 or 2.\n",
                    dimensions);
                return;
            }
            // The number becomes the enum value directly, which the range check above limits to 0,
            // 1 and 2.
            params->type = static_cast<physkit::ContactType>(dimensions);
            return;
        }
        case PhysCommand::kMaterialFriction: {
            const float first = number(1);
            // Two numbers go to the two-value SetFriction; any other argument count uses the first
            // number alone with the one-value form.
            if (args.size() == 3) {
                const float second = number(2);
                if (params == nullptr) {
                    PhysicsTrace(
                        "PhysicsFactory_C::SetMaterialFriction(%f %f): No material "
                        "interaction selected.\n",
                        D(first), D(second));
                    return;
                }
                params->SetFriction(first, second);
                return;
            }
            if (params == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetMaterialFriction(%f): No material interaction "
                    "selected.\n",
                    D(first));
                return;
            }
            params->SetFriction(first);
            return;
        }
        default:
            break;
    }
    // The setter is called through a pointer to member. A null setter stands for adhesion, which
    // is written straight to its field.
    struct MaterialRow {
        PhysCommand id;
        const char* operation;
        void (physkit::ContactParams::*set)(float);
    };
    static const MaterialRow kRows[] = {
        {PhysCommand::kMaterialSoftness, "SetMaterialSoftness",
         &physkit::ContactParams::SetSoftness},
        {PhysCommand::kMaterialAdhesion, "SetMaterialAdhesion", nullptr},
        {PhysCommand::kMaterialRestitution, "SetMaterialRestitution",
         &physkit::ContactParams::SetRestitution},
        {PhysCommand::kMaterialPrimarySlip, "SetMaterialPrimarySlip",
         &physkit::ContactParams::SetPrimarySlip},
        {PhysCommand::kMaterialSecondarySlip, "SetMaterialSecondarySlip",
         &physkit::ContactParams::SetSecondarySlip},
    };
    for (const MaterialRow& row : kRows) {
        if (row.id != id) {
            continue;
        }
        // Read before the selection check, since the report prints it.
        const float value = number(1);
        if (params == nullptr) {
            PhysicsTrace("PhysicsFactory_C::%s(%f): No material interaction selected.\n",
                         row.operation, D(value));
            return;
        }
        // Every row without a setter ends up writing adhesion, so a new command must bring a
        // setter or get a branch of its own here.
        if (row.set != nullptr) {
            (params->*row.set)(value);
        } else {
            params->adhesion = value;
        }
        return;
    }
}
