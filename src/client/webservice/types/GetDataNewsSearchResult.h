#pragma once

#include "src/client/webservice/types/GetDataNewsResult.h"

namespace app {

// A news search hit has the fields, wire keys and row of a news list row.
using GetDataNewsSearchResult = GetDataNewsResult;

}
