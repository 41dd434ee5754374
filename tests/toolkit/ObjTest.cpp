/*
 * Exercises the Obj helpers on small display trees: lookups by name or class, inherited scale and
 * visibility, pointer reachability, plain copies of records, button set-up and timeline control.
 * The trees are built by box(), which draws a square, and named(), which draws nothing. Several
 * tests mix Sprites with MovieClips on purpose, because some helpers descend through clips only
 * while others walk every container.
 */
#include "src/toolkit/Obj.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    // A class of its own below MovieClip, so that a search for it passes over ordinary clips.
    struct Marker : rt::MovieClip { };

    // Draws the square from the object's own origin, so a box at (100, 100) with the default size
    // spans 100 to 200 and has its centre at (150, 150). The type parameter also allows a Shape,
    // which can be drawn on but holds no children.
    template <typename T = rt::Sprite>
    std::shared_ptr<T> box(std::string name, double x, double y, double size = 100)
    {
        auto object = std::make_shared<T>();
        object->setName(std::move(name));
        object->graphics().beginFill(0x336699);
        object->graphics().drawRect(0, 0, size, size);
        object->graphics().endFill();
        object->setX(x);
        object->setY(y);
        return object;
    }

    template <typename T> std::shared_ptr<T> named(std::string name)
    {
        auto object = std::make_shared<T>();
        object->setName(std::move(name));
        return object;
    }

    class ObjTest : public ::testing::Test {
    protected:
        // Declared before the stage, which is constructed with a reference to it: members are
        // built in this order and destroyed in reverse.
        rt::VirtualEventLoop m_loop;
        std::shared_ptr<rt::Stage> m_stage
            = std::make_shared<rt::Stage>(m_loop, rt::Size { 800, 600 }, rt::Size { 800, 600 });
    };

    TEST_F(ObjTest, getGivesTheEarlierChildOfTheNameAndChecksTheClass)
    {
        auto parent = std::make_shared<rt::Sprite>();
        auto first = named<rt::MovieClip>("part");
        parent->addChild(first);
        // A second child of the same name but another class, so the checks below show that the
        // earlier one wins.
        parent->addChild(named<rt::Sprite>("part"));
        EXPECT_EQ(Obj::get("part", parent.get()), first);
        EXPECT_EQ(Obj::get<rt::MovieClip>("part", parent.get()), first);
        // The class is tested on the child found by name. A mismatch gives null instead of a
        // further search.
        EXPECT_EQ(Obj::get<Marker>("part", parent.get()), nullptr) << "the named child is not of that class";
        EXPECT_EQ(Obj::get("missing", parent.get()), nullptr);
        EXPECT_EQ(Obj::get("part", nullptr), nullptr);
    }

    TEST_F(ObjTest, getAllChildsWalksBackwardsAndAnswersOneNoneForNothing)
    {
        auto root = named<rt::Sprite>("x");
        auto earlier = named<rt::Sprite>("x");
        auto inner = named<rt::MovieClip>("x");
        auto later = named<rt::MovieClip>("x");
        auto plain = named<rt::Sprite>("other");
        auto hidden = named<rt::Sprite>("x");
        earlier->addChild(inner);
        // This one has the right name too but is no container, so it must not appear in the
        // result.
        earlier->addChild(named<rt::Shape>("x"));
        plain->addChild(hidden);
        root->addChild(earlier);
        root->addChild(plain);
        root->addChild(later);

        auto const found = Obj::getAllChilds("x", root.get());
        // Children are visited from last to first and before their parent: `later`, then `hidden`
        // through the differently named `plain`, then `inner`, its parent `earlier`, and the root
        // itself at the end.
        std::vector<std::shared_ptr<rt::DisplayObjectContainer>> const expected
            = { later, hidden, inner, earlier, root };
        EXPECT_EQ(found, expected);

        // Finding nothing gives a list holding one null, not an empty list, so callers cannot rely
        // on empty().
        auto const none = Obj::getAllChilds("nothing", root.get());
        ASSERT_EQ(none.size(), 1u);
        EXPECT_EQ(none[0], nullptr);

        // The inner try checks the message and throws again, since EXPECT_THROW has to see the
        // exception leave the block.
        EXPECT_THROW(
            {
                try {
                    Obj::getAllChilds("x", nullptr);
                } catch (std::invalid_argument const& error) {
                    EXPECT_STREQ(error.what(), "whattt???");
                    throw;
                }
            },
            std::invalid_argument);
    }

    TEST_F(ObjTest, findThisClassSearchesClipsOnlyAndFindAllClassEverything)
    {
        auto parent = std::make_shared<rt::Sprite>();
        auto plain = std::make_shared<rt::Sprite>();
        // This Marker comes first in the tree but sits in a Sprite, which sets the two searches
        // apart: findThisClass passes it by, findAllClass lists it.
        auto inPlain = named<Marker>("inPlain");
        plain->addChild(inPlain);
        auto clip = std::make_shared<rt::MovieClip>();
        auto inClip = named<Marker>("inClip");
        auto deeper = named<Marker>("deeper");
        inClip->addChild(deeper);
        clip->addChild(inClip);
        parent->addChild(plain);
        parent->addChild(clip);

        // Without the option only direct children are candidates, and here these are a Sprite and
        // a plain clip.
        EXPECT_EQ(Obj::findThisClass<Marker>(parent.get()), nullptr);
        EXPECT_EQ(Obj::findThisClass<Marker>(parent.get(), { .searchOnGrandChilds = true }), inClip);
        EXPECT_EQ(Obj::findThisClass<Marker>(clip.get()), inClip)
            << "a direct match before its own matching child";
        EXPECT_EQ(Obj::findThisClass<Marker>(inClip.get()), deeper);
        EXPECT_EQ(Obj::findThisClass<Marker>(deeper.get(), { .searchOnGrandChilds = true }), nullptr)
            << "the container itself is no candidate";

        // Each match is followed by the matches inside it, in child order, hence `inClip` before
        // `deeper`.
        std::vector<std::shared_ptr<Marker>> const all = { inPlain, inClip, deeper };
        EXPECT_EQ(Obj::findAllClass<Marker>(parent.get()), all);
        EXPECT_TRUE(Obj::findAllClass<Marker>(nullptr).empty());
    }

    TEST_F(ObjTest, scaleAndVisibilityAddUpToTheRoot)
    {
        auto outer = std::make_shared<rt::Sprite>();
        auto object = std::make_shared<rt::Sprite>();
        outer->setScaleX(0.5);
        object->setScaleX(2);
        // Must not influence the answer: the expected scale is the product of the horizontal ones,
        // 0.5 * 2 = 1.
        object->setScaleY(7);
        outer->addChild(object);
        m_stage->addChild(outer);
        EXPECT_EQ(Obj::getScale(object.get()), 1);

        EXPECT_TRUE(Obj::getVisible(object.get()));
        // The object's own flag stays true. Hiding the ancestor is enough to make it count as
        // invisible, though it is still on the stage.
        outer->setVisible(false);
        EXPECT_FALSE(Obj::getVisible(object.get()));
        EXPECT_TRUE(Obj::getImOnStage(object.get()));
    }

    // The tested object sits at (100, 100); a cover of 100 by 100 lies over its centre.
    TEST_F(ObjTest, isAccesibleByMouseLooksForInteractiveBranchesDrawnInFront)
    {
        struct Case {
            char const* name;
            // Arranges the surroundings after the tested box has already been put on the stage.
            // Some cases move it into a new parent, which lies at (0, 0) and so leaves its place
            // on the stage unchanged.
            std::function<void(rt::Stage&, std::shared_ptr<rt::Sprite> const& tested)> build;
            bool accessible;
        };
        // Covers at (120, 120) span 120 to 220 and so contain the tested centre (150, 150); the
        // one at (400, 400) misses it. What counts is whether something that takes pointer input
        // is drawn in front at that point.
        std::vector<Case> const cases = {
            { "nothing over it", [](rt::Stage&, auto const&) {}, true },
            { "a sibling drawn later",
                [](rt::Stage& stage, auto const&) { stage.addChild(box("cover", 120, 120)); }, false },
            { "a sibling drawn earlier",
                [](rt::Stage& stage, auto const&) { stage.addChildAt(box("cover", 120, 120), 0); }, true },
            { "a later sibling that takes no pointer input",
                [](rt::Stage& stage, auto const&) {
                    auto cover = box("cover", 120, 120);
                    cover->setMouseEnabled(false);
                    stage.addChild(cover);
                },
                true },
            { "a later sibling beside the centre",
                [](rt::Stage& stage, auto const&) { stage.addChild(box("cover", 400, 400)); }, true },
            { "a shape inside a later branch",
                [](rt::Stage& stage, auto const&) {
                    auto branch = std::make_shared<rt::Sprite>();
                    branch->addChild(box<rt::Shape>("cover", 120, 120));
                    stage.addChild(branch);
                },
                false },
            { "a shape inside a later branch that takes no pointer input itself",
                [](rt::Stage& stage, auto const&) {
                    auto branch = std::make_shared<rt::Sprite>();
                    // The only difference from the case before: with input switched off on the
                    // branch, the Shape inside no longer counts as a cover.
                    branch->setMouseEnabled(false);
                    branch->addChild(box<rt::Shape>("cover", 120, 120));
                    stage.addChild(branch);
                },
                true },
            { "a shape drawn later inside the same parent",
                [](rt::Stage& stage, auto const& tested) {
                    auto parent = std::make_shared<rt::Sprite>();
                    stage.addChild(parent);
                    parent->addChild(tested);
                    parent->addChild(box<rt::Shape>("cover", 120, 120));
                },
                false },
            { "a shape drawn later inside a parent that shuts its children off",
                [](rt::Stage& stage, auto const& tested) {
                    auto parent = std::make_shared<rt::Sprite>();
                    // Same layout as the case before, but with the parent's children shut off the
                    // later Shape does not block the tested object.
                    parent->setMouseChildren(false);
                    stage.addChild(parent);
                    parent->addChild(tested);
                    parent->addChild(box<rt::Shape>("cover", 120, 120));
                },
                true },
            { "its own child drawn over it",
                [](rt::Stage&, auto const& tested) { tested->addChild(box("child", 10, 10)); }, true },
            { "a later sibling inside the same parent",
                [](rt::Stage& stage, auto const& tested) {
                    auto parent = std::make_shared<rt::Sprite>();
                    stage.addChild(parent);
                    parent->addChild(tested);
                    parent->addChild(box("cover", 120, 120));
                },
                false },
            { "a later sibling of its parent, with the parent's own drawing under the point",
                [](rt::Stage& stage, auto const& tested) {
                    // The parent's square spans 0 to 400 and lies under the point too, but a
                    // container's own drawing is beneath its children. The other box goes in at
                    // index 0, behind the parent, so nothing is in front.
                    auto parent = box("parent", 0, 0, 400);
                    stage.addChild(parent);
                    parent->addChild(tested);
                    stage.addChildAt(box("behind", 120, 120), 0);
                },
                true },
            { "off the stage", [](rt::Stage& stage, auto const& tested) { stage.removeChild(*tested); },
                false },
        };
        for (auto const& [name, build, accessible] : cases) {
            // All cases share one stage, so the previous arrangement has to go before a fresh
            // tested box is added.
            m_stage->removeChildren();
            auto tested = box("tested", 100, 100);
            m_stage->addChild(tested);
            build(*m_stage, tested);
            EXPECT_EQ(Obj::isAccesibleByMouse(tested.get()), accessible) << name;
        }
    }

    TEST_F(ObjTest, isAccesibleByMouseTestsTheGivenPoint)
    {
        auto tested = box("tested", 100, 100);
        m_stage->addChild(tested);
        // Overlaps only the corner from 180 to 200 and leaves the centre free, so the answer
        // depends on the point passed in: (190, 190) is covered, (110, 110) is not.
        m_stage->addChild(box("cover", 180, 180));
        EXPECT_FALSE(Obj::isAccesibleByMouse(tested.get(), { .conrollPosition = rt::Point { 190, 190 } }));
        EXPECT_TRUE(Obj::isAccesibleByMouse(tested.get(), { .conrollPosition = rt::Point { 110, 110 } }));
        EXPECT_FALSE(Obj::isAccesibleByMouse(nullptr));
    }

    TEST_F(ObjTest, textFieldsOnTheStageCoverOnlyWhenAskedTo)
    {
        auto branch = std::make_shared<rt::Sprite>();
        auto tested = box("tested", 100, 100);
        branch->addChild(tested);
        m_stage->addChild(branch);
        auto label = std::make_shared<rt::TextField>();
        label->setX(120);
        label->setY(120);
        // The label is a direct child of the stage, the position that the default options leave
        // out of account.
        m_stage->addChild(label);

        EXPECT_TRUE(Obj::isAccesibleByMouse(tested.get()));
        EXPECT_FALSE(Obj::isAccesibleByMouse(tested.get(), { .ignoreAllTextsOnTheStage = false }));

        // Lies behind the label just as the box does, yet stays reachable with the same option,
        // because the tested object is itself a text field.
        auto testedText = std::make_shared<rt::TextField>();
        testedText->setX(110);
        testedText->setY(110);
        branch->addChild(testedText);
        EXPECT_TRUE(Obj::isAccesibleByMouse(testedText.get(), { .ignoreAllTextsOnTheStage = false }))
            << "texts never hide a text";

        m_stage->removeChild(*label);
        // Now last in the branch and in front of the box. The exemption holds only for texts
        // directly on the stage, so the default options count it here.
        branch->addChild(label);
        EXPECT_FALSE(Obj::isAccesibleByMouse(tested.get()))
            << "a text field deeper in the tree covers like anything else";
    }

    // Contains a list of its own type, so copying it has to recurse.
    struct Inner : rt::RecordOf<Inner> {
        rt::Text name;
        std::vector<std::shared_ptr<Inner>> children;
        static std::vector<rt::RecordField> recordFields()
        {
            return { rt::field("name", &Inner::name), rt::field("children", &Inner::children) };
        }
    };

    struct Request : rt::RecordOf<Request> {
        double a1 = 5;
        rt::Text a2 = std::string("x");
        bool a3 = false;
        std::vector<std::shared_ptr<Inner>> rows;
        std::shared_ptr<Inner> inner = std::make_shared<Inner>();
        // Registered as a property and not as a field, which is why "sum" is absent from the keys
        // of the copy.
        double sum() const { return 1; }
        static std::vector<rt::RecordField> recordFields()
        {
            return { rt::field("a1", &Request::a1), rt::field("a2", &Request::a2),
                rt::field("a3", &Request::a3), rt::field("rows", &Request::rows),
                rt::field("inner", &Request::inner), rt::property("sum", &Request::sum) };
        }
    };

    TEST_F(ObjTest, createReadAbleObjectCopiesFieldsWithoutClasses)
    {
        auto request = std::make_shared<Request>();
        for (char const* name : { "r1", "r2", "r3" }) {
            auto row = std::make_shared<Inner>();
            row->name = name;
            request->rows.push_back(row);
        }
        // One child in the nested record proves that lists below the first level are copied as
        // well.
        request->inner->children.push_back(std::make_shared<Inner>());

        rt::Value const plain = Obj::createReadAbleObject(*request);
        ASSERT_TRUE(plain.isObject());
        // The keys follow the order in recordFields().
        EXPECT_EQ(plain.asObject().keys(), (std::vector<std::string> { "a1", "a2", "a3", "rows", "inner" }));
        EXPECT_EQ(plain["a1"], 5);
        EXPECT_EQ(plain["a2"], "x");
        ASSERT_TRUE(plain["rows"].isList());
        ASSERT_EQ(plain["rows"].size(), 3u);
        // The row's empty `children` list stays in the copy as an empty list.
        EXPECT_EQ(plain["rows"][1],
            rt::Value::object({ { "name", "r2" }, { "children", rt::Value(rt::ValueList()) } }));
        EXPECT_TRUE(plain["inner"].isObject()) << "a nested record comes back as a plain object";
        EXPECT_EQ(plain["inner"]["children"].size(), 1u);

        // Changing the source after the copy shows that nested records are not shared with it.
        request->rows[1]->name = "changed";
        EXPECT_EQ(plain["rows"][1]["name"], "r2") << "a copy, not a view";
        EXPECT_EQ(request->rows.size(), 3u);
    }

    TEST_F(ObjTest, generateClassFindsOnlyRegisteredClasses)
    {
        // The registry is shared by the whole process, so the name carries a test prefix to stay
        // clear of real entries.
        rt::ClassRegistry::shared().add<Marker>("tests.toolkit.Marker");
        auto found = Obj::generateClass("tests.toolkit.Marker");
        ASSERT_TRUE(found);
        auto made = found->create();
        ASSERT_TRUE(std::dynamic_pointer_cast<Marker>(made));
        auto again = Obj::getObjectClass(*made);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->qualifiedName, "tests.toolkit.Marker");
        EXPECT_TRUE(again->isInstance(*made));

        // A package without a class and a class without its package both fail: only the full
        // registered name matches.
        for (char const* name : { "", "tests.toolkit.Nothing", "tests.toolkit", "Marker" })
            EXPECT_FALSE(Obj::generateClass(name)) << name;
        EXPECT_FALSE(Obj::getObjectClass(rt::Sprite()));
    }

    // Receives the click through a member function pointer, the form in which setButton takes its
    // handler.
    class ClickCounter : public rt::Object {
    public:
        void onClick(rt::Event&) { ++clicks; }
        int clicks = 0;
    };

    TEST_F(ObjTest, setButtonAttachesItsHandlerOnce)
    {
        auto button = box<rt::MovieClip>("button", 0, 0);
        // Covers the click point (10, 10). As setButton shuts the button's children off, the click
        // goes to the button and not to this face.
        button->addChild(box("face", 0, 0, 50));
        m_stage->addChild(button);
        auto counter = std::make_shared<ClickCounter>();
        auto first = Obj::setButton(button.get(), counter.get(), &ClickCounter::onClick);
        // The same target and method a second time. A single click must still count once.
        auto second = Obj::setButton(button.get(), counter.get(), &ClickCounter::onClick);
        EXPECT_FALSE(button->mouseChildren());
        EXPECT_TRUE(button->showsHandCursor());

        m_stage->input().pointerDown({ 10, 10 });
        m_stage->input().pointerUp({ 10, 10 });
        EXPECT_EQ(counter->clicks, 1);

        auto none
            = Obj::setButton(static_cast<rt::DisplayObject*>(nullptr), counter.get(), &ClickCounter::onClick);
        EXPECT_FALSE(none.isActive());
    }

    TEST_F(ObjTest, removeStopsEveryNestedTimelineAndDetaches)
    {
        auto clip = std::make_shared<rt::MovieClip>();
        auto plain = std::make_shared<rt::Sprite>();
        auto nested = std::make_shared<rt::MovieClip>();
        // Hides the nested clip behind a Sprite. Stopping goes from clip to clip, so `direct`
        // stops while `nested` plays on.
        plain->addChild(nested);
        auto direct = std::make_shared<rt::MovieClip>();
        clip->addChild(plain);
        clip->addChild(direct);
        m_stage->addChild(clip);
        ASSERT_TRUE(direct->isPlaying());

        Obj::remove(clip.get());
        EXPECT_EQ(clip->parent(), nullptr);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(direct->isPlaying());
        EXPECT_TRUE(nested->isPlaying()) << "only clips nested through clips are reached";

        Obj::remove(clip.get());
        EXPECT_EQ(clip->parent(), nullptr) << "an object without a parent stays unattached";
        // Null is accepted and does nothing.
        Obj::remove(nullptr);
    }

    TEST_F(ObjTest, helpersWithoutCallersKeepTheirRules)
    {
        auto parent = std::make_shared<rt::Sprite>();
        auto a = named<rt::MovieClip>("a");
        auto b = named<rt::MovieClip>("b");
        auto c = named<rt::MovieClip>("c");
        parent->addChild(a);
        parent->addChild(b);
        parent->addChild(c);

        // Swaps with the front child: a, b, c becomes c, b, a.
        Obj::moveToFront(a.get());
        EXPECT_EQ(parent->childIndex(*a), 2);
        EXPECT_EQ(parent->childIndex(*c), 0) << "the former front child takes the old place";
        // Moves to the end and lets the others close up: c, b, a becomes b, a, c. A swap would
        // have left b at index 1.
        Obj::moveFront(c.get());
        EXPECT_EQ(parent->childIndex(*c), 2);
        EXPECT_EQ(parent->childIndex(*b), 0);

        EXPECT_FALSE(Obj::imInStage(a.get()));
        m_stage->addChild(parent);
        EXPECT_TRUE(Obj::imInStage(a.get()));

        Obj::setPosition(b.get(), { 3, 4 });
        EXPECT_EQ(b->x(), 3);
        EXPECT_EQ(b->y(), 4);

        auto twin = named<rt::MovieClip>("a");
        b->addChild(twin);
        auto inPlain = std::make_shared<rt::Sprite>();
        inPlain->addChild(named<rt::MovieClip>("a"));
        c->addChild(inPlain);
        // The order is now b, a, c. The twin inside b therefore comes before a itself, and the
        // clip inside `inPlain` is missed because the search does not descend into a Sprite.
        EXPECT_EQ(
            Obj::getChildIn("a", parent.get()), (std::vector<std::shared_ptr<rt::MovieClip>> { twin, a }));

        Obj::stopAll(b.get());
        EXPECT_FALSE(b->isPlaying());
        EXPECT_FALSE(twin->isPlaying());
        Obj::playAll(b.get());
        EXPECT_TRUE(twin->isPlaying());

        parent->setName("page");
        std::string const info = Obj::displayObjectInfo(twin.get());
        EXPECT_NE(info.find("\tname: a\n"), std::string::npos) << info;
        EXPECT_NE(info.find("\tbounds: "), std::string::npos) << info;
        // The path starts at the outermost named ancestor and puts a dot after each name,
        // including the last.
        EXPECT_NE(info.find("page.b.a."), std::string::npos) << info;
        b->removeChild(*twin);
        // Bounds are reported only while the object is on the stage, so the line disappears after
        // the removal.
        EXPECT_EQ(Obj::displayObjectInfo(twin.get()).find("bounds"), std::string::npos);
    }

    TEST_F(ObjTest, onAddSomethingCallsForTheClipAndItsClipsUntilItLeaves)
    {
        auto clip = named<rt::MovieClip>("host");
        auto inner = named<rt::MovieClip>("inner");
        clip->addChild(inner);
        m_stage->addChild(clip);
        std::vector<std::string> calls;
        Obj::onAddSomething(clip, [&calls](rt::MovieClip& each) { calls.push_back(each.name()); });

        // Adding to the nested clip calls back once for the host and once for the inner clip,
        // outermost first.
        inner->addChild(std::make_shared<rt::Shape>());
        EXPECT_EQ(calls, (std::vector<std::string> { "host", "inner" }));

        calls.clear();
        // Leaving the stage ends the registration for the nested clips too, as the next addition
        // below `inner` shows.
        m_stage->removeChild(*clip);
        inner->addChild(std::make_shared<rt::Shape>());
        EXPECT_TRUE(calls.empty()) << "dropped when the clip left the stage";
    }

    TEST_F(ObjTest, onAddSomethingKeepsOneCallbackPerClipAndNothingPastTheClip)
    {
        auto clip = named<rt::MovieClip>("host"); // never on the stage, so it never leaves it
        std::vector<std::string> calls;
        // Serves as a lifetime probe. The second callback holds a copy, so the value lives as long
        // as that callback does.
        auto screen = std::make_shared<int>(0);
        Obj::onAddSomething(clip, [&calls](rt::MovieClip&) { calls.push_back("first"); });
        Obj::onAddSomething(clip, [&calls, screen](rt::MovieClip&) { calls.push_back("second"); });
        clip->addChild(std::make_shared<rt::Shape>());
        EXPECT_EQ(calls, (std::vector<std::string> { "second" })) << "a newer callback replaces the older";

        std::weak_ptr<int> captured = screen;
        // Gives up the test's own reference first. From here on only the callback can keep the
        // value alive, so it must expire together with the clip.
        screen.reset();
        clip.reset();
        EXPECT_TRUE(captured.expired()) << "the callback ends with its clip";
    }

}
}
