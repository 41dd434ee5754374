/*
 * Checks the files that the service hands out besides its records: listing photos, news pictures,
 * the version file and the samples for the media viewer. Addresses are taken from the records
 * where possible and followed as the client would, and images are decoded rather than judged by
 * status alone. Other tests ask for slots, numbers and extensions that do not exist and expect
 * 404. Fetching a file twice must give identical bytes, so pictures may not vary between requests.
 */
#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"
#include "tests/tools/listingService/ServiceFixture.h"
#include "tools/listing-service/PictureMaker.h"

#include <pugixml.hpp>

namespace listing::test {
namespace {

    using MediaTest = ServiceTest;

    // Looks at the content, not at any declared type: bytes that do not look like a JPEG give
    // nullopt before decoding is tried.
    std::optional<rt::RasterImage> picture(Reply const& reply)
    {
        std::vector<std::uint8_t> bytes(reply.body.begin(), reply.body.end());
        if (rt::ImageCodec::sniff(bytes) != rt::ImageFormat::Jpeg)
            return std::nullopt;
        return rt::ImageCodec::decodeJpeg(bytes);
    }

    std::string pathOf(std::string const& url) { return url.substr(url.find("/media/")); }

}

TEST_F(MediaTest, listingPhotosAreDrawnJpegsAtTheAddressesOfTheDetails)
{
    auto details = answer("GetFileInformation", { { "a1", "5" } });
    auto const& record = details[0];
    int shown = 0;
    for (auto const* key :
        { "Picture1", "Picture2", "Picture3", "Picture4", "Picture5", "Picture6", "Pic7", "Pic8", "Pic9" }) {
        auto url = record[key].get<std::string>();
        // An empty address means that the slot has no photo. The count of shown photos guards
        // against a listing with none, for which the loop would check nothing.
        if (url.empty())
            continue;
        ++shown;
        EXPECT_TRUE(url.starts_with(service().baseUrl())) << url;
        auto got = getPath(pathOf(url));
        EXPECT_EQ(got.status, 200);
        auto image = picture(got);
        ASSERT_TRUE(image) << url;
        EXPECT_GE(image->width, 600);
        EXPECT_LE(image->width, 1024);
        EXPECT_EQ(got.body, getPath(pathOf(url)).body);
    }
    EXPECT_GT(shown, 0);
    // The path's numbers are the listing and the slot, in the order of the arguments, so the
    // service must send exactly what PictureMaker draws for them.
    auto direct = PictureMaker::listingPhoto(5, 1);
    EXPECT_EQ(getPath("/media/photo/5/1.jpg").body, std::string(direct.begin(), direct.end()));
}

TEST_F(MediaTest, unknownOrMalformedMediaPathsAreNotFound)
{
    auto mask = std::get<std::int64_t>(sql("SELECT photo_mask FROM listings WHERE id = 1").rows[0][0]);
    // Slot n is bit n - 1 of the mask. With mask 5, binary 101, slots 1 and 3 are taken and the
    // loop stops at 2. If all nine are taken it ends at 10, and no path is added.
    int missingSlot = 1;
    while (missingSlot <= 9 && (mask & (1 << (missingSlot - 1))))
        ++missingSlot;
    // Slots run from 1 to 9, so 0 and 10 lie just outside on either side.
    std::vector<std::string> paths = { "/media/photo/999999/1.jpg", "/media/photo/5/0.jpg",
        "/media/photo/5/10.jpg", "/media/photo/-5/1.jpg", "/media/photo/5/1.png",
        "/media/photo/../../etc/passwd", "/media/news/0.jpg", "/media/nothing/1.jpg", "/media/" };
    if (missingSlot <= 9)
        paths.push_back("/media/photo/1/" + std::to_string(missingSlot) + ".jpg");
    for (auto const& path : paths)
        EXPECT_EQ(getPath(path).status, 404) << path;
}

TEST_F(MediaTest, newsCarryAPictureAndBodiesThatTheNewsPageCanRead)
{
    auto item = answer("GetDataNewsContent", { { "a1", "3" } })[0];
    auto image = picture(getPath(pathOf(item["ImageNews"])));
    ASSERT_TRUE(image);

    // The news page rewrites every ">" as "/>" and reads the body as the children of one element.
    auto body = item["BodyNews"].get<std::string>();
    // This turns <br> into <br/>, so a body may hold only tags without a closing partner: </b>
    // would become </b/> and fail to parse. The enclosing text element is added after the
    // rewriting and so keeps its own tags intact.
    std::string rewritten;
    for (char c : body)
        rewritten += c == '>' ? std::string("/>") : std::string(1, c);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(("<text>" + rewritten + "</text>").c_str())) << body.substr(0, 200);
    int texts = 0;
    int pictures = 0;
    for (auto child : document.child("text").children()) {
        // Counts loose text between the tags as well as elements that contain text.
        if (!std::string(child.text().get()).empty() || child.type() == pugi::node_pcdata)
            ++texts;
        std::string source = child.attribute("src").value();
        if (!source.empty()) {
            // The picture is embedded in the body, with the Base64 data after the first comma of
            // src. Without a comma, find gives npos, the sum wraps to 0 and the whole value is
            // decoded.
            auto bytes = rt::Base64::decode(source.substr(source.find(',') + 1));
            ASSERT_TRUE(bytes);
            EXPECT_TRUE(rt::ImageCodec::decodeJpeg(*bytes));
            ++pictures;
        }
    }
    EXPECT_GE(texts, 2);
    EXPECT_EQ(pictures, 1);
    // News item 7 has no picture and says so with an empty address, while an unknown item gives an
    // empty list, not an error.
    EXPECT_EQ(answer("GetDataNewsContent", { { "a1", "7" } })[0]["ImageNews"], "");
    EXPECT_EQ(get("GetDataNewsContent", { { "a1", "9999" } }).body, "\"[]\"");
}

