/*
 * Encodes painted frames into a small video file with FFmpeg. One Writer owns the whole FFmpeg
 * state: open() fills it and writes the file header, then each frame is painted as ARGB, converted
 * to YUV 4:2:0 and passed to drain(), which moves finished packets into the file. A last drain()
 * without a frame empties the encoder before the trailer is written. Errors travel back as text,
 * and an early return leaves the clean-up to the Writer's destructor.
 */
#include "tools/media/VideoMaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <vector>

namespace media {

namespace {

    // Sole owner of the FFmpeg objects of one video. The pointers start as null and the free
    // functions accept null, so it can be destroyed at whatever point open() stopped. The stream
    // belongs to the format context and is not freed separately.
    struct Writer {
        AVFormatContext* format { nullptr };
        AVCodecContext* codec { nullptr };
        AVFrame* frame { nullptr };
        AVPacket* packet { nullptr };
        SwsContext* scaler { nullptr };
        AVStream* stream { nullptr };

        ~Writer()
        {
            sws_freeContext(scaler);
            av_packet_free(&packet);
            av_frame_free(&frame);
            avcodec_free_context(&codec);
            if (format) {
                // The output file is closed first, since its handle is reached through the format
                // context that is freed next.
                if (format->pb)
                    avio_closep(&format->pb);
                avformat_free_context(format);
            }
        }
    };

    std::string reason(char const* what, int error)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] {};
        av_strerror(error, text, sizeof text);
        return std::string(what) + ": " + text;
    }

    // Sends one frame to the encoder and writes each packet that is ready. One frame need not give
    // exactly one packet, hence the loop. A null frame tells the encoder that the input has ended,
    // after which it hands out what it still holds.
    std::optional<std::string> drain(Writer& writer, AVFrame* frame)
    {
        if (int error = avcodec_send_frame(writer.codec, frame); error < 0)
            return reason("Encoding a frame failed", error);
        while (true) {
            int error = avcodec_receive_packet(writer.codec, writer.packet);
            // Neither is a failure: EAGAIN means the encoder wants another frame first, EOF that
            // it is empty after the null frame.
            if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
                return std::nullopt;
            if (error < 0)
                return reason("Encoding failed", error);
            // The encoder counts time in frames, but the muxer may have chosen its own unit while
            // writing the header. At 10 frames per second, frame 3 becomes 300 in a stream that
            // counts milliseconds.
            av_packet_rescale_ts(writer.packet, writer.codec->time_base, writer.stream->time_base);
            writer.packet->stream_index = writer.stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same
            // packet serves the next round.
            if (int written = av_interleaved_write_frame(writer.format, writer.packet); written < 0)
                return reason("Writing a packet failed", written);
        }
    }

    // Prepares the writer up to and including the file header. The order matters: the encoder is
    // set up before it is opened, its parameters are copied to the stream after that, and the
    // header comes last because it describes the stream.
    std::optional<std::string> open(
        Writer& writer, std::filesystem::path const& file, VideoRecipe const& recipe)
    {
        bool flv = recipe.container == VideoContainer::Flv;
        avformat_alloc_output_context2(&writer.format, nullptr, flv ? "flv" : "mp4", file.c_str());
        AVCodec const* encoder = avcodec_find_encoder(flv ? AV_CODEC_ID_FLV1 : AV_CODEC_ID_MPEG4);
        if (!writer.format || !encoder)
            return "No muxer or encoder for this container";
        writer.stream = avformat_new_stream(writer.format, nullptr);
        writer.codec = avcodec_alloc_context3(encoder);
        writer.frame = av_frame_alloc();
        writer.packet = av_packet_alloc();
        if (!writer.stream || !writer.codec || !writer.frame || !writer.packet)
            return "Out of memory";
        writer.codec->width = recipe.width;
        writer.codec->height = recipe.height;
        writer.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        writer.codec->time_base = AVRational { 1, recipe.framesPerSecond };
        writer.codec->framerate = AVRational { recipe.framesPerSecond, 1 };
        // A group of one picture makes each frame a key frame. Without B-frames, packets also
        // leave in the order of the frames.
        writer.codec->gop_size = 1;
        writer.codec->max_b_frames = 0;
        // One bit per pixel: 64 by 48 at 10 frames per second gives 30720 bits per second. The
        // cast keeps large sizes from overflowing int.
        writer.codec->bit_rate
            = static_cast<std::int64_t>(recipe.width) * recipe.height * recipe.framesPerSecond;
        writer.codec->thread_count = 1;
        // Such containers keep the codec's setup data in the file header instead of in the
        // packets, and the encoder must know this before it is opened.
        if (writer.format->oformat->flags & AVFMT_GLOBALHEADER)
            writer.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int error = avcodec_open2(writer.codec, encoder, nullptr); error < 0)
            return reason("Opening the encoder failed", error);
        avcodec_parameters_from_context(writer.stream->codecpar, writer.codec);
        writer.stream->time_base = writer.codec->time_base;
        writer.frame->format = writer.codec->pix_fmt;
        writer.frame->width = recipe.width;
        writer.frame->height = recipe.height;
        if (int error = av_frame_get_buffer(writer.frame, 0); error < 0)
            return reason("No frame buffer", error);
        // BGRA names the byte order in memory, which on a little-endian machine is a 0xAARRGGBB
        // word, the painter's pixel format. The size stays the same; only the colour format
        // changes.
        writer.scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_BGRA, recipe.width,
            recipe.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!writer.scaler)
            return "No colour converter";
        if (int error = avio_open(&writer.format->pb, file.c_str(), AVIO_FLAG_WRITE); error < 0)
            return reason("Opening the file failed", error);
        if (int error = avformat_write_header(writer.format, nullptr); error < 0)
            return reason("Writing the header failed", error);
        return std::nullopt;
    }

}

