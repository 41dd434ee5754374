#pragma once

#include "src/shell/contents/LinkItem.h"

#include <string>

namespace app {

// A caption and value row of the details page: a short value on one line, a long one as a
// paragraph, a set amenity as a check mark; a phone row dials when tapped.
class FileInformationLinkItem : public LinkItem {
public:
    // Longer values (in 16-bit text units) show as a paragraph.
    static constexpr std::size_t longestLine = 14;

    FileInformationLinkItem();

    void setUp(LinkData const& link) override;
    void imSelected(rt::MouseEvent* event) override;
    double rowHeight() const override;

    std::string const& callTarget() const { return m_callTarget; }

protected:
    bool opensRecordAddresses() const override { return true; }

private:
    void showParagraph(std::string const& value);

    std::string m_callTarget;
    double m_height = 0;
};

}
