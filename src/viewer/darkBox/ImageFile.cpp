/*
 * Fetches one item through a URLSaver and swaps its address for that of the local copy. download()
 * notes the address and, at once or after a delay, startDownload() passes it to a new saver, whose
 * result ends in complete(). Once a local copy is known, a further start goes straight to
 * complete() and builds no saver.
 */
#include "src/viewer/darkBox/ImageFile.h"

#include "src/host/AppContext.h"
#include "src/toolkit/netManager/urlSaver/URLSaver.h"
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"

#include "platform/core/EventLoop.h"

namespace app {

// A PDF is marked for offline storage even when the caller passes false.
ImageFile::ImageFile(std::string Target, std::string Title, int Type, bool StoreOffline)
    : target(std::move(Target))
    , title(std::move(Title))
    , type(Type)
    , storeOffline(Type == TYPE_PDF || StoreOffline)
{
}

ImageFile::~ImageFile() = default;

void ImageFile::download(double timeOut)
{
    onlineTarget = target;
    if (timeOut > 0) {
        // The timer lives in the item's own subscription.
        m_delay = AppContext::current().loop().setTimeout(timeOut, [this] { startDownload(); });
        return;
    }
    // A start still waiting from an earlier delayed call would otherwise run after this one.
    m_delay.cancel();
    startDownload();
}

void ImageFile::startDownload()
{
    // 2.
    if (onlineTarget.empty())
        return;
    // 4.
    if (offlineTarget) {
        complete(*offlineTarget, targetBytes);
        return;
    }
    // 3.
    m_cacheListeners.clear();
    m_cache = std::make_shared<URLSaver>(URLSaverDelivery::BytesAndURL);
    m_cacheListeners += m_cache->addEventListener(URLSaverEvent::LOAD_COMPLETE, [this](rt::Event& event) {
        auto& saved = static_cast<URLSaverEvent&>(event);
        complete(saved.offlineTarget, saved.loadedBytes);
    });
    for (char const* type : { URLSaverEvent::LOADING, URLSaverEvent::NO_INTERNET })
        m_cacheListeners += m_cache->addEventListener(type, [this](rt::Event& event) {
            // A fresh event is sent from the item itself, so listeners need to know the ImageFile
            // and not its saver.
            URLSaverEvent forwarded(event.type(), static_cast<URLSaverEvent&>(event).precent);
            dispatchEvent(forwarded);
        });
    m_cache->load(
        onlineTarget, std::nullopt, type == TYPE_PDF ? std::optional<std::string>(".pdf") : std::nullopt);
}

// 5.
void ImageFile::complete(std::string const& localURL, std::shared_ptr<rt::Bytes const> bytes)
{
    // The fields are filled before the event goes out, because a listener may read them while it
    // is being dispatched.
    target = localURL;
    targetBytes = std::move(bytes);
    offlineTarget = localURL;
    URLSaverEvent completed(URLSaverEvent::LOAD_COMPLETE, 1);
    dispatchEvent(completed);
}

void ImageFile::cansel()
{
    m_delay.cancel();
    if (m_cache)
        m_cache->cansel();
}

void ImageFile::deleteFile()
{
    cansel();
    if (!onlineTarget.empty())
        URLSaver::deletFileIfExists(onlineTarget);
}

std::string ImageFile::fullTitle() const
{
    std::string name = title;
    if (name.empty()) {
        // Without a title the part after the last slash stands in: "media/plan.pdf" gives
        // "plan.pdf" for a PDF item. An address without a slash is used whole.
        auto slash = onlineTarget.rfind('/');
        name = slash == std::string::npos ? onlineTarget : onlineTarget.substr(slash + 1);
    }
    if (type != TYPE_BINARY && type != TYPE_PDF)
        name += ".jpg";
    return name;
}

}
