/*
 * Shows a page's links as a scrolling list of rows while keeping live row objects just for the
 * stretch around the view. The constructor measures the drawn layout, notes the sample row's class
 * and timeline and empties the clip; setUp then starts a fresh container for the page it is given.
 * From there an enter-frame tick drives controllSensor, which drops far rows and makes the nearest
 * missing one, either new through creatOneLink or again from its slot through
 * showThempRemovedLink. The sensor marks where the next line of rows starts, and m_slots keeps the
 * place and length of rows already made, so a row can go and return without moving its neighbours.
 * When the links run out with the sensor in view, the owner's callback is asked for more, and
 * addLink sets the work going again.
 */
#include "src/shell/contents/DynamicLinks.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/DynamicLinksEvent.h"
#include "src/shell/contents/DynamicLinksNoList.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/contents/LinkItemButtons.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/EventType.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace app {

namespace {

    // The run's scroll positions by page id.
    struct ScrollPoses {
        // The value is the container's own coordinate on the list's axis, not a distance scrolled
        // from the area's start.
        std::map<std::string, double> byPage;
    };

    // The store belongs to the current AppContext, not to a list, so a list built later for the
    // same page id finds the position an earlier one left.
    ScrollPoses& scrollPoses() { return AppContext::current().facadeState<ScrollPoses>(); }

    // A new object of a placed clip's class, drawn from the same timeline as the placed one.
    std::shared_ptr<rt::Sprite> instanceLike(
        std::string const& className, std::shared_ptr<rt::Timeline const> const& timeline)
    {
        // Gives null when the registered class is not a Sprite; the callers cast once more and
        // test the result.
        auto create = [&] {
            return std::dynamic_pointer_cast<rt::Sprite>(rt::ClassRegistry::shared().create(className));
        };
        auto made = timeline ? rt::Sprite::withTimeline(timeline, create) : create();
        if (auto* clip = dynamic_cast<rt::MovieClip*>(made.get()); clip && timeline)
            clip->runFrameActions();
        return made;
    }

    // The name is what later rows are created from, so an unregistered class stops the constructor
    // here instead of failing at the first row.
    std::string registeredName(rt::Object const& object)
    {
        std::string name = rt::ClassRegistry::shared().qualifiedName(object);
        if (name.empty())
            throw std::runtime_error("The list's sample row and strip must be of registered classes.");
        return name;
    }

    // The fill has alpha 0, so nothing shows, yet the rectangle counts in the sprite's bounds, and
    // restoreScrollPosition reads the list's extent from those. Reversed lists pass a negative
    // width or height, which draws toward the other side of the origin.
    void drawInvisibleRect(rt::Graphics& graphics, double width, double height)
    {
        graphics.clear();
        graphics.beginFill(0x000000, 0);
        graphics.drawRect(0, 0, width, height);
        graphics.endFill();
    }

}

DynamicLinks::DynamicLinks() { readLayout(); }

DynamicLinks::~DynamicLinks() = default;

std::optional<double> DynamicLinks::scrollPose(std::string const& pageId)
{
    auto const& poses = scrollPoses().byPage;
    auto found = poses.find(pageId);
    return found == poses.end() ? std::nullopt : std::optional<double>(found->second);
}

// Runs once, from the constructor. The order matters: the bounds, the sample row and the strip
// must be read while the drawing is still in place, because removeChildren empties the clip near
// the end. The samples live on through their shared pointers and keep serving as a measure.
void DynamicLinks::readLayout()
{
    // 1.
    m_subscriptions.add(addEventListener(
        DynamicLinksEvent::UPDATE_LINKS_POSITION, [this](rt::Event& event) { updateLinksPosition(&event); }));
    // 2. The no-list clip.
    m_noList = childByName(noListName);
    // The instance name wins; the search by class is the fallback for a clip that was placed
    // without that name. Finding neither is allowed and leaves m_noList null.
    if (!m_noList)
        m_noList = Obj::findThisClass<DynamicLinksNoList>(this, { .searchOnGrandChilds = true });
    // 3-4. The area and the sample row.
    rt::Rectangle const drawn = localBounds();
    // Becomes the visible window of the list, in this clip's own coordinates.
    m_areaRect = drawn;
    m_sampleLink = Obj::findThisClass<LinkItem>(this, { .searchOnGrandChilds = true });
    if (!m_sampleLink)
        throw std::runtime_error("Dynamic manu class shouldent be empty of linkItem!");
    // 5. The sample strip switches the slide buttons on.
    m_sampleLinkButton = Obj::findThisClass<LinkItemButtons>(this, { .searchOnGrandChilds = true });
    if (m_sampleLinkButton) {
        // Measured once here, since this width later serves both to place each strip and as the
        // full distance a row slides.
        m_linkItemButtonsWidth = m_sampleLinkButton->width();
        m_stripClass = registeredName(*m_sampleLinkButton);
        m_stripTimeline = m_sampleLinkButton->timeline();
        m_activeSlideButtons = true;
    }
    // 6.
    m_linkClass = registeredName(*m_sampleLink);
    m_linkTimeline = m_sampleLink->timeline();
    // 7. A drawing more than half above (or left of) its origin grows that way.
    if (drawn.y < -drawn.height / 2)
        m_revertedY = true;
    // With a width of 400, an x of -300 lies below -200 and reverses the list, while an x of
    // exactly -200 does not.
    if (drawn.x < -drawn.width / 2)
        m_revertedX = true;
    // Fixed from here on: the setRevertList setters change the directions but not this flag, so
    // buildTheList moves the container to the area's far end just for a list whose drawing was
    // reversed.
    m_reversedByLayout = m_revertedX || m_revertedY;
    // 8-9.
    removeChildren();
    if (m_activeSlideButtons) {
        m_subscriptions.add(addEventListener(rt::EventType::MouseDown,
            [this](rt::Event& event) { controllMouseSlide(static_cast<rt::MouseEvent&>(event)); }));
    }
}

