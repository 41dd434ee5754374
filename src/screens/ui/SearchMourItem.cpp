/*
 * Builds the advanced search page on top of the criteria it shares with its base class. setUp
 * wires the search button, then trims the form to the deal kind, puts it in a scroll window, and
 * binds the feature options and number boxes. The order matters, because the scroll window is
 * sized from the form's height after trimming. The listeners write each change straight into
 * criteria(), so the page keeps no copy of the values. A tap on the button goes through load_fun,
 * which builds the request and starts the search.
 */
#include "src/screens/ui/SearchMourItem.h"

#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/ChekBoxStage.h"
#include "src/screens/media/TextBox.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <algorithm>

namespace app {

namespace {

    // -1 stands for "not given" and shows as an empty box, while 0 shows as "0".
    std::string numberText(std::int32_t value) { return value == -1 ? std::string() : std::to_string(value); }

}

SearchMourItem::SearchMourItem() { m_form = Obj::get<rt::MovieClip>("scrol_mc", this); }

// Returns a pointer into the shared criteria, so writing through it changes the search at once.
// "Parking_mc" is cut to "Parking"; a name without "_" is compared whole, because substr then
// takes everything.
bool* SearchMourItem::featureCriterion(std::string const& optionName)
{
    auto& c = criteria();
    auto name = optionName.substr(0, optionName.find('_'));
    if (name == "Parking")
        return &c.Parking;
    if (name == "Storage")
        return &c.Storage;
    if (name == "Elevator")
        return &c.Elevator;
    if (name == "Negahban")
        return &c.Negahban;
    if (name == "Pool")
        return &c.Pool;
    if (name == "Furned")
        return &c.Furned;
    if (name == "Picture1")
        return &c.Picture1;
    // An unknown name gives null, so callers must test the pointer before using it.
    return nullptr;
}

void SearchMourItem::setUp(PageData const&)
{
    // 1.
    m_pageListeners.add(
        Obj::setButton(Obj::get("search2_mc", this).get(), this, &SearchMourItem::onSearch2Tap));
    if (auto preLoader = Obj::get("preLoader1_mc", this))
        preLoader->setVisible(false);
    // 2. to 6.
    showPriceLayout();
    makeScroller();
    showFeatures();
    makeBoxes();
    // 7.
    m_leaving = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); });
}

// Selects frame 1 of the price layout for mortgage and rent, frame 2 for any other kind, and
// closes the gap a shorter frame leaves. Without the setting the kind counts as not mortgage.
void SearchMourItem::showPriceLayout()
{
    auto layout = Obj::get<rt::MovieClip>("byKinkId_mc", m_form.get());
    if (!layout)
        return;
    auto const* config = Contents::config();
    auto setting = config ? config->extraNumber("mortgageAndRent") : std::nullopt;
    bool mortgage = setting && criteria().kindId == rt::toInt32(*setting);
    // Read before gotoAndStop, since the height afterwards is that of the chosen frame. With 200
    // before and 120 after, the parts below move up by 80 and the background loses 80.
    double drawnHeight = layout->height();
    layout->gotoAndStop(mortgage ? 1 : 2);
    // One price range is shorter than two: what follows moves up, the form ends earlier.
    double shorter = drawnHeight - layout->height();
    if (shorter <= 0)
        return;
    for (auto const* name : { "features_txt", "chekBox_mc" }) {
        if (auto part = Obj::get(name, m_form.get()))
            part->setY(part->y() - shorter);
    }
    if (auto background = Obj::get("bg_mc", m_form.get()))
        background->setHeight(background->height() - shorter);
}

