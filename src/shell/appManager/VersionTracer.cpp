/*
 * Writes the app version into the first text field found, grandchildren included; without a field,
 * nothing happens.
 */
#include "src/shell/appManager/VersionTracer.h"

#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"

namespace app {

VersionTracer::VersionTracer()
    : m_tf(Obj::findThisClass<rt::TextField>(this, { .searchOnGrandChilds = true }))
{
    if (m_tf)
        m_tf->setText(DevicePrefrence::appVersion());
}

}
