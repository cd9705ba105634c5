#pragma once

// Makes the input recorder ask the UI manager whether a password box has
// the focus, so that keys typed there are never recorded.
void InstallUISecretFieldQuery();
