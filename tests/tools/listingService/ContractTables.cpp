/*
 * Holds the expected contract of the service's endpoints as data: a sample request for each and
 * the names and wire types its result records must have. The contract tests walk this table, send
 * each request and pass every listed field to fits, which decides whether the JSON value suits the
 * type. Small helpers build the field lists and queries that several entries share or that are too
 * long to write inline. The sample requests depend on the service's data, because the tests demand
 * at least one record from each.
 */
#include "tests/tools/listingService/ContractTables.h"

#include <limits>

namespace listing::test {

namespace {

    using enum WireType;

    std::vector<ResultField> lookup(std::string id, std::string name)
    {
        return { { std::move(id), I }, { std::move(name), T } };
    }

    std::string const tehran = "تهران";

    // Fields are appended in runs of one type, so a new field goes into a run of its own type or
    // starts a new one. The order has no effect on the checks, which find fields by name.
    std::vector<ResultField> detailFields()
    {
        std::vector<ResultField> fields;
        // Names are compared exactly, so their odd spellings and capitals must stay:
        // NamekindService, with its small k, would not be found as NameKindService.
        for (auto const* name : { "NameAgency", "Family", "Tel", "Mobile", "NameState", "NameRange",
                 "NameKindRequest", "NameKindCase", "NameCity" })
            fields.push_back({ name, T });
        for (auto const* name : { "Metraj", "Price1", "Price2", "CountFloor", "Floor", "Unit", "CountUnit" })
            fields.push_back({ name, N });
        fields.push_back({ "NameCaseSide", T });
        fields.push_back({ "CountBed", N });
        for (auto const* name : { "Parking", "Storage", "Elevator", "NameKindRoof", "NameKindKitchen",
                 "NameKindCabinet", "Gas", "NameWindows", "NamekindService", "Furned" })
            fields.push_back({ name, T });
        fields.push_back({ "Age", N });
        for (auto const* name : { "Confine", "Door", "Pool", "Comment", "NameNama", "DateIn" })
            fields.push_back({ name, T });
        fields.push_back({ "VisitorCount", N });
        for (auto const* name : { "NSarama", "NGarma", "NMasahat", "Loby", "Fire", "Shooting", "Shomineh",
                 "Sona", "Negahban", "Takhlie", "Pasio", "Anten", "Telephone", "Camera", "Pele", "Picture1",
                 "Picture2", "Picture3", "Picture4", "Picture5", "Picture6", "Pic7", "Pic8", "Pic9" })
            fields.push_back({ name, T });
        for (auto const* name : { "Lat", "Lon", "IdKindRequest" })
            fields.push_back({ name, N });
        return fields;
    }

