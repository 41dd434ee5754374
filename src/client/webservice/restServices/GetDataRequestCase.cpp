/*
 * Requests the property kinds and serves them in two forms: a list led by an added all-kinds
 * entry, and selector buttons without it. Both work on the same _data, and m_allKindsAdded keeps
 * the entry from being added twice between loads.
 */
#include "src/client/webservice/restServices/GetDataRequestCase.h"

namespace app {

GetDataRequestCase::GetDataRequestCase(CallerOptions options)
    : RestZorvServiceCaller("GetDataRequestCase", std::make_shared<RequestedList<GetDataRequestCaseResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , _data(listHolder<GetDataRequestCaseResult>())
{
}

void GetDataRequestCase::load()
{
    // Cleared before loadParam, so a data() call made while that runs already sees the new state.
    m_allKindsAdded = false;
    loadParam();
}

ResultList<GetDataRequestCaseResult> GetDataRequestCase::data()
{
    if (!m_allKindsAdded) {
        auto allKinds = std::make_shared<GetDataRequestCaseResult>();
        allKinds->IdKindCase = -1;
        allKinds->NameKindCase = "همه موارد";
        // Inserts into the shared list itself, so readers of _data see the entry too.
        _data->insert(_data->begin(), std::move(allKinds));
        m_allKindsAdded = true;
    }
    return *_data;
}

std::vector<std::shared_ptr<PopButtonData>> GetDataRequestCase::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *_data) {
        // Needed because an earlier data() call may have put the -1 entry into this list.
        if (entry->IdKindCase == -1)
            continue;
        buttons.push_back(std::make_shared<PopButtonData>(entry->NameKindCase.value_or(""),
            PopButtonOptions { .buttonFrame = 2, .id = entry->IdKindCase }));
    }
    return buttons;
}

std::string GetDataRequestCase::title() { return "نوع ملک"; }

}