// Replaces the whole page. The position must be saved first, while m_myPageData and
// m_linksContainer still belong to the old page; once they are replaced, the old coordinate would
// be lost or filed under the new id.
void DynamicLinks::setUp(PageData const& page)
{
    // 1-2.
    saveScrollPosition();
    // A default preloader and an empty callback let controllSensor and reachedTheEnd use both
    // without a null test.
    if (!m_requestPreLoader)
        m_requestPreLoader = std::make_shared<rt::Sprite>();
    if (!m_requestMore)
        m_requestMore = [] {};
    // 3. The old container leaves, and its scroller releases itself.
    m_tick.cancel();
    // The slots share ownership of their rows, so clearing the container alone would keep the old
    // rows alive.
    m_slots.clear();
    m_slideListeners.clear();
    removeChildren();
    m_linkScroller.reset();
    m_myPageData = page;
    m_linksContainer = std::make_shared<rt::Sprite>();
    // 4.
    if (m_myPageData.links1.empty() && m_noList)
        addChild(m_noList);
    else
        buildTheList();
    // 5.
    m_saveOnLeaving = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        // The handler acts on this clip's own removal and ignores an event whose target is another
        // object.
        if (event.target() == this)
            saveScrollPosition();
    });
}

// Builds container, sensor and scroller in that order: controllSensor returns early without a
// sensor, and the scroller is handed a container that has already been through the first fill.
void DynamicLinks::buildTheList()
{
    // 1-2. The container starts at the area's start, or at its end when the layout reverses it.
    m_lastGeneratedLinkIndes = 0;
    m_linksContainer->setX(m_areaRect.x);
    m_linksContainer->setY(m_areaRect.y);
    if (m_reversedByLayout) {
        // Just the scrolling axis moves. For an area with y -400 and height 400 the container
        // lands at 0, and rows then take negative y values inside it.
        if (isVertical())
            m_linksContainer->setY(m_areaRect.y + m_areaRect.height);
        else
            m_linksContainer->setX(m_areaRect.x + m_areaRect.width);
    }
    m_buttonsContainer = std::make_shared<rt::Sprite>();
    // 3.
    drawInvisibleRect(m_linksContainer->graphics(), m_areaRect.width * MenuDirectionX(),
        m_areaRect.height * MenuDirectionY());
    addChild(m_linksContainer);
    // Added ahead of the rows, so the strips it holds lie beneath them.
    m_linksContainer->addChild(m_buttonsContainer);
    // 4. The sensor: where the next line of rows begins.
    m_linksSensor = std::make_shared<rt::Sprite>();
    m_linksSensor->graphics().beginFill(0xFF0000, 0);
    if (isVertical()) {
        // The first row starts one gap in: with the default gap of 20 the sensor begins at 20, or
        // at -20 when reversed. Both the place of new rows and the test for the list's end read
        // this position.
        m_linksSensor->setY(m_myDeltaY * MenuDirectionY() * menuFirstPosition);
        m_linksSensor->graphics().drawRect(0, 0, m_areaRect.width, 2 * MenuDirectionY());
    } else {
        m_linksSensor->setX(m_myDeltaX * MenuDirectionX() * menuFirstPosition);
        m_linksSensor->graphics().drawRect(0, 0, 2 * MenuDirectionX(), m_areaRect.height);
    }
    m_linksSensor->graphics().endFill();
    // The sensor is as wide as the area, so it must not take the pointer from what lies under it.
    m_linksSensor->setMouseEnabled(false);
    m_linksContainer->addChild(m_linksSensor);
    // Each build has a new container, so a clip given earlier has to be attached again.
    if (m_reloaderMC)
        addReloadFeature(m_reloaderMC);
    // 5.
    double step = 0;
    // A step of 0 is passed unless showStepByStep is set; then one step is a sample row plus the
    // gap, for instance 80 + 20 = 100.
    if (showStepByStep)
        step = isVertical() ? m_sampleLink->rowHeight() + deltaY : m_sampleLink->rowWidth() + deltaX;
    // 6. The visible area fills before the scroller exists.
    controllSensor(Fill::TheView);
    // 7.
    if (!m_dynamicHeight) {
        m_linkScroller = ScrollKivra::create(m_linksContainer, m_areaRect, std::nullopt,
            { .FreeScrollOnTarget_TD = isVertical(),
                .FreeScrollOnTarget_LR = !isVertical(),
                .activeEffect = acceptAnimation && !m_revertedX && !m_revertedY,
                .RevertY = m_revertedY,
                .RevertX = m_revertedX,
                .stepSize = step });
        // The speed is kept in m_driftSpeed because this scroller is new and has not been told it.
        activateAtoScroll(m_driftSpeed);
        restoreScrollPosition();
    }
    // 8.
    m_addingLinksOver = false;
    hookTheChecks();
}

