#pragma once

namespace rt {
class ClassRegistry;
}

namespace app {

// The shell's classes in the closed class registry, by their qualified names.
void addShellClasses(rt::ClassRegistry& registry);

}