// Stretches the scroll window into the room a tall stage gives and moves the parts below it by the
// same amount.
void SearchMourItem::makeScroller()
{
    if (!m_form)
        return;
    // The window reaches down to the search button, which keeps its drawn gap above and below
    // it at the page's foot; it never shows more than the whole form, nor less than drawn.
    double formHeight = m_form->height();
    auto button = Obj::get("search2_mc", this);
    auto background = Obj::get("backGround", this);
    if (button && background) {
        double gap = button->y() - (m_form->y() + visibleHeight);
        double pageHeight = background->height() + StageManager::stageDelta().height;
        // With the form at y 200, a gap of 20, a button 80 high and a page 1124 high, 1124 - 200 -
        // 40 - 80 leaves 804. A form 700 high then gets a window of 700, one of 900 gets 804, and
        // one of 400 still gets 547.85.
        double available = pageHeight - m_form->y() - 2 * gap - button->height();
        m_windowHeight = std::max(visibleHeight, std::min(available, formHeight));
    }
    // Without the button or the background the window keeps its height, so by default this shift
    // is zero.
    for (auto const* name : { "line_mc", "search2_mc", "preLoader1_mc" }) {
        if (auto part = Obj::get(name, this))
            part->setY(part->y() + m_windowHeight - visibleHeight);
    }
    ScrollKivra::create(m_form, { m_form->x(), m_form->y(), visibleWidth, m_windowHeight },
        rt::Rectangle { 0, 0, visibleWidth, formHeight });
}

// Shows the stored choices on the options first, then follows the taps. An option whose name
// matches no criterion shows as "false".
void SearchMourItem::showFeatures()
{
    auto group = Obj::get<rt::MovieClip>("chekBox_mc", m_form.get());
    if (!group)
        return;
    for (auto const& child : group->children()) {
        auto* option = dynamic_cast<rt::MovieClip*>(child.get());
        auto* criterion = featureCriterion(child->name());
        if (option)
            option->gotoAndStop(criterion && *criterion ? "true" : "false");
    }
    m_features = ChekBoxStage::create(group);
    m_pageListeners.add(m_features->addEventListener(ThumbnailEvent::THUMB_CLICKED, [](rt::Event& event) {
        auto const& answer = static_cast<ThumbnailEvent&>(event).url();
        // An answer is a pair of option name and state: "Pool_mc" with true sets criteria().Pool.
        // Anything of another shape is ignored.
        if (!answer.isList() || answer.asList().size() != 2)
            return;
        if (auto* criterion = featureCriterion(answer.asList()[0].toText()))
            *criterion = answer.asList()[1].toBoolean();
    }));
}

void SearchMourItem::makeBoxes()
{
    auto& c = criteria();
    // Ties one box to one criterion. The listener keeps a reference to the criterion itself, not
    // to the parameter, so it stays usable after bind returns for as long as the criteria object
    // lives.
    auto bind
        = [this](rt::DisplayObjectContainer* in, char const* name, std::int32_t& criterion, bool price) {
              auto clip = Obj::get<rt::MovieClip>(name, in);
              if (!clip)
                  return;
              // Price boxes and plain number boxes differ only in these two opposite switches.
              auto box = TextBox::create(*clip,
                  { .value = numberText(criterion),
                      .softKeyFormat = "number",
                      .priceMode = price,
                      .convertArabic = !price });
              if (!box)
                  return;
              m_pageListeners.add(
                  box->addEventListener(ThumbnailEvent::THUMB_CLICKED, [&criterion](rt::Event& event) {
                      criterion = boxNumber(static_cast<ThumbnailEvent&>(event).url().toText());
                  }));
              m_boxes.push_back(box);
          };
    bind(m_form.get(), "CountBed_mc", c.CountBed, false);
    // Looked up after showPriceLayout has chosen the frame, so the price boxes are sought in the
    // layout as it is now shown.
    auto layout = Obj::get<rt::MovieClip>("byKinkId_mc", m_form.get());
    bind(layout.get(), "Price1From_mc", c.Price1From, true);
    bind(layout.get(), "Price1Till_mc", c.Price1Till, true);
    bind(layout.get(), "Price2From_mc", c.Price2From, true);
    bind(layout.get(), "Price2Till_mc", c.Price2Till, true);
}

void SearchMourItem::onSearch2Tap(rt::Event&) { load_fun(); }

void SearchMourItem::load_fun() { startSearch(searchRequest()); }

}
