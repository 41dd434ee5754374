/*
 * Writes values through named stores, then opens the same folder with new objects to see what
 * really reached the disk. The format tests come first and turn values into text and back without
 * any file. The store tests share a temporary folder, and closing an inner block stands for ending
 * the program. Several of them plant damaged, leftover or blocking files by hand to see how
 * opening and flushing cope with a write that went wrong.
 */
#include "platform/core/Trace.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/LocalStores.h"
#include "platform/io/StoreFormat.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace rt {
namespace {

    namespace fs = std::filesystem;

    std::vector<std::uint8_t> bytesOf(std::string_view text) { return { text.begin(), text.end() }; }

    // Builds one object holding each kind of value these tests store, including ones plain JSON
    // has no form for, such as undefined, NaN, dates and bytes. Each call builds it anew, so tests
    // can compare a decoded copy against a second call.
    Value everyKind()
    {
        ValueObject tricky;
        // The length 16 is needed: a plain literal would end at the leading nul and give an empty
        // key. The keys z and a are set out of alphabetical order so that sorting them would show.
        tricky.set(std::string("\0starts with nul", 16), "kept");
        tricky.set("z", 1);
        tricky.set("a", 2);
        return Value::object({
            { "undefined", Value() },
            { "null", Value::null() },
            { "false", false },
            { "number", -12.75 },
            { "nan", std::nan("") },
            { "infinity", -INFINITY },
            { "text", "سلام \"quoted\"" },
            { "list", Value::list({ 1, "two", Value::list({}) }) },
            { "date", Date(1'600'000'000'123.0) },
            { "bytes", Bytes { 0, 255, 10 } },
            { "ordered", Value(tricky) },
        });
    }

    TEST(StoreFormat, everyKindReadsBackExactly)
    {
        ValueObject values;
        values.set("all", everyKind());
        auto decoded = StoreFormat::decode(StoreFormat::encode(values));
        ASSERT_TRUE(decoded);
        auto const& all = decoded->get("all");
        EXPECT_TRUE(all["undefined"].isUndefined());
        // Reading a missing key gives undefined too, so only has() proves that the undefined value
        // was itself stored.
        EXPECT_TRUE(all.asObject().has("undefined"));
        // NaN never equals itself as a number, so it is tested by kind and left out of the
        // equality loop below.
        EXPECT_TRUE(std::isnan(all["nan"].asNumber()));
        EXPECT_EQ(all["infinity"].asNumber(), -INFINITY);
        EXPECT_EQ(all["date"].asDate().time(), 1'600'000'000'123.0);
        EXPECT_EQ(all["bytes"].asBytes(), (Bytes { 0, 255, 10 }));
        // The keys are compared as a sequence, which checks their order: the nul key, then z, then
        // a.
        EXPECT_EQ(all["ordered"].asObject().keys(), everyKind()["ordered"].asObject().keys());
        for (auto key : { "null", "false", "number", "text", "list", "ordered" })
            EXPECT_EQ(all[key], everyKind()[key]) << key;
    }

    TEST(StoreFormat, textThatIsNoStoreIsRefused)
    {
        // Covers text that is cut off, valid JSON whose top level is not an object, and objects
        // marked by a key starting with nul: a date holding text instead of a number, and a mark
        // the format does not know.
        for (std::string_view bad : { "", "{", "[1]", "{\"a\":", "null", "{\"a\":{\"\\u0000date\":\"x\"}}",
                 "{\"a\":{\"\\u0000what\":1}}" })
            EXPECT_FALSE(StoreFormat::decode(bad)) << bad;
    }

    class LocalStoreTest : public ::testing::Test {
    protected:
        test::TemporaryFolder m_folder;
    };

    TEST_F(LocalStoreTest, valuesSurviveARestart)
    {
        {
            // This block must end before the folder is opened again, so that the second
            // LocalStores reads from disk and cannot reach the first one's memory.
            LocalStores stores(m_folder.path());
            auto store = stores.open("MyGlobalStorage");
            EXPECT_TRUE(store->get("missing").isUndefined());
            ASSERT_TRUE(store->write("flag", false).isOk());
            ASSERT_TRUE(store->write("all", everyKind()).isOk());
            // Changes memory only. Leaving the block destroys the store, and that must not write
            // the value either.
            store->set("unflushed", 1);
        }
        LocalStores stores(m_folder.path());
        auto store = stores.open("MyGlobalStorage");
        EXPECT_EQ(store->get("flag"), Value(false));
        EXPECT_EQ(store->get("all")["text"], everyKind()["text"]);
        EXPECT_FALSE(store->has("unflushed")) << "set() alone does not write";
    }

