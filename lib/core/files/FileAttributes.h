#pragma once

// File attributes in the form the settings code uses: "read-only" means no
// write permission bit is set; "normal" gives the owner write permission back.
// Failures leave the system's error code in errno.

// The path exists (a file or a folder).
bool FileExists(const char* path);
// The path exists and carries no write permission.
bool IsFileReadOnly(const char* path);
// readOnly: removes every write permission; else makes the file writable by
// its owner.  Returns whether the change succeeded.
bool SetFileReadOnly(const char* path, bool readOnly);
