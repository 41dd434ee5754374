#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Sound as 16-bit interleaved stereo samples at 44 100 Hz, ready to mix.
struct DecodedSound {
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / channels; }
    double durationMs() const { return static_cast<double>(frames()) * 1000.0 / sampleRate; }
};

}
