/*
 * Declares the call that enters the viewer's classes in a registry.
 */
#pragma once

namespace rt {
class ClassRegistry;
}

namespace app {

void addViewerClasses(rt::ClassRegistry& registry);

}
