#pragma once

#include <memory>
#include <string>

namespace rt {
class LocalStore;
}

namespace app {

// One entry of the registry of single-text stores: the open store and its name.
struct SharedId {
    std::shared_ptr<rt::LocalStore> SharedObj;
    std::string sharedName;
};

}
