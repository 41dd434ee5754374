/*
 * Replays stored fuzz inputs through the image, EXIF, XML, JSON and store decoders as one ordinary
 * test. A table pairs a folder name with a lambda that hands raw bytes to one decoder, and a loop
 * feeds every entry of each folder to its lambda. Most decoders are only required to return; the
 * image and EXIF lambdas also check whatever was decoded.
 */
#include "platform/core/JsonError.h"
#include "platform/core/Value.h"
#include "platform/io/ExifReader.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/StoreFormat.h"
#include "platform/io/XmlReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace rt {
namespace {

    namespace fs = std::filesystem;

    // Inputs the fuzz targets once broke on; each reader must take them without a fault (the
    // sanitizer build catches leaks and bad memory access) and give a sane answer.
    TEST(FuzzRegression, readersSurviveEveryKeptInput)
    {
        using Reader = std::function<void(std::vector<std::uint8_t> const&)>;
        // The string is also the folder name under the fixtures, so a new entry finds its inputs
        // only if both match.
        std::vector<std::pair<std::string, Reader>> readers = {
            { "fuzz_image",
                [](auto const& bytes) {
                    auto decoded = ImageCodec::decode(bytes);
                    // Refusing the bytes is a valid answer. A success must hold four bytes per
                    // pixel, so 3 x 2 needs 24.
                    if (decoded) {
                        EXPECT_EQ(decoded->rgba.size(),
                            static_cast<std::size_t>(decoded->width) * decoded->height * 4);
                    }
                } },
            { "fuzz_exif",
                [](auto const& bytes) {
                    auto orientation = ExifReader::orientation(bytes);
                    if (orientation) {
                        EXPECT_TRUE(*orientation >= 1 && *orientation <= 8);
                    }
                } },
            { "fuzz_xml",
                [](auto const& bytes) {
                    (void)XmlReader::parse({ reinterpret_cast<char const*>(bytes.data()), bytes.size() });
                } },
            { "fuzz_json",
                [](auto const& bytes) {
                    // Only JsonError counts as a proper refusal; another exception type leaves the
                    // lambda and fails the test.
                    try {
                        (void)Value::fromJson({ reinterpret_cast<char const*>(bytes.data()), bytes.size() });
                    } catch (JsonError const&) {
                    }
                } },
            { "fuzz_store",
                [](auto const& bytes) {
                    (void)StoreFormat::decode({ reinterpret_cast<char const*>(bytes.data()), bytes.size() });
                } },
        };
        std::size_t inputs = 0;
        for (auto const& [target, reader] : readers) {
            fs::path folder = fs::path(ZORV_FIXTURES) / "fuzz" / target;
            if (!fs::is_directory(folder))
                continue;
            for (auto const& entry : fs::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                reader(Files::read(entry.path()).value());
                ++inputs;
            }
        }
        // Missing folders are skipped above, so without this count a wrong fixture path would pass
        // having read nothing.
        EXPECT_GT(inputs, 0u);
    }

}
}
