#pragma once

#include "tests/tools/listingService/ServiceFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace listing::test {

// Wire types of the result fields: T text, N number, I int32, U uint32, B Boolean, and TN for
// a text field the service may also fill with a number.
enum class WireType { T, N, I, U, B, TN };

struct ResultField {
    std::string name;
    WireType type;
};

// One endpoint's contract: the request as the client sends it and the fields of its result
// record. These tables stand in for the client's records until the client exists; its task
// replaces them with the records themselves.
struct EndpointContract {
    std::string endpoint;
    Variables query;
    std::string postBody; // for POST endpoints, else empty
    std::vector<ResultField> fields;
};

std::vector<EndpointContract> const& endpointContracts();

// Names a contract in test output by its endpoint.
inline void PrintTo(EndpointContract const& contract, std::ostream* out) { *out << contract.endpoint; }

// Whether a JSON value can bind onto a field of that type.
bool fits(Json const& value, WireType type);

}
