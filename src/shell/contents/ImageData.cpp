/*
 * Reads a picture record from an XML element, writes it back and loads its picture into a holder
 * sprite. loadTarget hands out the holder at once; bytes from the web or from a file pass through
 * the same decode step, which adds the bitmap later. Callbacks reach the holder through a weak
 * pointer, so a result that arrives after the last record sharing it is gone has no effect.
 */
#include "src/shell/contents/ImageData.h"

#include "src/shell/support/XmlText.h"

#include "src/host/AppContext.h"

#include "platform/core/Subscription.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/render/PictureDecoder.h"

namespace app {

namespace {

    // Absent or empty leaves the number unset.
    double optionalNumber(rt::XmlElement const& element, std::string_view name)
    {
        auto text = XmlText::attribute(element, name);
        return text.empty() ? rt::NaN : rt::toNumber(text);
    }

}

ImageData::ImageData(rt::XmlElement const& element)
    : text(XmlText::attribute(element, "text"))
    , targURL(XmlText::attribute(element, "targ"))
    , width(optionalNumber(element, "w"))
    , height(optionalNumber(element, "h"))
    , x(optionalNumber(element, "x"))
    , y(optionalNumber(element, "y"))
{
}

// Plain copies of a record share this state through m_load, the holder as well as the running
// work.
struct ImageData::Load {
    std::shared_ptr<rt::Sprite> holder = std::make_shared<rt::Sprite>();
    rt::Subscription request;
    rt::Subscription decoding;
};

ImageData ImageData::clone() const
{
    ImageData copy = *this;
    // Without this, loadTarget on the copy would empty the holder that the original shows.
    copy.m_load.reset();
    return copy;
}

std::shared_ptr<rt::Sprite> ImageData::loadTarget()
{
    if (!m_load)
        m_load = std::make_shared<Load>();
    auto& load = *m_load;
    load.holder->removeChildren();
    // Lets go of the work of an earlier call. It fills the same holder, so a late result could
    // otherwise land beside the new picture.
    load.request = {};
    load.decoding = {};
    auto target = targURL.value_or("");
    // The Load owns the subscriptions, and their callbacks keep this pointer; a shared one would
    // form a cycle that keeps the Load alive.
    std::weak_ptr<Load> weak = m_load;
    auto decode = [weak, target](std::vector<std::uint8_t> bytes) {
        auto kept = weak.lock();
        if (!kept)
            return;
        kept->decoding = rt::PictureDecoder::decode(AppContext::current().loop(), std::move(bytes),
            [weak, target](std::shared_ptr<rt::BitmapData> picture) {
                auto shown = weak.lock();
                if (!shown)
                    return;
                if (!picture) {
                    rt::trace("ImageData: not a picture:", target);
                    return;
                }
                shown->holder->addChild(std::make_shared<rt::Bitmap>(std::move(picture), true));
            });
    };
    // The test is case-sensitive. Whatever else the target holds, the empty text included, is
    // taken as a path in the app folder.
    if (target.starts_with("http://") || target.starts_with("https://")) {
        load.request = AppContext::current().http().send({ .url = target },
            { .onProgress = {},
                .onComplete = [decode](rt::HttpResponse& response) { decode(std::move(response.body)); },
                .onError =
                    [target](rt::HttpError const& error) {
                        rt::trace("ImageData: cannot load", target + ":", error.message);
                    } });
        return load.holder;
    }
    auto file = AppContext::current().roots().resolve(rt::FileRoot::Application, target);
    // A path that does not resolve becomes a FileError, so both kinds of failure end in the one
    // trace below.
    auto bytes
        = file ? rt::Files::read(file.value()) : rt::fail(rt::FileError { .message = file.error().message });
    if (!bytes)
        rt::trace("ImageData: cannot load", target + ":", bytes.error().message);
    else
        decode(std::move(bytes.value()));
    return load.holder;
}

std::string ImageData::exportElement() const
{
    // A missing targURL is written as an empty targ, so it comes back as empty text and no longer
    // as none.
    return "<img text=\"" + XmlText::escape(text) + "\" targ=\"" + XmlText::escape(targURL.value_or(""))
        + "\" w=\"" + rt::numberToText(width) + "\" h=\"" + rt::numberToText(height) + "\" x=\""
        + rt::numberToText(x) + "\" y=\"" + rt::numberToText(y) + "\"/>";
}

}
