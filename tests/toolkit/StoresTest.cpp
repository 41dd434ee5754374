/*
 * Checks what saved values, single texts and files look like during a run and after the next
 * start. The fixture supplies folders and stores for each test, and restart() ends the run and
 * opens a new one over the same files, which separates what reached the disk from what was only in
 * memory. Store tests therefore check a value before and after a restart. File tests work directly
 * in the storage folder and look at results, callbacks and traces.
 */
#include "tests/support/AppContextFixture.h"

#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/toolkit/FileManager.h"
#include "src/toolkit/dataManager/GlobalStorage.h"
#include "src/toolkit/save/MultiSaveString.h"

#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <fstream>

namespace app {
namespace {

    using StoresTest = test::AppContextFixture;

    // Creates the parent folders first, since opening the stream would otherwise fail without a
    // word. Existing content is replaced, and binary mode keeps the bytes as given, which the
    // corrupt store contents need.
    void writeText(std::filesystem::path const& file, std::string_view text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    TEST_F(StoresTest, globalValuesSurviveARestart)
    {
        EXPECT_TRUE(GlobalStorage::load("ranked_id_2").isNull());
        ASSERT_TRUE(GlobalStorage::save("ranked_id_2", false));
        EXPECT_EQ(GlobalStorage::load("ranked_id_2"), rt::Value(false)) << "false is a value, not null";
        // Flush::Later leaves the value in memory. The save that follows flushes the whole store
        // and so writes this one too, while the last one below has no such successor and depends
        // on the end of the run.
        ASSERT_TRUE(GlobalStorage::save("carried", "x", Flush::Later));
        ASSERT_TRUE(GlobalStorage::save("id_whatch_duration", 42));
        ASSERT_TRUE(GlobalStorage::save("lost", "y", Flush::Later));

        restart();
        EXPECT_EQ(GlobalStorage::load("ranked_id_2"), rt::Value(false));
        EXPECT_EQ(GlobalStorage::load("id_whatch_duration"), rt::Value(42));
        EXPECT_EQ(GlobalStorage::load("carried"), rt::Value("x")) << "the next flush took it along";
        EXPECT_EQ(GlobalStorage::load("lost"), rt::Value("y")) << "the end of the run wrote it";
    }

    TEST_F(StoresTest, deleteForgetsOnlyInMemoryAndClearWritesNull)
    {
        ASSERT_TRUE(GlobalStorage::save("a", 1));
        ASSERT_TRUE(GlobalStorage::save("b", 2));
        GlobalStorage::Delete("a");
        EXPECT_TRUE(GlobalStorage::load("a").isNull());
        auto file = stores().fileOf(GlobalStorage::storeName, "/");
        // A second store object opened on the same file reads what is on disk, not what the
        // running store holds. The old value is still there, which shows that Delete changed
        // memory alone.
        EXPECT_NE(rt::LocalStore(file, "copy").get("a"), rt::Value()) << "Delete does not write at once";
        restart();
        EXPECT_TRUE(GlobalStorage::load("a").isNull()) << "the end of the run writes it";

        GlobalStorage storage;
        // Clear works on an instance, unlike the static calls around it. After the restart the key
        // must still read as null, so the change has reached the file.
        ASSERT_TRUE(storage.Clear("b"));
        restart();
        EXPECT_TRUE(GlobalStorage::load("b").isNull());
    }

    TEST_F(StoresTest, objectsTravelAsJsonText)
    {
        auto row = std::make_shared<GetListFileContentResult>();
        row->IdCase = 7;
        row->Parking = "true";
        ASSERT_TRUE(GlobalStorage::saveObject("row", rt::Value(row)));
        ASSERT_TRUE(GlobalStorage::saveObject("numbers", rt::Value::list({ 1, 2.7, -1, "5" })));
        restart();

        // Reading the raw value shows the form on disk: after a restart the entry is text, and
        // loadObject has to turn it back into fields.
        EXPECT_TRUE(GlobalStorage::load("row").isText());
        auto back = GlobalStorage::loadObject("row", std::make_shared<GetListFileContentResult>());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->IdCase, 7);
        EXPECT_EQ(back->Parking, "true");
        // A missing key gives a null pointer, not the blank instance passed in, so callers can
        // tell an absent row from an empty one.
        EXPECT_EQ(
            GlobalStorage::loadObject("missing", std::make_shared<GetListFileContentResult>()), nullptr);

        // Each entry becomes an unsigned 32-bit number: 2.7 is cut to 2, -1 wraps round to
        // 4294967295, which is 2 to the power of 32 less 1, and the text "5" is read as 5.
        EXPECT_EQ(
            GlobalStorage::loadObject2("numbers"), (std::vector<std::uint32_t> { 1, 2, 4294967295u, 5 }));
        // A missing list is an empty result, distinct from a list without entries.
        EXPECT_FALSE(GlobalStorage::loadObject2("missing"));
    }

