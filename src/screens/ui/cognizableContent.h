#pragma once

#include "src/screens/support/InformationPage.h"

#include <memory>

namespace app {

class GetDataKnownContent;

// The article page: the chosen article's body as one paragraph under the title its row showed.
class cognizableContent : public InformationPage {
public:
    cognizableContent();
    ~cognizableContent() override;

    void setUp(PageData const& page) override;

    std::shared_ptr<GetDataKnownContent> const& KnownContent() const { return m_KnownContent; }

protected:
    void build() override;
    RestZorvServiceCaller* caller() const override;

private:
    std::shared_ptr<GetDataKnownContent> m_KnownContent;
};

}