    TEST_F(LocalStoreTest, flushAllWritesOnlyStoresWithChanges)
    {
        {
            LocalStores stores(m_folder.path());
            stores.open("changed")->set("a", 1);
            ASSERT_TRUE(stores.open("removed")->write("b", 2).isOk());
            // A removal counts as a change: without the flush, b would still be in the file
            // written one line earlier.
            stores.open("removed")->remove("b");
            stores.open("clean");
            ASSERT_TRUE(stores.open("written")->write("c", 3).isOk());
            ASSERT_TRUE(stores.flushAll().isOk());
            EXPECT_FALSE(stores.open("changed")->hasUnwrittenChanges());
            // Opening a store creates no file, and flushing one without changes does not create it
            // either.
            EXPECT_FALSE(std::filesystem::exists(stores.fileOf("clean")));
        }
        LocalStores stores(m_folder.path());
        EXPECT_EQ(stores.open("changed")->get("a"), Value(1));
        EXPECT_FALSE(stores.open("removed")->has("b"));
        EXPECT_EQ(stores.open("written")->get("c"), Value(3));
    }

    TEST_F(LocalStoreTest, sameNameAndScopeShareOneStoreAndScopesAreApart)
    {
        LocalStores stores(m_folder.path());
        auto first = stores.open("versionControll");
        auto second = stores.open("versionControll");
        // Compares the handles themselves, so both names must lead to one object; that is why a
        // value set through one is seen through the other without a flush.
        EXPECT_EQ(first, second);
        first->set("value", "true");
        EXPECT_EQ(second->get("value"), Value("true"));

        // The same name under another scope is a separate store with its own values.
        auto appWide = stores.open("versionControll", "/");
        EXPECT_NE(appWide, first);
        EXPECT_TRUE(appWide->get("value").isUndefined());
        // If only the slash were escaped, a/b would become a%2Fb and share a file with the store
        // really named that; the percent sign has to be escaped as well.
        EXPECT_NE(stores.fileOf("a/b"), stores.fileOf("a%2Fb")) << "names cannot collide as file names";
        EXPECT_EQ(stores.fileOf("../../x").parent_path(), m_folder / "default")
            << "a name cannot leave the folder";
    }

    TEST_F(LocalStoreTest, namesTooLongForTheFileSystemStillStore)
    {
        std::string const longName(300, 'x');
        // Shares its first 300 characters with longName, so merely cutting names to a fixed length
        // would send both stores to one file.
        std::string const otherLongName = longName + "y";
        std::string const persianName = std::string(100, 'a')
            + "\u06A9\u0644\u06CC\u062F\u0647\u0627\u06CC \u0630\u062E\u06CC\u0631\u0647";
        {
            LocalStores stores(m_folder.path());
            for (auto const& name : { longName, otherLongName, persianName }) {
                // File systems commonly allow 255 bytes per name. Staying within 210 leaves room
                // for endings added to the store's file, such as .tmp-AbC123 or .corrupt-1.
                EXPECT_LE(stores.fileOf(name).filename().string().size(), 210u) << name;
                ASSERT_TRUE(stores.open(name)->write("value", Value(name)).isOk()) << name;
                // Uses the long name as the scope this time, since a scope needs a place in the
                // file system just as a name does.
                ASSERT_TRUE(stores.open("x", name)->write("value", Value(name)).isOk()) << name;
            }
            EXPECT_NE(stores.fileOf(longName), stores.fileOf(otherLongName));
            EXPECT_EQ(stores.fileOf("short").filename(), "short.store");
        }
        LocalStores stores(m_folder.path());
        for (auto const& name : { longName, otherLongName, persianName }) {
            EXPECT_EQ(stores.open(name)->get("value"), Value(name));
            EXPECT_EQ(stores.open("x", name)->get("value"), Value(name));
        }
    }

