/*
 * Requests the kinds of deal and offers them as selector buttons once load has filled the list.
 * The button id is IdKindRequest, the same field name GetFileInformation tests to choose its price
 * rows.
 */
#include "src/client/webservice/restServices/GetDataRequestKind.h"

namespace app {

// Options other than these three, such as useGetMethod, stay at their defaults.
GetDataRequestKind::GetDataRequestKind(CallerOptions options)
    : RestZorvServiceCaller("GetDataRequestKind", std::make_shared<RequestedList<GetDataRequestKindResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataRequestKindResult>())
{
}

void GetDataRequestKind::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetDataRequestKind::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *data) {
        // A missing name becomes an empty title; the entry is not dropped.
        buttons.push_back(std::make_shared<PopButtonData>(entry->NameKindRequest.value_or(""),
            PopButtonOptions { .buttonFrame = 2, .id = entry->IdKindRequest }));
    }
    return buttons;
}

std::string GetDataRequestKind::title() { return "نوع معامله"; }

}