std::optional<std::string> writeVideo(
    std::filesystem::path const& file, VideoRecipe const& recipe, FramePainter const& paint)
{
    if (recipe.width < 2 || recipe.height < 2 || recipe.framesPerSecond < 1 || recipe.frameCount < 1)
        return "The video needs a size of at least 2 by 2, a frame rate and a frame";
    Writer writer;
    if (auto failure = open(writer, file, recipe))
        return failure;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(recipe.width) * recipe.height);
    for (int index = 0; index < recipe.frameCount; ++index) {
        paint(index, pixels);
        // The encoder may still hold a reference to the last picture. In that case this gives the
        // frame a buffer of its own, so the conversion below does not paint over it.
        if (int error = av_frame_make_writable(writer.frame); error < 0)
            return reason("Frame not writable", error);
        std::uint8_t const* source[] = { reinterpret_cast<std::uint8_t const*>(pixels.data()) };
        int const sourceStride[] = { recipe.width * 4 };
        sws_scale(writer.scaler, source, sourceStride, 0, recipe.height, writer.frame->data,
            writer.frame->linesize);
        // Counted in units of the codec's time base, one frame each, so the plain index is the
        // time stamp.
        writer.frame->pts = index;
        if (auto failure = drain(writer, writer.frame))
            return failure;
    }
    if (auto failure = drain(writer, nullptr))
        return failure;
    // Must follow the last packet: the muxer completes the file here, for MP4 with the index that
    // players need.
    if (int error = av_write_trailer(writer.format); error < 0)
        return reason("Writing the trailer failed", error);
    return std::nullopt;
}

FramePainter solidFrames(std::span<std::uint32_t const> colours)
{
    // The painter may be called long after the caller's colours are gone, so it carries its own
    // copy. With three colours, frame 4 takes the second.
    std::vector<std::uint32_t> kept(colours.begin(), colours.end());
    return [kept](int frameIndex, std::span<std::uint32_t> pixels) {
        std::fill(pixels.begin(), pixels.end(), kept[static_cast<std::size_t>(frameIndex) % kept.size()]);
    };
}

}