TEST_F(MediaTest, theVersionFileNamesTheShippedVersionUntilTheSwitchChangesIt)
{
    auto file = getPath("/version/melk.xml");
    EXPECT_EQ(getPath("/versionControl/melk.xml").body, file.body);
    ASSERT_EQ(file.status, 200);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(file.body.c_str()));
    auto root = document.document_element();
    // pugixml returns an empty text for a missing child, so these checks fail both for absent and
    // for empty elements.
    EXPECT_STREQ(root.child("id").text().get(), "6.3.0");
    EXPECT_FALSE(std::string(root.child("url_android").text().get()).empty());
    EXPECT_FALSE(std::string(root.child("url_ios").text().get()).empty());
    EXPECT_FALSE(std::string(root.child("text").text().get()).empty());
    ASSERT_EQ(control("version", { { "id", "7.0.0" } }).status, 200);
    EXPECT_NE(getPath("/version/melk.xml").body.find("<id>7.0.0</id>"), std::string::npos);
    EXPECT_EQ(getPath("/version/../melk.xml").status, 404);
    // The version file can be given a fault like an endpoint, under the name "version"; the
    // garbage is then an HTML page.
    ASSERT_EQ(control("fault", { { "mode", "garbage" }, { "endpoint", "version" } }).status, 200);
    EXPECT_NE(getPath("/version/melk.xml").body.find("<html>"), std::string::npos);
}

}

namespace listing::test {

// Every pane of the app's media viewer has something to show.
TEST_F(MediaTest, panoramasASphereAVideoAndADocumentAreServed)
{
    // head is the signature expected at offset. It is 0 except for the MP4 file, where "ftyp"
    // follows the four bytes that hold the box's size.
    struct Case {
        std::string path;
        std::string head;
        std::size_t offset;
    };
    for (auto const& [path, head, offset] : std::vector<Case> {
             { "/media/panorama/1.jpg", "\xFF\xD8", 0 },
             { "/media/panorama/3.jpg", "\xFF\xD8", 0 },
             { "/media/sphere/1.jpg", "\xFF\xD8", 0 },
             { "/media/video/tour.mp4", "ftyp", 4 },
             { "/media/flash/tour.flv", "FLV", 0 },
             { "/media/document/plan.pdf", "%PDF-", 0 },
         }) {
        auto got = getPath(path);
        ASSERT_EQ(got.status, 200) << path;
        EXPECT_EQ(got.body.substr(offset, head.size()), head) << path;
        EXPECT_EQ(got.body, getPath(path).body) << "the same bytes again";
    }
    auto panorama = picture(getPath("/media/panorama/2.jpg"));
    ASSERT_TRUE(panorama);
    // A panorama must be exactly four times as wide as it is high.
    EXPECT_EQ(panorama->width, 4 * panorama->height);
    // Near misses: a number past the last one, the extensions of video and flash swapped, and
    // another document name.
    for (auto const* missing : { "/media/panorama/4.jpg", "/media/sphere/2.jpg", "/media/video/tour.flv",
             "/media/flash/tour.mp4", "/media/document/other.pdf" })
        EXPECT_EQ(getPath(missing).status, 404) << missing;
}

}
