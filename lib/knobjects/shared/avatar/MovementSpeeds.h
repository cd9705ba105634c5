/*
 * Pairs a plain set of speeds with a table that maps record keys to its fields. A reader can walk
 * the table, look up the key's text and store the parsed number through the member pointer, with
 * no code per field. A key that is not found can simply leave the field's initial value standing.
 */
#pragma once

// The walking, running and crouching speeds (metres per second) and the
// matching animation speeds that armor and avatar records both carry, with
// their record keys, so the two records read them alike.
struct MovementSpeeds {
    // The initial values serve as defaults for a record that gives no speed.
    float walkForwardSpeed = 2.0f;
    float walkBackwardSpeed = 1.0f;
    float runForwardSpeed = 5.0f;
    float runBackwardSpeed = 3.0f;
    float crouchForwardSpeed = 2.0f;
    float crouchBackwardSpeed = 1.0f;
    float strafeWalkSpeed = 3.0f;
    float strafeRunSpeed = 6.0f;
    float strafeCrouchSpeed = 2.0f;
    // Each mesh speed starts equal to the movement speed of the same name; after that the two are
    // independent values.
    float walkForwardMeshSpeed = 2.0f;
    float walkBackwardMeshSpeed = 1.0f;
    float runForwardMeshSpeed = 5.0f;
    float runBackwardMeshSpeed = 3.0f;
    float crouchForwardMeshSpeed = 2.0f;
    float crouchBackwardMeshSpeed = 1.0f;
    float strafeWalkMeshSpeed = 3.0f;
    float strafeRunMeshSpeed = 6.0f;
    float strafeCrouchMeshSpeed = 2.0f;
};

// `field` is an offset-like member pointer, used as `speeds.*entry.field`, so one table serves any
// MovementSpeeds object.
struct MovementSpeedKey {
    const char* key;
    float MovementSpeeds::*field;
};

// Holds one row for each of the 18 fields; a new field needs a row here to be reachable by key.
inline constexpr MovementSpeedKey kMovementSpeedKeys[] = {
    {"walk_forward_speed", &MovementSpeeds::walkForwardSpeed},
    {"walk_backward_speed", &MovementSpeeds::walkBackwardSpeed},
    {"run_forward_speed", &MovementSpeeds::runForwardSpeed},
    {"run_backward_speed", &MovementSpeeds::runBackwardSpeed},
    {"crouch_forward_speed", &MovementSpeeds::crouchForwardSpeed},
    {"crouch_backward_speed", &MovementSpeeds::crouchBackwardSpeed},
    {"strafe_walk_speed", &MovementSpeeds::strafeWalkSpeed},
    {"strafe_run_speed", &MovementSpeeds::strafeRunSpeed},
    {"strafe_crouch_speed", &MovementSpeeds::strafeCrouchSpeed},
    {"walk_forward_mesh_speed", &MovementSpeeds::walkForwardMeshSpeed},
    {"walk_backward_mesh_speed", &MovementSpeeds::walkBackwardMeshSpeed},
    {"run_forward_mesh_speed", &MovementSpeeds::runForwardMeshSpeed},
    {"run_backward_mesh_speed", &MovementSpeeds::runBackwardMeshSpeed},
    {"crouch_forward_mesh_speed", &MovementSpeeds::crouchForwardMeshSpeed},
    {"crouch_backward_mesh_speed", &MovementSpeeds::crouchBackwardMeshSpeed},
    {"strafe_walk_mesh_speed", &MovementSpeeds::strafeWalkMeshSpeed},
    {"strafe_run_mesh_speed", &MovementSpeeds::strafeRunMeshSpeed},
    {"strafe_crouch_mesh_speed", &MovementSpeeds::strafeCrouchMeshSpeed},
};
