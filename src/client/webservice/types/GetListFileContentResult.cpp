/*
 * Copies a listing summary and names the ten fields that make up its record.
 */
#include "src/client/webservice/types/GetListFileContentResult.h"

namespace app {

std::shared_ptr<GetListFileContentResult> GetListFileContentResult::clone() const
{
    // Copies member by member into a new object with its own reference count, so assigning a field
    // of the copy leaves this one unchanged.
    return std::make_shared<GetListFileContentResult>(*this);
}

std::vector<rt::RecordField> GetListFileContentResult::recordFields()
{
    using R = GetListFileContentResult;
    return {
        rt::field("IdCase", &R::IdCase),
        rt::field("Picture1", &R::Picture1),
        rt::field("Metraj", &R::Metraj),
        rt::field("Price1", &R::Price1),
        rt::field("Price2", &R::Price2),
        rt::field("Floor", &R::Floor),
        rt::field("CountBed", &R::CountBed),
        rt::field("Parking", &R::Parking),
        rt::field("Elevator", &R::Elevator),
        rt::field("Storage", &R::Storage),
    };
}

}
