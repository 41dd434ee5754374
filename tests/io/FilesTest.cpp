/*
 * Checks the file layer on a real temporary folder: FileRoots turns relative paths and URLs into
 * paths that stay inside a root, Files works on whole files and folders, and AtomicFile stages
 * content beside its target before renaming it. Most failures are checked by their FileErrorKind
 * as well as by the refusal. Each test has its own TemporaryFolder, so the roots made by makeRoots
 * never touch a real folder of the user.
 */
#include "platform/io/Files.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FileRoots.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace rt {
namespace {

    namespace fs = std::filesystem;

    std::vector<std::uint8_t> bytesOf(std::string_view text) { return { text.begin(), text.end() }; }

    class FilesTest : public ::testing::Test {
    protected:
        // Builds a new FileRoots on the same folders each time, so calling it twice in a test
        // stands for two runs of the program.
        FileRoots makeRoots()
        {
            return FileRoots({ .application = m_folder / "app",
                .storage = m_folder / "storage",
                .documents = m_folder / "documents",
                .temporaryBase = m_folder / "tmp" });
        }

        test::TemporaryFolder m_folder;
    };

    TEST_F(FilesTest, resolvesInsideTheRootAndRefusesPathsThatLeaveIt)
    {
        auto roots = makeRoots();
        struct Case {
            std::string_view relative;
            bool isAccepted;
            std::string_view expected;
        };
        // The path is judged after its dots are worked out, so "a/../b" is accepted.
        // "../storage/x" is refused although it would end up inside the root again, and "storage2"
        // shows that sharing the first letters of the root's name is not enough. An absolute path
        // matters because fs::path's / operator lets it replace the left side.
        for (auto [relative, isAccepted, expected] : {
                 Case { "DB/saves2", true, "storage/DB/saves2" },
                 Case { "a/../b", true, "storage/b" },
                 Case { "./offlines/x.jpg", true, "storage/offlines/x.jpg" },
                 Case { "", true, "storage" },
                 Case { "..", false, "" },
                 Case { "a/../../storage2/x", false, "" },
                 Case { "../storage/x", false, "" },
                 Case { "/etc/passwd", false, "" },
             }) {
            auto resolved = roots.resolve(FileRoot::Storage, relative);
            // Stops the test on a mismatch, since the lines below take value() or error()
            // according to the expected answer.
            ASSERT_EQ(resolved.isOk(), isAccepted) << relative;
            if (isAccepted)
                EXPECT_EQ(resolved.value(), (m_folder / fs::path(expected)).lexically_normal()) << relative;
            else
                EXPECT_EQ(resolved.error().kind, FileErrorKind::OutsideRoot);
        }
        // The application root can be resolved for reading, but asking to write there is an error
        // of its own kind.
        EXPECT_EQ(
            roots.resolveForWriting(FileRoot::Application, "Data/x").error().kind, FileErrorKind::ReadOnly);
        EXPECT_TRUE(roots.resolveForWriting(FileRoot::Documents, "x").isOk());
        EXPECT_EQ(roots.rootOf(m_folder / "documents/a/b"), FileRoot::Documents);
        EXPECT_EQ(roots.rootOf(m_folder / "elsewhere"), std::nullopt);
    }

    TEST_F(FilesTest, pathsWithNulBytesOrLinksOutOfTheRootAreRefused)
    {
        auto roots = makeRoots();
        fs::create_directories(m_folder / "elsewhere");
        fs::create_directories(m_folder / "storage/DB");
        fs::create_symlink(m_folder / "elsewhere", m_folder / "storage/out");
        fs::create_symlink(m_folder / "storage/DB", m_folder / "storage/in");
        // The link is relative to storage/DB, so it leads to elsewhere/secret, which does not
        // exist. A link out of the root must be refused even when its target is missing.
        fs::create_symlink("../../elsewhere/secret", m_folder / "storage/DB/secret");
        using namespace std::string_view_literals;
        struct Case {
            std::string_view relative;
            bool isAccepted;
        };
        // The sv suffix keeps the NUL inside the view; without it "..\0" would be cut to "..".
        // System calls stop at a NUL too, so they would act on another path than the one that was
        // checked. The last two cases show that links within the root and paths not yet created
        // stay allowed.
        for (auto [relative, isAccepted] : {
                 Case { "..\0"sv, false },
                 Case { "a\0/../../x"sv, false },
                 Case { "x\0"sv, false },
                 Case { "out", false },
                 Case { "out/x", false },
                 Case { "DB/secret", false },
                 Case { "in/x", true },
                 Case { "DB/new/file", true },
             }) {
            auto resolved = roots.resolve(FileRoot::Storage, relative);
            EXPECT_EQ(resolved.isOk(), isAccepted) << relative;
            EXPECT_EQ(roots.resolveForWriting(FileRoot::Storage, relative).isOk(), isAccepted) << relative;
            if (!isAccepted) {
                EXPECT_EQ(resolved.error().kind, FileErrorKind::OutsideRoot) << relative;
            }
        }
        // Refused paths never reach a removal: every root is left as it was.
        EXPECT_FALSE(roots.resolve(FileRoot::Documents, "..\0"sv).isOk());
        EXPECT_TRUE(fs::is_directory(roots.folder(FileRoot::Storage)));
        EXPECT_TRUE(fs::is_directory(roots.folder(FileRoot::Documents)));
        EXPECT_EQ(FileRoots::fromFileUrl("file:///tmp/x\0y"sv), std::nullopt);
    }

