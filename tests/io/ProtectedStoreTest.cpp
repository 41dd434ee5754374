#include "platform/io/ProtectedStore.h"
#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace rt {
namespace {

    namespace fs = std::filesystem;

    bool contains(std::vector<std::uint8_t> const& haystack, std::string_view needle)
    {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
    }

    class ProtectedStoreTest : public ::testing::Test {
    protected:
        std::unique_ptr<ProtectedStore> open()
        {
            auto store = ProtectedStore::open(m_folder.path());
            EXPECT_TRUE(store.isOk());
            return std::move(store).value();
        }

        test::TemporaryFolder m_folder;
    };

    TEST_F(ProtectedStoreTest, secretsSurviveARestartButNeverLieInTheClear)
    {
        TraceCapture trace;
        {
            auto store = open();
            ASSERT_TRUE(store->set("password", "s3cret-گذرواژه").isOk());
        }
        auto store = open();
        EXPECT_EQ(store->get("password"), Value("s3cret-گذرواژه"));
        for (auto const& entry : fs::directory_iterator(m_folder.path())) {
            EXPECT_FALSE(contains(Files::read(entry.path()).value(), "s3cret")) << entry.path();
            struct stat status { };
            ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 077, 0u) << entry.path() << " is owner-only";
        }
        for (auto const& line : trace.lines())
            EXPECT_EQ(line.find("s3cret"), std::string::npos);
        ASSERT_TRUE(store->remove("password").isOk());
        EXPECT_FALSE(open()->has("password"));
    }

    TEST_F(ProtectedStoreTest, tamperedOrForeignDataOpensEmptyAndIsKeptAside)
    {
        ASSERT_TRUE(open()->set("password", "x").isOk());
        auto data = m_folder / "protected.store";
        auto bytes = Files::read(data).value();
        bytes.back() ^= 1;
        ASSERT_TRUE(Files::write(data, bytes).isOk());
        TraceCapture trace;
        auto store = open();
        EXPECT_FALSE(store->has("password"));
        EXPECT_TRUE(Files::exists(m_folder / "protected.store.unreadable"));
        EXPECT_FALSE(trace.lines().empty());
    }

    TEST_F(ProtectedStoreTest, aKeyFileOpenToOthersIsMadeOwnerOnly)
    {
        (void)open();
        auto key = m_folder / "protected.key";
        ::chmod(key.c_str(), 0644);
        ASSERT_TRUE(open()->set("a", 1).isOk());
        struct stat status { };
        ASSERT_EQ(::stat(key.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }

}
}
