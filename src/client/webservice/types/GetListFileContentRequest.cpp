/*
 * Maps the nineteen search criteria, a1 to a19, to the members of the same names.
 */
#include "src/client/webservice/types/GetListFileContentRequest.h"

namespace app {

std::vector<rt::RecordField> GetListFileContentRequest::recordFields()
{
    using R = GetListFileContentRequest;
    // The names do not tell what a criterion means, so crossing two members of one type, such as
    // a4 and a5, would still compile.
    return {
        rt::field("a1", &R::a1),
        rt::field("a2", &R::a2),
        rt::field("a3", &R::a3),
        rt::field("a4", &R::a4),
        rt::field("a5", &R::a5),
        rt::field("a6", &R::a6),
        rt::field("a7", &R::a7),
        rt::field("a8", &R::a8),
        rt::field("a9", &R::a9),
        rt::field("a10", &R::a10),
        rt::field("a11", &R::a11),
        rt::field("a12", &R::a12),
        rt::field("a13", &R::a13),
        rt::field("a14", &R::a14),
        rt::field("a15", &R::a15),
        rt::field("a16", &R::a16),
        rt::field("a17", &R::a17),
        rt::field("a18", &R::a18),
        rt::field("a19", &R::a19),
    };
}

}