    // Asks for page 1 with 200 entries. Pages count from 1: the service answers 400 to a1=0, and
    // also to an a2 of 100000.
    Variables paging() { return { { "a1", "1" }, { "a2", "200" } }; }

}

// Looks at the JSON type first and at the range only for whole numbers. A null fits no type, so a
// field without a value has to be left out of the record, not sent as null.
bool fits(Json const& value, WireType type)
{
    switch (type) {
    case T:
        return value.is_string();
    case N:
        return value.is_number();
    case I:
        // The value is read as 64 bits before the comparison, so 3000000000 is seen as larger than
        // 2147483647 and refused; read as 32 bits it could pass as some other number. A value
        // written as 5.0 is a floating-point number in JSON terms and fits N but not I.
        return value.is_number_integer()
            && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min()
            && value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    case U:
        return value.is_number_integer() && value.get<std::int64_t>() >= 0
            && value.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
    case B:
        return value.is_boolean();
    case TN:
        return value.is_string() || value.is_number();
    }
    // The switch has no default, so a compiler can warn when a new WireType lacks a case. Only a
    // value outside the enumerators gets here.
    return false;
}

// Returns the same vector on each call, built at the first one. Callers may therefore keep
// references to entries, and may take begin and end from two separate calls.
std::vector<EndpointContract> const& endpointContracts()
{
    // PutCase has no entry, because it answers a bare number instead of records and has a test of
    // its own. A filled postBody makes the request a POST. Types belong to the endpoint, not to
    // the name: IdCase is a number in GetListFileContent but text in GetNearestGPS. Listing 5 must
    // have all its numbers filled in, since a detail field without a value would be missing and
    // fail the test.
    static std::vector<EndpointContract> const contracts = {
        { "GetListFileContent", searchVariables({ { "a1", tehran }, { "a2", "1" } }), "",
            { { "IdCase", N }, { "Picture1", T }, { "Metraj", N }, { "Price1", N }, { "Price2", N },
                { "Floor", I }, { "CountBed", N }, { "Parking", T }, { "Elevator", T }, { "Storage", T } } },
        { "GetFileInformation", { { "a1", "5" } }, "", detailFields() },
        { "GetNearestGPS", { { "a1", "35.7219" }, { "a2", "51.3347" } }, "",
            { { "IdCase", T }, { "ValueNear", T }, { "Lat", TN }, { "Lon", TN } } },
        { "GetUserPass", {}, R"({"Password":"d3Jvbmc=","UserName":"moshaver1"})", { { "bool", B } } },
        { "GetDataRequestKind", {}, "", lookup("IdKindRequest", "NameKindRequest") },
        { "GetDataRequestCase", {}, "", lookup("IdKindCase", "NameKindCase") },
        { "GetState", {}, "", lookup("IdState", "NameState") },
        { "GetCity", { { "a1", "1" } }, "", lookup("IdCity", "NameCity") },
        { "GetRange", { { "a1", "1" } }, "", { { "IdArea", I }, { "IdRange", I }, { "NameRange", T } } },
        { "GetCabinet", {}, "", lookup("fID", "CabinetName") },
        { "GetRoof", {}, "", lookup("fID", "NameRoof") },
        { "GetSystemS", {}, "", lookup("fID", "SystemSName") },
        { "GetSystemG", {}, "", lookup("fID", "SystemGName") },
        { "GetWindows", {}, "", lookup("fID", "WindowsName") },
        { "GetService", {}, "", lookup("fID", "ServiceName") },
        { "GetCaseSide", {}, "", lookup("fID", "Name") },
        { "GetKitchen", {}, "", lookup("fID", "KitchenName") },
        { "GetNama", {}, "", lookup("fID", "NamaName") },
        { "GetDataKnown", paging(), "", { { "IdKnow", I }, { "SubjectKnow", T } } },
        { "GetDataKnownSearch", { { "a1", "خرید آپارتمان" } }, "",
            { { "IdKnow", I }, { "SubjectKnow", T } } },
        { "GetDataKnownContent", { { "a1", "1" } }, "",
            { { "IdKnow", I }, { "BodyKnow", T }, { "CountView", I } } },
        { "GetDataNews", paging(), "",
            { { "IdNews", I }, { "DateNews", T }, { "SubjectNews", T }, { "ImageNews", T } } },
        { "GetDataNewsSearch", { { "a1", "مسکن" } }, "",
            { { "IdNews", I }, { "DateNews", T }, { "SubjectNews", T }, { "ImageNews", T } } },
        { "GetDataNewsContent", { { "a1", "3" } }, "",
            { { "IdNews", I }, { "DateNews", T }, { "SubjectNews", T }, { "BodyNews", T },
                { "ImageNews", T } } },
        { "GetInquiryType", {}, "", { { "IdInquiry", N }, { "NamedInquiry", T } } },
        { "PutInquiry",
            { { "a1", "2" }, { "a2", "" }, { "a3", "09121234567" }, { "a4", "سند این ملک تک برگ است؟" } }, "",
            { { "Result", I } } },
        { "PutNotification",
            { { "a1", "ونک" }, { "a2", "3" }, { "a3", "-1" }, { "a4", "500000000" }, { "a5", "" },
                { "a6", "buyer@example.com" }, { "a7", "-1" } },
            "", { { "Result", I } } },
    };
    return contracts;
}

}