// Cancels before subscribing, so a call from addLink on a running list does not leave two ticks at
// work. It also revives a list whose tick unLoad had stopped.
void DynamicLinks::hookTheChecks()
{
    m_tick.cancel();
    m_unloadNotice.cancel();
    m_tick
        = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { controllSensor(Fill::Spread); });
    m_unloadNotice = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoad();
    });
}

// Stops the per-frame work once the list leaves the stage but keeps the rows, slots and container
// as they are.
void DynamicLinks::unLoad()
{
    m_tick.cancel();
    m_unloadNotice.cancel();
    m_reloadRelease.cancel();
}

void DynamicLinks::addLink(std::vector<LinkData> links)
{
    // Only appends: the next frame tick makes the rows, and asks for more when they run out.
    for (auto& link : links)
        m_myPageData.links1.push_back(std::move(link));
    // Lets nearestWork offer new rows again and lets the end be reported again once these links
    // are used up.
    m_addingLinksOver = false;
    hookTheChecks();
}

// A null argument becomes an empty function or an empty sprite, which keeps both members usable
// without tests.
void DynamicLinks::canGetMore(std::function<void()> requestMore, std::shared_ptr<rt::DisplayObject> preLoader)
{
    m_requestMore = requestMore ? std::move(requestMore) : [] {};
    m_requestPreLoader = preLoader ? std::move(preLoader) : std::make_shared<rt::Sprite>();
}

void DynamicLinks::noMoreLinks()
{
    // The old preloader is hidden before it is replaced, because it may still sit in the container
    // and nothing here would reach it afterwards.
    if (m_requestPreLoader)
        m_requestPreLoader->setVisible(false);
    m_requestMore = [] {};
    m_requestPreLoader = std::make_shared<rt::Sprite>();
}

// The work of one pass. Far rows go first, then missing rows are made nearest first, and the end
// is tested last, when the sensor has its final place for this pass. With an area of 400 long, a
// Spread pass looks 100 past the view, while TheView uses a margin of 0.
void DynamicLinks::controllSensor(Fill fill)
{
    if (!m_linksContainer || !m_linksSensor)
        return;
    // 1-2.
    followReloader();
    // A list without its own scroller is moved by its page: it cannot tell what is in view.
    bool const recycling = !m_dynamicHeight;
    if (recycling)
        takeOutFarRows();
    // 3. The nearest missing row first. What the view shows now (and the rows before it, whose
    // places it needs) is made at once, so the view never shows a gap; a frame tick also makes
    // one row of the margin ahead of the view, so a scroll finds its rows made. Each round makes
    // a row, so the loop ends.
    double const ahead
        = fill == Fill::Spread && !m_loadAllLinksInstantly ? areaLength() * makeAgainWithin : 0;
    // Counts just the rows made outside the view; rows at distance 0 never use up the allowance,
    // so the view fills in one pass however many it needs.
    unsigned madeAhead = 0;
    std::size_t const rounds = m_slots.size() + linksLeft() + 1;
    for (std::size_t round = 0; round < rounds; ++round) {
        auto const work = nearestWork(ahead);
        if (!work || (work->distance > 0 && madeAhead >= rowsPerFrame))
            break;
        if (work->distance > 0)
            ++madeAhead;
        if (work->slot) {
            showThempRemovedLink(static_cast<unsigned>(*work->slot));
            continue;
        }
        std::size_t const first = m_slots.size();
        creatOneLink();
        // A new row means links have arrived, so the waiting sign goes.
        m_requestPreLoader->setVisible(false);
        if (m_linksSensor->parent() != m_linksContainer.get())
            m_linksContainer->addChild(m_linksSensor);
        // Rows a long scroll passes over go at once.
        for (std::size_t i = first; recycling && i < m_slots.size(); ++i) {
            if (isFar(m_slots[i]))
                thempRemoveLink(m_slots[i]);
        }
    }
    // No margin applies here: the owner is asked when the sensor itself is inside the area, not
    // when it is merely near. m_addingLinksOver keeps later ticks from asking again.
    if (!m_addingLinksOver && linksLeft() == 0 && (m_loadAllLinksInstantly || sensorBeyondArea() < 0))
        reachedTheEnd();
}

