/*
 * Turns a list of photos into Base64 JPEG texts, puts them into the form's record and then
 * announces on itself that they are ready.
 */
#include "src/screens/components/AddImage.h"

#include "src/screens/image/BitmapImageEvent.h"

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/io/Base64.h"
#include "platform/render/BitmapCodec.h"

namespace app {

AddImage::AddImage() { setName("Pic"); }

std::string AddImage::encode(rt::BitmapData const& photo)
{
    auto const jpeg = rt::BitmapCodec::encodeJpeg(photo, jpegQuality);
    // An empty text stands for a failed encoding; `add` relies on this to leave the photo out.
    if (!jpeg)
        return {};
    // The standard alphabet with "=" fill; the encoder writes no line breaks.
    return rt::Base64::encode(*jpeg);
}

void AddImage::add(std::vector<std::shared_ptr<rt::BitmapData>> const& list)
{
    rt::ValueList texts;
    texts.reserve(list.size());
    for (auto const& photo : list) {
        // A null photo is treated like a failed one, and the photos after it move up.
        std::string text = photo ? encode(*photo) : std::string();
        if (text.empty()) {
            rt::trace("A photo could not be encoded and is left out");
            continue;
        }
        texts.emplace_back(std::move(text));
    }
    setRecordList("Pic", std::move(texts));
    // Sent after the record is written, so listeners can already rely on it, also when the list is
    // empty.
    BitmapImageEvent event(BitmapImageEvent::BASE64_COMPELETED);
    dispatchEvent(event);
}

}
