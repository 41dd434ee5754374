/*
 * Declares a page that joins its drawn parts to one request for a listing's details. The handlers
 * share the request and the dial target: answers set the target and the call button reads it.
 * Subscriptions sit in two bags because those on the request end earlier than the page's own.
 */
#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>

namespace rt {
class Event;
}

namespace app {

class DynamicLinks;
class FileInformationTabe;
class GetFileInformation;
class RestZorvEvent;

// The details page of the selected listing: caption and value rows, the media box, a call
// button that dials the lister and a favourite toggle.
class FileInformation : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";
    // Four characters, quotation marks included, as compared with the raw answer.
    static constexpr char const* emptyAnswer = "\"[]\"";

    FileInformation();
    ~FileInformation() override;

    void setUp(PageData const& page) override;

    std::string const& callTarget() const { return m_callTarget; }
    std::shared_ptr<GetFileInformation> const& caller() const { return m_caller; }
    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }
    std::shared_ptr<FileInformationTabe> const& mediaBox() const { return m_mediaBox; }

private:
    void answered(RestZorvEvent&);
    void serverError(RestZorvEvent&);
    void connectionError(RestZorvEvent&);
    void call(rt::Event&);
    void toggleFavourite(rt::Event&);
    void showFavourite(bool isFavourite);
    void showPreLoader(bool shown);
    void goBack();
    void unLoad();

    // Null when the drawing has no such part; the code checks each before use.
    std::shared_ptr<DynamicLinks> m_list;
    std::shared_ptr<FileInformationTabe> m_mediaBox;
    std::shared_ptr<rt::MovieClip> m_favourite;
    std::shared_ptr<GetFileInformation> m_caller;
    // Empty means there is nothing to dial.
    std::string m_callTarget;

    // Kept apart so that unLoad can drop these without touching the page's own listeners.
    rt::SubscriptionBag m_callerListeners;
    rt::SubscriptionBag m_subscriptions;
};

}
