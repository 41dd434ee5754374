/*
 * Checks which links and local files may be handed to the desktop's opener, and how they are
 * handed over. RecordingUrlOpener keeps the addresses that pass, so the rules can be checked
 * without starting a program. XdgUrlOpener does start one, and its tests put a small script in its
 * place that records the arguments it receives. Web, phone, mail and store links go through
 * open(), while local files have their own entry, openLocalFile(), which also needs the permitted
 * folders and the expected kind. A refusal must leave nothing recorded.
 */
#include "platform/core/Trace.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/XdgUrlOpener.h"
#include "platform/io/FileRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace rt {
namespace {

    TEST(UrlOpener, allowListPassesWebPhoneMailAndStoreLinksOnly)
    {
        struct Case {
            char const* url;
            bool allowed;
        };
        // The scheme is matched without regard to case, and something usable must follow it: a
        // host for web links, a number for tel. Spaces and line breaks are refused. Mail links may
        // carry a subject and body but no attachment field, also when it is capitalised or hidden
        // as %61ttach. Direction controls such as U+202E are refused raw or percent-encoded
        // because they change how an address reads, while ordinary Persian letters pass. A raw
        // backslash is refused since some readers take it for a slash and see another host; %5C is
        // plain data.
        const Case cases[] = {
            { "https://www.aparat.com/zorvane", true },
            { "HTTP://example.org/a?b=c", true },
            { "tel:+982188776655", true },
            { "mailto:info@example.org", true },
            { "market://details?id=ir.zorvane.melk", true },
            { "file:///etc/passwd", false },
            { "javascript:alert(1)", false },
            { "ftp://example.org/x", false },
            { "sms:123", false },
            { "/usr/bin/xterm", false },
            { "--help", false },
            { "https:", false },
            { "https:///path-only", false },
            { "http://", false },
            { "tel:", false },
            { "https://example.org/a b", false },
            { "https://example.org/\n--x", false },
            { "", false },
            { "mailto:a@example.org?subject=hi&body=x", true },
            { "mailto:a@example.org?attach=/etc/passwd", false },
            { "mailto:a@example.org?subject=x&Attachment=~/.ssh/id_rsa", false },
            { "mailto:a@example.org?subject=x&%61ttach=/home", false },
            { "https://example.org/\xE2\x80\xAEgpj.exe", false },
            { "https://example.org/%E2%80%AEgpj.exe", false },
            { "https://example.org/%E2%81%A6x", false },
            { "https://example.org/\u062E\u0627\u0646\u0647", true },
            { "https://example.org\\@evil.example/", false },
            { "http:\\\\evil.example\\x", false },
            { "https://example.org/a%5Cb", true },
        };
        for (auto const& testCase : cases) {
            // A fresh opener and trace for each case keep an earlier result from satisfying a
            // later check. The returned result, the recorded list and the trace must all agree.
            RecordingUrlOpener opener;
            TraceCapture capture;
            auto outcome = opener.open(testCase.url);
            EXPECT_EQ(outcome.isOk(), testCase.allowed) << testCase.url;
            EXPECT_EQ(opener.opened().size(), testCase.allowed ? 1u : 0u) << testCase.url;
            EXPECT_EQ(capture.contains("URL not opened"), !testCase.allowed) << testCase.url;
        }
    }

    TEST(UrlOpener, overlongUrlIsRefused)
    {
        RecordingUrlOpener opener;
        // The address has 20 + 9000 = 9020 characters and is otherwise well formed, so only its
        // length can be the reason for the refusal.
        EXPECT_FALSE(opener.open("https://example.org/" + std::string(9000, 'a')));
        EXPECT_TRUE(opener.opened().empty());
    }

    TEST(XdgUrlOpener, urlIsOneArgumentOfTheOpenerProgram)
    {
        XdgUrlOpener opener;
        // In a shell the semicolon would end the command and start rm. As one element of the
        // argument list it stays part of the address.
        auto arguments = opener.argumentsFor("https://example.org/?q=1;rm");
        EXPECT_EQ(arguments, (std::vector<std::string> { "xdg-open", "https://example.org/?q=1;rm" }));
    }

    class XdgUrlOpenerProcess : public testing::Test {
    protected:
        void SetUp() override
        {
            m_folder = std::filesystem::temp_directory_path() / ("zorv-opener-" + std::to_string(getpid()));
            std::filesystem::create_directories(m_folder);
            m_program = m_folder / "fake-opener";
            // The script writes its argument count and then each argument, every one followed by a
            // bar, into a file beside it. An address split in two would show up as a different
            // count.
            std::ofstream script(m_program);
            script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << (m_folder / "arguments").string()
                   << "\"\n";
            // Closed before it is run, because buffered text would be missing from the file and
            // the system can refuse to execute a file still open for writing.
            script.close();
            // A file made by a stream has no execute permission, so it is added here.
            std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
        }
        void TearDown() override { std::filesystem::remove_all(m_folder); }

        // Gives an empty string if the script has not written its file, so a program that was not
        // run fails the comparison.
        std::string recordedArguments() const
        {
            std::ifstream input(m_folder / "arguments");
            std::stringstream content;
            content << input.rdbuf();
            return content.str();
        }

