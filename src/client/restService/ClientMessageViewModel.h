#pragma once

#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app::restService {

// One message of the service's older message format.
struct ClientMessageViewModel : rt::RecordOf<ClientMessageViewModel> {
    std::int32_t Type = 0;
    rt::Text Message;

    static std::vector<rt::RecordField> recordFields();
};

}
