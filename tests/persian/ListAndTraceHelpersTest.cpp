/*
 * Checks that dropping an entry by index returns a shorter copy and leaves the source alone, and
 * that a time trace writes the loop's clock after its label.
 */
#include "src/persian/DeletIndexArray.h"
#include "src/persian/TimeTracer.h"

#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"

#include <gtest/gtest.h>

using app::DeletIndexArray;

TEST(DeletIndexArray, copiesAllButOneEntry)
{
    const std::vector<std::string> three { "a", "b", "c" };
    EXPECT_EQ(DeletIndexArray::deletIndexVector_fun(three, 1), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(three.size(), 3u);
    // An index equal to the size, or below zero, removes nothing and gives back a full copy.
    EXPECT_EQ(DeletIndexArray::deletIndexVector_fun(three, 3), three);
    EXPECT_EQ(DeletIndexArray::deletIndexVector_fun(three, -1), three);

    const rt::ValueList list { rt::Value(1), rt::Value("two"), rt::Value(3) };
    EXPECT_EQ(
        DeletIndexArray::deletIndexArray_fun(list, 0), (rt::ValueList { rt::Value("two"), rt::Value(3) }));
    EXPECT_EQ(list.size(), 3u);
}

TEST(TimeTracer, writesMillisecondsSinceTheStart)
{
    rt::VirtualEventLoop loop;
    // Virtual time moves only when advanced, so the traced 1500 is exact.
    loop.advance(1500);
    rt::TraceCapture capture;
    app::TimeTracer::tr("saves2 opened", loop);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines().front(), "\u2022 saves2 opened : 1500");
}
