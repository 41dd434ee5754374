/*
 * Creates temporary files below a set of folder roots and checks their place, name, size and mode
 * on disk. The second test passes name parts that would lead out of the temporary folder and
 * expects an error instead of a file.
 */
#include "platform/io/TemporaryFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace rt {
namespace {

    TEST(TemporaryFiles, eachFileIsNewEmptyPrivateAndInTheTemporaryFolder)
    {
        test::TemporaryFolder folder;
        FileRoots roots({ .application = folder / "app",
            .storage = folder / "storage",
            .documents = folder / "documents",
            .temporaryBase = folder / "tmp" });
        std::set<std::filesystem::path> made;
        // Repeats with the same prefix and extension, so only the part made up in between can tell
        // the files apart; a name given twice would leave the set with fewer than 20.
        for (int i = 0; i < 20; ++i) {
            auto file = TemporaryFiles::create(roots, "video_", ".mp4");
            ASSERT_TRUE(file) << file.error().message;
            EXPECT_EQ(file.value().parent_path(), roots.folder(FileRoot::Temporary));
            EXPECT_EQ(file.value().extension(), ".mp4");
            EXPECT_TRUE(file.value().filename().string().starts_with("video_"));
            EXPECT_EQ(std::filesystem::file_size(file.value()), 0u);
            struct stat status { };
            ASSERT_EQ(::stat(file.value().c_str(), &status), 0);
            // Compares all the permission bits: the owner may read and write, and nobody else may
            // do anything.
            EXPECT_EQ(status.st_mode & 0777, 0600u);
            made.insert(file.value());
        }
        EXPECT_EQ(made.size(), 20u);
    }

    TEST(TemporaryFiles, aPrefixOrExtensionNamingAFolderIsRefused)
    {
        test::TemporaryFolder folder;
        FileRoots roots({ .application = folder / "app",
            .storage = folder / "storage",
            .documents = folder / "documents",
            .temporaryBase = folder / "tmp" });
        // Joined to the folder as they stand, both would climb out of it through the dots, one
        // from the prefix and one from the extension.
        EXPECT_FALSE(TemporaryFiles::create(roots, "../x", ""));
        EXPECT_FALSE(TemporaryFiles::create(roots, "x", "/../../y"));
    }

}
}
