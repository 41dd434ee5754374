/*
 * Checks that a RestEvent keeps its own copies of its messages, apart from the pointer it was
 * built with and from the event it was cloned from.
 */
#include "src/client/restService/RestEvent.h"
#include "src/client/restService/ErrorEnum.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    TEST(RestEvent, copiesItsMessagesWhenMadeAndWhenCopied)
    {
        auto message = std::make_shared<restService::ClientMessageViewModel>();
        message->Message = "first";
        restService::RestEvent event(
            restService::RestEvent::CONNECTION_ERROR, restService::ErrorEnum::ConnectionError, { message });
        message->Message = "changed";
        ASSERT_EQ(event.messages.size(), 1u);
        EXPECT_EQ(event.messages[0]->Message, "first");
        EXPECT_EQ(event.messages[0]->Type, 0);

        auto copy = std::dynamic_pointer_cast<restService::RestEvent>(event.clone());
        ASSERT_TRUE(copy);
        // The clone already exists here, so it must still read "first"; shared message pointers
        // would show "changed too".
        event.messages[0]->Message = "changed too";
        EXPECT_EQ(copy->type(), "CONNECTION_ERROR");
        EXPECT_EQ(copy->errorCode, -1);
        EXPECT_EQ(copy->messages[0]->Message, "first");
    }

}

}
