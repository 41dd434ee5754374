#include "platform/render/PictureDecoder.h"

#include "platform/io/JpegRowReader.h"

#include <algorithm>
#include <optional>

namespace rt {

namespace {

    // One JPEG decoding into its buffer a band a frame. The first band runs on the next turn
    // and stands for the coming frame's, so no frame decodes two of its bands; each later one
    // takes its frame's picture turn when it is still free, so nothing made ahead joins it.
    class JpegBands {
    public:
        JpegBands(EventLoop& loop, std::vector<std::uint8_t> bytes, PictureDecoder::Decoded onDecoded,
            DecodeLimits limits, PictureSize cover)
            : m_loop(loop)
            , m_onDecoded(std::move(onDecoded))
            , m_work(std::make_unique<Work>(std::move(bytes), BitmapCodec::withinBitmaps(limits), cover))
        {
            m_turn = m_loop.post([this] { start(); });
        }

    private:
        struct Work {
            Work(std::vector<std::uint8_t> bytes, DecodeLimits limits, PictureSize cover)
                : bytes(std::move(bytes))
                , reader(this->bytes, limits, cover, JpegRowReader::Layout::Pixel32)
            {
            }

            std::vector<std::uint8_t> bytes;
            JpegRowReader reader;
            std::shared_ptr<BitmapData> bitmap;
        };

        void start()
        {
            auto const size = m_work->reader.start();
            if (!size)
                return finish(nullptr);
            auto created = BitmapData::create(size->width, size->height);
            if (!created)
                return finish(nullptr);
            m_work->bitmap = created.value();
            m_rowsPerBand = rowsPerBand(*size);
            // This turn runs before the next frame does: that frame has had its band.
            m_nextFrame = m_loop.frameCount() + 2;
            if (!readBand())
                return;
            m_turn = m_loop.onFrame(FramePhase::FrameTicks, [this] {
                if (m_loop.frameCount() < m_nextFrame)
                    return;
                // A decoding under way goes on without waiting: pictures started after it
                // would keep the turn for their own steps first.
                (void)m_loop.takePictureTurn();
                readBand();
            });
        }

        // As few bands as the budget allows, and no more than the most, of rows shared out evenly.
        static int rowsPerBand(PictureSize size)
        {
            std::uint64_t const pixels = std::uint64_t(size.width) * std::uint64_t(size.height);
            std::uint64_t const bands = std::clamp<std::uint64_t>(
                (pixels + PictureDecoder::s_jpegPixelsPerFrame - 1) / PictureDecoder::s_jpegPixelsPerFrame, 1,
                PictureDecoder::s_mostJpegBands);
            return static_cast<int>((std::uint64_t(size.height) + bands - 1) / bands);
        }

        // True while rows are left; once none are, the callback has run and this may be gone.
        bool readBand()
        {
            auto& bitmap = *m_work->bitmap;
            switch (m_work->reader.readRows(reinterpret_cast<std::uint8_t*>(bitmap.data()), m_rowsPerBand)) {
            case JpegRowReader::Progress::Reading:
                return true;
            case JpegRowReader::Progress::Done:
                bitmap.touch();
                finish(std::move(m_work->bitmap));
                return false;
            case JpegRowReader::Progress::Failed:
                break;
            }
            finish(nullptr);
            return false;
        }

        // The callback may drop the subscription, and with it this object: it runs last.
        void finish(std::shared_ptr<BitmapData> picture)
        {
            m_turn.cancel();
            m_work.reset();
            auto const onDecoded = std::move(m_onDecoded);
            onDecoded(std::move(picture));
        }

        EventLoop& m_loop;
        PictureDecoder::Decoded m_onDecoded;
        std::unique_ptr<Work> m_work;
        int m_rowsPerBand = 1;
        std::uint64_t m_nextFrame = 0;
        Subscription m_turn;
    };

}

Subscription PictureDecoder::decode(EventLoop& loop, std::vector<std::uint8_t> bytes, Decoded onDecoded,
    DecodeLimits limits, PictureSize cover)
{
    if (ImageCodec::sniff(bytes) == ImageFormat::Jpeg) {
        // The subscription owns the decoding: dropping it ends the decoding and frees its state.
        auto bands = std::make_shared<JpegBands>(loop, std::move(bytes), std::move(onDecoded), limits, cover);
        return Subscription([bands] {});
    }
    return loop.post([bytes = std::move(bytes), onDecoded = std::move(onDecoded), limits, cover] {
        onDecoded(BitmapCodec::decode(bytes, limits, cover));
    });
}

}
