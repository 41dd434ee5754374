#pragma once

#include "src/screens/ui/SearchEstateFristPage.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class ChekBoxStage;

// The advanced search: bedrooms, price ranges and wanted features on top of the first search
// page's criteria, searched with every criterion.
class SearchMourItem : public SearchEstateFristPage {
public:
    static constexpr double visibleHeight = 547.85;
    static constexpr double visibleWidth = 768;

    SearchMourItem();

    void setUp(PageData const& page) override;
    void load_fun() override;

    // The criterion a feature option names (the part of its name before the first "_").
    static bool* featureCriterion(std::string const& optionName);
    // The height of the form's scroll window on this screen.
    double formWindowHeight() const { return m_windowHeight; }

private:
    void showPriceLayout();
    void makeScroller();
    void showFeatures();
    void makeBoxes();
    void onSearch2Tap(rt::Event&);

    std::shared_ptr<rt::MovieClip> m_form;
    double m_windowHeight = visibleHeight;
    std::shared_ptr<ChekBoxStage> m_features;
    std::vector<std::shared_ptr<TextBox>> m_boxes;
    rt::Subscription m_leaving;
};

}
