/*
 * Loads one news item and lays it out as a list of text and picture paragraphs. setUp sends the
 * request for the chosen item; build turns the answer into paragraphs, writing body pictures to
 * temporary files through savePicture. m_pictureFiles holds the paths this page owns, which are
 * deleted when a later build replaces them, when the page leaves or when it is destroyed.
 */
#include "src/screens/ui/GetDataNewsContentUi.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetDataNewsContent.h"
#include "src/host/AppContext.h"
#include "src/screens/support/NewsBody.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/contents/ParagPage.h"
#include "src/toolkit/FileManager.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/io/TemporaryFiles.h"

#include <system_error>

namespace app {

namespace {

    // The size check comes first so the four signature bytes can be indexed; an empty or shorter
    // buffer counts as not PNG, and savePicture names it .jpg.
    bool isPng(std::vector<std::uint8_t> const& bytes)
    {
        return bytes.size() > 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    }

}

GetDataNewsContentUi::GetDataNewsContentUi() = default;

GetDataNewsContentUi::~GetDataNewsContentUi() { deletePictures(m_pictureFiles); }

void GetDataNewsContentUi::setUp(PageData const&)
{
    prepare();
    m_newsContent = std::make_shared<GetDataNewsContent>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true });
    listenTo(*m_newsContent);
    auto request = std::make_shared<GetDataNewsContentRequest>();
    auto const& chosen = StaticVar::newsPageData();
    // Without a chosen item the request carries 0.
    request->a1 = chosen ? rt::toInt32(rt::toNumber(chosen->id)) : 0;
    m_newsContent->load(request);
    finishSetUp();
}

RestZorvServiceCaller* GetDataNewsContentUi::caller() const { return m_newsContent.get(); }

void GetDataNewsContentUi::build()
{
    // 2.
    std::vector<ParagData> paragraphs;
    auto const& items = *m_newsContent->data;
    // Only the first item is shown; an empty answer gives a null item and so an empty paragraph
    // list.
    auto const item = items.empty() ? nullptr : items.front();
    auto earlierFiles = std::move(m_pictureFiles);
    // A moved-from vector has unspecified contents, so it is emptied before savePicture appends to
    // it.
    m_pictureFiles.clear();
    if (item) {
        if (auto date = item->DateNews.value_or(""); !date.empty())
            paragraphs.emplace_back(date, "");
        if (auto picture = item->ImageNews.value_or(""); !picture.empty())
            paragraphs.emplace_back("", picture);
        // 3.
        for (auto const& piece : NewsBody::read(item->BodyNews.value_or(""))) {
            if (!piece.text.empty())
                paragraphs.emplace_back(piece.text, "");
            else if (auto file = savePicture(piece.picture); !file.empty())
                paragraphs.emplace_back("", file);
        }
    }
    // 4. The new pictures replace the earlier ones, whose files then go.
    if (auto const& page = paragPage())
        page->setUpParag(textArea(), paragraphs, { .useCash = true });
    deletePictures(earlierFiles);
    // 5.
    if (headline() && item)
        headline()->setUp(item->SubjectNews.value_or(""));
}

std::string GetDataNewsContentUi::savePicture(std::vector<std::uint8_t> const& bytes)
{
    auto file = rt::TemporaryFiles::create(
        AppContext::current().roots(), picturePrefix, isPng(bytes) ? ".png" : ".jpg");
    if (!file) {
        rt::trace("GetDataNewsContentUi: no temporary file for a picture:", file.error().message);
        return {};
    }
    // The path is recorded before the write, so a file left by a failed write is still deleted
    // later.
    m_pictureFiles.push_back(file.value());
    if (auto failed = FileManager::seveFile(file.value(), bytes); !failed.empty()) {
        rt::trace("GetDataNewsContentUi: a picture was not written:", failed);
        return {};
    }
    return file.value().string();
}

void GetDataNewsContentUi::deletePictures(std::vector<std::filesystem::path> const& files)
{
    for (auto const& file : files) {
        std::error_code ignored;
        // The error_code form does not throw, which matters because the destructor also runs this.
        std::filesystem::remove(file, ignored);
    }
}

void GetDataNewsContentUi::leave()
{
    deletePictures(m_pictureFiles);
    m_pictureFiles.clear();
}

}