// Weighs two kinds of work: the next new row, whose distance comes from the sensor, and slots
// whose row was let go. The comparison is strict, so on a tie the new row wins, then the earlier
// slot. An empty result means nothing is missing within the margin.
std::optional<DynamicLinks::Work> DynamicLinks::nearestWork(double margin) const
{
    std::optional<Work> nearest;
    if (!m_addingLinksOver && linksLeft() > 0) {
        // A sensor still inside the area gives a negative value, raised to 0 below. Loading
        // everything at once treats each remaining link as in view.
        double const beyond = m_loadAllLinksInstantly ? 0 : sensorBeyondArea();
        if (m_loadAllLinksInstantly || beyond < margin)
            nearest = Work { .distance = std::max(0.0, beyond), .slot = std::nullopt };
    }
    // In this mode controllSensor lets no row go, so there are no empty slots to look for.
    if (m_dynamicHeight)
        return nearest;
    double const containerAt = along(*m_linksContainer);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        auto const& slot = m_slots[i];
        if (slot.row)
            continue;
        // Turns the slot's container coordinate into a distance from the view's start. With the
        // area at 0, the container at -300 and a slot at 720, the start is 420; in an area 400
        // long that row is 20 away, inside a margin of 100 but skipped at a margin of 0.
        double const start = (isVertical() ? slot.y : slot.x) + containerAt - areaStart();
        double const end = start + slot.length;
        if (end < -margin || start >= areaLength() + margin)
            continue;
        double const distance = std::max({ 0.0, start - areaLength(), -end });
        if (!nearest || distance < nearest->distance)
            nearest = Work { .distance = distance, .slot = i };
    }
    return nearest;
}

// Takes the bounds in this clip's coordinates, so the scroll position is included. For an area
// from 0 to 400 and a sensor at 420 the result is 20; once the container has moved by -100 it is
// -80. A reversed list measures from the area's start instead.
double DynamicLinks::sensorBeyondArea() const
{
    rt::Rectangle const sensor = m_linksSensor->bounds(this);
    if (isVertical())
        return m_revertedY ? m_areaRect.y - (sensor.y + sensor.height)
                           : sensor.y - (m_areaRect.y + m_areaRect.height);
    return m_revertedX ? m_areaRect.x - (sensor.x + sensor.width)
                       : sensor.x - (m_areaRect.x + m_areaRect.width);
}

// The min guards the unsigned subtraction: a count above the number of links gives 0 instead of
// wrapping to a huge value.
std::size_t DynamicLinks::linksLeft() const
{
    return m_myPageData.links1.size()
        - std::min<std::size_t>(m_lastGeneratedLinkIndes, m_myPageData.links1.size());
}

// Makes one whole line, or what is left of the links. Each row is filled with its data before it
// is placed, because createLinkOn moves the sensor by the row's measured size.
void DynamicLinks::creatOneLink()
{
    auto const& links = m_myPageData.links1;
    // At least one, so a setting of 0 still makes progress.
    unsigned const perLine = std::max(1u, howManyLinksGenerates());
    for (unsigned made = 0; made < perLine && m_lastGeneratedLinkIndes < links.size(); ++made) {
        unsigned const index = m_lastGeneratedLinkIndes;
        auto row = makeRow();
        m_linksContainer->addChild(row);
        row->setSize(m_areaRect.width, m_areaRect.height);
        row->setIndex(index);
        m_slots.push_back({ .row = row, .index = index });
        row->setUp(links[index]);
        createLinkOn(*row, *m_linksSensor, index, perLine);
        // Recorded after placing, because showThempRemovedLink puts a remade row exactly here
        // without consulting the sensor.
        m_slots.back().x = row->x();
        m_slots.back().y = row->y();
        m_slots.back().length = rowLength(*row);
        // Called before the counter moves on: the 1 subtracted there stands for this row. With 10
        // links and index 3, 6 rows remain to be estimated.
        updateDynamicLinsBackGround();
        ++m_lastGeneratedLinkIndes;
    }
    // Sent once per line of new rows, not once per row.
    DynamicLinksEvent added(DynamicLinksEvent::NEW_LINK_ITEM_ADDED);
    dispatchEvent(added);
}

void DynamicLinks::reachedTheEnd()
{
    // Set before the callback runs, because an addLink made from inside it clears the flag and
    // that change must last.
    m_addingLinksOver = true;
    m_linksContainer->addChild(m_requestPreLoader);
    if (isVertical()) {
        m_requestPreLoader->setY(m_linksSensor->y());
        m_requestPreLoader->setX(m_areaRect.width / 2);
    } else {
        m_requestPreLoader->setX(m_linksSensor->x() + m_requestPreLoader->width() / 2);
        m_requestPreLoader->setY(m_areaRect.height / 2);
    }
    m_requestPreLoader->setVisible(true);
    // Last: the owner may answer at once with addLink or a new setUp.
    auto const requestMore = m_requestMore;
    // Calls a copy: the owner may use canGetMore or noMoreLinks meanwhile, and replacing
    // m_requestMore would destroy the function while it is running.
    requestMore();
}

