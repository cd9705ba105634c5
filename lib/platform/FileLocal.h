#pragma once

// A source file's own helpers live in
//
//     namespace {
//     namespace FILE_LOCAL {
//     ...
//     }  // namespace FILE_LOCAL
//     }  // namespace
//
// and are named as FILE_LOCAL::Helper. Unity builds define FILE_LOCAL to a
// name unique to each source file (the UNITY_BUILD_UNIQUE_ID property), so
// two files of one batch may use one helper name without clashing or, worse,
// one quietly picking the other's overload. Other builds compile each file on
// its own and take this fallback.
#ifndef FILE_LOCAL
#define FILE_LOCAL file_local
#endif
