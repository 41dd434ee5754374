#pragma once

#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/ListingService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace listing::test {

using Json = nlohmann::ordered_json;
using Variables = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int status = 0; // 0 when the connection failed
    std::string body;
};

// What the client makes of an answer: the wrapped JSON text unwrapped and parsed with its own
// steps, or the bare word true.
struct Decoded {
    bool isDecodable = false;
    bool isBareTrue = false;
    Json value;
};

// Drops the first and last characters, turns \" into ", the escaped and the plain <br> into
// a JSON line break, then parses; a raw "true" in any case is a success without data.
Decoded decodeLikeClient(std::string const& raw);

// UTF-8 percent-encoding of a query value, every byte outside the unreserved set encoded.
std::string percentEncoded(std::string_view);

// One service for the whole test program, on a loopback port picked at run time, with a
// fresh database seeded in a temporary folder. Each test starts with the switches reset.
class ServiceTest : public ::testing::Test {
public:
    static ListingService& service() { return *s_service; }
    static Reply get(std::string const& endpoint, Variables const& variables = {});
    static Reply getPath(std::string const& pathAndQuery);
    static Reply post(std::string const& endpoint, std::string const& body);
    static Reply control(std::string const& action, Variables const& variables = {});
    // GET, then the decoded answer; fails the test when it does not decode.
    static Json answer(std::string const& endpoint, Variables const& variables = {});
    static rt::SqlRows sql(std::string_view statement, rt::SqlBindings const& = {});

protected:
    static void SetUpTestSuite();
    void SetUp() override;

private:
    static inline std::unique_ptr<rt::test::TemporaryFolder> s_folder;
    static inline std::unique_ptr<ListingService> s_service;
};

// The variables of a search as the search pages send them: every criterion not given.
Variables searchVariables(Variables const& changes = {});

}
