/*
 * Starts the app with a draft bound to a form handle and gives tests a page on which drawn fields
 * are placed by name. A test calls startForm first, since place takes its clips from the library
 * loaded there, and showPage when the fields should go on the stage. The request helpers read the
 * sample service's log, which shows what the fields asked for.
 */
#pragma once

#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/screens/components/ComponentManager.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/popForm/PopButton.h"
#include "src/toolkit/Obj.h"

#include "tests/screens/ScreensRun.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace app::test {

// The app against the sample service with a form page of drawn fields on the stage, bound to
// a draft through the form handle, as the submission form builds itself.
class FormRun : public ScreensRun {
protected:
    ~FormRun() override
    {
        // The page may never have been shown or may already be off the stage, so its parent is
        // checked first.
        if (m_page && m_page->parent())
            m_page->parent()->removeChild(*m_page);
    }

    void startForm(std::string const& profile = "desktop")
    {
        startHome(profile);
        m_library
            = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/forms.xml")
                  .value();
        m_form = std::make_shared<ComponentManager>();
        m_form->setup(m_draft, rt::Value(m_draft));
    }
    // Places the drawn field under the name on the form page.
    template <typename T = ComponentManager>
    std::shared_ptr<T> place(std::string_view symbol, std::string const& name, double x = 32, double y = 0)
    {
        auto clip = m_library->place(symbol);
        EXPECT_TRUE(clip) << symbol;
        clip->setName(name);
        clip->setX(x);
        clip->setY(y);
        m_page->addChild(clip);
        // Gives null when the placed clip is not a T; the clip stays on the page all the same.
        return std::dynamic_pointer_cast<T>(clip);
    }
    void showPage() { stage().addChild(m_page); }
    std::size_t requestsOf(std::string const& endpoint) const
    {
        auto const log = service().requests();
        return std::size_t(std::ranges::count(log, endpoint, &listing::LoggedRequest::endpoint));
    }
    std::string lastQuery(std::string const& endpoint, std::string const& variable) const
    {
        auto const log = service().requests();
        // Searches from the newest request back. If that request lacks the variable, the answer is
        // empty and older requests are not tried.
        for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
            if (entry->endpoint == endpoint) {
                auto found = entry->query.find(variable);
                return found == entry->query.end() ? std::string() : found->second;
            }
        }
        return {};
    }
    static bool marked(ComponentManager const& field)
    {
        return field.filedCorrect() && field.filedCorrect()->isVisible();
    }

    std::shared_ptr<rt::ArtworkLibrary> m_library;
    std::shared_ptr<PutCaseRequest> m_draft = std::make_shared<PutCaseRequest>();
    std::shared_ptr<ComponentManager> m_form;
    std::shared_ptr<rt::Sprite> m_page = std::make_shared<rt::Sprite>();
};

}
