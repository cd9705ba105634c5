#pragma once

// The process-wide services the start-up makes, each at its step: one table
// gives who is made when, so the hub's installation order is the start-up
// order and its shut-down the reverse.  A service already in its slot (a
// test's or a tool's) is kept.
enum class StartupStep {
    kOutputLog,         // everything logs from the first line on
    kRequirementCheck,  // the platform record and the settings the checker reads
    kExecutor,          // the process's threads: the clock's calibration
    kSoundSystem,       // the sound system, then what plays through it
    kAngleTables,       // the tables and the process's generator
    kGameObjects,       // the record tables read through the opened packs
    kShell,             // what the window shell and the client UI use
};

void InstallStartupServices(StartupStep step);
