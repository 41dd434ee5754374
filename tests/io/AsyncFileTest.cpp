/*
 * Checks that AsyncFile does its reads and writes on later turns of the event loop and reports
 * them by events. Each test calls listen first, starts an operation, and then runs the virtual
 * loop until idle; before that, no event may have arrived. The recorder keeps the order of events,
 * while two further listeners keep the bytes and the error they carry.
 */
#include "platform/io/AsyncFile.h"
#include "platform/core/EventType.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/io/Files.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    class AsyncFileTest : public ::testing::Test {
    protected:
        void listen()
        {
            for (auto type : { EventType::Complete, EventType::Close, EventType::IoError })
                m_recorder.listen(*m_file, type);
            // The casts rely on AsyncFile sending a FileEvent for both of these types.
            m_listeners += m_file->addEventListener(EventType::Complete,
                [this](Event& event) { m_bytes = static_cast<FileEvent&>(event).bytes(); });
            m_listeners += m_file->addEventListener(EventType::IoError,
                [this](Event& event) { m_error = static_cast<FileEvent&>(event).error(); });
        }
        std::vector<std::string> const& events() const { return m_recorder.lines(); }

        // Members are destroyed in reverse order, so the listeners go before the fields they write
        // to, and the loop outlives the file that was given it.
        VirtualEventLoop m_loop;
        test::TemporaryFolder m_folder;
        std::shared_ptr<AsyncFile> m_file = std::make_shared<AsyncFile>(m_loop);
        Bytes m_bytes;
        FileError m_error;
        test::EventRecorder m_recorder;
        SubscriptionBag m_listeners;
    };

    TEST_F(AsyncFileTest, writeThenReadSendCompleteAndCloseOnALaterTurn)
    {
        listen();
        auto path = m_folder / "offlines/hpa.jpgQw2";
        ASSERT_TRUE(Files::makeFolder(path.parent_path()).isOk());
        m_file->write(path, Bytes { 1, 0, 2 });
        EXPECT_TRUE(events().empty());
        m_loop.runUntilIdle();
        EXPECT_EQ(events(), (std::vector<std::string> { "complete", "close" }));
        EXPECT_EQ(Files::read(path).value(), (Bytes { 1, 0, 2 }));

        // Cleared so that the second comparison sees the events of the read alone.
        m_recorder.clear();
        m_file->read(path);
        m_loop.runUntilIdle();
        EXPECT_EQ(events(), (std::vector<std::string> { "complete", "close" }));
        EXPECT_EQ(m_bytes, (Bytes { 1, 0, 2 }));
    }

    TEST_F(AsyncFileTest, failuresSendIoErrorAlone)
    {
        listen();
        m_file->read(m_folder / "absent");
        m_loop.runUntilIdle();
        EXPECT_EQ(events(), (std::vector<std::string> { "ioError" }));
        EXPECT_EQ(m_error.kind, FileErrorKind::NotFound);

        m_recorder.clear();
        // The parent folder is missing, and write does not create it; that is why the test above
        // makes its folder first.
        m_file->write(m_folder / "no/folder/x", Bytes { 1 });
        m_loop.runUntilIdle();
        EXPECT_EQ(events(), (std::vector<std::string> { "ioError" }));
    }

    TEST_F(AsyncFileTest, closeOrTheEndOfTheObjectDropsThePendingOperation)
    {
        listen();
        auto path = m_folder / "x";
        m_file->write(path, Bytes { 1 });
        m_file->close();
        m_loop.runUntilIdle();
        // Even the close event is absent: it follows a completed operation, not a call to close().
        EXPECT_TRUE(events().empty());
        EXPECT_FALSE(Files::exists(path));

        m_file->write(path, Bytes { 1 });
        // Drops the last reference the test holds while the write is still waiting. m_file is null
        // from here on.
        m_file.reset();
        m_loop.runUntilIdle();
        EXPECT_TRUE(events().empty());
    }

}
}
