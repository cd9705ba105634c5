// The phys_ language: models, shapes, triangle soups and primitive
// properties.  Each line's count is checked against its row of the command
// table first; a wrong count writes the row's usage text and changes nothing.
#include <cstring>

#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsScriptReaders.h"
#include "knclient/physics/PhysicsTrace.h"

namespace {

// Reads three consecutive arguments without checking that they exist. The caller relies on the
// minimum count in the command's table row: a point starting at 7 needs args[9], so at least nine
// arguments after the command word.
PhysVec3 ReadPoint(const ArgList& args, size_t first) {
    return {ReadPhysNumber(args[first]), ReadPhysNumber(args[first + 1]),
            ReadPhysNumber(args[first + 2])};
}

}  // namespace

// Checks one command line and routes it to the handler for its group. The result is true on every
// path, including bad ids and wrong counts, so it tells the caller nothing about success.
bool PhysicsFactory_C::HandleCommand(int id, const ArgList& args) {
    // The range test has to precede the table access, because id is used directly as the index
    // into kPhysCommands.
    if (id < 0 || id >= static_cast<int>(PhysCommand::kCount) || args.empty()) {
        return true;
    }
    const PhysCommandRow& row = kPhysCommands[id];
    // args[0] is not counted, so a line of six entries has a count of 5. The handlers then start
    // reading at args[1].
    const int count = static_cast<int>(args.size()) - 1;
    if (count < row.minimum || count > row.maximum) {
        if (row.usage != nullptr) {
            PhysicsTrace("%s", row.usage);
        }
        return true;
    }
    const PhysCommand command = row.id;
    // Dispatch relies on the order of PhysCommand: each test takes everything up to the last
    // member of its group. A new command must be placed inside the range of the handler that
    // implements it, otherwise it reaches a handler whose default case ignores it.
    if (command <= PhysCommand::kEndInfo) {
        HandleModelCommand(command, args);
    } else if (command <= PhysCommand::kCallbackType) {
        HandlePropertyCommand(command, args);
    } else if (command <= PhysCommand::kSkeletalSoftTwistDamping) {
        HandleJointCommand(command, args);
    } else {
        HandleMaterialCommand(command, args);
    }
    return true;
}

// Handles selecting a model, adding shapes and triangles, and closing a primitive. A shape command
// makes its primitive the selection, property commands then refine it, and kEndInfo merges its
// extents into the model's bounds, so the three have to arrive in that order.
void PhysicsFactory_C::HandleModelCommand(PhysCommand id, const ArgList& args) {
    float optional[6];
    switch (id) {
        case PhysCommand::kModel:
        case PhysCommand::kTriInfo:
            SelectModel(ReadPhysName(args[1]));
            break;
        // Nothing to prepare: the triangle list grows as each triangle arrives.
        case PhysCommand::kTriNumTris:
            break;
        case PhysCommand::kTriVertInfo:
            // The nine numbers are three points, starting at arguments 1, 4 and 7.
            AddTriangleToReferenceTriangleSoup(ReadPoint(args, 1), ReadPoint(args, 4),
                                               ReadPoint(args, 7));
            break;
        case PhysCommand::kTriEnd:
            // Deselecting the model ends the soup: further shapes, triangles and joints are
            // refused until another model is selected.
            currentModel = nullptr;
            excludeDimensions = 0;
            break;
        case PhysCommand::kBox:
            // Resets the exclusion left by an earlier primitive, which would otherwise keep this
            // box out of the model's bounds. The other shapes do the same.
            excludeDimensions = 0;
            // x, y, z place the box; u, v, w are read and turn nothing.
            ReadOptionalReals(6, args, optional);
            AddBox(ReadPhysName(args[1]), ReadPhysNumber(args[2]), ReadPhysNumber(args[3]),
                   ReadPhysNumber(args[4]), ReadPhysNumber(args[5]), optional[0], optional[1],
                   optional[2]);
            break;
        case PhysCommand::kSphere:
            excludeDimensions = 0;
            // The first number is the index just past the last required argument: 4 here after
            // name, mass and radius, 5 for the cylinder and 6 for the box.
            ReadOptionalReals(4, args, optional);
            AddSphere(ReadPhysName(args[1]), ReadPhysNumber(args[2]), ReadPhysNumber(args[3]),
                      optional[0], optional[1], optional[2]);
            break;
        case PhysCommand::kCylinder:
            excludeDimensions = 0;
            ReadOptionalReals(5, args, optional);
            AddCylinder(ReadPhysName(args[1]), ReadPhysNumber(args[2]), ReadPhysNumber(args[3]),
                        ReadPhysNumber(args[4]), optional[0], optional[1], optional[2]);
            break;
        case PhysCommand::kSphylinder:
            excludeDimensions = 0;
            ReadOptionalReals(5, args, optional);
            AddSphylinder(ReadPhysName(args[1]), ReadPhysNumber(args[2]), ReadPhysNumber(args[3]),
                          ReadPhysNumber(args[4]), optional[0], optional[1], optional[2]);
            break;
        case PhysCommand::kDynamicsOnly:
            // This primitive has no extents of its own; without the exclusion, kEndInfo would add
            // those of the previous shape at this position.
            excludeDimensions = 1;
            AddDynamicsOnly(ReadPhysName(args[1]), ReadPhysNumber(args[2]), ReadPhysNumber(args[3]),
                            ReadPhysNumber(args[4]), ReadPhysNumber(args[5]));
            break;
        case PhysCommand::kEndInfo:
            EndPrimitiveInfo();
            break;
        default:
            break;
    }
}

