/*
 * Tests how a position from the device's sensor reaches the app, with a scripted sensor and a
 * clock moved by hand. GeoLocation keeps two things at class level: the latest marker, which
 * screens poll, and the instance made last, which it holds on to. A test creates an instance,
 * calls setup() so that it listens, reports a position and runs the loop. It then reads the
 * class-level marker, the instance's event and the sensor's watcher count, which shows which
 * instances are still listening.
 */
#include "src/client/map/GeoLocation.h"
#include "src/client/map/MapEvent.h"

#include "platform/core/EventLoop.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    constexpr double pollMs = 2000;

    class GeoLocationTest : public AppContextFixture {
    protected:
        rt::HeadlessGeolocation& sensor() { return device().scriptedGeolocation(); }

        void report(double lat, double lng) { sensor().report({ .latitude = lat, .longitude = lng }); }

        // What a screen sees: the class-level position, read every 2000 ms.
        void pollFor(double ms)
        {
            // The interval lasts as long as this local handle. Were it to outlive the call, the
            // first test's polls of 4000 and 2000 ms would give four entries instead of three.
            auto poll = m_loop.setInterval(pollMs, [this] {
                auto const& marker = GeoLocation::marker();
                // std::to_string prints six decimals, so a latitude of 35.7 is recorded as
                // "35.700000".
                m_polled.push_back(marker ? std::to_string(marker->getLat()) : "none");
            });
            m_loop.advance(ms);
        }

        std::vector<std::string> m_polled;
    };

    TEST_F(GeoLocationTest, theFirstFixReachesThePollAndTheInstancesEvent)
    {
        auto location = GeoLocation::create();
        EXPECT_EQ(GeoLocation::update(), location);
        rt::test::EventRecorder events;
        events.listen(*location, MapEvent::GEOLOCATION_UPDATE);
        location->setup();
        pollFor(4000);
        EXPECT_EQ(GeoLocation::marker(), nullptr) << "no position before the sensor reports one";

        report(35.7, 51.4);
        pollFor(2000);
        ASSERT_NE(GeoLocation::marker(), nullptr);
        // Polling 4000 ms before the report gives two empty reads, at 2000 and 4000; the further
        // 2000 ms gives one read with the position.
        EXPECT_EQ(m_polled, (std::vector<std::string> { "none", "none", "35.700000" }));
        auto const& marker = *GeoLocation::marker();
        EXPECT_DOUBLE_EQ(marker.getLng(), 51.4);
        EXPECT_EQ(marker.getId(), "");
        EXPECT_EQ(marker.getLabel(), "");
        EXPECT_EQ(marker.getTitle(), "");
        EXPECT_EQ(marker.getIcon(), std::nullopt);
        // The poll read the marker three times, but the event is raised once, for the single
        // report.
        EXPECT_EQ(events.lines(), std::vector<std::string> { "GEOLOCATION_UPDATE" });
    }

    TEST_F(GeoLocationTest, aRefusedSensorKeepsTheLastPositionUntilALaterFix)
    {
        auto first = GeoLocation::create();
        first->setup();
        report(35.7, 51.4);
        m_loop.runUntilIdle();
        auto const firstFix = GeoLocation::marker();
        // Only the test's reference goes; the class still holds this instance as the last one
        // made, so its watcher stays.
        first.reset();
        EXPECT_EQ(sensor().watcherCount(), 1u) << "the last instance made is kept for the run and listens";

        // The user refuses position access: the next visit's instance hears nothing.
        sensor().setSupported(false);
        EXPECT_FALSE(GeoLocation::isSupported());
        auto refused = GeoLocation::create();
        rt::test::EventRecorder events;
        events.listen(*refused, MapEvent::GEOLOCATION_UPDATE);
        refused->setup();
        pollFor(6000);
        // Compares pointers, so the marker must be the very same object and not an equal copy.
        EXPECT_EQ(GeoLocation::marker(), firstFix) << "the old position is what screens see";
        EXPECT_TRUE(events.lines().empty());

        // Access given again; a later visit gets a later fix, which every instance set up hears.
        sensor().setSupported(true);
        auto later = GeoLocation::create();
        later->setup();
        EXPECT_EQ(GeoLocation::update(), later);
        m_loop.advance(60'000);
        report(36.3, 59.6);
        pollFor(2000);
        ASSERT_NE(GeoLocation::marker(), firstFix);
        EXPECT_DOUBLE_EQ(GeoLocation::marker()->getLat(), 36.3);
        // The refused instance is still held by the test, yet it was set up while the sensor was
        // unsupported and adds no watcher. The one left belongs to the later instance.
        EXPECT_EQ(sensor().watcherCount(), 1u) << "the first instance ended once no longer the last one";
    }

    TEST_F(GeoLocationTest, twoInstancesUpdateTheSameMarkerAndTheRunStartsWithout)
    {
        auto one = GeoLocation::create();
        auto two = GeoLocation::create();
        one->setup();
        two->setup();
        EXPECT_EQ(GeoLocation::update(), two);
        report(1, 2);
        m_loop.runUntilIdle();
        EXPECT_DOUBLE_EQ(GeoLocation::marker()->getLat(), 1);
        // The first instance is no longer the last one made, but the test's own reference keeps it
        // listening.
        EXPECT_EQ(sensor().watcherCount(), 2u);
        // Both references are dropped before the restart, since an instance held by the test would
        // live on into the new run with its watcher.
        one.reset();
        two.reset();
        restart();
        EXPECT_EQ(GeoLocation::marker(), nullptr) << "a new run starts without a position";
        EXPECT_EQ(GeoLocation::update(), nullptr);
        EXPECT_EQ(sensor().watcherCount(), 0u);
    }

}

}