// Places one row at the sensor and, after the last row of a line, moves the sensor on. An
// incomplete last line therefore leaves the sensor where that line began.
void DynamicLinks::createLinkOn(LinkItem& row, rt::Sprite& sensor, unsigned index, unsigned perLine)
{
    unsigned const k = index % perLine;
    double const n = perLine;
    bool const endsLine = (index + 1) % perLine == 0;
    if (isVertical()) {
        double const width = row.rowWidth();
        double const height = row.rowHeight();
        // Spreads the free space evenly around the rows. With an area 320 wide and three rows of
        // 80, each gap is (320 - 240) / 4 = 20, giving x values of 20, 120 and 220.
        row.setLinkX((m_areaRect.width - width * n) / (n + 1) * (1 + k) + width * k);
        // In a reversed list the sensor marks the row's far edge, so the row starts one height
        // above it.
        row.setLinkY(m_revertedY ? sensor.y() - height : sensor.y());
        // The advance uses the height of the line's last row: 80 plus a gap of 20 takes the sensor
        // from 20 to 120, or from -20 to -120 when reversed.
        if (endsLine)
            sensor.setY(sensor.y() + (height + m_myDeltaY) * MenuDirectionY());
    } else {
        double const width = row.rowWidth();
        double const height = row.rowHeight();
        row.setLinkY((m_areaRect.height - height * n) / (n + 1) * (1 + k) + height * k);
        row.setLinkX(m_revertedX ? sensor.x() - width : sensor.x());
        if (endsLine)
            sensor.setX(sensor.x() + (width + m_myDeltaX) * MenuDirectionX());
    }
}

double DynamicLinks::rowLength(LinkItem const& row) const
{
    return isVertical() ? row.rowHeight() : row.rowWidth();
}

double DynamicLinks::sampleLength() const { return rowLength(*m_sampleLink); }

// For an area 400 long a row goes once it ends before -200 or starts after 600. Missing rows are
// made within 100, and the distance between the two limits keeps small scrolls from dropping and
// remaking the same row.
bool DynamicLinks::isFar(Slot const& slot) const
{
    double const start = (isVertical() ? slot.y : slot.x) + along(*m_linksContainer) - areaStart();
    double const far = areaLength() * takeOutBeyond;
    return start + slot.length < -far || start > areaLength() + far;
}

void DynamicLinks::takeOutFarRows()
{
    for (auto& slot : m_slots) {
        if (slot.row && isFar(slot))
            thempRemoveLink(slot);
    }
}

// Removes the row but not the slot: index, position and length stay, so neighbours keep their
// places and the row can be made again.
void DynamicLinks::thempRemoveLink(Slot& slot)
{
    if (!slot.row)
        return;
    // The strip is a child of m_buttonsContainer, not of the row, so it would stay on screen if
    // only the row were removed.
    if (auto const& strip = slot.row->buttons())
        Obj::remove(strip.get());
    // A row that is being dragged ends its drag here; controllsliding then finds no row and
    // returns.
    if (auto dragged = m_draggableLinkItem.lock(); dragged == slot.row)
        m_draggableLinkItem.reset();
    m_linksContainer->removeChild(*slot.row);
    slot.row.reset();
}

// Returns false for a slot that does not exist or still has its row. The stored position is reused
// and the sensor stays put, since this row was already counted when it was first made.
bool DynamicLinks::showThempRemovedLink(unsigned slotIndex)
{
    if (slotIndex >= m_slots.size() || m_slots[slotIndex].row)
        return false;
    auto& slot = m_slots[slotIndex];
    auto row = makeRow();
    m_linksContainer->addChild(row);
    row->setSize(m_areaRect.width, m_areaRect.height);
    row->setIndex(slot.index);
    row->setLinkX(slot.x);
    row->setLinkY(slot.y);
    row->setUp(m_myPageData.links1[slot.index]);
    // Stored before the event goes out, so a listener already finds the row in liveRows.
    slot.row = row;
    DynamicLinksEvent added(DynamicLinksEvent::NEW_LINK_ITEM_ADDED);
    dispatchEvent(added);
    return true;
}

// Never returns null: a class that cannot be created, or is not a LinkItem, throws.
std::shared_ptr<LinkItem> DynamicLinks::makeRow() const
{
    auto row = std::dynamic_pointer_cast<LinkItem>(instanceLike(m_linkClass, m_linkTimeline));
    if (!row)
        throw std::runtime_error("The list's row class " + m_linkClass + " cannot be made.");
    return row;
}

