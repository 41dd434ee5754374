/*
 * Runs the download cache against a local test server and checks the events it sends, the files it
 * leaves and the entries in its two stores. One store maps a URL to a local file and the other
 * holds the time it was saved; a copy without a time, or with one that is too old, is delivered
 * and then fetched again. Tests register a route, load through a Watched object and run the loop
 * until the events arrive. The loop's clock moves only when a test advances it, so retries and
 * ages can be checked to the millisecond, and request counts show whether the network was used.
 */
#include "tests/support/AppContextFixture.h"

#include "src/toolkit/netManager/urlSaver/URLSaver.h"
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"

#include "platform/core/Trace.h"
#include "platform/io/LocalStore.h"

#include "tests/support/TestServer.h"

#include <fstream>

namespace app {
namespace {

    namespace fs = std::filesystem;

    // A file that can't be opened reads as empty text, so a comparison with expected content fails
    // instead of throwing.
    std::string readText(fs::path const& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // Lets a test plant files in folders that the cache hasn't created yet.
    void writeText(fs::path const& file, std::string_view text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A cache object with everything it sends recorded.
    struct Watched {
        explicit Watched(URLSaverDelivery delivery = URLSaverDelivery::BytesAndURL)
            : saver(std::make_shared<URLSaver>(delivery))
        {
            for (char const* type :
                { URLSaverEvent::LOADING, URLSaverEvent::LOAD_COMPLETE, URLSaverEvent::NO_INTERNET }) {
                // The handler captures this, so a Watched must stay where it was built and not be
                // copied or moved while it listens. Events are stored as copies, since the
                // reference is only valid during the call. The cast holds because the three types
                // listened for are sent as URLSaverEvent.
                subscriptions.push_back(saver->addEventListener(type,
                    [this](rt::Event& event) { events.push_back(static_cast<URLSaverEvent&>(event)); }));
            }
        }
        // Filters out progress and keeps the order of arrival, so index 0 is the first delivery
        // and index 1 the refreshed one after a stale copy.
        std::vector<URLSaverEvent> completes() const
        {
            std::vector<URLSaverEvent> found;
            std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                [](auto const& event) { return event.type() == URLSaverEvent::LOAD_COMPLETE; });
            return found;
        }
        std::string completedText(std::size_t index = 0) const
        {
            auto const done = completes();
            // A marker in place of empty text keeps a missing delivery, or one without bytes,
            // apart from a file that is really empty.
            if (index >= done.size() || !done[index].loadedBytes)
                return "(none)";
            return { done[index].loadedBytes->begin(), done[index].loadedBytes->end() };
        }

        std::shared_ptr<URLSaver> saver;
        std::vector<URLSaverEvent> events;
        // Declared last and so destroyed first, while the event list that the handlers write to
        // still exists.
        std::vector<rt::Subscription> subscriptions;
    };

    class URLSaverTest : public test::AppContextFixture {
    protected:
        // Ends the app context while m_server is still alive. Members are destroyed after this
        // body, so without the call the server would go first and leave running transfers without
        // their other end.
        ~URLSaverTest() override { endContext(); }

        bool waitForCompletes(Watched const& watched, std::size_t count = 1)
        {
            // Waits for at least this many completions. A test that needs an exact number has to
            // check the size itself, after settling if a late one could follow.
            return runUntil([&] { return watched.completes().size() >= count; });
        }
        // Lets every transfer and posted step finish without moving the clock.
        void settle()
        {
            // Network work is waited for first, because its end may post further steps, which the
            // next line then runs. Retries wait for the clock and stay pending. A failed assertion
            // here leaves only this helper; the calling test goes on.
            ASSERT_TRUE(runUntil([this] { return !http().hasPendingWork(); }));
            m_loop.runUntilIdle();
        }
        // Opens the stores by the cache's own names, so tests can read the entries and also plant
        // or remove them to set up a stale or foreign copy.
        std::shared_ptr<rt::LocalStore> mapStore() { return stores().open(URLSaver::mapStoreName, "/"); }
        std::shared_ptr<rt::LocalStore> timeStore() { return stores().open(URLSaver::timeStoreName, "/"); }
        fs::path offlines() const { return folder(rt::FileRoot::Storage) / "offlines"; }
        static fs::path fileOf(URLSaverEvent const& event)
        {
            // An address that is no file URL gives an empty path, which then fails the comparison
            // in the test.
            return rt::FileRoots::fromFileUrl(event.offlineTarget).value_or(fs::path());
        }

        rt::test::TestServer m_server;
    };

    TEST(URLSaverNames, followTheCachesNamingRule)
    {
        std::string const longPath(150, 'x');
        struct Case {
            std::string url;
            std::optional<std::string> extension;
            std::optional<std::string> fileName;
            std::string name;
        };
        // The name is built from what follows the scheme: slashes, colons and equals signs are
        // dropped, a question mark becomes Q, and backslashes count as slashes. Long names keep
        // their last 100 characters, here 92 of the 150 x and the 8 of tail.jpg. An extension is
        // added only if the name doesn't end in it yet, and a given file name replaces the part
        // made from the URL.
        std::vector<Case> const cases = {
            { "http://h/p/a.jpg?w=2", {}, {}, "hpa.jpgQw2" },
            { "http:\\\\h\\p\\a.jpg", {}, {}, "hpa.jpg" },
            { "noslash.png", {}, {}, "noslash.png" },
            { "http://h/" + longPath + "/tail.jpg", {}, {}, longPath.substr(58) + "tail.jpg" },
            { "http://h/doc", ".pdf", {}, "hdoc.pdf" },
            { "http://h/doc.pdf", ".pdf", {}, "hdoc.pdf" },
            { "http://h/doc", ".pdf", "mine", "mine.pdf" },
            { "http://h/a:b=c", {}, {}, "habc" },
        };
        for (auto const& [url, extension, fileName, name] : cases)
            EXPECT_EQ(URLSaver::localFileName(url, extension, fileName), name) << url;
    }

    TEST_F(URLSaverTest, firstDownloadThenTheLocalCopyWithoutNetwork)
    {
        m_server.route("/p/a.jpg", { .body = std::string(40'000, 'j'), .contentType = "image/jpeg" });
        std::string const url = m_server.url("/p/a.jpg?w=2");
        Watched first;
        // False means that no copy is at hand yet; the result arrives later through the events.
        EXPECT_FALSE(first.saver->load(url));
        ASSERT_TRUE(waitForCompletes(first));
        auto const done = first.completes().at(0);
        EXPECT_EQ(done.precent, 1);
        EXPECT_EQ(first.completedText(), std::string(40'000, 'j'));
        EXPECT_EQ(fileOf(done).parent_path(), offlines());
        EXPECT_EQ(fileOf(done).filename(), URLSaver::localFileName(url, {}, {}));
        EXPECT_EQ(readText(fileOf(done)), std::string(40'000, 'j'));
        // A body of 40,000 bytes with a known length must give at least one progress event, and
        // the fraction has to stay between 0 and 1.
        EXPECT_EQ(first.events.front().type(), URLSaverEvent::LOADING) << "progress comes before the end";
        for (auto const& event : first.events)
            EXPECT_TRUE(event.precent >= 0 && event.precent <= 1);

        // The restart drops what was held in memory, so the second load must find the copy through
        // the stores on disk.
        restart();
        Watched again;
        EXPECT_TRUE(again.saver->load(url));
        ASSERT_TRUE(waitForCompletes(again));
        EXPECT_EQ(again.completes().at(0).offlineTarget, done.offlineTarget);
        EXPECT_EQ(again.completedText(), std::string(40'000, 'j'));
        // Still one request, the one from the first run. The single completion checked below also
        // shows that a fresh copy isn't delivered a second time.
        EXPECT_EQ(m_server.requestCount(), 1u) << "the copy serves without the network";
        EXPECT_EQ(again.completes().size(), 1u);
    }

    TEST_F(URLSaverTest, progressWithoutATotalSizeReportsNoFraction)
    {
        m_server.route("/chunked.jpg", { .body = std::string(20'000, 'c'), .announceLength = false });
        Watched watched;
        watched.saver->load(m_server.url("/chunked.jpg"));
        ASSERT_TRUE(waitForCompletes(watched));
        // Guarantees at least one event before the completion; otherwise the loop below, which
        // leaves out the last event, would check nothing.
        ASSERT_GE(watched.events.size(), 2u);
        for (std::size_t i = 0; i + 1 < watched.events.size(); ++i) {
            EXPECT_EQ(watched.events[i].type(), URLSaverEvent::LOADING);
            // Without an announced length there is nothing to divide by, so the fraction stays 0
            // while bytes arrive.
            EXPECT_EQ(watched.events[i].precent, 0);
        }
        EXPECT_EQ(watched.completedText(), std::string(20'000, 'c'));
    }

    TEST_F(URLSaverTest, anObjectForTheLocalURLCarriesNoBytes)
    {
        m_server.route("/a.png", { .body = "png" });
        Watched watched(URLSaverDelivery::OfflineURLOnly);
        watched.saver->load(m_server.url("/a.png"));
        ASSERT_TRUE(waitForCompletes(watched));
        // In this mode the event names the local file but has no bytes, so a listener must check
        // the pointer before using it.
        EXPECT_EQ(watched.completes()[0].loadedBytes, nullptr);
        EXPECT_EQ(readText(fileOf(watched.completes()[0])), "png");
    }

    TEST_F(URLSaverTest, anAnswerThatIsNoImageIsStillJustBytes)
    {
        m_server.route("/photo.jpg", { .body = "<html>not found</html>", .contentType = "text/html" });
        Watched watched;
        watched.saver->load(m_server.url("/photo.jpg"));
        ASSERT_TRUE(waitForCompletes(watched));
        // Neither the .jpg in the address nor the content type is compared with the body. The
        // cache stores and delivers what came, and judging the content is left to the listener.
        EXPECT_EQ(watched.completedText(), "<html>not found</html>");
    }

    TEST_F(URLSaverTest, theEmptyURLGivesFalseAndNothingElse)
    {
        Watched watched;
        rt::TraceCapture capture;
        EXPECT_FALSE(watched.saver->load(""));
        m_loop.runUntilIdle();
        // Empty input starts no download and sends no event, so a caller learns of it from the
        // returned false alone.
        EXPECT_TRUE(watched.events.empty());
        EXPECT_TRUE(capture.contains("Requested Url is ''. are you serius??"));
    }

    TEST_F(URLSaverTest, localPathsAreReadOnlyInsideTheAppsFolders)
    {
        // One file is planted in each of the app's four folders, so every root has a case that
        // must be delivered.
        writeText(folder(rt::FileRoot::Application) / "Data" / "image" / "waterMark1.png", "mark");
        writeText(folder(rt::FileRoot::Storage) / "saved.jpg", "saved");
        writeText(folder(rt::FileRoot::Documents) / "doc.pdf", "doc");
        writeText(folder(rt::FileRoot::Temporary) / "news-1.jpg", "written");
        // This file exists beside the app's folders, so a refusal of its full path comes from its
        // place and not from a missing file.
        writeText(m_folder / "outside.txt", "secret");
        struct Case {
            std::string address;
            std::optional<std::string> delivered;
        };
        // Addresses come as relative paths, full paths and file URLs, and each form is tried
        // inside and outside the folders. Relative ones start at the application folder, so the
        // two with dots climb out of it. A scheme the cache doesn't load is refused as well.
        std::vector<Case> const cases = {
            { "Data/image/waterMark1.png", "mark" },
            { (folder(rt::FileRoot::Storage) / "saved.jpg").string(), "saved" },
            { rt::FileRoots::toFileUrl(folder(rt::FileRoot::Storage) / "saved.jpg"), "saved" },
            { (folder(rt::FileRoot::Documents) / "doc.pdf").string(), "doc" },
            { rt::FileRoots::toFileUrl(folder(rt::FileRoot::Temporary) / "news-1.jpg"), "written" },
            { "Data/image/missing.png", std::nullopt },
            { "../outside.txt", std::nullopt },
            { "Data/../../outside.txt", std::nullopt },
            { (m_folder / "outside.txt").string(), std::nullopt },
            { rt::FileRoots::toFileUrl(m_folder / "outside.txt"), std::nullopt },
            { "/etc/passwd", std::nullopt },
            { "ftp://example.com/x", std::nullopt },
        };
        for (auto const& [address, delivered] : cases) {
            Watched watched;
            // For local paths the returned value already tells the outcome: true goes with exactly
            // one completion, false with no event at all.
            EXPECT_EQ(watched.saver->load(address), delivered.has_value()) << address;
            m_loop.runUntilIdle();
            if (delivered) {
                ASSERT_EQ(watched.completes().size(), 1u) << address;
                EXPECT_EQ(watched.completedText(), *delivered) << address;
            } else {
                EXPECT_TRUE(watched.events.empty()) << address;
            }
        }
        // Local files are read in place. Mapping them would let the clean-up by age or a delete
        // call reach files the cache never downloaded.
        EXPECT_TRUE(mapStore()->values().isEmpty()) << "local paths leave the stores alone";
        EXPECT_EQ(m_server.requestCount(), 0u);
    }

    TEST_F(URLSaverTest, aStaleCopyIsDeliveredAndThenRefreshed)
    {
        std::string const url = m_server.url("/news/1.jpg");
        fs::path const old = offlines() / "old.jpg";
        writeText(old, "OLD");
        mapStore()->set(url, rt::FileRoots::toFileUrl(old)); // mapped without a time: stale
        m_server.route("/news/1.jpg", { .body = "NEW" });

        Watched watched;
        // True, because a copy exists even though it is stale. The listener then gets two
        // completions, first the old bytes and then the fresh ones, and must cope with both.
        EXPECT_TRUE(watched.saver->load(url));
        ASSERT_TRUE(waitForCompletes(watched, 2));
        EXPECT_EQ(watched.completedText(0), "OLD");
        EXPECT_EQ(watched.completedText(1), "NEW");
        auto const refreshed = fileOf(watched.completes()[1]);
        EXPECT_EQ(readText(refreshed), "NEW");
        // The clock stands still during the download, so the saved time can be compared exactly.
        EXPECT_EQ(timeStore()->get(url), rt::Value(m_loop.wallClock()));

        // A copy saved before the acceptable date is stale as well.
        Watched later;
        // The copy's time equals the current clock, and the accepted date is 1 millisecond later,
        // just enough to make it too old.
        EXPECT_TRUE(later.saver->load(url, rt::Date(m_loop.wallClock() + 1)));
        ASSERT_TRUE(waitForCompletes(later, 2));
        EXPECT_EQ(m_server.requestCount(), 2u);

        // Sets the limit for the class, so a load that passes no date of its own is held to it too
        // and fetches a third time.
        URLSaver::activateDateControll(rt::Date(m_loop.wallClock() + 1));
        Watched classLevel;
        EXPECT_TRUE(classLevel.saver->load(url));
        ASSERT_TRUE(waitForCompletes(classLevel, 2));
        EXPECT_EQ(m_server.requestCount(), 3u);
    }

    TEST_F(URLSaverTest, aFirstDownloadThatFailsIsRetriedEveryTenSeconds)
    {
        // An empty body counts as a failure just like status 500, so both must lead to the same
        // retries.
        for (rt::test::Reply const& failing :
            { rt::test::Reply { .status = 500 }, rt::test::Reply { .body = "" } }) {
            m_server.route("/a.jpg", failing);
            Watched watched;
            // The server's count runs on through both rounds, so the checks compare against the
            // number at the start of each.
            std::size_t const before = m_server.requestCount();
            EXPECT_FALSE(watched.saver->load(m_server.url("/a.jpg")));
            settle();
            EXPECT_TRUE(watched.completes().empty());
            // One millisecond before the delay is over there must still be one request; the last
            // millisecond below sets off the second.
            m_loop.advance(URLSaver::retryDelayMs - 1);
            settle();
            EXPECT_EQ(m_server.requestCount(), before + 1);
            m_loop.advance(1);
            settle();
            EXPECT_EQ(m_server.requestCount(), before + 2) << "status " << failing.status;

            // The retry asks the same address again, so changing the route is enough to let the
            // next attempt succeed and end the series.
            m_server.route("/a.jpg", { .body = "at last" });
            m_loop.advance(URLSaver::retryDelayMs);
            ASSERT_TRUE(waitForCompletes(watched));
            EXPECT_EQ(watched.completedText(), "at last");
            // Removes the copy and its entries. Otherwise the second round would find a copy at
            // hand and wouldn't be a first download.
            ASSERT_TRUE(URLSaver::deletFileIfExists(m_server.url("/a.jpg")));
        }
    }

    TEST_F(URLSaverTest, aFailureWithACopyAtHandDeliversTheCopy)
    {
        m_server.route("/a.jpg", { .body = "first" });
        Watched first;
        first.saver->load(m_server.url("/a.jpg"));
        ASSERT_TRUE(waitForCompletes(first));

        // A stale copy: the update fails and the copy stands.
        timeStore()->remove(m_server.url("/a.jpg"));
        m_server.route("/a.jpg", { .status = 503 });
        Watched stale;
        EXPECT_TRUE(stale.saver->load(m_server.url("/a.jpg")));
        settle();
        // Twice the delay would be enough for a retry to show up. There is none, since the
        // listener already has a usable copy.
        m_loop.advance(URLSaver::retryDelayMs * 2);
        settle();
        ASSERT_EQ(stale.completes().size(), 1u);
        EXPECT_EQ(stale.completedText(), "first");
        EXPECT_EQ(m_server.requestCount(), 2u) << "a failed update is not repeated";

        // A first download fails after another cache object has saved the file meanwhile.
        std::string const other = m_server.url("/other.jpg");
        m_server.route("/other.jpg", { .status = 500 });
        Watched late;
        EXPECT_FALSE(late.saver->load(other));
        // The loop isn't run between the load and these lines, so the file and its entry are in
        // place when the failure is handled. The cache then looks in the map again and delivers
        // what it finds instead of waiting for a retry.
        writeText(offlines() / "saved-by-another", "theirs");
        mapStore()->set(other, rt::FileRoots::toFileUrl(offlines() / "saved-by-another"));
        ASSERT_TRUE(waitForCompletes(late));
        EXPECT_EQ(late.completedText(), "theirs");
    }

    TEST_F(URLSaverTest, canselLeavesNoLateEvent)
    {
        m_server.route(
            "/slow.jpg", { .body = std::string(1000, 's'), .delivery = rt::test::Delivery::StallMidway });
        Watched watched;
        watched.saver->load(m_server.url("/slow.jpg"));
        // Cancelling must hit a transfer that is under way, so the test waits until the server has
        // seen the request.
        ASSERT_TRUE(runUntil([&] { return m_server.requestCount() == 1; }));
        watched.saver->cansel();
        // Lets the stalled answer go on after the cancel; a transfer still listening would now
        // complete and be recorded.
        m_server.release();
        settle();
        m_loop.advance(URLSaver::retryDelayMs * 3);
        settle();
        EXPECT_TRUE(watched.completes().empty());

        m_server.route("/down.jpg", { .status = 500 });
        Watched retrying;
        retrying.saver->load(m_server.url("/down.jpg"));
        // Settling brings the failed load to the point where only its retry is waiting, which is
        // the state the cancel has to clear.
        settle();
        retrying.saver->cansel();
        m_loop.advance(URLSaver::retryDelayMs * 3);
        settle();
        // One request came from the slow load and one from the failed one; a retry would have made
        // it 3.
        EXPECT_EQ(m_server.requestCount(), 2u) << "the pending retry is cleared";

        m_server.route("/ok.jpg", { .body = "ok" });
        Watched dropped;
        dropped.saver->load(m_server.url("/ok.jpg"));
        // The listener's records outlive the cache object, so an event sent on its behalf after
        // this line would show up in them.
        dropped.saver.reset(); // a holder that drops the object mid-load
        settle();
        EXPECT_TRUE(dropped.events.empty());
    }

    TEST_F(URLSaverTest, deletFileIfExistsForgetsTheCopy)
    {
        m_server.route("/a.jpg", { .body = "a" });
        std::string const url = m_server.url("/a.jpg");
        Watched watched;
        watched.saver->load(url);
        ASSERT_TRUE(waitForCompletes(watched));
        fs::path const file = fileOf(watched.completes()[0]);

        EXPECT_TRUE(watched.saver->deletFileIfExists(url));
        EXPECT_FALSE(fs::exists(file));
        // The entries have to be gone from both stores on disk as well, not just from the running
        // ones; a leftover would point to a deleted file.
        restart();
        EXPECT_TRUE(mapStore()->get(url).isUndefined());
        EXPECT_TRUE(timeStore()->get(url).isUndefined());

        rt::TraceCapture capture;
        // The second call finds no entry, answers false and leaves a trace instead of failing.
        EXPECT_FALSE(URLSaver::deletFileIfExists(url));
        EXPECT_TRUE(capture.contains("i can not find your image"));
    }

    TEST_F(URLSaverTest, aVanishedCopyIsDownloadedAgain)
    {
        m_server.route("/a.jpg", { .body = "a" });
        std::string const url = m_server.url("/a.jpg");
        Watched first;
        first.saver->load(url);
        ASSERT_TRUE(waitForCompletes(first));
        // Removes the file behind the cache's back, so the stores go on naming a copy that isn't
        // there.
        fs::remove(fileOf(first.completes()[0]));

        Watched again(URLSaverDelivery::OfflineURLOnly);
        rt::TraceCapture capture;
        // Answers true because the map still has an entry. The missing file is noticed on the way
        // and leads to a download, so a single completion follows, for the new file.
        EXPECT_TRUE(again.saver->load(url));
        ASSERT_TRUE(waitForCompletes(again));
        EXPECT_TRUE(capture.contains("Offline url is not exists : "));
        EXPECT_TRUE(capture.contains("So I have to download it again from " + url));
        EXPECT_EQ(m_server.requestCount(), 2u);
        EXPECT_EQ(readText(fileOf(again.completes()[0])), "a");
    }

    // Dropping slashes gives both addresses the same made name, so the second download has to pick
    // another one. Without that it would overwrite the first file, and one URL would deliver the
    // other's content.
    TEST_F(URLSaverTest, differentURLsNeverShareAFile)
    {
        m_server.route("/a/b", { .body = "with a slash" });
        m_server.route("/ab", { .body = "without" });
        Watched slash;
        slash.saver->load(m_server.url("/a/b"));
        ASSERT_TRUE(waitForCompletes(slash));
        Watched plain;
        plain.saver->load(m_server.url("/ab"));
        ASSERT_TRUE(waitForCompletes(plain));
        EXPECT_NE(slash.completes()[0].offlineTarget, plain.completes()[0].offlineTarget);
        EXPECT_EQ(fileOf(plain.completes()[0]).parent_path(), offlines());

        // Loading both again shows that each map entry points to its own file and that the later
        // download left the earlier one whole.
        Watched slashAgain;
        EXPECT_TRUE(slashAgain.saver->load(m_server.url("/a/b")));
        Watched plainAgain;
        EXPECT_TRUE(plainAgain.saver->load(m_server.url("/ab")));
        ASSERT_TRUE(waitForCompletes(slashAgain) && waitForCompletes(plainAgain));
        EXPECT_EQ(slashAgain.completedText(), "with a slash");
        EXPECT_EQ(plainAgain.completedText(), "without");
    }

    TEST_F(URLSaverTest, madeNamesStayOneFileInsideTheFolder)
    {
        m_server.route("/doc", { .body = "%PDF" });
        m_server.route("/x", { .body = "x" });
        struct Case {
            std::string url;
            std::optional<std::string> extension;
            std::optional<std::string> fileName;
            fs::path folder;
        };
        // The different queries make each address new to the cache, while one route answers them
        // all. The given names are ones that would mean a folder, be empty or contain separators.
        // The last case shows that a PDF goes to the documents folder, with the extension in
        // capitals.
        std::vector<Case> const cases = {
            { m_server.url("/x?1"), std::nullopt, "..", offlines() },
            { m_server.url("/x?2"), std::nullopt, ".", offlines() },
            { m_server.url("/x?3"), std::nullopt, "", offlines() },
            { m_server.url("/x?4"), std::nullopt, "../../escape", offlines() },
            { m_server.url("/x?5"), std::nullopt, "a\\..\\b", offlines() },
            { m_server.url("/doc"), ".PDF", std::nullopt, folder(rt::FileRoot::Documents) / "offlines" },
        };
        for (auto const& [url, extension, fileName, expectedFolder] : cases) {
            Watched watched;
            watched.saver->load(url, std::nullopt, extension, fileName);
            ASSERT_TRUE(waitForCompletes(watched)) << url;
            fs::path const file = fileOf(watched.completes()[0]);
            // Comparing the direct parent catches a name that climbs out of the folder as well as
            // one that makes a folder below it.
            EXPECT_EQ(file.parent_path(), expectedFolder) << url;
            auto const name = file.filename().string();
            EXPECT_TRUE(name != "" && name != "." && name != "..") << url;
            EXPECT_TRUE(fs::is_regular_file(file)) << url;
        }
    }

    TEST_F(URLSaverTest, deleteDatasOlderThanDropsOnlyOlderCopies)
    {
        m_server.route("/old.jpg", { .body = "old" });
        m_server.route("/new.jpg", { .body = "new" });
        Watched old;
        old.saver->load(m_server.url("/old.jpg"));
        ASSERT_TRUE(waitForCompletes(old));
        // A minute passes on each side of the limit, so the first copy is clearly older and the
        // second clearly newer, and neither time falls on the limit itself.
        m_loop.advance(60'000);
        double const between = m_loop.wallClock();
        m_loop.advance(60'000);
        Watched fresh;
        fresh.saver->load(m_server.url("/new.jpg"));
        ASSERT_TRUE(waitForCompletes(fresh));

        URLSaver::deleteDatasOlderThan(rt::Date(between));
        EXPECT_TRUE(mapStore()->get(m_server.url("/old.jpg")).isUndefined());
        // The file must go together with its entry; a file without one could no longer be found
        // through the map and would stay behind.
        EXPECT_FALSE(fs::exists(fileOf(old.completes()[0])));
        EXPECT_TRUE(mapStore()->get(m_server.url("/new.jpg")).isText());
    }

}
}
