#pragma once

#include "src/client/restZorvService/RequestedData.h"
#include "src/client/webservice/types/GetListFileContentResult.h"

#include <memory>

namespace app {

// The user's favourite listings, kept as a JSON array of listing summaries in the one-text
// store named by the setting favoritShardObjectId, and written back whole after every change.
class FavoritList {
public:
    static constexpr std::string_view shippedStoreName = "oxwklcbUyehfuv_6.3.0";

    FavoritList() = delete;

    // Opens the store and reads the list; a stored text that does not read leaves it empty.
    static void setup();
    static std::shared_ptr<ResultList<GetListFileContentResult>> favoritList();
    // Adds the record itself when no favourite has its IdCase (true); otherwise the first such
    // favourite goes, in a new list object (false).
    static bool addItem(std::shared_ptr<GetListFileContentResult> const& item);
    static int getIndex(double IdCase);
};

}