// Stretches the container's transparent background over rows not yet made, so its extent stands
// for the full list. Each remaining link counts as one sample row: a sensor at 420 with 6 links
// left and 80 + 20 for each gives 1020.
void DynamicLinks::updateDynamicLinsBackGround()
{
    auto const remaining = static_cast<double>(m_myPageData.links1.size()) - m_lastGeneratedLinkIndes - 1;
    if (isVertical()) {
        drawInvisibleRect(m_linksContainer->graphics(), m_areaRect.width,
            m_linksSensor->y() + remaining * (m_sampleLink->rowHeight() + deltaY) * MenuDirectionY());
    } else {
        drawInvisibleRect(m_linksContainer->graphics(),
            m_linksSensor->x() + remaining * (m_sampleLink->rowWidth() + deltaX) * MenuDirectionX(),
            m_areaRect.height);
    }
}

std::vector<std::shared_ptr<LinkItem>> DynamicLinks::liveRows() const
{
    std::vector<std::shared_ptr<LinkItem>> rows;
    for (auto const& slot : m_slots) {
        if (slot.row)
            rows.push_back(slot.row);
    }
    return rows;
}

void DynamicLinks::saveScrollPosition()
{
    // A page without an id has no key, so its position is not kept.
    if (m_linksContainer && !m_myPageData.id.empty())
        scrollPoses().byPage[m_myPageData.id] = along(*m_linksContainer);
}

// Needs the scroller and the estimated extent, so buildTheList calls it after both exist.
void DynamicLinks::restoreScrollPosition()
{
    if (m_myPageData.id.empty() || !m_linkScroller)
        return;
    auto const stored = scrollPose(m_myPageData.id);
    if (!stored)
        return;
    // A position past the end of what this page holds (a newer, shorter search under the same
    // id) opens at the start instead.
    rt::Rectangle const extent = m_linksContainer->localBounds();
    double const extentStart = isVertical() ? extent.y : extent.x;
    double const extentEnd = extentStart + (isVertical() ? extent.height : extent.width);
    double const highest = areaStart() - extentStart;
    // With an area of 400 and content from 0 to 1020, highest is 0 and lowest is -620: a stored
    // -300 is restored, -700 is ignored. Content shorter than the area makes both limits equal, so
    // just the start is accepted. The half unit in the test below absorbs rounding.
    double const lowest = std::min(highest, areaStart() + areaLength() - extentEnd);
    if (*stored < lowest - 0.5 || *stored > highest + 0.5)
        return;
    if (isVertical()) {
        m_linksContainer->setY(*stored);
        m_linkScroller->setAbsolutePose(m_areaRect.x, *stored);
    } else {
        m_linksContainer->setX(*stored);
        m_linkScroller->setAbsolutePose(*stored, m_areaRect.y);
    }
    // The container has jumped, so the rows at the new place are made now instead of on the next
    // tick.
    controllSensor(Fill::TheView);
    m_linkScroller->lock(true);
    m_linkScroller->unLock();
}

// Gives the area's height unless the list is in dynamic mode; there it measures the container and
// never returns less than the area.
double DynamicLinks::listHeight() const
{
    if (!m_dynamicHeight || !m_linksContainer)
        return m_areaRect.height;
    double measured = 0;
    if (m_linksSensor && m_linksSensor->parent() == m_linksContainer.get()) {
        auto const sensor = m_linksSensor;
        int const at = m_linksContainer->childIndex(*sensor);
        // The sensor lies past the last row and its own thickness would count in the height, so it
        // steps out for the measurement and returns at the same child index.
        m_linksContainer->removeChild(*sensor);
        measured = m_linksContainer->height();
        m_linksContainer->addChildAt(sensor, at);
    } else {
        measured = m_linksContainer->height();
    }
    return std::max(measured, m_areaRect.height);
}

// A reversed area keeps its lower edge at the clip's origin and grows upward: a height of 500
// gives y -500.
void DynamicLinks::chageHeight(double height)
{
    if (m_revertedY) {
        m_areaRect.y = -height;
        m_areaRect.height = height;
    } else {
        m_areaRect.height = height;
    }
}

// NaN, the default, leaves that gap unchanged. Rows already placed stay where they are until
// updateLinksPosition runs.
void DynamicLinks::changeDeltaXY(double x, double y)
{
    if (!std::isnan(x))
        m_myDeltaX = x;
    if (!std::isnan(y))
        m_myDeltaY = y;
}

// The two flags go together: without a scroller of its own the list cannot judge what is in view,
// so it makes all rows at once. Whether a scroller exists is settled in buildTheList, so this
// belongs before setUp.
void DynamicLinks::set_dynamicHeigh(bool on)
{
    m_dynamicHeight = on;
    m_loadAllLinksInstantly = on;
}

// Remembers the speed even without a scroller, so the next build can apply it. The sign runs
// against the growing direction: 2 is passed as -2 for a forward list and as 2 for a reversed one.
void DynamicLinks::activateAtoScroll(double speed)
{
    m_driftSpeed = speed;
    if (!m_linkScroller)
        return;
    if (isVertical())
        m_linkScroller->activateAutoScroll(0, speed * -MenuDirectionY());
    else
        m_linkScroller->activateAutoScroll(speed * -MenuDirectionX());
}

