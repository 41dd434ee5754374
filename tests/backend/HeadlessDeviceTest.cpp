#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/device/VideoSurface.h"
#include "platform/display/Stage.h"
#include "platform/io/FileRoots.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    // The app's side sees only DeviceServices; the test scripts the stand-ins behind it.
    class HeadlessDeviceTest : public testing::Test {
    protected:
        HeadlessDeviceTest()
            : m_device(m_loop, DeviceProfile::named("android").value(),
                ApplicationDescriptor::parse("<application><id>a.b</id></application>").value(),
                ZORV_SOURCE_ROOT)
        {
        }

        // Narrows the device to the app's interface, so that a call made through it can't reach
        // the scripting functions by mistake.
        DeviceServices& app() { return m_device; }

        // Declared before the device, which is built on it; members are destroyed in reverse, so
        // the loop outlives the device.
        VirtualEventLoop m_loop;
        HeadlessDevice m_device;
    };

    // Counts the calls as well as keeping the media, since a cancel and a missing answer both
    // leave the media empty. The callback captures this object's address, so the object must stay
    // in place while a request is open.
    struct MediaAnswer {
        int calls { 0 };
        std::optional<PickedMedia> media;
        MediaCallback callback()
        {
            return [this](std::optional<PickedMedia> answer) {
                ++calls;
                media = std::move(answer);
            };
        }
    };

    TEST_F(HeadlessDeviceTest, cameraAndLibraryAnswerFromTheirScriptOnALaterTurn)
    {
        // Answers are used in the order they were queued, one per request. The camera and the
        // library each have a script of their own.
        m_device.scriptedCamera().script().queueFile("/tmp/photo.jpg");
        m_device.scriptedCamera().script().queueBytes({ 1, 2, 3 });
        m_device.scriptedCamera().script().queueCancel();
        m_device.scriptedPhotoLibrary().script().queueFile("/tmp/picked.png");

        MediaAnswer file, bytes, cancelled, emptyQueue, picked;
        auto a = app().camera().capture(MediaKind::Image, file.callback());
        auto b = app().camera().capture(MediaKind::Video, bytes.callback());
        auto c = app().camera().capture(MediaKind::Image, cancelled.callback());
        // This is the fourth request for three queued answers; an empty queue answers with a
        // cancel and does not leave the app waiting.
        auto d = app().camera().capture(MediaKind::Image, emptyQueue.callback());
        auto e = app().photoLibrary().browse(MediaKind::Image, picked.callback());
        EXPECT_EQ(file.calls, 0);
        m_loop.runUntilIdle();

        ASSERT_TRUE(file.media && file.media->isFile());
        EXPECT_EQ(*file.media->file, "/tmp/photo.jpg");
        ASSERT_TRUE(bytes.media);
        // The queued bytes carry no kind, so it is the kind asked for in the request that comes
        // back.
        EXPECT_EQ(bytes.media->kind, MediaKind::Video);
        EXPECT_EQ(bytes.media->bytes, (std::vector<std::uint8_t> { 1, 2, 3 }));
        EXPECT_EQ(cancelled.calls, 1);
        EXPECT_FALSE(cancelled.media);
        EXPECT_EQ(emptyQueue.calls, 1);
        EXPECT_FALSE(emptyQueue.media);
        ASSERT_TRUE(picked.media);
        EXPECT_EQ(*picked.media->file, "/tmp/picked.png");
        // The request that met the empty queue is counted as well; the library's request is not,
        // as it belongs to another script.
        EXPECT_EQ(m_device.scriptedCamera().script().requestCount(), 4);
    }

    TEST_F(HeadlessDeviceTest, droppedRequestAndSilentScriptNeverAnswer)
    {
        m_device.scriptedCamera().script().queueFile("/tmp/photo.jpg");
        m_device.scriptedCamera().script().queueNoAnswer();
        MediaAnswer dropped, silent;
        {
            // The request ends with this block, before the loop has run. It must still use up the
            // queued file, or the next request would receive that file and not the silence queued
            // after it.
            auto request = app().camera().capture(MediaKind::Image, dropped.callback());
        }
        auto pending = app().camera().capture(MediaKind::Image, silent.callback());
        // A full minute of virtual time passes, so even a late answer would be noticed.
        m_loop.advance(60'000);
        EXPECT_EQ(dropped.calls, 0);
        EXPECT_EQ(silent.calls, 0);
    }

    TEST_F(HeadlessDeviceTest, unsupportedCameraAndLibraryAnswerCancel)
    {
        m_device.scriptedCamera().setSupported(false);
        m_device.scriptedPhotoLibrary().setBrowseSupported(false);
        // The file is queued so that a camera ignoring its unsupported state would have something
        // to hand out.
        m_device.scriptedCamera().script().queueFile("/tmp/photo.jpg");
        EXPECT_FALSE(app().camera().isSupported());
        EXPECT_FALSE(app().photoLibrary().isBrowseSupported());
        MediaAnswer camera, library;
        auto a = app().camera().capture(MediaKind::Image, camera.callback());
        auto b = app().photoLibrary().browse(MediaKind::Image, library.callback());
        m_loop.runUntilIdle();
        EXPECT_EQ(camera.calls, 1);
        EXPECT_FALSE(camera.media);
        EXPECT_EQ(library.calls, 1);
        // The refused capture is answered without touching the script, so it is not counted and
        // the queued file stays unused.
        EXPECT_EQ(m_device.scriptedCamera().script().requestCount(), 0);
    }

    TEST_F(HeadlessDeviceTest, libraryKeepsAddedPicturesOrSaysWhyNot)
    {
        std::vector<std::string> outcomes;
        auto record = [&](Result<void> outcome) { outcomes.push_back(outcome ? "ok" : outcome.error()); };
        auto a = app().photoLibrary().addImage({ 0xFF, 0xD8 }, record);
        auto b = app().photoLibrary().addImage({}, record);
        // Adding is switched off while the first two outcomes are still waiting on the loop. They
        // nevertheless come out as "ok" and "empty", because each outcome is settled when the call
        // is made and only its delivery is put off.
        m_device.scriptedPhotoLibrary().setAddSupported(false);
        auto c = app().photoLibrary().addImage({ 0xFF, 0xD8 }, record);
        m_loop.runUntilIdle();
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_EQ(outcomes[0], "ok");
        EXPECT_NE(outcomes[1].find("empty"), std::string::npos);
        EXPECT_NE(outcomes[2].find("takes no pictures"), std::string::npos);
        // The empty picture and the refused one are not kept.
        EXPECT_EQ(m_device.scriptedPhotoLibrary().addedImages().size(), 1u);
    }

    TEST_F(HeadlessDeviceTest, positionReportsReachCurrentWatchersOnALaterTurn)
    {
        std::vector<double> first, second;
        auto a = app().geolocation().watch(
            [&](GeoPosition const& position) { first.push_back(position.latitude); });
        // The optional lets the test end this watch halfway through while the other goes on.
        std::optional<Subscription> b = app().geolocation().watch(
            [&](GeoPosition const& position) { second.push_back(position.latitude); });
        m_device.scriptedGeolocation().report({ .latitude = 35.7, .longitude = 51.4 });
        EXPECT_TRUE(first.empty());
        m_loop.runUntilIdle();
        // The second watcher leaves between the two reports, so it keeps 35.7 alone while the
        // first also hears 35.8.
        b.reset();
        m_device.scriptedGeolocation().report({ .latitude = 35.8, .longitude = 51.4 });
        m_loop.runUntilIdle();
        EXPECT_EQ(first, (std::vector { 35.7, 35.8 }));
        EXPECT_EQ(second, (std::vector { 35.7 }));

        m_device.scriptedGeolocation().setSupported(false);
        EXPECT_FALSE(app().geolocation().isSupported());
    }

    TEST_F(HeadlessDeviceTest, pushRecordsInitialisationWithoutTracingIdsAndDeliversCallbacks)
    {
        // The capture must start before the initialisation, as the test looks for ids in the lines
        // traced by that call.
        TraceCapture capture;
        app().pushNotifications().initialise({ .applicationId = "0b6e0f3c-1111-2222-3333-444455556666",
            .senderNumber = "123456789012",
            .autoRegister = true });
        ASSERT_EQ(m_device.scriptedPush().initialisations().size(), 1u);
        EXPECT_EQ(m_device.scriptedPush().initialisations()[0].senderNumber, "123456789012");
        // Looking for just the first group of the application id also catches a trace that prints
        // a shortened form of it.
        for (auto const& line : capture.lines()) {
            EXPECT_EQ(line.find("0b6e0f3c"), std::string::npos) << line;
            EXPECT_EQ(line.find("123456789012"), std::string::npos) << line;
        }

        std::vector<std::string> heard;
        // The parts are joined as type, colon, token and alert, so a registered token with the
        // alert "a" reads "tokenRegistered:toka".
        auto handler = app().pushNotifications().onCallback([&](PushCallback const& callback) {
            heard.push_back(callback.type + ":" + callback.token + callback.alert);
        });
        const PushCallbackKind kinds[] = { PushCallbackKind::AlertDismissed,
            PushCallbackKind::ForegroundNotification, PushCallbackKind::ResumedFromNotification,
            PushCallbackKind::TokenRegistered, PushCallbackKind::TokenRegistrationFailed };
        for (auto kind : kinds) {
            // The type is not set here; the names expected below have to come from the device,
            // which derives them from the kind.
            PushCallback callback { .kind = kind, .alert = "a" };
            callback.token = kind == PushCallbackKind::TokenRegistered ? "tok" : "";
            m_device.scriptedPush().deliver(callback);
        }
        EXPECT_TRUE(heard.empty());
        m_loop.runUntilIdle();
        EXPECT_EQ(heard,
            (std::vector<std::string> { "alertDismissed:a", "foregroundNotification:a",
                "resumedFromNotification:a", "tokenRegistered:toka", "tokenRegistrationFailed:a" }));
    }

    TEST_F(HeadlessDeviceTest, unsupportedPushIgnoresInitialisation)
    {
        m_device.scriptedPush().setSupported(false);
        m_device.scriptedPush().setAvailable(false);
        EXPECT_FALSE(app().pushNotifications().isSupported());
        EXPECT_FALSE(app().pushNotifications().isAvailable());
        // The call does not fail, it simply leaves no record.
        app().pushNotifications().initialise({ .applicationId = "x", .senderNumber = "y" });
        EXPECT_TRUE(m_device.scriptedPush().initialisations().empty());
    }

    TEST_F(HeadlessDeviceTest, webViewCompletesPageLoadsButNotScripts)
    {
        auto view = app().createWebView();
        int completions = 0;
        auto done = view->onLoadComplete([&] { ++completions; });
        view->loadUrl("file:///app/Data/markerAndPanTo.html");
        // The completion is not sent from inside loadUrl, so a caller may finish its own set-up
        // after starting a load.
        EXPECT_EQ(completions, 0);
        m_loop.runUntilIdle();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(view->location(), "file:///app/Data/markerAndPanTo.html");

        // The scheme is recognised whatever its letter case. The rest is recorded as a script call
        // with the scheme cut off, and no load completes.
        view->loadUrl("JavaScript:setMap({\"zoom\":4})");
        m_loop.runUntilIdle();
        EXPECT_EQ(completions, 1);
        auto headless = m_device.webViews().at(0);
        EXPECT_EQ(headless->scriptCalls(), (std::vector<std::string> { "setMap({\"zoom\":4})" }));

        // The reload comes before the loop has had a turn, so it replaces the pending load: one
        // completion is added, making 2 and not 3. The page's text survives the reload, under the
        // blank address.
        view->loadString("<video id=\"showVideo1\"></video>");
        view->reload();
        m_loop.runUntilIdle();
        EXPECT_EQ(completions, 2) << "a newer load replaces the pending one";
        EXPECT_EQ(view->location(), "about:blank");
        EXPECT_EQ(headless->pageHtml(), "<video id=\"showVideo1\"></video>");
    }

    TEST_F(HeadlessDeviceTest, scriptedPageReportsStateByNavigatingItself)
    {
        // The setup has to be in place before the view is created, since it is how the test
        // reaches each new view before the app uses it.
        m_device.setWebViewSetup([](HeadlessWebView& view) {
            // The script arrives without its "javascript:" prefix, which is why the test compares
            // with the bare function name.
            view.setPageScript([](HeadlessWebView& page, std::string const& script) {
                if (script.starts_with("setMap("))
                    page.navigateFromPage("file:///map.html?~%7B%22fullScreen%22%3Atrue%7D");
            });
        });
        auto view = app().createWebView();
        std::vector<std::string> locations;
        // A page that moves itself also completes a load, so the app can read the page's state
        // from the new location.
        auto done = view->onLoadComplete([&] { locations.push_back(view->location()); });
        view->loadUrl("file:///map.html");
        m_loop.runUntilIdle();
        view->loadUrl("javascript:setMap({})");
        m_loop.runUntilIdle();
        EXPECT_EQ(locations,
            (std::vector<std::string> {
                "file:///map.html", "file:///map.html?~%7B%22fullScreen%22%3Atrue%7D" }));
        // The script is entered before the load it sets off, which keeps cause and effect in order
        // in the history.
        EXPECT_EQ(m_device.webViews().at(0)->history(),
            (std::vector<std::string> { "loaded file:///map.html", "script setMap({})",
                "loaded file:///map.html?~%7B%22fullScreen%22%3Atrue%7D" }));
    }

    TEST_F(HeadlessDeviceTest, webViewFollowsFileUrlsOnlyIntoItsFolders)
    {
        std::filesystem::path const appFolder = "/zorv-web-view-test/app";
        auto const page = FileRoots::toFileUrl(appFolder / "Data" / "map.html");
        auto view = app().createWebView();
        // From here on, file addresses are followed only inside this folder; the cases below try
        // its borders.
        view->allowFilesIn({ appFolder });
        struct Case {
            std::string url;
            bool followed;
        };
        // A query does not affect the decision, whether it follows a permitted page or holds one
        // after a forbidden path. The fourth path starts in the app folder but steps out through
        // "..", so it is refused. The last address is not a file and falls outside the rule.
        std::vector<Case> const cases {
            { page, true },
            { page + "?~%7B%7D", true },
            { "file:///etc/passwd", false },
            { FileRoots::toFileUrl(appFolder / ".." / "secret.html"), false },
            { "file:///etc/passwd?~" + page, false },
            { "https://tiles.example/1/2/3.png", true },
        };
        for (auto const& c : cases) {
            // The location is read afresh in each round, because every followed address becomes
            // the starting point of the next case.
            auto const before = view->location();
            m_device.webViews().at(0)->navigateFromPage(c.url);
            m_loop.runUntilIdle();
            EXPECT_EQ(view->location(), c.followed ? c.url : before) << c.url;
        }
        // A load started by the app obeys the same rule as one started by the page, so the last
        // permitted address stays.
        view->loadUrl("file:///etc/hosts");
        m_loop.runUntilIdle();
        EXPECT_EQ(view->location(), "https://tiles.example/1/2/3.png");
    }

    TEST_F(HeadlessDeviceTest, disposedWebViewSendsNothingMore)
    {
        auto view = app().createWebView();
        int completions = 0;
        auto done = view->onLoadComplete([&] { ++completions; });
        view->attach();
        view->loadUrl("https://example.org/");
        // One load is still waiting when the view is disposed and a second is asked for
        // afterwards; neither may complete. Disposing also detaches the view.
        view->dispose();
        view->loadUrl("https://example.org/again");
        m_loop.runUntilIdle();
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(view->isAttached());

        // The bitmap starts black, so white at (3, 2), the last pixel of a 4 by 3 bitmap, shows
        // that the view painted right into the far corner.
        auto bitmap = BitmapData::create(4, 3, { .transparent = false, .fillColor = 0xFF000000 }).value();
        view->drawViewPort(*bitmap);
        EXPECT_EQ(bitmap->pixel32(3, 2), 0xFFFFFFFFu);
    }

    TEST_F(HeadlessDeviceTest, videoKeepsTimeOnTheLoopClockAndEnds)
    {
        m_device.videos().add("file:///clip.mp4",
            { .metadata = { .durationSeconds = 10, .width = 720, .height = 720 }, .bytes = 5000 });
        auto stream = app().createVideoStream();
        std::vector<std::string> events;
        auto a = stream->onMetadata([&](VideoMetadata const& metadata) {
            events.push_back("metadata " + std::to_string(metadata.width));
        });
        auto b = stream->onStatus([&](VideoStatus status) {
            events.push_back("status " + std::to_string(static_cast<int>(status)));
        });
        auto c = stream->onPlayComplete([&] { events.push_back("complete"); });

        stream->play("file:///clip.mp4");
        m_loop.runUntilIdle();
        EXPECT_EQ(stream->bytesLoaded(), stream->bytesTotal());
        m_loop.advance(2000);
        EXPECT_DOUBLE_EQ(stream->time(), 2);
        stream->pause();
        m_loop.advance(3000);
        EXPECT_DOUBLE_EQ(stream->time(), 2);
        // A seek past the end stops at the length of 10 s. Since the stream is paused, reaching
        // the end this way sends neither Stopped nor the completion.
        stream->seek(25);
        EXPECT_DOUBLE_EQ(stream->time(), 10);
        stream->seek(7);
        stream->resume();
        // From 7 s, 2999 ms lead to 9.999 s, so Resumed is still the last event. One more
        // millisecond reaches 10 s and ends the video.
        m_loop.advance(2999);
        EXPECT_EQ(events.back(), "status " + std::to_string(static_cast<int>(VideoStatus::Resumed)));
        m_loop.advance(1);
        EXPECT_DOUBLE_EQ(stream->time(), 10);
        // The bitmap starts white, so a black pixel proves that a picture was drawn, here even
        // after the end.
        auto picture = BitmapData::create(2, 2, { .transparent = false, .fillColor = 0xFFFFFFFF }).value();
        stream->drawFrame(*picture);
        EXPECT_EQ(picture->pixel32(1, 1), 0xFF000000u);
        auto name = [](VideoStatus status) { return "status " + std::to_string(static_cast<int>(status)); };
        // The whole list is compared, so an extra event would fail the test as surely as a missing
        // one. Both seeks report, including the one that was cut to the length.
        EXPECT_EQ(events,
            (std::vector<std::string> { name(VideoStatus::Started), "metadata 720", name(VideoStatus::Paused),
                name(VideoStatus::Seeked), name(VideoStatus::Seeked), name(VideoStatus::Resumed),
                name(VideoStatus::Stopped), "complete" }));
    }

    TEST_F(HeadlessDeviceTest, unknownVideoIsNotFoundAndClosedStreamIsSilent)
    {
        auto stream = app().createVideoStream();
        std::vector<std::string> events;
        auto a = stream->onStatus([&](VideoStatus status) {
            events.push_back(status == VideoStatus::NotFound ? "not found" : "other");
        });
        // The status comes first and the error second, with the address in its message.
        auto b = stream->onError([&](VideoError error, std::string const& message) {
            events.push_back((error == VideoError::Io ? "io " : "? ") + message);
        });
        stream->play("file:///missing.mp4");
        m_loop.runUntilIdle();
        EXPECT_EQ(
            events, (std::vector<std::string> { "not found", "io Video not found: file:///missing.mp4" }));

        m_device.videos().add("file:///clip.mp4", { .metadata = { .durationSeconds = 1 } });
        events.clear();
        // The same stream is used again after its failure, then closed before the loop runs.
        // Nothing of the new playback may be heard, and its time stays at 0.
        stream->play("file:///clip.mp4");
        stream->close();
        m_loop.advance(5000);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(stream->time(), 0);
    }

    TEST_F(HeadlessDeviceTest, lifecycleReportsEachChangeOnceAndKeepsIdleMode)
    {
        std::string log;
        auto a = app().lifecycle().onActivate([&] { log += "activate "; });
        auto b = app().lifecycle().onDeactivate([&] { log += "deactivate "; });
        auto c = app().lifecycle().onInvoke(
            [&](std::vector<std::string> const& arguments) { log += "invoke " + arguments.at(0) + " "; });
        // Each state is reported once: the first call changes it and the repeated one is ignored.
        // The first activation is reported, so the lifecycle starts out as not active.
        app().lifecycle().notifyActivated();
        app().lifecycle().notifyActivated();
        app().lifecycle().notifyDeactivated();
        app().lifecycle().notifyDeactivated();
        app().lifecycle().notifyInvoked({ "melk://home" });
        EXPECT_EQ(log, "activate deactivate invoke melk://home ");

        app().lifecycle().setIdleMode(IdleMode::KeepAwake);
        EXPECT_EQ(app().lifecycle().idleMode(), IdleMode::KeepAwake);
    }

    TEST_F(HeadlessDeviceTest, urlOpenerRecordsWhatTheAppOpened)
    {
        EXPECT_TRUE(app().urlOpener().open("tel:02188776655"));
        // An address that is refused returns false and is left out of the record, which holds
        // accepted addresses only.
        EXPECT_FALSE(app().urlOpener().open("file:///tmp/x.pdf"));
        EXPECT_EQ(m_device.recordedUrls().opened(), (std::vector<std::string> { "tel:02188776655" }));
        EXPECT_EQ(app().profile().kind(), DeviceKind::Android);
        EXPECT_EQ(app().descriptor().id(), "a.b");
    }

    TEST_F(HeadlessDeviceTest, videoSurfaceShowsTheStreamPictureOnEveryFrameTick)
    {
        m_device.videos().add(
            "file:///clip.mp4", { .metadata = { .durationSeconds = 5, .width = 720, .height = 404 } });
        auto stage = std::make_shared<Stage>(m_loop, Size { 540, 960 }, Size { 540, 960 });
        auto surface = std::make_shared<VideoSurface>(64, 36);
        stage->addChild(surface);
        // The surface is filled with white, so the black picture of the stream can be told from
        // what was there before.
        surface->bitmapData()->fillRect(surface->bitmapData()->rect(), 0xFFFFFFFF);
        auto stream = app().createVideoStream();
        surface->attachStream(stream);
        stream->play("file:///clip.mp4");
        // One tick is enough for the stream to start and for the surface to draw its picture.
        m_loop.advanceTicks(1);
        // The video's size comes from its metadata and is kept apart from the surface's own
        // bitmap, which stays 64 pixels wide.
        EXPECT_EQ(surface->videoWidth(), 720);
        EXPECT_EQ(surface->videoHeight(), 404);
        EXPECT_EQ(surface->bitmapData()->pixel32(10, 10), 0xFF000000u);
        EXPECT_EQ(surface->bitmapData()->width(), 64);

        // The test gives up its own pointer while the stream is still attached. The next tick and
        // the detaching after it have to work without the test keeping the stream alive.
        stream.reset();
        m_loop.advanceTicks(1);
        surface->detachStream();
    }

}
}
