#pragma once

#include "src/client/restZorvService/ErrorEnum.h"

namespace app::restService {

// The older client's codes: the same as the web-service caller's.
using ErrorEnum = app::ErrorEnum;

}
