/*
 * Keeps values in a sealed file beside a key file and checks what others could read, and what
 * happens when either file is damaged. Each test opens the store on one temporary folder, often
 * several times, because loading, clearing leftovers and checking the key happen on opening.
 * Damaged data and an unusable key are treated differently: the first gives an empty store at
 * once, the second makes that opening fail and lets the next one succeed.
 */
#include "platform/io/ProtectedStore.h"
#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace rt {
namespace {

    namespace fs = std::filesystem;

    std::vector<std::uint8_t> bytesOf(std::string_view text) { return { text.begin(), text.end() }; }

    // Keep the needle ASCII: where char is signed, its bytes above 127 never equal the unsigned
    // bytes of the file.
    bool contains(std::vector<std::uint8_t> const& haystack, std::string_view needle)
    {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
    }

    class ProtectedStoreTest : public ::testing::Test {
    protected:
        // Each call loads a new store from the folder. The check is an EXPECT because ASSERT can
        // only be used in functions returning void. Tests that want to see a refusal call
        // ProtectedStore::open themselves.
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
        // Starts before the first store is opened, so the lines checked below cover writing as
        // well as reading back.
        TraceCapture trace;
        {
            auto store = open();
            ASSERT_TRUE(store->set("password", "s3cret-گذرواژه").isOk());
        }
        auto store = open();
        EXPECT_EQ(store->get("password"), Value("s3cret-گذرواژه"));
        // Goes through whatever lies in the folder, the key file included, instead of naming
        // files, so a leftover copy would be caught too.
        for (auto const& entry : fs::directory_iterator(m_folder.path())) {
            EXPECT_FALSE(contains(Files::read(entry.path()).value(), "s3cret")) << entry.path();
            struct stat status { };
            ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
            // 077 picks out the bits for group and others: mode 0600 leaves 0, while 0644 would
            // leave 044.
            EXPECT_EQ(status.st_mode & 077, 0u) << entry.path() << " is owner-only";
        }
        for (auto const& line : trace.lines())
            EXPECT_EQ(line.find("s3cret"), std::string::npos);
        ASSERT_TRUE(store->remove("password").isOk());
        // Opens a second store while the first still lives, so the removal must already be on
        // disk.
        EXPECT_FALSE(open()->has("password"));
    }

    TEST_F(ProtectedStoreTest, tamperedOrForeignDataOpensEmptyAndIsKeptAside)
    {
        ASSERT_TRUE(open()->set("password", "x").isOk());
        auto data = m_folder / "protected.store";
        auto bytes = Files::read(data).value();
        // Flips a single bit in the last byte. That is enough for the whole file to be refused,
        // with no partial values handed out.
        bytes.back() ^= 1;
        ASSERT_TRUE(Files::write(data, bytes).isOk());
        TraceCapture trace;
        auto store = open();
        EXPECT_FALSE(store->has("password"));
        EXPECT_TRUE(Files::exists(m_folder / "protected.store.unreadable-1"));
        EXPECT_FALSE(trace.lines().empty());

        // A second unreadable file is kept beside the first, under its own name.
        ASSERT_TRUE(store->set("password", "y").isOk());
        ASSERT_TRUE(Files::write(data, bytesOf("not sealed at all")).isOk());
        EXPECT_FALSE(open()->has("password"));
        EXPECT_EQ(
            Files::read(m_folder / "protected.store.unreadable-2").value(), bytesOf("not sealed at all"));
        EXPECT_TRUE(Files::exists(m_folder / "protected.store.unreadable-1"));
    }

    TEST_F(ProtectedStoreTest, anUnusableKeyFileIsReportedAndKeptAsideNeverReplacedOrFollowed)
    {
        auto key = m_folder / "protected.key";
        auto elsewhere = m_folder / "elsewhere.bin";
        struct Case {
            char const* kind;
            std::function<void()> make;
            char const* problem;
        };
        // Each case puts something wrong where the key belongs and names the part of the error
        // message that must describe it.
        Case const cases[] = {
            { "short", [&] { ASSERT_TRUE(Files::write(key, bytesOf("0123456789")).isOk()); },
                "has 10 bytes instead of 32" },
            { "long", [&] { ASSERT_TRUE(Files::write(key, std::vector<std::uint8_t>(33, 7)).isOk()); },
                "has 33 bytes instead of 32" },
            { "link",
                [&] {
                    ASSERT_TRUE(Files::write(elsewhere, std::vector<std::uint8_t>(32, 1)).isOk());
                    ::chmod(elsewhere.c_str(), 0644);
                    fs::create_symlink(elsewhere, key);
                },
                "is a symbolic link" },
            { "folder", [&] { fs::create_directory(key); }, "is not a regular file" },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(c.kind);
            // Starts every case from an empty folder: the key made at the end of the previous case
            // must go, and numbering of the files set aside must begin at 1 again.
            fs::remove_all(m_folder.path());
            fs::create_directories(m_folder.path());
            c.make();
            auto refused = ProtectedStore::open(m_folder.path());
            ASSERT_FALSE(refused.isOk());
            EXPECT_NE(refused.error().message.find(c.problem), std::string::npos) << refused.error().message;
            EXPECT_NE(refused.error().message.find("unusable"), std::string::npos);
            auto aside = m_folder / "protected.key.unusable-1";
            // symlink_status looks at the link itself, whereas plain exists() would follow it and
            // report on the target.
            EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(key))) << "never replaced in place";
            if (std::string_view(c.kind) == "link") {
                struct stat status { };
                ASSERT_EQ(::stat(elsewhere.c_str(), &status), 0);
                EXPECT_EQ(status.st_mode & 0777, 0644u) << "no chmod through the link";
                EXPECT_EQ(Files::read(elsewhere).value(), std::vector<std::uint8_t>(32, 1));
            }
            // Works because the refused opening moved the bad key away and left its name free.
            EXPECT_TRUE(open()->set("a", 1).isOk()) << "the next start makes a fresh key";
        }
    }

    TEST_F(ProtectedStoreTest, temporaryFilesOfAKilledWriteGoWhenTheStoreOpens)
    {
        ASSERT_TRUE(open()->set("a", 1).isOk());
        ASSERT_TRUE(Files::write(m_folder / "protected.store.tmp-Zz9y8X", bytesOf("half")).isOk());
        EXPECT_EQ(open()->get("a"), Value(1));
        EXPECT_FALSE(Files::exists(m_folder / "protected.store.tmp-Zz9y8X"));
    }

    TEST_F(ProtectedStoreTest, aKeyFileOpenToOthersIsMadeOwnerOnly)
    {
        (void)open();
        // The opening above made this key file, and its store is already destroyed, so the mode is
        // changed between two runs.
        auto key = m_folder / "protected.key";
        ::chmod(key.c_str(), 0644);
        ASSERT_TRUE(open()->set("a", 1).isOk());
        struct stat status { };
        ASSERT_EQ(::stat(key.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }

}
}
