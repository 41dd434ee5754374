#pragma once

#include "platform/core/Result.h"
#include "platform/device/VideoStream.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace rt {

// One local video file decoded with FFmpeg's libraries on the calling thread (one decoder
// thread, no worker threads): the picture at a play time, converted to ARGB at any size.
// A file that does not open as a video, or whose first picture does not decode, is refused.
class FfmpegVideoFile {
public:
    static Result<std::unique_ptr<FfmpegVideoFile>> open(std::filesystem::path const& file);
    ~FfmpegVideoFile();
    FfmpegVideoFile(FfmpegVideoFile const&) = delete;
    FfmpegVideoFile& operator=(FfmpegVideoFile const&) = delete;

    VideoMetadata const& metadata() const { return m_metadata; }
    std::uint64_t bytes() const { return m_bytes; }

    // Decodes forward to the last picture whose time is at most `seconds` (the first picture
    // before that). A time before the current picture seeks back first.
    void showTime(double seconds);
    // Time of the picture shown (seconds from the start).
    double pictureTime() const { return m_currentTime; }
    std::uint64_t picturesDecoded() const { return m_picturesDecoded; }
    // The shown picture scaled into opaque ARGB pixels (stride = width).
    void draw(std::span<std::uint32_t> argbPixels, int width, int height);

private:
    FfmpegVideoFile() = default;
    Result<void> start(std::filesystem::path const& file);
    bool decodeInto(AVFrame* frame, double& time);
    void rewindTo(double seconds);

    AVFormatContext* m_format { nullptr };
    AVCodecContext* m_codec { nullptr };
    AVPacket* m_packet { nullptr };
    AVFrame* m_current { nullptr };
    AVFrame* m_next { nullptr };
    SwsContext* m_scaler { nullptr };
    int m_streamIndex { -1 };
    double m_timeBase { 0 };
    double m_startTime { 0 };
    double m_currentTime { 0 };
    double m_nextTime { 0 };
    bool m_hasCurrent { false };
    bool m_hasNext { false };
    bool m_draining { false };
    bool m_ended { false };
    std::uint64_t m_picturesDecoded { 0 };
    VideoMetadata m_metadata;
    std::uint64_t m_bytes { 0 };
};

}
