#include "src/viewer/support/PictureLoader.h"

#include "src/host/AppContext.h"
#include "src/viewer/support/LocalFiles.h"

#include "platform/core/EventLoop.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/render/PictureDecoder.h"

namespace app {

void PictureLoader::load(std::string const& target, Loaded onLoaded)
{
    abort();
    m_onLoaded = std::move(onLoaded);
    m_loading = true;
    auto& context = AppContext::current();
    if (target.starts_with("http://") || target.starts_with("https://")) {
        m_work += context.http().send({ .url = target },
            { .onProgress = {},
                .onComplete = [this](rt::HttpResponse& response) { decode(std::move(response.body)); },
                .onError = [this](rt::HttpError const&) { finish(nullptr); } });
        return;
    }
    auto path = LocalFiles::pathOf(target);
    if (path) {
        if (auto bytes = rt::Files::read(*path)) {
            decode(std::move(bytes).value());
            return;
        }
    }
    m_work += context.loop().post([this] { finish(nullptr); });
}

void PictureLoader::decode(std::vector<std::uint8_t> bytes)
{
    m_work += rt::PictureDecoder::decode(AppContext::current().loop(), std::move(bytes),
        [this](std::shared_ptr<rt::BitmapData> picture) { finish(std::move(picture)); });
}

void PictureLoader::finish(std::shared_ptr<rt::BitmapData> picture)
{
    m_loading = false;
    if (auto onLoaded = m_onLoaded)
        onLoaded(std::move(picture));
}

}
