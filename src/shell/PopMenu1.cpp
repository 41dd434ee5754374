/*
 * Offers one dialog through static functions that forward to the instance registered in the
 * current AppContext. The constructor registers it and records the resting positions; popUp shows
 * content, and growUpwards then enlarges the dialog if it is too tall and a screen height is set.
 * The growth is computed from the recorded positions, so repeated popups do not add up. popUp and
 * popDispatcher throw without an instance, while the other calls do nothing or return false or 0.
 */
#include "src/shell/PopMenu1.h"

#include "src/host/AppContext.h"
#include "src/shell/popForm/PopMenuContenDisplay.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

    struct First {
        PopMenu1* me = nullptr;
        // The screen height in stage units (0: off) and the designed stage height.
        double screenHeight = 0;
        // Kept here and not in the dialog, so makeHeightDynamic may be called before a PopMenu1
        // exists.
        double designedHeight = 1024;
    };

    First& first() { return AppContext::current().facadeState<First>(); }

    PopMenu1& me()
    {
        if (!first().me)
            throw std::logic_error("The main layout has no PopMenu1.");
        return *first().me;
    }

}

PopMenu1::PopMenu1()
{
    // Checked before registering, so a failed construction leaves no pointer to a dead object.
    if (!m_titleContainer)
        throw std::runtime_error("PopMenu1 needs its title_txt field.");
    first().me = this;
    // 11.
    m_layoutY = layout().restingY();
    m_layoutHeight0 = layout().height0();
    m_titleY = m_titleContainer->y();
}

PopMenu1::~PopMenu1()
{
    // Clears the entry only if it is still this object; a newer PopMenu1 may have replaced it, and
    // the context may already be gone.
    if (AppContext::exists() && first().me == this)
        first().me = nullptr;
}

void PopMenu1::popUp(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
    double closeAfterMs, Callback callback)
{
    me().show(title, type, std::move(content), closeAfterMs, std::move(callback));
}

void PopMenu1::show(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
    double closeAfterMs, Callback callback)
{
    // 1-3.
    layout().localHeight(0);
    popUp2(title, type, std::move(content), closeAfterMs, std::move(callback));
    layout().setY(m_layoutY);
    // 4.
    if (first().screenHeight != 0 && layout().height() > m_layoutHeight0)
        growUpwards();
}

// Grows upwards over the room a tall screen gives; all positions in stage units.
void PopMenu1::growUpwards()
{
    auto& layoutArea = layout();
    auto* holder = layoutArea.parent();
    auto* titleHolder = m_titleContainer->parent();
    // The title and the layout may have different parents, so positions are compared in stage
    // units and converted back before use.
    auto toStageY = [](rt::DisplayObject const* space, double y) { return space->localToGlobal({ 0, y }).y; };
    auto fromStageY = [](rt::DisplayObject const* space, double y) {
        return space->globalToLocal({ 0, y }).y;
    };
    double screen = first().screenHeight;
    double design = first().designedHeight;
    // 1, 2.
    double overflow = std::max(0.0, layoutArea.height() - m_layoutHeight0);
    // A screen of 1224 over a design of 1024 shows 100 more on each side: from -100 to 1124.
    double visibleTop = -(screen - design) / 2;
    double visibleBottom = design + (screen - design) / 2;
    // 3.
    double titleTop = std::max(toStageY(titleHolder, m_titleY) - overflow, visibleTop);
    m_titleContainer->setY(fromStageY(titleHolder, titleTop));
    // 4.
    double titleBottom = titleTop + m_titleContainer->height();
    // The layout rises by the same overflow but stops at the title's lower edge, so it cannot
    // cover the title.
    double layoutTop = std::max(toStageY(holder, m_layoutY) - overflow, titleBottom);
    double localTop = fromStageY(holder, layoutTop);
    layoutArea.setY(localTop);
    // 5, 6.
    double bottom = std::min(localTop + m_layoutHeight0 + overflow, fromStageY(holder, visibleBottom));
    // Only the height beyond the resting one is passed. With the top at 10, a resting height of
    // 500 and an overflow of 150, the bottom is 660 and 150 is added; a nearer screen edge reduces
    // it and the rest must scroll.
    layoutArea.localHeight(bottom - localTop - m_layoutHeight0);
    layoutArea.updateScrollheight();
}

PopMenuDispatcher& PopMenu1::popDispatcher() { return me().PopMenu::popDispatcher(); }

void PopMenu1::close()
{
    if (isExists())
        me().PopMenu::close();
}

bool PopMenu1::isOpen() { return isExists() && me().isShown(); }

double PopMenu1::width() { return isExists() ? me().getContentWidth() : 0; }

double PopMenu1::height() { return isExists() ? me().getContentHeight() : 0; }

// The context is tested first, because first() needs a current one.
bool PopMenu1::isExists() { return AppContext::exists() && first().me != nullptr; }

// A screen height of 0 turns growth off. The new sizes apply from the next popUp.
void PopMenu1::makeHeightDynamic(double screenHeight, double designedStageHeight)
{
    first().screenHeight = screenHeight;
    first().designedHeight = designedStageHeight;
}

}
