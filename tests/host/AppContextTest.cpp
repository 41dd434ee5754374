/*
 * Checks that AppContext is reachable for exactly as long as a run lasts, and that state kept in
 * it by type ends with that run. The fixture starts a context for each test; endContext and
 * restart then end it early so that the effects can be seen.
 */
#include "tests/support/AppContextFixture.h"

#include "platform/io/HttpClient.h"

namespace app {
namespace {

    using AppContextTest = test::AppContextFixture;

    struct Counter {
        int count = 0;
    };

    // Notes, as it ends, whether the services are still there.
    struct EndingState {
        // Shared with the test, because the notes are read after this object is gone. It is null
        // until the test sets it, hence the check in the destructor.
        std::shared_ptr<std::vector<std::string>> notes;
        ~EndingState()
        {
            if (notes)
                notes->push_back(AppContext::exists() ? "context still there" : "context gone");
        }
    };

    TEST_F(AppContextTest, facadesReachTheContextOfTheRun)
    {
        EXPECT_TRUE(AppContext::exists());
        EXPECT_EQ(&AppContext::current(), &context());
        EXPECT_EQ(&AppContext::current().loop(), &m_loop);
        EXPECT_EQ(&AppContext::current().stage(), &stage());
        EXPECT_EQ(&AppContext::current().urlOpener(), &device().urlOpener());
        EXPECT_EQ(AppContext::current().profile().name(), "desktop");
        EXPECT_EQ(AppContext::current().roots().folder(rt::FileRoot::Storage), m_folder / "storage");
        endContext();
        EXPECT_FALSE(AppContext::exists());
    }

    TEST_F(AppContextTest, facadeStateLastsForOneRun)
    {
        context().facadeState<Counter>().count = 3;
        EXPECT_EQ(AppContext::current().facadeState<Counter>().count, 3);
        restart();
        // Asking for the state again after the restart creates a fresh Counter, so the 3 is gone.
        EXPECT_EQ(AppContext::current().facadeState<Counter>().count, 0) << "a new run starts clean";
    }

    TEST_F(AppContextTest, facadeStateEndsFirstWhileTheServicesStillRun)
    {
        auto notes = std::make_shared<std::vector<std::string>>();
        context().facadeState<EndingState>().notes = notes;
        endContext();
        EXPECT_EQ(*notes, (std::vector<std::string> { "context still there" }));
    }

}
}