        std::filesystem::path m_folder;
        std::filesystem::path m_program;
    };

    TEST_F(XdgUrlOpenerProcess, noShellReadsTheUrl)
    {
        XdgUrlOpener opener(m_program.string());
        // Raw spaces would be refused by the address rules, so ${IFS} stands in for them: a shell
        // would expand it to a separator and run the touch commands.
        std::string url = "https://example.org/?a=$(touch${IFS}pwned)&b=`id`;touch${IFS}pwned2";
        ASSERT_TRUE(opener.open(url));
        // The script runs in another process, so its file may be read only after the child has
        // ended.
        opener.reapChildren(ChildWait::All);
        EXPECT_EQ(recordedArguments(), "1|" + url + "|");
        // Looks in the working directory as well as in the fixture folder, the two places where an
        // executed touch could have left its file.
        EXPECT_FALSE(std::filesystem::exists("pwned"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "pwned"));
    }

    TEST_F(XdgUrlOpenerProcess, missingProgramIsReportedNotFaked)
    {
        // Failing to start the program must come back from open() itself, with the program's name
        // in the error, instead of counting as success once a child process exists.
        XdgUrlOpener opener((m_folder / "no-such-opener").string());
        TraceCapture capture;
        auto outcome = opener.open("https://example.org/");
        ASSERT_FALSE(outcome);
        EXPECT_NE(outcome.error().find("no-such-opener"), std::string::npos);
        EXPECT_TRUE(capture.contains("URL not opened"));
    }

}
}

#include "tests/support/TemporaryFolder.h"

namespace rt {
namespace {

    // Creates the parent folders on the way, so the first write into the cache also makes the
    // cache folder.
    void write(std::filesystem::path const& file, std::string_view bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Local files go out only from the given folders and only when they are what their name says.
    TEST(UrlOpener, localFilesPassOnlyFromTheCacheAndOnlyAsWhatTheyAre)
    {
        test::TemporaryFolder folder;
        auto cache = folder / "offlines";
        write(cache / "plan.pdf", "%PDF-1.4\n...");
        // The length is given because the text starts with zero bytes, where a plain C string
        // would end: 4 size bytes, "ftyp" and "mp42" make 12. The literal is split because the f
        // of "ftyp" is a hex digit and would be read as part of the \x18 escape.
        write(cache / "tour.mp4",
            std::string("\0\0\0\x18"
                        "ftypmp42",
                12));
        write(cache / "tour.flv", "FLV\x01\x05");
        // The three files from here on each break one half of the rule: a PDF name on a script,
        // PDF bytes under a launcher name, and a video name on plain text.
        write(cache / "fake.pdf", "#!/bin/sh\necho run");
        write(cache / "plan.desktop", "%PDF-1.4 but a launcher name");
        write(cache / "text.mp4", "no container here");
        write(folder / "outside.pdf", "%PDF-1.4");
        // The link sits in the cache while its target does not, so the place has to be judged
        // after links are resolved.
        std::filesystem::create_symlink(folder / "outside.pdf", cache / "link.pdf");

        struct Case {
            std::filesystem::path file;
            LocalFileKind kind;
            bool passes;
        };
        // Name, content and requested kind must agree, and the real location must be inside the
        // cache. A genuine video asked for as a PDF fails, as do a path that climbs out with "..",
        // a missing file and the cache folder itself.
        for (auto const& [file, kind, passes] : std::vector<Case> {
                 { cache / "plan.pdf", LocalFileKind::Pdf, true },
                 { cache / "tour.mp4", LocalFileKind::Video, true },
                 { cache / "tour.flv", LocalFileKind::Video, true },
                 { cache / "tour.mp4", LocalFileKind::Pdf, false },
                 { cache / "fake.pdf", LocalFileKind::Pdf, false },
                 { cache / "plan.desktop", LocalFileKind::Pdf, false },
                 { cache / "text.mp4", LocalFileKind::Video, false },
                 { folder / "outside.pdf", LocalFileKind::Pdf, false },
                 { cache / "link.pdf", LocalFileKind::Pdf, false },
                 { cache / ".." / "outside.pdf", LocalFileKind::Pdf, false },
                 { cache / "missing.pdf", LocalFileKind::Pdf, false },
                 { cache, LocalFileKind::Pdf, false },
             }) {
            RecordingUrlOpener opener;
            auto opened = opener.openLocalFile(file, { cache }, kind);
            EXPECT_EQ(opened.isOk(), passes) << file;
            EXPECT_EQ(opener.opened().size(), passes ? 1u : 0u) << file;
            if (passes) {
                // The recorded address is built from the resolved path. canonical() throws for a
                // missing file, so it is called only for cases that pass.
                EXPECT_EQ(opener.opened().front(), FileRoots::toFileUrl(std::filesystem::canonical(file)));
            }
        }

        RecordingUrlOpener opener;
        // This very file passed through openLocalFile() above, yet open() still refuses it: a file
        // address in a link does not get the folder and kind checks.
        EXPECT_FALSE(opener.open(FileRoots::toFileUrl(cache / "plan.pdf"))) << "file URLs stay refused";
        EXPECT_TRUE(opener.opened().empty());
    }

}
}
