#pragma once

#include "src/client/restZorvService/RequestedData.h"
#include "src/client/webservice/types/GetDataRequestCaseResult.h"
#include "src/client/webservice/types/GetDataRequestKindResult.h"

#include "platform/core/Date.h"
#include "platform/core/Object.h"
#include "platform/core/SubscriptionBag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class DisplayObject;
}

namespace app {

class GetDataRequestCase;
class GetDataRequestKind;
class RestZorvEvent;

// The deal-kind and property-type choices of a search form: the two lookup lists (a cached list
// at once, a fresh one still asked for), the first entries preselected whenever a list arrives,
// the two pickers, the busy clip hidden once both lists hold entries, and a new try 20 seconds
// after each connection error. Make it with std::make_shared.
class LookupChoices : public rt::Object {
public:
    static constexpr char const* kindPickerTitle = "نوع معامله";
    static constexpr char const* casePickerTitle = "نوع ملک";

    enum class Origin { Preselected, Picked };
    struct Choice {
        std::int32_t id = -1;
        std::string title {};
    };
    struct Handlers {
        std::function<void(Choice const&, Origin)> kindChosen;
        std::function<void(Choice const&, Origin)> caseChosen;
    };
    struct Options {
        // A cached list saved after this moment spares the network; unset: the moment of asking.
        std::optional<rt::Date> ageLimit {};
        std::shared_ptr<rt::DisplayObject> preLoader {};
    };

    LookupChoices(Handlers handlers, Options options);
    ~LookupChoices() override;

    // Makes both callers and asks for both lists.
    void load();
    // Each picker opens only once its list holds entries.
    void openKindPicker();
    void openCasePicker();
    // Both callers cancelled, their repeats too, and no longer heard.
    void cansel();
    bool hasBothLists() const;

private:
    void kindArrived(RestZorvEvent&);
    void caseArrived(RestZorvEvent&);
    void lookupFailed(RestZorvEvent&);
    void hidePreloaderWhenReady();

    Handlers m_handlers;
    Options m_options;
    std::shared_ptr<GetDataRequestKind> m_kindCaller;
    std::shared_ptr<GetDataRequestCase> m_caseCaller;
    std::shared_ptr<ResultList<GetDataRequestKindResult>> m_kinds;
    std::shared_ptr<ResultList<GetDataRequestCaseResult>> m_cases;
    rt::SubscriptionBag m_listeners;
};

}
