/*
 * Checks how push registration starts, retries and reports, using the device's scripted push
 * service in place of a real one. A test runs setup, delivers callbacks by hand and moves the
 * loop's clock forward, so delays of seconds are tested exactly and without waiting. Results are
 * read from three places: the count of initialisations, the events recorded from the manager's
 * instance and the captured trace. Several tests also check that identifiers, tokens and payloads
 * stay out of that trace.
 */
#include "src/client/notification/NotificationManager.h"
#include "src/client/notification/NotificationEvent.h"
#include "src/shell/contents/Config.h"

#include "platform/core/Trace.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;
    using Kind = rt::PushCallbackKind;

    constexpr char const* appId = "5d3c1b2a-9f8e-4d7c-8b6a-0123456789ab";
    constexpr char const* sender = "703322744261";
    constexpr char const* token = "dG9rZW4tb2YtdGhpcy1kZXZpY2U6QVBBOTFiSHhyK3l6";

    class NotificationManagerTest : public AppContextFixture {
    protected:
        rt::HeadlessPushNotifications& push() { return device().scriptedPush(); }

        // Sets up and records the instance's events from then on, with their payload's token.
        void setUpAndListen(std::string id = appId, std::string number = sender)
        {
            NotificationManager::setup(std::move(id), std::move(number));
            // Fetched after setup() and checked for null, because the recorder below dereferences
            // it.
            auto const& instance = NotificationManager::Notification_Event();
            ASSERT_NE(instance, nullptr);
            for (auto type : { NotificationEvent::TOKEN_REGISTER_START,
                     NotificationEvent::TOKEN_REGISTER_COMPELETED, NotificationEvent::NOTIFICATION })
                m_events.listen(*instance, type);
        }

        void deliver(Kind kind, rt::PushCallback callback = {})
        {
            // The kind argument overwrites whatever the callback holds, so callers fill in only
            // the other fields. The loop then runs until idle, which lets queued work finish
            // before the test looks at the results.
            callback.kind = kind;
            push().deliver(std::move(callback));
            m_loop.runUntilIdle();
        }

        // The first setup counts as well, so one retry after it makes two.
        std::size_t initialisations() { return push().initialisations().size(); }

        rt::test::EventRecorder m_events { [](rt::Event const& event) {
            auto const& notification = dynamic_cast<NotificationEvent const&>(event);
            auto const& copy = notification.notificatoin();
            // A line is the event type, followed by the payload when there is one, as in
            // "TOKEN_REGISTER_COMPELETED tokenRegistered:abcdefgh". Token and raw payload are
            // joined without a separator, which stays readable because each callback here fills at
            // most one of them.
            return event.type() + (copy ? " " + copy->type + ":" + copy->token + copy->rawPayload : "");
        } };
    };

    TEST_F(NotificationManagerTest, registersWithTheIdsAndTracesNeitherIdsNorTheWholeToken)
    {
        // Capture starts before setup(), so the lines written during initialisation are covered
        // too.
        rt::TraceCapture trace;
        NotificationManager::setup(appId, sender);
        // Counted before the loop has run at all, which shows that the work is not put off to a
        // later turn.
        ASSERT_EQ(initialisations(), 1u) << "initialised inside setup";
        auto const& settings = push().initialisations()[0];
        EXPECT_EQ(settings.applicationId, appId);
        EXPECT_EQ(settings.senderNumber, sender);
        EXPECT_TRUE(settings.autoRegister);
        EXPECT_EQ(NotificationManager::ONESIGNAL_APP_ID(), appId);
        EXPECT_EQ(NotificationManager::GCM_PROJECT_NUMBER(), sender);
        EXPECT_EQ(push().handlerCount(), 1u);

        rt::test::EventRecorder events;
        events.listen(
            *NotificationManager::Notification_Event(), NotificationEvent::TOKEN_REGISTER_COMPELETED);
        push().deliver({ .kind = Kind::TokenRegistered, .token = token });
        m_loop.runUntilIdle();
        EXPECT_EQ(events.lines(), Strings { "TOKEN_REGISTER_COMPELETED" });

        EXPECT_TRUE(trace.contains("[Push Notificatoni]init OneSignal..."));
        EXPECT_TRUE(trace.contains("[Push Notificatoni]did init OneSignal."));
        EXPECT_TRUE(trace.contains("[Push Notificatoni]token registered:...hyK3l6"));
        for (auto const& line : trace.lines()) {
            EXPECT_EQ(line.find(appId), std::string::npos) << line;
            EXPECT_EQ(line.find(sender), std::string::npos) << line;
            // The last six characters of the token may appear in the trace, so the search is for
            // its first 20 instead of the whole string.
            EXPECT_EQ(line.find(std::string(token).substr(0, 20)), std::string::npos) << line;
        }
    }

    TEST_F(NotificationManagerTest, theTokensCopyReachesListenersAndShortTokensShowAtMostHalf)
    {
        setUpAndListen();
        rt::TraceCapture trace;
        deliver(Kind::TokenRegistered, { .token = "abcdefgh" });
        EXPECT_EQ(m_events.lines(), Strings { "TOKEN_REGISTER_COMPELETED tokenRegistered:abcdefgh" });
        // Half of eight characters is four, so "efgh" may be shown while "defgh", one character
        // more, may not. The 44-character token in the test above shows six.
        EXPECT_TRUE(trace.contains("token registered:...efgh"));
        EXPECT_FALSE(trace.contains("defgh"));
    }

    TEST_F(NotificationManagerTest, aFailureIsRetriedAfterFiveSecondsAndOnlyOnceWhenItFailsTwice)
    {
        setUpAndListen();
        deliver(Kind::TokenRegistrationFailed, { .errorId = 3, .errorMsg = "SERVICE_NOT_AVAILABLE" });
        m_loop.advance(3000);
        deliver(Kind::TokenRegistrationFailed, { .errorId = 3, .errorMsg = "SERVICE_NOT_AVAILABLE" });
        // The first failure is at 0 ms and the second at 3000 ms. This step reaches 7999 ms, well
        // past the 5000 ms at which the first failure's retry would have run, and 1 ms short of
        // the second's.
        m_loop.advance(4999);
        EXPECT_EQ(initialisations(), 1u) << "the second failure moved the retry";
        m_loop.advance(1);
        EXPECT_EQ(initialisations(), 2u) << "5000 ms after the second failure";
        // The failures themselves add no line; the single start event comes from the retry.
        EXPECT_EQ(m_events.lines(), Strings { "TOKEN_REGISTER_START" });
        EXPECT_EQ(push().handlerCount(), 1u) << "a retry adds no second handler";
        m_loop.advance(60'000);
        EXPECT_EQ(initialisations(), 2u) << "one retry per failure";

        // A dismissed alert is retried too, for as long as it keeps failing.
        deliver(Kind::AlertDismissed, { .alert = "Allow notifications?" });
        m_loop.advance(5000);
        deliver(Kind::TokenRegistrationFailed);
        m_loop.advance(5000);
        EXPECT_EQ(initialisations(), 4u);
    }

    TEST_F(NotificationManagerTest, aTokenCancelsThePendingRetry)
    {
        setUpAndListen();
        rt::TraceCapture trace;
        deliver(Kind::TokenRegistrationFailed, { .errorId = 7, .errorMsg = "TIMEOUT" });
        EXPECT_TRUE(trace.contains("[Push Notificatoni]reg failed: 7=TIMEOUT"));
        m_loop.advance(2000);
        deliver(Kind::TokenRegistered, { .token = token });
        // The retry was due 5000 ms after the failure, and the clock now stands at 32,000 ms. An
        // unchanged count therefore means it was cancelled, not merely still waiting.
        m_loop.advance(30'000);
        EXPECT_EQ(initialisations(), 1u);
        EXPECT_EQ(
            m_events.lines(), Strings { std::string("TOKEN_REGISTER_COMPELETED tokenRegistered:") + token });
    }

    TEST_F(NotificationManagerTest, notificationsAreSentOnWithoutTheirPayloadInTheTrace)
    {
        setUpAndListen();
        rt::TraceCapture trace;
        std::string const payload = R"({"custom":{"i":"a1b2","a":{"mobile":"09120001111"}}})";
        deliver(
            Kind::ForegroundNotification, { .badgeValue = 2, .rawPayload = payload, .title = "آگهی تازه" });
        deliver(Kind::ResumedFromNotification, { .rawPayload = payload });
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        EXPECT_EQ(m_events.lines(),
            (Strings { "NOTIFICATION foregroundNotification:" + payload,
                "NOTIFICATION resumedFromNotification:" + payload }));
        EXPECT_TRUE(trace.contains("[Push Notificatoni]foregroundNotification="));
        EXPECT_TRUE(trace.contains(",2,آگهی تازه"));
        // The number sits deep inside the payload and "custom" is its outermost key, so a trace
        // holding either part of the payload would be noticed. Badge and title may be traced, as
        // the checks above expect.
        EXPECT_FALSE(trace.contains("09120001111"));
        EXPECT_FALSE(trace.contains("custom"));
        EXPECT_EQ(initialisations(), 1u) << "notifications retry nothing";
    }

    TEST_F(NotificationManagerTest, theStartUpCheckStopsOrWarnsBeforeInitialising)
    {
        struct Case {
            bool supported;
            bool available;
            std::string id;
            std::string number;
            std::size_t initialisations;
            std::string line;
        };
        // The first three cases stop before initialising, each for a different reason. An empty
        // sender number only brings a warning, so the last case still initialises once.
        for (auto const& c : std::vector<Case> {
                 { false, true, appId, sender, 0, "not supported" },
                 { true, false, appId, sender, 0, "[Push Notificatoni]Notifications are not available!" },
                 { true, true, "", sender, 0, "application id is missing" },
                 { true, true, appId, "", 1, "[Push Notificatoni]Warning: no sender number" },
             }) {
            // The profile is chosen before the flags are set, because push() asks for the current
            // device on each call.
            useProfile("android");
            push().setSupported(c.supported);
            push().setAvailable(c.available);
            // A new capture for each case keeps a line traced by an earlier one from satisfying
            // the check.
            rt::TraceCapture trace;
            NotificationManager::setup(c.id, c.number);
            EXPECT_EQ(initialisations(), c.initialisations) << c.line;
            EXPECT_TRUE(trace.contains(c.line)) << c.line;
            // The text matches both the line before initialising and the one after it, so a
            // stopped setup must have written neither.
            EXPECT_EQ(trace.contains("init OneSignal"), c.initialisations > 0) << c.line;
            // The event source exists even when setup stopped early, so callers can still attach
            // listeners.
            EXPECT_NE(NotificationManager::Notification_Event(), nullptr);
        }
    }

    TEST_F(NotificationManagerTest, theShippedSettingsGiveAnIdOf36CharactersAnd12Digits)
    {
        auto const data = folder(rt::FileRoot::Application) / "Data";
        std::filesystem::create_directories(data);
        // The real settings file is copied into the fixture's application folder, because the load
        // below uses a path relative to it.
        std::filesystem::copy_file(std::string(ZORV_SOURCE_ROOT) + "/Data/config.xml", data / "config.xml");
        Config config;
        config.load("Data/config.xml");
        NotificationManager::setupFromSettings(config);
        ASSERT_EQ(initialisations(), 1u);
        std::string const& id = push().initialisations()[0].applicationId;
        std::string const& number = push().initialisations()[0].senderNumber;
        // The length is asserted before the characters are indexed. Hyphens at 8, 13, 18 and 23
        // split the 36 characters into groups of 8, 4, 4, 4 and 12.
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t at : { 8, 13, 18, 23 })
            EXPECT_EQ(id[at], '-') << id;
        EXPECT_EQ(number.size(), 12u);
        EXPECT_TRUE(
            std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }));
        EXPECT_EQ(NotificationManager::ONESIGNAL_APP_ID(), id);
    }

}

}
