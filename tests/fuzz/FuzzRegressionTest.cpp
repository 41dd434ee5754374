/*
 * Replays the stored fuzzing inputs through their readers and compares each outcome with a table.
 * The target name ties the parts together: it is the key in readers, the folder under corpus and
 * the first column of keptInputs. One test runs the table against the disk and the other checks
 * the disk against the table, so a new input needs both its file and its row.
 */
#include "platform/io/Files.h"
#include "tools/fuzz/FuzzReaders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace rt::fuzz {
namespace {

    namespace fs = std::filesystem;

    const fs::path corpus = fs::path(ZORV_SOURCE_ROOT) / "tools/fuzz/corpus";

    using Reader = std::function<Outcome(std::span<std::uint8_t const>)>;

    // A new reader also needs a corpus folder of the same name with at least one file in it, or
    // the second test fails.
    const std::map<std::string, Reader> readers = {
        { "fuzz_json", readJson },
        { "fuzz_xml", readXml },
        { "fuzz_exif", readExif },
        { "fuzz_image", readImage },
        { "fuzz_store", readStore },
        { "fuzz_html", readHtml },
        { "fuzz_binder", readBinder },
        { "fuzz_artwork", readArtwork },
        { "fuzz_number", readNumber },
    };

    // Target and file together identify an input: orientation6.jpg is listed for two targets.
    struct KeptInput {
        char const* target;
        char const* file;
        Outcome expected;
    };

    // Every kept input of tools/fuzz/corpus/ with what its reader must answer (the sanitizer
    // build also catches bad memory access and leaks on the way).
    const KeptInput keptInputs[] = {
        { "fuzz_json", "record.json", Outcome::Read },
        { "fuzz_json", "wrapped.json", Outcome::Read },
        { "fuzz_json", "lone-surrogate-huge-number-bad-byte.json", Outcome::Read },
        { "fuzz_xml", "pages.xml", Outcome::Read },
        { "fuzz_exif", "orientation6.jpg", Outcome::Read },
        { "fuzz_image", "orientation6.jpg", Outcome::Read },
        { "fuzz_image", "small.jpg", Outcome::Read },
        { "fuzz_image", "small.png", Outcome::Read },
        { "fuzz_image", "png-bad-data-after-rows-set-up.png", Outcome::Refused },
        { "fuzz_store", "tagged.store", Outcome::Read },
        { "fuzz_html", "surrogate-and-line-feed-references.html", Outcome::Read },
        { "fuzz_html", "ampersands-and-unclosed-tags.html", Outcome::Read },
        { "fuzz_binder", "listing-with-lone-surrogate-and-huge-number.json", Outcome::Read },
        { "fuzz_binder", "list-of-listings.json", Outcome::Read },
        { "fuzz_binder", "cut-short.json", Outcome::Refused },
        { "fuzz_artwork", "action-at-frame-0.xml", Outcome::Refused },
        { "fuzz_artwork", "nested-symbols-with-keys.xml", Outcome::Read },
        { "fuzz_number", "overlong-space.txt", Outcome::Refused },
        { "fuzz_number", "hexadecimal.txt", Outcome::Read },
        { "fuzz_number", "exponent-between-unicode-blanks.txt", Outcome::Read },
    };

    char const* nameOf(Outcome outcome)
    {
        // With no default case, a compiler that warns about unhandled enumerators can point here
        // when Outcome grows. Broken leaves the switch and shares the final return.
        switch (outcome) {
        case Outcome::Read:
            return "read";
        case Outcome::Refused:
            return "refused";
        case Outcome::Broken:
            break;
        }
        return "broken";
    }

    TEST(FuzzRegression, everyKeptInputGivesItsExpectedOutcome)
    {
        for (auto const& kept : keptInputs) {
            // Adds the input's name to any failure below, which would otherwise not tell which row
            // of the loop it came from.
            SCOPED_TRACE(std::string(kept.target) + "/" + kept.file);
            auto bytes = Files::read(corpus / kept.target / kept.file);
            ASSERT_TRUE(bytes.isOk()) << bytes.error().message;
            // Comparing names instead of enum values makes a failure print words such as
            // "refused". at() throws if a row names a target that has no reader.
            EXPECT_STREQ(nameOf(readers.at(kept.target)(bytes.value())), nameOf(kept.expected));
        }
    }

    TEST(FuzzRegression, everyTargetHasKeptInputsAndEveryKeptInputIsInTheTable)
    {
        std::set<std::pair<std::string, std::string>> listed;
        for (auto const& kept : keptInputs)
            listed.emplace(kept.target, kept.file);
        for (auto const& [target, reader] : readers) {
            // This has to stop the test, since directory_iterator throws on a folder that does not
            // exist.
            ASSERT_TRUE(fs::is_directory(corpus / target)) << target;
            // Without the count, an empty folder would pass, as the loop below would check
            // nothing.
            std::size_t count = 0;
            for (auto const& entry : fs::directory_iterator(corpus / target)) {
                EXPECT_TRUE(listed.contains({ target, entry.path().filename().string() }))
                    << entry.path() << " is kept but has no expected outcome in the table";
                ++count;
            }
            EXPECT_GT(count, 0u) << target;
        }
    }

}
}
