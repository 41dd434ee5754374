/*
 * Opens a video file with FFmpeg and finds the picture that belongs to a play time. open() runs
 * start(), which sets up demuxer and decoder and decodes the first picture before the object is
 * handed out. After that showTime() moves through the file by way of decodeInto() and, for earlier
 * times, rewindTo(), while draw() scales the picture showTime() left current. Two frames carry
 * this: the current picture and the one decoded ahead of it, whose time tells when the current one
 * is over.
 */
#include "platform/backend/shared/FfmpegVideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

    std::string describe(char const* what, int error)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] {};
        av_strerror(error, text, sizeof text);
        return std::string(what) + " (" + text + ")";
    }

}

Result<std::unique_ptr<FfmpegVideoFile>> FfmpegVideoFile::open(std::filesystem::path const& file)
{
    // The constructor is private, so make_unique cannot reach it. If start() fails half way, the
    // destructor run from here frees what it had set up.
    std::unique_ptr<FfmpegVideoFile> video(new FfmpegVideoFile);
    if (auto started = video->start(file); !started)
        return fail(started.error());
    return video;
}

Result<void> FfmpegVideoFile::start(std::filesystem::path const& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return fail(std::string("The video is no file"));
    m_bytes = std::filesystem::file_size(file, error);
    if (int opened = avformat_open_input(&m_format, file.c_str(), nullptr, nullptr); opened < 0)
        return fail(describe("The file does not open as a video", opened));
    if (int found = avformat_find_stream_info(m_format, nullptr); found < 0)
        return fail(describe("The video's streams cannot be read", found));
    AVCodec const* decoder = nullptr;
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_streamIndex < 0 || !decoder)
        return fail(std::string("The file holds no video this player decodes"));
    AVStream* stream = m_format->streams[m_streamIndex];
    m_codec = avcodec_alloc_context3(decoder);
    m_packet = av_packet_alloc();
    m_current = av_frame_alloc();
    m_next = av_frame_alloc();
    if (!m_codec || !m_packet || !m_current || !m_next)
        return fail(std::string("Out of memory for the video"));
    avcodec_parameters_to_context(m_codec, stream->codecpar);
    m_codec->thread_count = 1;
    if (int opened = avcodec_open2(m_codec, decoder, nullptr); opened < 0)
        return fail(describe("The video's decoder does not open", opened));
    m_timeBase = av_q2d(stream->time_base);
    // Files may begin at a time other than zero. This offset is taken off each timestamp and added
    // back for seeking, so play time counts from the stream's start.
    m_startTime
        = stream->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream->start_time) * m_timeBase;
    // The container's duration counts in units of AV_TIME_BASE, so 12500000 is 12.5 seconds.
    // Failing that, the stream's own is used in its time base, and 0 stands for unknown.
    double duration = m_format->duration > 0 ? static_cast<double>(m_format->duration) / AV_TIME_BASE
        : stream->duration > 0               ? static_cast<double>(stream->duration) * m_timeBase
                                             : 0;
    // Decoding the first picture here shows that the decoder works on this file, and comes before
    // the codec's width and height are read.
    showTime(0);
    if (!m_hasCurrent || m_codec->width <= 0 || m_codec->height <= 0)
        return fail(std::string("The video's first picture does not decode"));
    m_metadata = { .durationSeconds = duration, .width = m_codec->width, .height = m_codec->height };
    return {};
}

FfmpegVideoFile::~FfmpegVideoFile()
{
    // Each of these calls accepts a null pointer, so a file that failed to open part way is torn
    // down the same way.
    sws_freeContext(m_scaler);
    av_frame_free(&m_current);
    av_frame_free(&m_next);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

bool FfmpegVideoFile::decodeInto(AVFrame* frame, double& time)
{
    // Pictures are taken out before more input is read: one packet may yield none or several, and
    // a decoder still full of pictures would refuse the next packet.
    while (!m_ended) {
        int received = avcodec_receive_frame(m_codec, frame);
        if (received == 0) {
            std::int64_t stamp = frame->best_effort_timestamp;
            // With a time base of 1/1000 and a start of 0.5, stamp 2500 gives 2.0 seconds. A
            // picture without a stamp takes the current picture's time.
            time = stamp == AV_NOPTS_VALUE ? m_currentTime
                                           : static_cast<double>(stamp) * m_timeBase - m_startTime;
            ++m_picturesDecoded;
            return true;
        }
        // EAGAIN only asks for more input; the end of the stream or a decoding error stops here
        // until rewindTo() clears m_ended.
        if (received != AVERROR(EAGAIN)) {
            m_ended = true;
            break;
        }
        if (m_draining) {
            m_ended = true;
            break;
        }
        int read = av_read_frame(m_format, m_packet);
        if (read < 0) {
            // The null packet tells the decoder that no input follows, so that it gives out the
            // pictures it still holds back for reordering.
            m_draining = true;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index == m_streamIndex)
            avcodec_send_packet(m_codec, m_packet); // A packet that does not decode is skipped.
        av_packet_unref(m_packet);
    }
    return false;
}

void FfmpegVideoFile::rewindTo(double seconds)
{
    auto target = static_cast<std::int64_t>(std::floor((seconds + m_startTime) / m_timeBase));
    // Seeking backward lands on a key frame at or before the target where there is one; showTime()
    // then decodes forward from there.
    av_seek_frame(m_format, m_streamIndex, target, AVSEEK_FLAG_BACKWARD);
    // Drops pictures from the old position and ends draining, without which the decoder would take
    // no new packets.
    avcodec_flush_buffers(m_codec);
    m_hasCurrent = m_hasNext = m_draining = m_ended = false;
}

void FfmpegVideoFile::showTime(double seconds)
{
    if (m_hasCurrent && seconds < m_currentTime)
        rewindTo(seconds);
    while (true) {
        // The picture decoded ahead is kept between calls. With pictures at 0, 0.04 and 0.08,
        // asking for 0.05 makes 0.04 current and holds 0.08 until its time comes.
        if (!m_hasNext) {
            // At the end of the stream the last picture stays current.
            if (!decodeInto(m_next, m_nextTime))
                return;
            m_hasNext = true;
        }
        // A millisecond's allowance: time bases and clock readings rarely meet exactly.
        if (m_hasCurrent && m_nextTime > seconds + 0.001)
            return;
        std::swap(m_current, m_next);
        m_currentTime = m_nextTime;
        m_hasCurrent = true;
        m_hasNext = false;
    }
}

void FfmpegVideoFile::draw(std::span<std::uint32_t> argbPixels, int width, int height)
{
    auto count = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (argbPixels.size() < count || count == 0)
        return;
    if (!m_hasCurrent) {
        std::fill_n(argbPixels.begin(), count, 0xFF000000u);
        return;
    }
    // The scaler is reused while sizes and format stay the same and replaced when they change, so
    // its setup is not repeated for every draw.
    m_scaler = sws_getCachedContext(m_scaler, m_current->width, m_current->height,
        static_cast<AVPixelFormat>(m_current->format), width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
        nullptr, nullptr);
    if (!m_scaler) {
        std::fill_n(argbPixels.begin(), count, 0xFF000000u);
        return;
    }
    std::uint8_t* target[] = { reinterpret_cast<std::uint8_t*>(argbPixels.data()) };
    // The stride is in bytes, four to a pixel: a width of 320 gives 1280.
    int const targetStride[] = { width * 4 };
    sws_scale(m_scaler, m_current->data, m_current->linesize, 0, m_current->height, target, targetStride);
}

}