    TEST_F(LocalStoreTest, temporaryFilesOfAKilledWriteGoWhenTheFolderIsOpened)
    {
        {
            LocalStores stores(m_folder.path());
            ASSERT_TRUE(stores.open("kept")->write("a", 1).isOk());
        }
        auto folder = m_folder / "default";
        // Has the shape of a staged write: the store's file name, then .tmp- and a random ending.
        // The second file has .tmp- too but no .store before it, so it belongs to someone else and
        // must stay.
        ASSERT_TRUE(Files::write(folder / "kept.store.tmp-AbC123", bytesOf("half")).isOk());
        ASSERT_TRUE(Files::write(folder / "notes.tmp-1", bytesOf("not ours")).isOk());
        LocalStores stores(m_folder.path());
        // Checked before any store is opened, so building LocalStores is what does the clearing.
        EXPECT_FALSE(Files::exists(folder / "kept.store.tmp-AbC123"));
        EXPECT_TRUE(Files::exists(folder / "notes.tmp-1"));
        EXPECT_EQ(stores.open("kept")->get("a"), Value(1));
    }

    TEST_F(LocalStoreTest, aCorruptFileOpensEmptyAndIsKeptAside)
    {
        LocalStores stores(m_folder.path());
        auto file = stores.fileOf("favourites");
        // Nothing has been written through a store yet, so the folder has to be made before a file
        // can be planted in it.
        fs::create_directories(file.parent_path());
        auto good = StoreFormat::encode(Value::object({ { "a", 1 }, { "b", "long text" } }).asObject());
        // One text stops in the middle of a string; the other is nine bytes starting with a nul,
        // which the explicit length keeps.
        for (auto broken : { std::string("{\"a\":1,\"b\":\"lo"), std::string("\x00\x01garbage", 9) }) {
            ASSERT_TRUE(Files::write(file, bytesOf(broken)).isOk());
            TraceCapture trace;
            // Built directly on the file, so each pass loads from disk instead of getting a store
            // that LocalStores already holds.
            LocalStore store(file, "favourites");
            EXPECT_TRUE(store.values().isEmpty());
            EXPECT_TRUE(trace.contains("corrupt"));
            EXPECT_FALSE(Files::exists(file));
            // The damaged file was moved away, so its name is free for a new one. The second pass
            // overwrites that new file with garbage and forces a second copy aside.
            ASSERT_TRUE(store.write("a", 2).isOk());
        }
        // Adds the ending to a copy of the path with +=, which puts in no separator. Copies are
        // numbered upwards, so the second damaged file does not replace the first.
        EXPECT_EQ(
            Files::read(fs::path(file) += ".corrupt-1").value(), bytesOf(std::string("{\"a\":1,\"b\":\"lo")));
        EXPECT_EQ(Files::read(fs::path(file) += ".corrupt-2").value().size(), 9u);
        EXPECT_EQ(LocalStore(file, "favourites").get("a"), Value(2));
        (void)good;
    }

    TEST_F(LocalStoreTest, aCrashBeforeTheRenameLeavesTheOldValues)
    {
        LocalStores stores(m_folder.path());
        auto store = stores.open("myIdCode");
        ASSERT_TRUE(store->write("value", "old").isOk());
        auto file = store->file();
        // The block runs in a child process. _exit() skips destructors, so the staged file is
        // neither renamed into place nor tidied up, as in a crash. Exit code 0 shows that staging
        // itself worked, so the old value is not kept merely because nothing was written.
        EXPECT_EXIT(
            {
                auto text = StoreFormat::encode(Value::object({ { "value", "new" } }).asObject());
                auto staged = AtomicFile::stage(file, bytesOf(text));
                ::_exit(staged.isOk() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(LocalStore(file, "myIdCode").get("value"), Value("old"));
    }

    TEST_F(LocalStoreTest, aFailedFlushIsReportedAndKeepsTheValueInMemory)
    {
        LocalStores stores(m_folder.path());
        auto store = stores.open("lastMusicState");
        store->set("value", "on");
        // A folder where the file belongs makes the final rename fail.
        fs::create_directories(store->file() / "blocker");
        auto written = store->flush();
        ASSERT_FALSE(written.isOk());
        // The message names the store, so a failed flush can be traced to it.
        EXPECT_NE(written.error().message.find("lastMusicState"), std::string::npos);
        EXPECT_EQ(store->get("value"), Value("on"));
        // The single entry left is the blocking folder itself; a staged file that was not removed
        // would make two.
        EXPECT_EQ(Files::list(store->file().parent_path()).value().size(), 1u)
            << "no temporary file is left behind";
    }

}
}