    TEST_F(StoresTest, aCorruptStoreOpensEmptyAndTakesTheNextWrite)
    {
        // The two kinds of store are both damaged, one with broken JSON and one with stray bytes.
        // This happens before the restart so that the next run opens the damaged files.
        writeText(stores().fileOf(GlobalStorage::storeName, "/"), "{\"not\": a store");
        writeText(stores().fileOf("moshaver"), "\x01\x02garbage");
        restart();

        EXPECT_TRUE(GlobalStorage::load("ranked_id_2").isNull());
        ASSERT_TRUE(GlobalStorage::save("ranked_id_2", true));
        MultiSaveString advisor;
        advisor.setup("moshaver");
        EXPECT_EQ(advisor.value(), "");
        // Writing after the failed read must replace the damaged file; the second restart proves
        // that it can be read again.
        advisor.setValue("yes");

        restart();
        EXPECT_EQ(GlobalStorage::load("ranked_id_2"), rt::Value(true));
        MultiSaveString again;
        again.setup("moshaver");
        EXPECT_EQ(again.value(), "yes");
    }

    TEST_F(StoresTest, singleTextStoresAreSharedByName)
    {
        MultiSaveString first;
        MultiSaveString second;
        // Two objects set up with one name must work on one store, so a value written through the
        // first shows in the second without another setup.
        first.setup("oxwklcbUyehfuv_6.3.0");
        second.setup("oxwklcbUyehfuv_6.3.0");
        EXPECT_EQ(first.value(), "");
        first.setValue("true");
        EXPECT_EQ(second.value(), "true") << "same store, seen at once";

        MultiSaveString other;
        other.setup("username");
        EXPECT_EQ(other.value(), "");
        other.setValue("ali");
        // Calling setup again moves the object to the other store. The value "ali" stays behind in
        // "username", as the check after the restart shows.
        other.setup("oxwklcbUyehfuv_6.3.0");
        EXPECT_EQ(other.value(), "true") << "one instance switches between stores";

        restart();
        MultiSaveString afterRestart;
        afterRestart.setup("username");
        EXPECT_EQ(afterRestart.value(), "ali");
        afterRestart.Clear();
        EXPECT_EQ(afterRestart.value(), "");
        afterRestart.setup("oxwklcbUyehfuv_6.3.0");
        // Delete empties the value for this run at once, just as Clear does above; the restart
        // below then checks both on disk.
        afterRestart.Delete();
        EXPECT_EQ(afterRestart.value(), "");
        restart();
        MultiSaveString last;
        last.setup("username");
        EXPECT_EQ(last.value(), "");
        last.setup("oxwklcbUyehfuv_6.3.0");
        EXPECT_EQ(last.value(), "") << "the end of the run wrote the Delete";
    }

    TEST_F(StoresTest, aFailedSingleTextWriteKeepsTheValueForTheRun)
    {
        MultiSaveString text;
        text.setup("moshaver");
        // The store is opened first and its folder removed afterwards. A plain file then takes the
        // folder's path, so no file can be created below it and the write has to fail.
        std::filesystem::remove_all(storesFolder());
        writeText(storesFolder(), "a file where the folder should be");
        rt::TraceCapture capture;
        text.setValue("kept");
        // The value is held in memory even though the write failed; the trace is what tells of the
        // failure.
        EXPECT_EQ(text.value(), "kept");
        EXPECT_TRUE(capture.contains("could not write"));
    }

