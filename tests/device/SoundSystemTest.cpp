/*
 * Exercises sound decoding, loading, mixing and playback timing with sounds built in memory. The
 * fixture writes a generated MP3 into a temporary folder named after the process and hands that
 * folder to SoundSystem as the app folder. Loading answers through the virtual event loop, so a
 * result exists only after the loop has run. Playback is driven from two sides: mix() fills a
 * buffer with samples, while advancing the loop moves channel positions and fires completion. The
 * timing tests therefore advance the clock by hand and need no real waiting.
 */
#include "platform/device/SoundSystem.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/device/Mp3Decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rt {
namespace {

    // MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo, with empty side information:
    // each decodes to 1152 frames of silence.
    std::vector<std::uint8_t> silentMp3(int frameCount)
    {
        // A frame takes 144 * 128000 / 44100 = 417.96 bytes, cut to 417 because the header leaves
        // the padding bit clear. With another length the next header would not start where the
        // decoder looks for it.
        constexpr std::size_t frameBytes = 417;
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < frameCount; ++i) {
            std::vector<std::uint8_t> frame(frameBytes, 0);
            frame[0] = 0xFF;
            frame[1] = 0xFB;
            frame[2] = 0x90;
            frame[3] = 0x00;
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        return bytes;
    }

    // Samples are interleaved, so a sound needs frames * channels values. With one value
    // throughout, a mixed sample can be checked without knowing which channel or frame it came
    // from.
    std::shared_ptr<DecodedSound const> constantSound(std::size_t frames, std::int16_t value)
    {
        DecodedSound sound;
        sound.samples.assign(frames * DecodedSound::channels, value);
        return std::make_shared<DecodedSound const>(std::move(sound));
    }

    TEST(Mp3Decoder, decodesFramesAndRefusesWhatIsNoMp3)
    {
        auto decoded = Mp3Decoder::decode(silentMp3(40));
        ASSERT_TRUE(decoded) << decoded.error();
        // The bounds leave room for a decoder that drops up to two frames at the edges: 38 * 1152
        // = 43776 up to 40 * 1152 = 46080.
        EXPECT_GE(decoded.value().frames(), 38u * 1152);
        EXPECT_LE(decoded.value().frames(), 40u * 1152);

        // The letter x is 0x78, so these bytes hold no 0xFF and thus no frame header to lock on
        // to.
        std::vector<std::uint8_t> text(2000, 'x');
        EXPECT_FALSE(Mp3Decoder::decode(text));
        EXPECT_FALSE(Mp3Decoder::decode({}));
    }

