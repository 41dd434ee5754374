/*
 * Keeps one static set of services and hands them out by reference. install() must come first,
 * because the accessors for single services assert their pointer and then dereference it, and a
 * build with NDEBUG drops the assert. Loop, profile, descriptor and URL opener are plain pointers
 * that their owner must keep alive; the others are shared.
 */
#include "src/host/AppRuntime.h"

#include <cassert>

namespace app {

namespace {

    AppRuntime::Services s_services;
    // Stays 0 until the first install.
    unsigned s_generation = 0;

}

void AppRuntime::install(Services services)
{
    // Replaces the whole set, so a service left out of the new one becomes null.
    s_services = std::move(services);
    ++s_generation;
}

AppRuntime::Services const& AppRuntime::services() { return s_services; }

rt::EventLoop& AppRuntime::loop()
{
    assert(s_services.loop && "AppRuntime::install gives the loop");
    return *s_services.loop;
}

rt::LocalStores& AppRuntime::stores()
{
    assert(s_services.stores && "AppRuntime::install gives the stores");
    return *s_services.stores;
}

rt::FileRoots& AppRuntime::roots()
{
    assert(s_services.roots && "AppRuntime::install gives the file roots");
    return *s_services.roots;
}

rt::HttpClient& AppRuntime::http()
{
    assert(s_services.http && "AppRuntime::install gives the HTTP client");
    return *s_services.http;
}

rt::DeviceProfile const& AppRuntime::profile()
{
    assert(s_services.profile && "AppRuntime::install gives the device profile");
    return *s_services.profile;
}

rt::ApplicationDescriptor const& AppRuntime::descriptor()
{
    assert(s_services.descriptor && "AppRuntime::install gives the app descriptor");
    return *s_services.descriptor;
}

rt::UrlOpener& AppRuntime::urlOpener()
{
    assert(s_services.urlOpener && "AppRuntime::install gives the URL opener");
    return *s_services.urlOpener;
}

unsigned AppRuntime::generation() { return s_generation; }

}
