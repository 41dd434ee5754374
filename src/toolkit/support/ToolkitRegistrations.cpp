/*
 * Enters Rotation3D in the class registry under its linkage name.
 */
#include "src/toolkit/support/ToolkitRegistrations.h"

#include "src/toolkit/Rotation3D.h"

#include "platform/core/ClassRegistry.h"

namespace app {

void addToolkitClasses(rt::ClassRegistry& registry) { registry.add<Rotation3D>("Rotation3D"); }

}
