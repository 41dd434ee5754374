/*
 * Starts the option-list requests behind the form's choice fields. A field name is looked up in a
 * table of member functions; the loader found there hands its caller type and a lower-case key to
 * one shared template, which creates the caller, records it, subscribes to its three outcomes and
 * starts it. The outcomes end in virtual handlers that a derived field overrides. Recorded lists
 * and their listeners belong to the object, so a field can cancel everything it has running in one
 * step.
 */
#include "src/screens/components/ComboManager.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/client/webservice/restServices/GetCaseSide.h"
#include "src/client/webservice/restServices/GetCity.h"
#include "src/client/webservice/restServices/GetDataRequestCase.h"
#include "src/client/webservice/restServices/GetDataRequestKind.h"
#include "src/client/webservice/restServices/GetKitchen.h"
#include "src/client/webservice/restServices/GetNama.h"
#include "src/client/webservice/restServices/GetRange.h"
#include "src/client/webservice/restServices/GetRoof.h"
#include "src/client/webservice/restServices/GetService.h"
#include "src/client/webservice/restServices/GetState.h"
#include "src/client/webservice/restServices/GetSystemG.h"
#include "src/client/webservice/restServices/GetSystemS.h"
#include "src/client/webservice/restServices/GetWindows.h"
#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/host/AppContext.h"

#include "platform/core/EventLoop.h"

#include "platform/core/Trace.h"

#include <utility>

namespace app {

namespace {

    using Loader = void (ComboManager::*)();

    // Steps back in local calendar days instead of blocks of 24 hours, leaving the time-of-day
    // fields alone. Early in a month the day falls below 1 (day 3 less 5 gives -2), so `fromLocal`
    // has to carry into the month before.
    rt::Date daysBefore(double wallClock, int days)
    {
        auto fields = rt::Date(wallClock).localFields();
        fields.day -= days;
        return rt::Date::fromLocal(fields);
    }

}

// The loaders are protected; the table reaches them through a derived class's scope.
struct ComboManagerLoaders : ComboManager {
    // The names are matched exactly, including case: "kindService" begins with a small letter,
    // "KindRoof" does not. A new loader must be entered here to be found by name.
    static std::vector<std::pair<std::string_view, Loader>> const& table()
    {
        static std::vector<std::pair<std::string_view, Loader>> const loaders {
            { "IdKindRequest", &ComboManagerLoaders::IdKindRequest },
            { "IdKindCase", &ComboManagerLoaders::IdKindCase },
            { "CaseSide", &ComboManagerLoaders::CaseSide },
            { "KindRoof", &ComboManagerLoaders::KindRoof },
            { "KindKitchen", &ComboManagerLoaders::KindKitchen },
            { "KindCabinet", &ComboManagerLoaders::KindCabinet },
            { "Windows", &ComboManagerLoaders::Windows },
            { "kindService", &ComboManagerLoaders::kindService },
            { "Nama", &ComboManagerLoaders::Nama },
            { "Garmayesh", &ComboManagerLoaders::Garmayesh },
            { "Sarmayesh", &ComboManagerLoaders::Sarmayesh },
            { "IdState", &ComboManagerLoaders::IdState },
            { "IdCity", &ComboManagerLoaders::IdCity },
            { "IdRange", &ComboManagerLoaders::IdRange },
        };
        return loaders;
    }

