#pragma once

#include "src/shell/popForm/PopMenu.h"

namespace app {

// The first dialog of the main layout (`popMenu_interface2_mc`): list selectors, the developer
// panel and the rating prompt. It may grow upwards over a tall screen (makeHeightDynamic).
// Needs its title container.
class PopMenu1 : public PopMenu {
public:
    PopMenu1();
    ~PopMenu1() override;

    static void popUp(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
        double closeAfterMs = 0, Callback callback = {});
    // None without a PopMenu1 (asserted by isExists()).
    static PopMenuDispatcher& popDispatcher();
    static void close();
    static bool isOpen();
    static double width();
    static double height();
    static bool isExists();
    static void makeHeightDynamic(double screenHeight = 1024, double designedStageHeight = 1024);

private:
    void show(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
        double closeAfterMs, Callback callback);
    void growUpwards();

    double m_layoutY = 0;
    double m_layoutHeight0 = 0;
    double m_titleY = 0;
};

}
