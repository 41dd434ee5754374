#pragma once

#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/toolkit/SetButton.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Event;
}

namespace app {

class ComponentManager;
class ComponentManagerEvent;
class GetUserPass;
class ImageZorv;
class PutCase;
class RestZorvEvent;

// The property submission: the draft's fields in eight steps, one shown at a time, paged with
// next and previous; on the last step the advisor switch, the contact or account fields and
// the save button, which checks the form, checks an advisor's account and sends the listing.
// The draft lives for the run until a sending succeeds.
class PutCaseForm1 : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr int stepCount = 8;
    static constexpr int mortgageAndRent = 3;
    static constexpr double dimmedAlpha = 0.3;

    static constexpr char const* wrongAccountNotice = "نام کاربری و یا رمز عمبور مورد نظر صحیح نمی باشد";
    static constexpr char const* sentNotice = "مشخصات ملک شما با موفقیت ارسال شد";
    static constexpr char const* serverErrorNotice = "در برقراری ارتباط با سرور خطایی رخ داده است";
    static constexpr char const* connectionErrorNotice = "در برقراری ارتباط با اینترنت خطای رخ داده است";

    // The steps' drawings are this name and their number.
    static constexpr char const* stepSymbol = "PutCaseStep";
    static constexpr int photoStep = 6;
    static constexpr int mapStep = 7;
    static constexpr char const* photoStepClass = "zorvane.ui.ImageZorv";
    static constexpr char const* mapStepClass = "zorvane.components.GPS";
    // Where the steps stand in the page, under its step title.
    static constexpr double stepTop = 96;
    static constexpr double stepWidth = 768;
    static constexpr double stepHeight = 680;

    // The draft of the run; replaced by a new one after a successful sending.
    static std::shared_ptr<PutCaseRequest>& putCaseRequest();
    // The names that are never in error besides the three variable ones, in their order.
    static std::vector<std::string> const& fixedIgnoreNames();

    PutCaseForm1();
    ~PutCaseForm1() override;

    // Arms the save button.
    void setUp(PageData const& page) override;

    int currentStep() const { return m_paging.current(); }
    bool isAdvisor() const { return m_advisor; }
    // Step n (1 to 8); the steps not placed yet are placed first.
    std::shared_ptr<rt::MovieClip> step(int number);
    // The pending account check and sending, while there is one.
    std::shared_ptr<GetUserPass> const& accountCheck() const { return m_accountCheck; }
    std::shared_ptr<PutCase> const& sending() const { return m_sending; }

    // Shows step n (1 to 8): the map on step 7, the save button on step 8.
    void fram_fun(int n);

private:
    void readAccount();
    void makeForm();
    // Step 1 is placed with the page, the others one a frame once the page area is open (each
    // field reads the draft as it is placed), so that no frame builds all eight and none lands
    // in the opening's frames, which draw the whole new page; whatever needs a later step
    // places the rest at once.
    void placeStepsLater();
    void placeNextStep();
    void placeRemainingSteps();
    void stepsPlaced();
    std::shared_ptr<rt::MovieClip> const& placed(int number) const;
    void findParts();
    void findStepParts();
    void setUpPaging();
    void setUpAdvisorSwitch();
    void makeScrollers();
    void makeScroller(int number);

    void setMoshavaerStatus();
    void chekcomboBox();
    void setIgnorList();
    void resetField(std::string const& name);
    void reloadField(std::string const& name);
    void chang_fun(ComponentManagerEvent& event);

    void onSave(rt::Event&);
    void photosEncoded(rt::Event&);
    void chekMoshavar();
    void accountAnswered(RestZorvEvent&);
    void accountFailed(RestZorvEvent&);
    void getUserPassCancel();
    void sendData();
    void sent(RestZorvEvent&);
    void sendFailed(RestZorvEvent&);
    void cancelFun();
    void cancelSending();
    void forgetUnchosenPosition();
    void removeForamStage_fun();

    void showMap();
    void heideMap();

    bool m_advisor = false;
    bool m_building = true;
    int m_placedSteps = 0;
    // The room of a step under the step title; 0 until the page is set up.
    double m_stepRoom = 0;
    std::optional<std::string> m_advisorIgnore1;
    std::optional<std::string> m_advisorIgnore2;
    std::optional<std::string> m_priceIgnore;
    SetButton m_paging;
    std::shared_ptr<ComponentManager> m_form;

    std::array<std::shared_ptr<rt::MovieClip>, stepCount> m_steps;
    std::shared_ptr<rt::MovieClip> m_next;
    std::shared_ptr<rt::MovieClip> m_prev;
    std::shared_ptr<rt::MovieClip> m_save;
    std::shared_ptr<rt::MovieClip> m_radioButtom;
    std::shared_ptr<rt::MovieClip> m_stepTitle;
    std::shared_ptr<rt::DisplayObject> m_price2;
    std::shared_ptr<rt::MovieClip> m_priceTitle;

    std::shared_ptr<GetUserPass> m_accountCheck;
    std::shared_ptr<PutCase> m_sending;
    std::shared_ptr<ImageZorv> m_photoEncoder;

    rt::Subscription m_openWatch;
    rt::Subscription m_stepPlacer;
    rt::SubscriptionBag m_accountListeners;
    rt::SubscriptionBag m_sendListeners;
    rt::Subscription m_photoListener;
    rt::SubscriptionBag m_pageListeners;
};

}
