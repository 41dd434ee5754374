#pragma once

#include "src/screens/components/ComponentManager.h"

#include "platform/core/Date.h"
#include "platform/core/SubscriptionBag.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct PopButtonData;
struct PutCaseRequest;
class RestZorvEvent;
class RestZorvServiceCaller;

// The option lists of the submission form. Each of the 14 loaders is named like the record
// field its list fills: it makes that list's caller, with cached answers of the last seven
// days accepted at once, listens for its outcomes and asks for the list. The city and
// district lists ask for those of the draft's province and city.
class ComboManager : public ComponentManager {
public:
    static constexpr int cacheDays = 7;

    // One list: its caller, the selector's title and entries.
    struct OptionList {
        std::shared_ptr<RestZorvServiceCaller> caller;
        std::string title;
        std::function<std::vector<std::shared_ptr<PopButtonData>>()> buttons;
    };

    ComboManager();
    ~ComboManager() override;

    rt::Date const& cacheLimit() const { return m_cacheLimit; }
    // Whether a loader has this name.
    static bool hasLoader(std::string const& name);
    // The draft the lists read: the record bound to the form store (a fresh one when none is).
    PutCaseRequest const& draft() const;

protected:
    // The loaders.
    void IdKindRequest();
    void IdKindCase();
    void CaseSide();
    void KindRoof();
    void KindKitchen();
    void KindCabinet();
    void Windows();
    void kindService();
    void Nama();
    void Garmayesh();
    void Sarmayesh();
    void IdState();
    void IdCity();
    void IdRange();

    // Runs the loader of that name; false when there is none.
    bool runLoader(std::string const& name);
    // The list held under the lower-cased field name; null when none was made.
    OptionList const* list(std::string const& lowerName) const;
    // Cancels every list request and pending repeat and stops hearing them.
    void cancelLists();

    virtual void Server_Result(RestZorvEvent& event);
    virtual void Connectoin_Error(RestZorvEvent& event);
    virtual void Server_Error(RestZorvEvent& event);

private:
    template <typename Caller, typename... Request>
    void load(std::string lowerName, Request const&... request);

    rt::Date m_cacheLimit;
    std::map<std::string, OptionList> m_lists;
    rt::SubscriptionBag m_listListeners;
};

}
