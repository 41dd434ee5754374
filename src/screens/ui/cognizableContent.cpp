/*
 * Loads the body of the chosen article and lays it out as a page. setUp creates the service call,
 * listens to it and sends the chosen article's id; build then fills the text area and headline.
 * build dereferences the call's data, so it must run only once an answer is there.
 */
#include "src/screens/ui/cognizableContent.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetDataKnownContent.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/contents/ParagPage.h"

#include "platform/core/Number.h"

namespace app {

cognizableContent::cognizableContent() = default;

cognizableContent::~cognizableContent() = default;

void cognizableContent::setUp(PageData const&)
{
    prepare();
    m_KnownContent = std::make_shared<GetDataKnownContent>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true });
    // Attached before load, so that an answer from offline data arriving during the call is not
    // missed.
    listenTo(*m_KnownContent);
    auto request = std::make_shared<GetDataKnownContentRequest>();
    auto const& chosen = StaticVar::knowPageData();
    // With no article chosen the request carries id 0.
    request->a1 = chosen ? rt::toUint32(rt::toNumber(chosen->id)) : 0;
    m_KnownContent->load(request);
    finishSetUp();
}

RestZorvServiceCaller* cognizableContent::caller() const { return m_KnownContent.get(); }

void cognizableContent::build()
{
    // 2.
    std::vector<ParagData> paragraphs;
    auto const& items = *m_KnownContent->data;
    // Only the first item is used; an empty answer gives no paragraph.
    if (!items.empty())
        paragraphs.emplace_back(items.front()->BodyKnow.value_or(""), "");
    // 3.
    if (auto const& page = paragPage())
        page->setUpParag(textArea(), paragraphs);
    // 4.
    if (auto const& chosen = StaticVar::knowPageData(); headline() && chosen)
        headline()->setUp(chosen->title);
}

}
