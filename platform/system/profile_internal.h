// The settings files' part of the layer's record (layer_record.h): where the
// file names lead (profile::Bind). For profile.cpp and the record.
#pragma once

#include <string>

#include "platform/system/profile.h"

namespace profile {

struct State {
    Binding binding = Binding::ConfigFolder;
    std::string path;  // with Binding::SingleFile
};

}  // namespace profile