    TEST_F(FilesTest, temporaryFolderIsFreshForEveryRun)
    {
        fs::path leftover;
        {
            auto roots = makeRoots();
            leftover = roots.folder(FileRoot::Temporary) / "left.txt";
            ASSERT_TRUE(Files::write(leftover, bytesOf("x")).isOk());
        }
        // Made while no FileRoots exists, so its removal must be the work of the next makeRoots,
        // which clears what other runs left behind.
        fs::create_directories(m_folder / "tmp/run-old");
        auto roots = makeRoots();
        EXPECT_FALSE(Files::exists(leftover));
        EXPECT_FALSE(Files::exists(m_folder / "tmp/run-old"));
        EXPECT_TRUE(fs::is_directory(roots.folder(FileRoot::Temporary)));
        EXPECT_TRUE(fs::is_directory(roots.folder(FileRoot::Storage)));
    }

    TEST_F(FilesTest, fileUrlsRoundTripAndRefuseOtherForms)
    {
        // The space, #, ?, % and the non-ASCII letters all need escaping, or the URL would be
        // split or decoded differently on the way back.
        fs::path path = m_folder / "offlines/a b#?%/خانه.jpg";
        auto url = FileRoots::toFileUrl(path);
        // rfind with position 0 tests for a prefix. The third slash is the start of the absolute
        // path, after an empty host.
        EXPECT_EQ(url.rfind("file:///", 0), 0u);
        EXPECT_EQ(url.find(' '), std::string::npos);
        EXPECT_EQ(FileRoots::fromFileUrl(url), path);
        EXPECT_EQ(FileRoots::fromFileUrl("file://localhost/tmp/x"), fs::path("/tmp/x"));
        // In turn: another scheme, another host, a cut escape, an escape that is not hexadecimal,
        // an escaped NUL, and a bare path.
        for (std::string_view bad :
            { "http://h/x", "file://otherhost/x", "file:///a%2", "file:///a%zz", "file:///a%00b", "/tmp/x" })
            EXPECT_EQ(FileRoots::fromFileUrl(bad), std::nullopt) << bad;
    }

    TEST_F(FilesTest, wholeFileOperations)
    {
        auto file = m_folder / "a.bin";
        EXPECT_EQ(Files::read(file).error().kind, FileErrorKind::NotFound);
        ASSERT_TRUE(Files::write(file, bytesOf("long old content")).isOk());
        // Shorter than the 16 bytes it replaces, so any leftover of the old content would show.
        ASSERT_TRUE(Files::write(file, bytesOf("new")).isOk());
        EXPECT_EQ(Files::read(file).value(), bytesOf("new")) << "no tail of the old content";
        EXPECT_EQ(Files::list(m_folder.path()).value().size(), 1u)
            << "replacing leaves no second file behind";
        EXPECT_EQ(Files::size(file).value(), 3u);
        ASSERT_TRUE(Files::write(m_folder / "empty", {}).isOk());
        EXPECT_TRUE(Files::read(m_folder / "empty").value().empty());
        EXPECT_FALSE(Files::write(m_folder / "missing/folder/x", bytesOf("x")).isOk());

        auto copy = m_folder / "b.bin";
        ASSERT_TRUE(Files::copy(file, copy, CopyMode::KeepExisting).isOk());
        ASSERT_TRUE(Files::write(file, bytesOf("newer")).isOk());
        // The source has changed since the first copy, so the next line can tell a refused copy
        // from one that went through.
        EXPECT_EQ(Files::copy(file, copy, CopyMode::KeepExisting).error().kind, FileErrorKind::AlreadyExists);
        EXPECT_EQ(Files::read(copy).value(), bytesOf("new"));
        ASSERT_TRUE(Files::copy(file, copy, CopyMode::Overwrite).isOk());
        EXPECT_EQ(Files::read(copy).value(), bytesOf("newer"));
        EXPECT_FALSE(Files::copy(m_folder / "absent", copy, CopyMode::Overwrite).isOk());
        EXPECT_EQ(Files::read(copy).value(), bytesOf("newer")) << "a failed copy leaves the target";

        ASSERT_TRUE(Files::remove(copy).isOk());
        EXPECT_FALSE(Files::exists(copy));
        EXPECT_EQ(Files::remove(copy).error().kind, FileErrorKind::NotFound);
    }

