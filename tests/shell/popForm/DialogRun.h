#pragma once

#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContenDisplay.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "tests/shell/ShellRun.h"

#include "platform/display/Stage.h"

#include <cmath>
#include <string>
#include <vector>

namespace app::test {

// The whole app with its two dialogs, at home and settled; answers are recorded as
// "<title>|<id>" with the id as JSON ("undefined" when unset).
class DialogRun : public ShellRun {
protected:
    void open(std::string const& profile = "desktop") { startHome(profile); }

    static std::string text(std::string const& key) { return Contents::lang()->t()[key]; }
    static std::string back() { return text("back"); }

    static PopMenu1& first()
    {
        return *Obj::findThisClass<PopMenu1>(&AppContext::current().stage(), { .searchOnGrandChilds = true });
    }
    static PopMenu2& second()
    {
        return *Obj::findThisClass<PopMenu2>(&AppContext::current().stage(), { .searchOnGrandChilds = true });
    }

    // Taps the middle of an object on the screen.
    void tapOn(rt::DisplayObject const& object)
    {
        auto bounds = object.bounds(&stage());
        rt::Point middle { bounds.x + bounds.width / 2, bounds.y + bounds.height / 2 };
        backend().tap(stage().screenMatrix().transformPoint(middle));
    }
    void tapButton(PopMenu const& dialog, std::size_t slot) { tapOn(*dialog.layout().buttons().at(slot)); }
    // Scrolls the last button to the bottom of the viewport.
    void scrollToTheEnd(PopMenu const& dialog)
    {
        auto& layout = dialog.layout();
        auto const& last = *layout.buttons().back();
        double end = last.y() + last.height() / 2 + 20;
        layout.scroller()->setPose(NAN, -(end - layout.contentHeight()));
        ticks(2);
    }

    PopMenu::Callback recorder()
    {
        return [this](PopMenuEvent& answer) { m_answers.push_back(describe(answer)); };
    }
    static std::string describe(PopMenuEvent const& answer)
    {
        std::string id = answer.buttonID.isUndefined() ? "undefined" : answer.buttonID.toJson();
        return answer.buttonTitle + "|" + id;
    }
    void ticks(std::uint64_t count) { backend().runTicks(count); }

    std::vector<std::string> m_answers;
};

}