void DynamicLinks::setRevertList(bool on)
{
    m_revertedX = on;
    m_revertedY = on;
}

void DynamicLinks::setAbsolutePose(double x, double y)
{
    if (m_linkScroller)
        m_linkScroller->setAbsolutePose(x, y);
}

// Moves first and locks second, so the list is held at the given position. Without a scroller it
// does nothing.
void DynamicLinks::lockScroll(double x, double y)
{
    if (!m_linkScroller)
        return;
    m_linkScroller->setPose(x, y);
    m_linkScroller->lock();
}

void DynamicLinks::scrollReset()
{
    if (m_linkScroller)
        m_linkScroller->reset();
}

// Lays the slots out again after rows have changed size. The event may be null for a direct call;
// a real one is stopped here so that it does not reach the list's ancestors.
void DynamicLinks::updateLinksPosition(rt::Event* event)
{
    if (event)
        event->stopPropagation();
    if (m_slots.empty() || !m_linksSensor)
        return;
    // A slot without a row answers with its last known length, so rows that were let go still take
    // up their space.
    auto lengthOf = [this](Slot& slot) {
        if (slot.row)
            slot.length = rowLength(*slot.row);
        return slot.length;
    };
    auto place = [this](Slot& slot, double at) {
        (isVertical() ? slot.y : slot.x) = at;
        if (slot.row)
            isVertical() ? slot.row->setLinkY(at) : slot.row->setLinkX(at);
    };
    double const gap = isVertical() ? m_myDeltaY : m_myDeltaX;
    bool const reversed = isReversedOnAxis();
    // A forward list leaves its first row in place, but a reversed row's start depends on its own
    // length: one of 80 starts at -80, so that it ends at the origin.
    if (reversed)
        place(m_slots[0], -lengthOf(m_slots[0]));
    // Each slot follows from the one before. With a gap of 20, rows of 80 and 120 and the first at
    // 20, the second lands at 120 and the third at 260. Reversed, the second lands at -80 - (120 +
    // 20) = -220.
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        auto& previous = m_slots[i - 1];
        double const previousAt = isVertical() ? previous.y : previous.x;
        place(m_slots[i],
            reversed ? previousAt - (lengthOf(m_slots[i]) + gap) : previousAt + lengthOf(previous) + gap);
    }
    auto& last = m_slots.back();
    double const lastAt = isVertical() ? last.y : last.x;
    double const sensorAt = reversed ? lastAt - gap : lastAt + lengthOf(last) + gap;
    isVertical() ? m_linksSensor->setY(sensorAt) : m_linksSensor->setX(sensorAt);
    updateDynamicLinsBackGround();
}

// May be called before setUp: the clip is then just stored, and buildTheList attaches it once
// there is a container.
void DynamicLinks::addReloadFeature(std::shared_ptr<rt::MovieClip> clip)
{
    m_reloaderMC = std::move(clip);
    if (!m_reloaderMC || !m_linksContainer)
        return;
    m_reloaderMC->gotoAndStop(1);
    m_linksContainer->addChild(m_reloaderMC);
    if (isVertical()) {
        m_reloaderMC->setX(m_areaRect.width / 2);
        // Half its height before the list's start: a clip 60 high sits at -30, or at 30 in a list
        // reversed upward.
        m_reloaderMC->setY(m_reloaderMC->height() / 2 * (m_revertedY ? 1 : -1));
    } else {
        m_reloaderMC->setY(m_areaRect.height / 2);
        m_reloaderMC->setX(m_reloaderMC->width() / 2 * (m_revertedX ? 1 : -1));
    }
}

// Turns the pull past the start into a frame of the reload clip. Reversed lists are left out.
void DynamicLinks::followReloader()
{
    if (!m_reloaderMC || isReversedOnAxis())
        return;
    double const clipLength = isVertical() ? m_reloaderMC->height() : m_reloaderMC->width();
    if (clipLength <= 0)
        return;
    // Measured in clip lengths: a container at 30 with a clip of 60 gives 0.5. Anything scrolled
    // the other way clamps to 0 and resets the clip.
    double const pull = std::clamp(along(*m_linksContainer) / clipLength, 0.0, 2.0);
    if (pull <= 0) {
        m_reloaderMCFrame = 1;
        m_reloaderMC->gotoAndStop(1);
        m_reloadRelease.cancel();
        return;
    }
    double const target = 1 + std::floor(pull * m_reloaderMC->totalFrames());
    // Covers a quarter of the remaining way per tick. With 20 frames and a pull of 0.5 the target
    // is 11, so from 1 the value goes to 3.5 and frame 3 shows.
    m_reloaderMCFrame += (target - m_reloaderMCFrame) / 4;
    m_reloaderMC->gotoAndStop(static_cast<int>(std::floor(m_reloaderMCFrame)));
    if (pull < 1) {
        m_reloadRelease.cancel();
        return;
    }
    // Once the clip is fully pulled out, the next mouse release asks for a reload. The isActive
    // test keeps later ticks from subscribing again, and easing back below 1 cancels the wait.
    if (!m_reloadRelease.isActive() && stage()) {
        m_reloadRelease
            = stage()->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { reloadReleased(); });
    }
}

