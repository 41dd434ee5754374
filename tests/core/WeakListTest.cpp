/*
 * Checks that a weak list reports the objects still owned elsewhere, in the order they were added.
 */
#include "platform/core/WeakList.h"

#include <gtest/gtest.h>

#include <string>

TEST(WeakList, listsTheLivingInTheOrderTheyCame)
{
    rt::WeakList<std::string> list;
    auto first = std::make_shared<std::string>("first");
    auto second = std::make_shared<std::string>("second");
    list.add(first);
    list.add(second);
    // The temporary pointer is the only owner, so the string dies when this statement ends.
    list.add(std::make_shared<std::string>("gone at once"));
    EXPECT_EQ(list.alive(), (std::vector { first, second }));

    first.reset();
    auto third = std::make_shared<std::string>("third");
    list.add(third);
    EXPECT_EQ(list.alive(), (std::vector { second, third })) << "an object that went is not listed";
}