    using FileManagerTest = test::AppContextFixture;

    rt::Bytes bytesOf(std::string_view text) { return { text.begin(), text.end() }; }

    TEST_F(FileManagerTest, seveFileReplacesTheWholeFileAtomically)
    {
        auto const file = folder(rt::FileRoot::Storage) / "page.xml";
        int saved = 0;
        // Success is reported twice, by an empty error text and by the callback, so a caller may
        // rely on either one.
        EXPECT_EQ(FileManager::seveFile(file, bytesOf("a long first content"), [&saved] { ++saved; }), "");
        // The second content is shorter on purpose: overwriting in place without cutting the file
        // would leave the end of the first one.
        EXPECT_EQ(FileManager::seveFile(file, bytesOf("short"), [&saved] { ++saved; }), "");
        EXPECT_EQ(saved, 2);
        auto loaded = FileManager::loadFile(file);
        // The result has two layers. The outer one tells whether reading worked and the inner one
        // whether there was a file, so both are checked before the bytes are used.
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(loaded.value());
        EXPECT_EQ(*loaded.value(), bytesOf("short")) << "no tail of the old content";
        // The folder was holding only this file, so counting its entries finds a leftover under
        // whatever name.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
            << "no temporary file left";
    }

    TEST_F(FileManagerTest, aFailedSaveReportsAndKeepsTheOldFile)
    {
        auto const missingFolder = folder(rt::FileRoot::Storage) / "no" / "such" / "folder.bin";
        bool called = false;
        // Missing parent folders aren't created; the save returns an error text and leaves the
        // callback alone.
        EXPECT_NE(FileManager::seveFile(missingFolder, bytesOf("x"), [&called] { called = true; }), "");
        EXPECT_FALSE(called);

        // A folder standing where the file should go cannot be replaced: the old content stays.
        auto const blocked = folder(rt::FileRoot::Storage) / "blocked";
        std::filesystem::create_directories(blocked / "inside");
        // With a file inside, the folder can't be removed as an empty one could, and the file's
        // content shows whether the failed save touched anything.
        writeText(blocked / "inside" / "old.txt", "old");
        EXPECT_NE(FileManager::seveFile(blocked, bytesOf("new"), [&called] { called = true; }), "");
        EXPECT_FALSE(called);
        auto old = FileManager::loadFile(blocked / "inside" / "old.txt");
        ASSERT_TRUE(old && old.value());
        EXPECT_EQ(*old.value(), bytesOf("old"));
    }

    TEST_F(FileManagerTest, loadFileTellsMissingFromEmpty)
    {
        rt::TraceCapture capture;
        auto missing = FileManager::loadFile(folder(rt::FileRoot::Storage) / "missing");
        ASSERT_TRUE(missing);
        // A missing file counts as a successful look with nothing found, plus a trace; an empty
        // file below gives a byte list of length 0.
        EXPECT_FALSE(missing.value());
        EXPECT_TRUE(capture.contains("File not found"));

        writeText(folder(rt::FileRoot::Storage) / "empty", "");
        auto empty = FileManager::loadFile(folder(rt::FileRoot::Storage) / "empty");
        ASSERT_TRUE(empty && empty.value());
        EXPECT_TRUE(empty.value()->empty());

        // Here the outer result is false, because the path exists but reading it fails.
        EXPECT_FALSE(FileManager::loadFile(folder(rt::FileRoot::Storage))) << "a folder cannot be read";
    }

    TEST_F(FileManagerTest, deleteAllFilesRemovesTheTree)
    {
        auto const root = folder(rt::FileRoot::Storage) / "offlines";
        writeText(root / "a.jpg", "a");
        writeText(root / "deep" / "er" / "b.jpg", "b");
        FileManager::deleteAllFiles(root);
        EXPECT_FALSE(std::filesystem::exists(root));

        rt::TraceCapture capture;
        // The tree is already gone, so the second call finds nothing to remove and only leaves a
        // trace.
        FileManager::deleteAllFiles(root);
        EXPECT_TRUE(capture.contains(" dosn't exist"));
    }

}
}