    static Loader find(std::string_view name)
    {
        for (auto const& [loaderName, loader] : table()) {
            if (loaderName == name)
                return loader;
        }
        return nullptr;
    }
};

// The limit for offline data is fixed at construction, so every load of this object uses the same
// date, however long the object lives.
ComboManager::ComboManager()
    : m_cacheLimit(daysBefore(AppContext::current().loop().wallClock(), cacheDays))
{
}

ComboManager::~ComboManager() = default;

bool ComboManager::hasLoader(std::string const& name) { return ComboManagerLoaders::find(name) != nullptr; }

bool ComboManager::runLoader(std::string const& name)
{
    Loader const loader = ComboManagerLoaders::find(name);
    // An unknown name starts nothing and is reported through the result, so the caller can decide
    // what to do.
    if (!loader)
        return false;
    (this->*loader)();
    return true;
}

// With nothing bound, or an object of another type, the cast gives null and one shared empty
// request stands in, so callers need no null check. The binding is looked up on each call; do not
// keep the reference across a change of it.
PutCaseRequest const& ComboManager::draft() const
{
    static PutCaseRequest const fresh;
    auto const* bound = dynamic_cast<PutCaseRequest const*>(obj().get());
    return bound ? *bound : fresh;
}

// Null until the loader with this key has run. The result points into `m_lists`, and the next load
// under the same key overwrites what it points to.
ComboManager::OptionList const* ComboManager::list(std::string const& lowerName) const
{
    auto const found = m_lists.find(lowerName);
    return found == m_lists.end() ? nullptr : &found->second;
}

void ComboManager::cancelLists()
{
    // The listeners go first, so nothing a caller sends while being cancelled reaches the
    // handlers. The entries themselves stay in `m_lists` and can still be looked up.
    m_listListeners.clear();
    for (auto& [name, option] : m_lists)
        option.caller->cansel();
}

// The key must be the lower-case form of the loader's name in the table, because a field searches
// with its own name in lower case: "IdKindRequest" is stored as "idkindrequest".
template <typename Caller, typename... Request>
void ComboManager::load(std::string lowerName, Request const&... request)
{
    auto caller = std::make_shared<Caller>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true, .offlineDate = m_cacheLimit });
    // The button function holds the caller weakly, so it does not keep it alive by itself and
    // returns an empty list once the caller is gone.
    m_lists[lowerName]
        = { caller, Caller::title(), [weak = std::weak_ptr(caller)] {
               auto alive = weak.lock();
               return alive ? alive->buttonArray() : std::vector<std::shared_ptr<PopButtonData>> {};
           } };
    // The handlers capture `this`, so their subscriptions are kept in the object, where
    // `cancelLists` can drop them together.
    m_listListeners.add(caller->addEventListener(RestZorvEvent::SERVER_RESULT, [this](rt::Event& event) {
        if (auto* outcome = dynamic_cast<RestZorvEvent*>(&event))
            Server_Result(*outcome);
    }));
    m_listListeners.add(caller->addEventListener(RestZorvEvent::CONNECTION_ERROR, [this](rt::Event& event) {
        if (auto* outcome = dynamic_cast<RestZorvEvent*>(&event))
            Connectoin_Error(*outcome);
    }));
    m_listListeners.add(caller->addEventListener(RestZorvEvent::SERVER_ERROR, [this](rt::Event& event) {
        if (auto* outcome = dynamic_cast<RestZorvEvent*>(&event))
            Server_Error(*outcome);
    }));
    // Started last: a handler looks the list up by its key, so an answer sent during this call
    // needs both the entry and the listeners in place.
    caller->load(request...);
}

void ComboManager::IdKindRequest() { load<GetDataRequestKind>("idkindrequest"); }
void ComboManager::IdKindCase() { load<GetDataRequestCase>("idkindcase"); }
void ComboManager::CaseSide() { load<GetCaseSide>("caseside"); }
void ComboManager::KindRoof() { load<GetRoof>("kindroof"); }
void ComboManager::KindKitchen() { load<GetKitchen>("kindkitchen"); }
void ComboManager::KindCabinet() { load<GetCabinet>("kindcabinet"); }
void ComboManager::Windows() { load<GetWindows>("windows"); }
void ComboManager::kindService() { load<GetService>("kindservice"); }
void ComboManager::Nama() { load<GetNama>("nama"); }
void ComboManager::Garmayesh() { load<GetSystemG>("garmayesh"); }
void ComboManager::Sarmayesh() { load<GetSystemS>("sarmayesh"); }
void ComboManager::IdState() { load<GetState>("idstate"); }

// `IdState` is read from the draft at the moment of the call, so a list loaded earlier does not
// follow a later change; it has to be loaded again.
void ComboManager::IdCity()
{
    auto request = std::make_shared<GetCityRequest>();
    request->a1 = draft().IdState;
    load<GetCity>("idcity", request);
}

// Depends on `IdCity` in the same way, which makes a chain: a new `IdState` calls for new cities,
// and a new city for new ranges.
void ComboManager::IdRange()
{
    auto request = std::make_shared<GetRangeRequest>();
    request->a1 = draft().IdCity;
    load<GetRange>("idrange", request);
}

// The base handlers only log; a field that needs the outcome overrides them.
void ComboManager::Server_Result(RestZorvEvent&) { rt::trace("combobox result"); }
void ComboManager::Connectoin_Error(RestZorvEvent&) { rt::trace("combobox connection error"); }
void ComboManager::Server_Error(RestZorvEvent&) { rt::trace("combobox server erroe"); }

}