// Sets properties on the selected primitive or model. Arguments are mostly read before the
// selection is tested, so that a report can show the values that were refused. Some commands
// report a missing selection and others skip it silently. No case here changes currentPrimitive,
// so p stays the selection throughout.
void PhysicsFactory_C::HandlePropertyCommand(PhysCommand id, const ArgList& args) {
    PhysicsPrimitiveDef* p = currentPrimitive;
    // The texts print the values as numbers, in the primitive's units.
    auto noPrimitive3 = [](const char* operation, const PhysVec3& v) {
        PhysicsTrace("PhysicsFactory_C::%s(%.2f, %.2f, %.2f): No physics primitive selected.\n",
                     operation, static_cast<double>(v.x), static_cast<double>(v.y),
                     static_cast<double>(v.z));
    };
    switch (id) {
        case PhysCommand::kCookie: {
            const StringRef name = ReadPhysName(args[1]);
            if (p == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetModelCookie('%s'): No physics primitive "
                    "selected.\n",
                    name.c_str());
                return;
            }
            p->cookie = name;
            return;
        }
        case PhysCommand::kComOffset:
        case PhysCommand::kCollisionBoneOffset:
        case PhysCommand::kOffsetLowLimit:
        case PhysCommand::kOffsetHighLimit:
        case PhysCommand::kBodyPosition: {
            // Five commands differ only in the field they write, so they share one parse and one
            // table.
            const PhysVec3 v = ReadPoint(args, 1);
            struct Target {
                PhysCommand id;
                const char* operation;
                PhysVec3 PhysicsPrimitiveDef::*field;
            };
            // Each row ties a command to the name used in reports and to a member pointer. A
            // further command of this sort needs both a case label above and a row here; with the
            // label alone it would match nothing and be dropped without a report.
            static const Target kTargets[] = {
                {PhysCommand::kComOffset, "SetCenterOfMassOffset",
                 &PhysicsPrimitiveDef::centerOfMassOffset},
                {PhysCommand::kCollisionBoneOffset, "SetCollisionBoneOffset",
                 &PhysicsPrimitiveDef::collisionBoneOffset},
                {PhysCommand::kOffsetLowLimit, "SetOffsetLowLimit",
                 &PhysicsPrimitiveDef::lowerOffsetLimit},
                {PhysCommand::kOffsetHighLimit, "SetOffsetHighLimit",
                 &PhysicsPrimitiveDef::upperOffsetLimit},
                {PhysCommand::kBodyPosition, "SetBodyPosition", &PhysicsPrimitiveDef::bodyPosition},
            };
            for (const Target& target : kTargets) {
                if (target.id != id) {
                    continue;
                }
                if (p == nullptr) {
                    noPrimitive3(target.operation, v);
                } else {
                    p->*target.field = v;
                }
            }
            return;
        }
        case PhysCommand::kBoneWrite: {
            const StringRef bone = ReadPhysName(args[1]);
            // Each argument from the third entry on names one axis by its first character, so "x
            // y" adds two axes but "xy" only x. An empty argument is passed as '\0', which is no
            // axis letter and is reported by AddBoneWriteAxis.
            for (size_t i = 2; i < args.size(); ++i) {
                AddBoneWriteAxis(bone, args[i].empty() ? '\0' : args[i][0]);
            }
            return;
        }
        case PhysCommand::kOrientation: {
            // Converted before the selection is tested, so a report prints the converted angles
            // and not the text as typed.
            const PhysVec3 radians{ReadTurnAngle(args[1]), ReadTurnAngle(args[2]),
                                   ReadTurnAngle(args[3])};
            if (p == nullptr) {
                noPrimitive3("SetPhysicsPrimitiveOrient", radians);
                return;
            }
            p->SetOrientation(radians.x, radians.y, radians.z);
            return;
        }
        case PhysCommand::kDriverBone: {
            const StringRef bone = ReadPhysName(args[1]);
            if (p == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetDriverBone('%s'): No physics primitive "
                    "selected.\n",
                    bone.c_str());
                return;
            }
            p->driverBone = bone;
            return;
        }
        case PhysCommand::kTexture: {
            const StringRef material = ReadPhysName(args[1]);
            const StringRef axis = ReadPhysName(args[2]);
            const StringRef texcoord = ReadPhysName(args[3]);
            const float factor = ReadPhysNumber(args[4]);
            if (p == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::AddTextureTransform('%s', '%s', '%s', %.2f): No "
                    "physics primitive selected.\n",
                    material.c_str(), axis.c_str(), texcoord.c_str(), static_cast<double>(factor));
                return;
            }
            // False means that the primitive has no free place; the transforms it already holds
            // remain.
            if (!p->AddTextureTransform(material, axis, texcoord, factor)) {
                // A primitive holds three; a fourth is left out.
                PhysicsTrace(
                    "PhysicsFactory_C::AddTextureTransform('%s', '%s', '%s', %.2f): The "
                    "physics primitive holds %d texture transforms already.\n",
                    material.c_str(), axis.c_str(), texcoord.c_str(), static_cast<double>(factor),
                    PhysicsPrimitiveDef::kTextureTransforms);
            }
            return;
        }
        case PhysCommand::kMaterial: {
            const StringRef name = ReadPhysName(args[1]);
            if (p == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetMaterial('%s'): No physics primitive "
                    "selected.\n",
                    name.c_str());
                return;
            }
            p->material = name;
            return;
        }
        case PhysCommand::kAggregate: {
            const int32_t aggregate = ReadPhysInteger(args[1]);
            // The model is tested before the primitive because only a missing model is reported
            // here.
            if (currentModel == nullptr) {
                PhysicsTrace("PhysicsFactory_C::AddAggregate('%d'): No physics model selected.\n",
                             aggregate);
                return;
            }
            // A model without a primitive: nothing to join.
            if (p != nullptr) {
                p->aggregateId = aggregate;
            }
            return;
        }
        case PhysCommand::kCollidesWithObjects:
        case PhysCommand::kCollidesWithTerrain:
        case PhysCommand::kFrictionlessWithTerrain:
        case PhysCommand::kSharesGeometry: {
            const bool on = ReadPhysSwitch(args[1]);
            // Maps the command to its flag bit. The last branch takes whatever the first three did
            // not match, which is only kSharesGeometry given the case labels above; a fifth label
            // would need its own test or it would set that bit.
            const uint32_t flag = id == PhysCommand::kCollidesWithObjects
                                      ? PhysicsPrimitiveDef::kCollidesWithObjects
                                  : id == PhysCommand::kCollidesWithTerrain
                                      ? PhysicsPrimitiveDef::kCollidesWithTerrain
                                  : id == PhysCommand::kFrictionlessWithTerrain
                                      ? PhysicsPrimitiveDef::kFrictionlessWithTerrain
                                      : PhysicsPrimitiveDef::kSharesGeometry;
            // SetFlag receives the switch value too, so these commands can clear a flag as well as
            // set it.
            if (p != nullptr) {
                p->SetFlag(flag, on);
            }
            return;
        }
        case PhysCommand::kUseSkeletonXfrm: {
            // Only the exact word "true" turns it on ("1" does not).
            const bool on = args[1] == "true";
            if (p == nullptr) {
                PhysicsTrace(
                    "PhysicsFactory_C::SetUseSkeletonXfrm( %d ): No physics primitive "
                    "selected.\n",
                    on ? 1 : 0);
                return;
            }
            p->SetUseSkeletonXfrm(on);
            return;
        }
        case PhysCommand::kRaytraceExcludeDimensions:
            if (p != nullptr) {
                // Must come after the shape command, which resets this value, and before kEndInfo,
                // which reads it. For box, then exclude on, then end, the box stays in the model
                // but does not widen its bounds.
                excludeDimensions = ReadPhysSwitch(args[1]) ? 1 : 0;
            }
            return;
        case PhysCommand::kEnableColl:
            if (currentModel != nullptr) {
                // The pair is stored by name on the model, and neither name is looked up here.
                // Without a model the line is ignored.
                currentModel->AddEnabledCollisionPair(ReadPhysName(args[1]), ReadPhysName(args[2]));
            }
            return;
        case PhysCommand::kDefaultConstraintOrient:
            if (currentModel != nullptr) {
                // Belongs to the model, not to the selected primitive. The numbers are read as
                // plain values, without the angle conversion that kOrientation applies.
                currentModel->defaultConstraintOrient = ReadPoint(args, 1);
            }
            return;
        case PhysCommand::kCallbackType:
        default:
            return;
    }
}
