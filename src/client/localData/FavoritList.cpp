/*
 * Keeps the favourites in a shared list in memory and stores them as one JSON text. setup() has to
 * run first: it opens the store and fills the list, and until then addItem() changes memory alone.
 * addItem() works as a toggle, using getIndex() to choose between adding and removing.
 */
#include "src/client/localData/FavoritList.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/Contents.h"
#include "src/toolkit/JSONParser.h"
#include "src/toolkit/save/MultiSaveString.h"

#include "platform/core/JsonError.h"
#include "platform/core/Trace.h"

namespace app {

namespace {

    struct State {
        MultiSaveString store;
        bool isSetUp = false;
        std::shared_ptr<ResultList<GetListFileContentResult>> list
            = std::make_shared<ResultList<GetListFileContentResult>>();
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    std::string storeName()
    {
        // An absent configuration, an absent setting and an empty one all lead to the shipped
        // name.
        if (auto const* config = Contents::config()) {
            if (auto name = config->extraText("favoritShardObjectId"); name && !name->empty())
                return *name;
        }
        rt::trace("FavoritList: no favoritShardObjectId setting; using", FavoritList::shippedStoreName);
        return std::string(FavoritList::shippedStoreName);
    }

    void write(State& s)
    {
        ResultList<GetListFileContentResult> copies;
        copies.reserve(s.list->size());
        // The text is made from clones, not from the records that callers share.
        for (auto const& favourite : *s.list)
            copies.push_back(favourite->clone());
        s.store.setValue(JSONParser::stringify(copies));
    }

}

void FavoritList::setup()
{
    auto& s = state();
    s.store.setup(storeName());
    s.isSetUp = true;
    std::string const text = s.store.value();
    if (text.empty())
        return;
    try {
        JSONParser::parse(text, *s.list);
    } catch (rt::JsonError const& error) {
        rt::trace("FavoritList: the stored favourites do not read and are left out:", error.what());
    }
}

std::shared_ptr<ResultList<GetListFileContentResult>> FavoritList::favoritList() { return state().list; }

bool FavoritList::addItem(std::shared_ptr<GetListFileContentResult> const& item)
{
    auto& s = state();
    // The item must not be null. With ids 5 and 7 listed, passing 5 leaves 7 and returns false;
    // passing 5 again gives 7, 5 and returns true.
    int const index = getIndex(item->IdCase);
    bool const isAdded = index == -1;
    if (isAdded) {
        s.list->push_back(item);
    } else {
        // Removal works on a copy, so a holder of the earlier favoritList() result keeps its rows
        // unchanged. Adding, by contrast, appends to the object that holder shares.
        auto rest = std::make_shared<ResultList<GetListFileContentResult>>(*s.list);
        rest->erase(rest->begin() + index);
        s.list = std::move(rest);
    }
    if (s.isSetUp)
        write(s);
    else
        rt::trace("FavoritList: setup comes first; the change is not stored");
    return isAdded;
}

int FavoritList::getIndex(double IdCase)
{
    auto const& list = *state().list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Exact comparison of doubles; a NaN id equals nothing and gives -1.
        if (list[i]->IdCase == IdCase)
            return static_cast<int>(i);
    }
    return -1;
}

}
