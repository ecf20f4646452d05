// The settings files' part of the layer's record (layer_record.h): where the
// file names lead (profile::Bind) and the batch of writes begun last. For
// profile.cpp and the record.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/system/profile.h"

namespace profile {

// The changes a batch collects, in their order.
struct Change {
    std::string section, key, value;
};
struct Batch {
    bool open = false;
    bool refused = false;
    std::string fileName;
    std::vector<Change> changes;
    std::thread::id thread;  // the thread that began it; none when no batch was begun
};

struct State {
    Binding binding = Binding::ConfigFolder;
    std::string path;  // with Binding::SingleFile
    Batch batch;
};

}  // namespace profile
