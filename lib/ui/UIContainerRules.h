#pragma once
#include <cstdint>
#include <string_view>

#include "ui/UIBaseObject.h"

// Rules the containers (namespaces, pages, data sources) share.

// CanMoveChild over a child's position in a list of `count` (-1 when it is
// not there): the first child cannot move up or to the front, the last one
// (when not also the first) not down or to the back.
bool UICanMoveChildAt(int32_t index, int32_t count, int32_t code);

// The dotted-path lookup of GetChild: in pass k the candidate is the part of
// the path before its k-th '.', in the last pass the whole path; a child
// whose name has the candidate's length and equals it without regard to case
// resolves the rest behind that '.', so names that hold dots are found too.
UIBaseObject* UIFindDottedChild(const UIObjectList& children, std::string_view path);
