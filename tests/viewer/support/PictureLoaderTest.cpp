/*
 * Checks when a PictureLoader answers and with what, by writing files to the storage folder and
 * stepping the loop frame by frame. load() asks for a file URL and records the answer in m_answers
 * and m_picture, and frames() moves time on. A load takes three frames, and the file is read after
 * the first of them, so the tests can change the file or abort between the steps.
 */
#include "src/viewer/support/PictureLoader.h"

#include "platform/io/FileRoots.h"
#include "platform/render/BitmapCodec.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace app::test {
namespace {

    class PictureLoaderTest : public AppContextFixture {
    protected:
        std::filesystem::path writeFile(std::string const& name, std::vector<std::uint8_t> const& bytes)
        {
            auto file = folder(rt::FileRoot::Storage) / name;
            // Opening the stream empties a file of the same name, so a second call replaces the
            // content. The temporary closes before the path is returned.
            std::ofstream(file, std::ios::binary)
                .write(
                    reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            return file;
        }
        std::filesystem::path pictureFile(std::string const& name)
        {
            auto bitmap
                = rt::BitmapData::create(40, 30, { .transparent = false, .fillColor = 0xFF1F5E78 }).value();
            return writeFile(name, rt::BitmapCodec::encodePng(*bitmap).value());
        }
        void load(std::string const& target)
        {
            // A null picture counts as an answer too, so m_answers tells a failed load from one
            // that never answered.
            m_loader.load(target, [this](std::shared_ptr<rt::BitmapData> picture) {
                ++m_answers;
                m_picture = std::move(picture);
            });
        }
        void frames(std::uint64_t count)
        {
            // A count of 0 runs only the work already waiting, without a frame.
            m_loop.runUntilIdle();
            m_loop.advanceTicks(count);
            m_loop.runUntilIdle();
        }

        PictureLoader m_loader;
        int m_answers = 0;
        std::shared_ptr<rt::BitmapData> m_picture;
    };

    TEST_F(PictureLoaderTest, aPictureIsHandedOverThreeFramesAfterTheAsk)
    {
        load(rt::FileRoots::toFileUrl(pictureFile("a.png")));
        // The ask, the frame that draws it, the frame that decodes.
        for (std::uint64_t frame = 0; frame < 3; ++frame) {
            // The first round adds no frame and the next two add one each, so two frames have
            // passed when the loop ends and the answer comes with the third.
            frames(frame == 0 ? 0 : 1);
            EXPECT_EQ(m_answers, 0) << "frame " << frame;
            EXPECT_TRUE(m_loader.isLoading());
        }
        frames(1);
        ASSERT_EQ(m_answers, 1);
        ASSERT_TRUE(m_picture);
        EXPECT_EQ(m_picture->width(), 40);
        EXPECT_FALSE(m_loader.isLoading());
        // Further frames must not bring a second answer.
        frames(5);
        EXPECT_EQ(m_answers, 1);
    }

    TEST_F(PictureLoaderTest, theFileIsReadOnlyAfterTheFrameThatDrawsTheAsk)
    {
        // What the file holds when the loader comes to read it counts, not what it held at the ask.
        auto file = pictureFile("b.png");
        load(rt::FileRoots::toFileUrl(file));
        frames(1);
        // Swaps the content after one frame. A loader that had read the file at the ask would
        // still hand over the bitmap, and the null below would not come.
        writeFile("b.png", { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' });
        frames(4);
        ASSERT_EQ(m_answers, 1);
        EXPECT_FALSE(m_picture);
    }

    TEST_F(PictureLoaderTest, failuresAnswerNullAndAnAbortAtAnyFrameMeansNoAnswer)
    {
        struct Case {
            char const* name;
            std::string target;
            // Empty means no abort; 0 aborts before any frame has passed, and 2 just one frame
            // before the answer is due.
            std::optional<int> abortAfterFrames;
            int answers;
        };
        auto picture = rt::FileRoots::toFileUrl(pictureFile("c.png"));
        auto notPicture = rt::FileRoots::toFileUrl(writeFile("d.png", { '<', 's', 'v', 'g', '>' }));
        Case const cases[] = {
            { "missing file", rt::FileRoots::toFileUrl(folder(rt::FileRoot::Storage) / "none.png"), {}, 1 },
            { "no picture", notPicture, {}, 1 },
            { "abort at the ask", picture, 0, 0 },
            { "abort before the read", picture, 1, 0 },
            { "abort after the decoding", picture, 2, 0 },
        };
        for (auto const& one : cases) {
            m_answers = 0;
            m_picture.reset();
            load(one.target);
            if (one.abortAfterFrames) {
                frames(std::uint64_t(*one.abortAfterFrames));
                m_loader.abort();
            }
            // Twice the three frames a load takes, so that an answer slipping out after an abort
            // would be counted.
            frames(6);
            EXPECT_EQ(m_answers, one.answers) << one.name;
            EXPECT_FALSE(m_picture) << one.name;
        }
    }

}
}
