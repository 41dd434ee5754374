/*
 * Decodes an MP3 held in memory by handing all of it to an mpg123 feed handle and then draining
 * the handle block by block into one sample vector. The output format is fixed before the feed is
 * opened, so each block already has DecodedSound's layout.
 */
#include "platform/device/Mp3Decoder.h"

#include <memory>
#include <mpg123.h>

namespace rt {

namespace {

    // Longer sounds are refused rather than decoded into hundreds of megabytes.
    constexpr std::size_t maximumSamples
        = std::size_t(15) * 60 * DecodedSound::sampleRate * DecodedSound::channels;

    // Lets unique_ptr release the decoder on each return path, including the early failures; it is
    // not run for a null handle.
    struct HandleCloser {
        void operator()(mpg123_handle* handle) const
        {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
    };

}

Result<DecodedSound> Mp3Decoder::decode(std::span<std::uint8_t const> bytes)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
    if (!handle)
        return fail(std::string("Cannot start the MP3 decoder: ") + mpg123_plain_strerror(error));
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // One output format: the decoder resamples and mixes channels to it.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), DecodedSound::sampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return fail(std::string("Cannot open the MP3 decoder: ") + mpg123_strerror(handle.get()));

    DecodedSound sound;
    std::vector<unsigned char> block(16384);
    bool fed = false;
    for (;;) {
        std::size_t produced = 0;
        // The first call passes the whole input; later calls pass none and only fetch what the
        // decoder still holds.
        unsigned char const* input = fed ? nullptr : bytes.data();
        std::size_t inputSize = fed ? 0 : bytes.size();
        fed = true;
        int result = mpg123_decode(handle.get(), input, inputSize, block.data(), block.size(), &produced);
        auto* samples = reinterpret_cast<std::int16_t const*>(block.data());
        sound.samples.insert(sound.samples.end(), samples, samples + produced / sizeof(std::int16_t));
        // The limit is 15 * 60 * 44100 * 2 = 79,380,000 values, left and right counted separately.
        // Checking after each block stops an overlong sound at most one block past it.
        if (sound.samples.size() > maximumSamples)
            return fail(std::string("The sound is longer than 15 minutes; shorten it"));
        // MPG123_NEW_FORMAT announces the stream's format and is not an error.
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        // All input was given at the start, so a request for more means the end.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE)
            break;
        return fail(std::string("The sound is not a readable MP3 file: ") + mpg123_strerror(handle.get()));
    }
    // Input without any audio frame can end the loop without an error, so it is caught here.
    if (sound.samples.empty())
        return fail(std::string("The sound is not a readable MP3 file: no audio frames found"));
    return sound;
}

}
