/*
 * Bridges static calls to a native video gallery that is created by class name and may be absent.
 * loadVideoFromGallery stores the callback, lets isSupports create and hook the gallery if needed,
 * then opens it. A later SELECT event copies the chosen video's fields into the shared state and
 * only then runs the callback, so the getters already describe the new video there.
 */
#include "src/viewer/VideoManaerAsist.h"

#include "src/host/AppContext.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/viewer/support/NativeVideoGallery.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Trace.h"

namespace app {

namespace {

    struct State {
        double id = 0;
        std::string url;
        std::string rawPath;
        int resultCode = 0;
        std::string title;
        std::function<void()> callback;
        std::shared_ptr<NativeVideoGallery> manager;
        rt::Subscription selection;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    void selected(rt::Event& event)
    {
        auto* select = dynamic_cast<NativeVideoGallery::SelectEvent*>(&event);
        // Any other event or non-object data leaves the previous video's fields in place and runs
        // no callback.
        if (!select || !select->data.isObject())
            return;
        auto const& data = select->data.asObject();
        auto& current = state();
        current.id = data.get("id").toNumber();
        current.url = data.get("url").toText();
        current.rawPath = data.get("rawPath").toText();
        current.resultCode = static_cast<int>(data.get("resultCode").toNumber());
        current.title = data.get("title").toText();
        // Called through a copy, since the callback may open the gallery again and so replace the
        // stored function while it runs.
        if (auto callback = current.callback)
            callback();
    }

    // Tried on first use and again until it succeeds.
    void setUp()
    {
        auto& current = state();
        if (current.manager)
            return;
        auto made = std::dynamic_pointer_cast<NativeVideoGallery>(
            rt::ClassRegistry::shared().create(NativeVideoGallery::className));
        if (!made) {
            rt::trace("VideoManaerAsist: the native video gallery extension is not here");
            return;
        }
        current.manager = made;
        current.selection
            = made->addEventListener(NativeVideoGallery::SELECT, [](rt::Event& event) { selected(event); });
    }

}

bool VideoManaerAsist::isSupports()
{
    setUp();
    // The gallery class alone is not enough: off Android the answer is false even if it was
    // created.
    if (!state().manager || !DevicePrefrence::isAndroid()) {
        rt::trace("VideoManaerAsist: no native video picker on this device");
        return false;
    }
    return true;
}

void VideoManaerAsist::loadVideoFromGallery(std::function<void()> onSelected)
{
    state().callback = std::move(onSelected);
    if (!isSupports()) {
        rt::trace("VideoManaerAsist: the gallery cannot be opened here");
        return;
    }
    state().manager->browseForVideo();
}

double VideoManaerAsist::id() { return state().id; }
// The text getters return references into the shared state, so the text changes with the next
// selection; copy it to keep it.
std::string const& VideoManaerAsist::url() { return state().url; }
std::string const& VideoManaerAsist::rawPath() { return state().rawPath; }
int VideoManaerAsist::resultCode() { return state().resultCode; }
std::string const& VideoManaerAsist::title() { return state().title; }

}
