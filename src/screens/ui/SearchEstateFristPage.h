#pragma once

#include "src/client/webservice/types/GetListFileContentRequest.h"
#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Event;
}

namespace app {

class GetListFileContent;
class LookupChoices;
class RestZorvEvent;
class TabMenuEvent;
class TextBox;
class ThumbnailEvent;
class TitleText;

// The search criteria of the first search page and the advanced search page, kept for the run.
struct SearchCriteria {
    std::string tabStatus {};
    std::string kindTitle {};
    std::string caseTitle {};
    std::string IdCaseSearch {};
    std::int32_t kindId = -1;
    std::int32_t caseId = -1;
    std::string locationEstate {};
    std::int32_t metrFrom = -1;
    std::int32_t metrTill = -1;
    std::int32_t CountBed = -1;
    std::int32_t Floor = -1;
    std::int32_t CountUnit = -1;
    bool Parking = false;
    bool Storage = false;
    bool Elevator = false;
    bool Negahban = false;
    bool Pool = false;
    bool Furned = false;
    bool Picture1 = false;
    std::int32_t Price1From = -1;
    std::int32_t Price1Till = -1;
    std::int32_t Price2From = -1;
    std::int32_t Price2Till = -1;
};

// The first search page: a search by region, deal kind, property type and area that opens the
// results, or by listing code that opens the listing's details.
class SearchEstateFristPage : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* searchCase = "searchCase";
    static constexpr char const* searchCalseById2 = "searchCalseById";
    static constexpr char const* locationDefualtView = "استان، شهر، محله...";
    static constexpr char const* locationDefualtView2 = "کد ملک ...";
    static constexpr char const* noRegionNotice = "لطفا نام استان و شهر را مشخص نمایید";
    static constexpr char const* badCodeNotice = "لطفا کد ملک را به صورت صحیح وارد نمایید";
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";
    static constexpr double lookupAgeDays = 7;

    // The criteria of the run.
    static SearchCriteria& criteria();
    // The request with every criterion, in the fixed order a1 to a19.
    static std::shared_ptr<GetListFileContentRequest> searchRequest();
    // A text box's number: whole part of a number, 0 for a text that is none, -1 for an empty
    // text or a negative number.
    static std::int32_t boxNumber(std::string const& text);

    SearchEstateFristPage();
    ~SearchEstateFristPage() override;

    void setUp(PageData const& page) override;
    // Starts a search with the criteria.
    virtual void load_fun();

    std::shared_ptr<GetListFileContent> const& searchCaller() const { return m_searchCaller; }

protected:
    void navigate(std::string const& pageId, std::int32_t level);
    void startSearch(std::shared_ptr<GetListFileContentRequest> const& request);
    void canselSearch();
    // Leaving the display tree: every caller cancelled, every listener dropped.
    virtual void unLoad();

    rt::SubscriptionBag m_pageListeners;

private:
    void findParts();
    void loadLookups();
    void makeTextBoxes();
    void showChoices();
    void onSearchTap(rt::Event&);
    void openKindPicker(rt::Event&);
    void openCasePicker(rt::Event&);
    void searchArrived(RestZorvEvent&);
    void searchFailed(RestZorvEvent&);
    void tabSelected(TabMenuEvent&);

    std::shared_ptr<rt::MovieClip> m_caseBody;
    std::shared_ptr<rt::MovieClip> m_codeBody;
    std::shared_ptr<TitleText> m_kindText;
    std::shared_ptr<TitleText> m_caseText;
    std::shared_ptr<rt::DisplayObject> m_preLoader;

    std::shared_ptr<LookupChoices> m_choices;
    std::shared_ptr<GetListFileContent> m_searchCaller;

    std::shared_ptr<TextBox> m_codeBox;
    std::shared_ptr<TextBox> m_regionBox;
    std::shared_ptr<TextBox> m_metrFromBox;
    std::shared_ptr<TextBox> m_metrTillBox;

    rt::SubscriptionBag m_searchListeners;
    rt::Subscription m_leaving;
};

}