    TEST_F(FilesTest, foldersAreMadeListedAndDeleted)
    {
        auto folder = m_folder / "offlines/deep";
        ASSERT_TRUE(Files::makeFolder(folder).isOk());
        ASSERT_TRUE(Files::makeFolder(folder).isOk()) << "making an existing folder is fine";
        ASSERT_TRUE(Files::write(folder / "b.txt", bytesOf("bb")).isOk());
        ASSERT_TRUE(Files::write(folder / "a.txt", bytesOf("a")).isOk());
        ASSERT_TRUE(Files::makeFolder(folder / "sub").isOk());
        auto listed = Files::list(folder);
        ASSERT_TRUE(listed.isOk());
        ASSERT_EQ(listed.value().size(), 3u);
        // b.txt was written first, so finding a.txt here shows that the listing is sorted by name.
        EXPECT_EQ(listed.value()[0].path.filename(), "a.txt");
        EXPECT_EQ(listed.value()[1].size, 2u);
        EXPECT_TRUE(listed.value()[2].isFolder);
        // Only removeFolder takes a folder, and it deletes the contents along with it.
        EXPECT_FALSE(Files::remove(folder).isOk()) << "remove is for files";
        ASSERT_TRUE(Files::removeFolder(m_folder / "offlines").isOk());
        EXPECT_FALSE(Files::exists(m_folder / "offlines"));
        EXPECT_EQ(Files::removeFolder(m_folder / "offlines").error().kind, FileErrorKind::NotFound);
        EXPECT_FALSE(Files::list(m_folder / "offlines").isOk());
    }

    // Leaving through _exit skips destructors, so the staged file is not cleaned up as it is in
    // the next test. The exit code of 0 tells the parent that staging really succeeded; otherwise
    // finding the old content would prove nothing.
    TEST_F(FilesTest, crashBetweenTemporaryWriteAndRenameLeavesTheOldFile)
    {
        auto file = m_folder / "store.json";
        ASSERT_TRUE(Files::write(file, bytesOf("old")).isOk());
        // The child process dies after staging, before the rename, as a crash would.
        EXPECT_EXIT(
            {
                auto staged = AtomicFile::stage(file, bytesOf("new value"));
                ::_exit(staged.isOk() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(Files::read(file).value(), bytesOf("old"));
        ASSERT_TRUE(Files::write(file, bytesOf("newest")).isOk())
            << "a leftover temporary file does not block writes";
        EXPECT_EQ(Files::read(file).value(), bytesOf("newest"));
    }

    TEST_F(FilesTest, uncommittedStagingIsRemovedAndModesAreKept)
    {
        auto file = m_folder / "key";
        // Kept outside the block, because the path is needed after the staged object has been
        // destroyed.
        fs::path temporary;
        {
            auto staged = AtomicFile::stage(file, bytesOf("k"), AtomicFile::secret);
            ASSERT_TRUE(staged.isOk());
            temporary = staged.value().temporaryPath();
            EXPECT_TRUE(Files::exists(temporary));
        }
        // Destroying a staged file without committing it removes the temporary file and never
        // creates the target.
        EXPECT_FALSE(Files::exists(temporary));
        EXPECT_FALSE(Files::exists(file));
        ASSERT_TRUE(AtomicFile::write(file, bytesOf("k"), AtomicFile::secret).isOk());
        // The struct keyword is needed because the function stat hides the type of the same name.
        struct stat status { };
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read
        // and write and gives others nothing.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }

}
}