    class SoundSystemTest : public testing::Test {
    protected:
        void SetUp() override
        {
            std::filesystem::create_directories(m_folder / "Data/sounds");
            auto bytes = silentMp3(40);
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete on disk before a test loads it.
            std::ofstream(m_folder / "Data/sounds/tune.mp3", std::ios::binary)
                .write(
                    reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        void TearDown() override { std::filesystem::remove_all(m_folder); }

        // Turns the callback of load() into a return value. The outcome must still be empty right
        // after the call, which pins down that even a quick refusal is delivered in a later turn.
        // The callback writes to a local by reference, so the loop is run until idle before
        // returning.
        Result<std::shared_ptr<DecodedSound const>> loadNow(std::string const& url)
        {
            std::optional<Result<std::shared_ptr<DecodedSound const>>> outcome;
            auto request = m_sounds.load(url, [&](auto result) { outcome = std::move(result); });
            EXPECT_FALSE(outcome) << "answered before a later turn";
            m_loop.runUntilIdle();
            EXPECT_TRUE(outcome);
            return outcome ? std::move(*outcome) : fail(std::string("no answer"));
        }

        std::filesystem::path m_folder { std::filesystem::temp_directory_path()
            / ("zorv-sound-" + std::to_string(getpid())) };
        // Members are built in the order of declaration, and m_sounds takes both the folder and
        // the loop, so it has to stay last.
        VirtualEventLoop m_loop;
        SoundSystem m_sounds { m_loop, m_folder };
    };

    TEST_F(SoundSystemTest, loadsFromTheAppFolderAndFileUrlsOnly)
    {
        EXPECT_TRUE(loadNow("Data/sounds/tune.mp3"));
        EXPECT_TRUE(loadNow("file://" + (m_folder / "Data/sounds/tune.mp3").string()));
        // A name with a space tells the two notations apart: a file URL spells it %20, a plain
        // path carries the space itself.
        std::filesystem::copy_file(m_folder / "Data/sounds/tune.mp3", m_folder / "Data/sounds/my tune.mp3");
        EXPECT_TRUE(loadNow("file://localhost" + (m_folder / "Data/sounds/my%20tune.mp3").string()));
        EXPECT_TRUE(loadNow("Data/sounds/my tune.mp3"));
        struct Case {
            char const* url;
            char const* reason;
        };
        // Each reason is a part of the expected error text, so a case fails if the URL is refused
        // on other grounds.
        const Case refused[] = {
            { "Data/sounds/missing.mp3", "Cannot read" },
            { "../outside.mp3", "leaves the app folder" },
            { "/etc/passwd", "leaves the app folder" },
            { "http://example.org/a.mp3", "not http://example.org/a.mp3" },
            { "/dev/zero", "leaves the app folder" },
            { "file:///dev/zero", "leaves the app folder" },
            { "file:///etc/passwd", "leaves the app folder" },
            { "file://otherhost/etc/passwd", "not a local file URL" },
            { "Data/sounds/outside.mp3", "leaves the app folder" },
            { "Data/sounds/huge.mp3", "larger than 41943040 bytes" },
        };
        // The link's own path lies inside the app folder and only its target is outside, so
        // checking the spelling of the path would not be enough.
        std::filesystem::create_symlink("/dev/zero", m_folder / "Data/sounds/outside.mp3");
        // The comma expression first creates the empty file and then yields its path for the
        // resize. The length becomes 40 * 1024 * 1024 + 1 bytes, one over the limit, without
        // writing any content.
        std::filesystem::resize_file(
            (std::ofstream(m_folder / "Data/sounds/huge.mp3"), m_folder / "Data/sounds/huge.mp3"),
            SoundSystem::maxFileBytes + 1);
        for (auto const& testCase : refused) {
            auto outcome = loadNow(testCase.url);
            ASSERT_FALSE(outcome) << testCase.url;
            EXPECT_NE(outcome.error().find(testCase.reason), std::string::npos) << outcome.error();
        }
    }

    TEST_F(SoundSystemTest, mixAppliesChannelAndGlobalVolumeAndClamps)
    {
        // Both volumes multiply: 20000 * 0.5 * 0.5 = 5000. The buffer of 8 values is 4 stereo
        // frames, and its first and last values are compared.
        auto loud = m_sounds.play(constantSound(100, 20000), { .volume = 0.5 });
        m_sounds.setGlobalVolume(0.5);
        std::vector<std::int16_t> out(8);
        m_sounds.mix(out);
        EXPECT_EQ(out[0], 5000);
        EXPECT_EQ(out[7], 5000);

        m_sounds.setGlobalVolume(1);
        loud->setVolume(1);
        auto second = m_sounds.play(constantSound(100, 20000), {});
        m_sounds.mix(out);
        // Two channels at 20000 add up to 40000, which must stop at the 16-bit maximum instead of
        // wrapping to a negative sample.
        EXPECT_EQ(out[0], 32767);
        EXPECT_EQ(m_sounds.playingChannelCount(), 2u);
    }

    TEST_F(SoundSystemTest, loopedChannelPlaysItsCountThenEndsOnTheClock)
    {
        // 441 frames: 10 ms of sound, played three times.
        auto channel = m_sounds.play(constantSound(441, 1000), { .loops = 3 });
        int completions = 0;
        auto done = channel->onComplete([&] { ++completions; });

        // The buffer has room for four passes of 441 stereo frames. Index 2645 is the last sample
        // of the third pass and index 2646 the first one after it, which must be silence.
        std::vector<std::int16_t> out(441 * 2 * 4);
        m_sounds.mix(out);
        EXPECT_EQ(out[441 * 2 * 3 - 1], 1000);
        EXPECT_EQ(out[441 * 2 * 3], 0);

        // Mixing all three passes has not ended the channel; only the clock does. At 15 ms it is 5
        // ms into its second pass, as the position counts within one pass.
        m_loop.advance(15);
        EXPECT_NEAR(channel->position(), 5, 1e-9);
        EXPECT_TRUE(channel->isPlaying());
        m_loop.advance(14);
        EXPECT_EQ(completions, 0);
        // 15 + 14 + 1 = 30 ms, exactly three passes of 10 ms. The finished channel then reports
        // the full length of a pass, not 0.
        m_loop.advance(1);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_NEAR(channel->position(), 10, 1e-9);
    }

    TEST_F(SoundSystemTest, stoppedChannelKeepsItsPositionAndNeverCompletes)
    {
        // 4410 frames last 100 ms. Starting at 20 and running for 30 ms gives position 50, and the
        // later 500 ms would go far past the end if stop() did not freeze the channel.
        auto channel = m_sounds.play(constantSound(4410, 1000), { .startMs = 20 });
        int completions = 0;
        auto done = channel->onComplete([&] { ++completions; });
        m_loop.advance(30);
        channel->stop();
        m_loop.advance(500);
        EXPECT_EQ(completions, 0);
        EXPECT_NEAR(channel->position(), 50, 1e-9);
        EXPECT_EQ(m_sounds.playingChannelCount(), 0u);
    }

}
}