void DynamicLinks::reloadReleased()
{
    // Cancelled first, so one release sends one event.
    m_reloadRelease.cancel();
    DynamicLinksEvent reload(DynamicLinksEvent::RELOAD_REQUIRED);
    dispatchEvent(reload);
}

// Strips are made on demand, at the first press on a row, and a row that has one keeps it.
void DynamicLinks::giveStrip(Slot& slot)
{
    if (!slot.row || slot.row->buttons())
        return;
    auto strip = std::dynamic_pointer_cast<LinkItemButtons>(instanceLike(m_stripClass, m_stripTimeline));
    if (!strip)
        return;
    strip->setUp(m_myPageData.links1[slot.index]);
    m_buttonsContainer->addChild(strip);
    strip->setY(slot.row->homeY());
    // Aligns the strip with the row's right edge: a row at 0 that is 320 wide with a strip of 120
    // puts it at 200.
    strip->setX(slot.row->homeX() + slot.row->rowWidth() - m_linkItemButtonsWidth);
    slot.row->setButtons(std::move(strip));
}

// Starts a possible slide, in vertical lists only. The vertical position picks the row and sends
// the others back to 0; the horizontal test then decides whether the strip and the drag listeners
// are set up.
void DynamicLinks::controllMouseSlide(rt::MouseEvent& event)
{
    if (horizontalMenu || !m_linksContainer)
        return;
    rt::Point const pointer = m_linksContainer->globalToLocal({ event.stageX(), event.stageY() });
    for (auto& slot : m_slots) {
        auto const& row = slot.row;
        if (!row)
            continue;
        bool const underPointer = pointer.y > row->y() && pointer.y < row->y() + row->rowHeight();
        if (!underPointer) {
            row->slideHorizontal(0, 0, true);
            continue;
        }
        m_mouseFirstPose = pointer.x;
        m_draggableLinkItem = row;
        if (!(pointer.x > row->x() && pointer.x < row->x() + row->rowWidth()))
            continue;
        giveStrip(slot);
        // Drops listeners left from an earlier press, so one drag is not handled twice. The new
        // ones go on the stage, which lets the drag continue when the pointer leaves the row.
        m_slideListeners.clear();
        if (auto* stage = this->stage()) {
            m_slideListeners.add(stage->addEventListener(rt::EventType::MouseMove,
                [this](rt::Event& moved) { controllsliding(static_cast<rt::MouseEvent&>(moved)); }));
            m_slideListeners.add(stage->addEventListener(rt::EventType::MouseUp,
                [this](rt::Event& released) { canselSliding(static_cast<rt::MouseEvent&>(released)); }));
        }
    }
}

void DynamicLinks::controllsliding(rt::MouseEvent& event)
{
    auto row = m_draggableLinkItem.lock();
    if (!row || !m_mouseFirstPose || !m_linksContainer)
        return;
    double const x = m_linksContainer->globalToLocal({ event.stageX(), event.stageY() }).x;
    // The slide starts after 50 units of leftward travel, and those 50 are added back so that it
    // begins at 0 without a jump. Pressed at 300 with a strip of 120, a pointer at 190 gives (190
    // - 300 + 50) / 120 = -0.5.
    if (x < *m_mouseFirstPose - mouseDeltaToSlide && m_linkScroller && m_linkScroller->isInRange()) {
        row->slideHorizontal(
            (x - *m_mouseFirstPose + mouseDeltaToSlide) / m_linkItemButtonsWidth, m_linkItemButtonsWidth);
        if (auto* stage = this->stage())
            stage->updateAfterEvent();
        // Holds the list's own scrolling while the row follows the pointer.
        m_linkScroller->lock(true);
    } else {
        row->slideHorizontal(0, 0, true);
    }
}

void DynamicLinks::canselSliding(rt::MouseEvent& event)
{
    m_slideListeners.clear();
    auto row = m_draggableLinkItem.lock();
    if (row && m_mouseFirstPose && m_linksContainer) {
        double const x = m_linksContainer->globalToLocal({ event.stageX(), event.stageY() }).x;
        // Needs twice the starting distance: pressed at 300, the row stays open when released left
        // of 200 and otherwise goes back.
        if (x - *m_mouseFirstPose + mouseDeltaToSlide < -mouseDeltaToSlide)
            row->slideHorizontal(-1, m_linkItemButtonsWidth, true);
        else
            row->slideHorizontal(0, 0, true);
    }
    // Clears the drag state, so a late move event finds nothing to slide.
    m_mouseFirstPose.reset();
    m_draggableLinkItem.reset();
}

}
