#pragma once

namespace rt {
class ClassRegistry;
}

namespace app {

// The toolkit's classes that the artwork places by linkage name.
void addToolkitClasses(rt::ClassRegistry& registry);

}
