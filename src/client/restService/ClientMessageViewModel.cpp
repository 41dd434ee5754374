/*
 * Names the record's two fields for the platform's record code, Type first and then Message.
 */
#include "src/client/restService/ClientMessageViewModel.h"

namespace app::restService {

std::vector<rt::RecordField> ClientMessageViewModel::recordFields()
{
    using R = ClientMessageViewModel;
    return { rt::field("Type", &R::Type), rt::field("Message", &R::Message) };
}

}
