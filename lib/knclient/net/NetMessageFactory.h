#pragma once

#include <memory>

class NetMessage;

namespace netcatalogue_detail {

// A fresh message of class T (its receive form).  Only declared here: the
// NetMessageFactories*.cpp files define it for the catalogue's classes, a
// share each, so that their constructors and destructors don't all compile in
// one file (together they took many times longer than any other file).
template <class T>
std::unique_ptr<NetMessage> MakeMessage();

}  // namespace netcatalogue_detail
