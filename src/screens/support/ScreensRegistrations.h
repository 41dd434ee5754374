/*
 * Declares the single function through which screen classes enter a registry.
 */
#pragma once

namespace rt {
class ClassRegistry;
}

namespace app {

void addScreensClasses(rt::ClassRegistry& registry);

}
