/*
 * Runs one listing service for the whole test program and gives the tests short ways to talk to
 * it. Requests go from get, post or control through a fresh HTTP connection and come back as a
 * Reply; answer also decodes the body the way the client does. sql goes round HTTP and works
 * directly on the service's database, so tests can compare an answer with what is stored.
 * SetUpTestSuite must have started the service before any of these are used.
 */
#include "tests/tools/listingService/ServiceFixture.h"

namespace listing::test {

namespace {

    void replaceAll(std::string& text, std::string_view from, std::string_view to)
    {
        std::size_t at = 0;
        while ((at = text.find(from, at)) != std::string::npos) {
            text.replace(at, from.size(), to);
            // Moves past the inserted text, so a replacement is not searched again. The searched
            // text must not be empty, or the loop would not end.
            at += to.size();
        }
    }

    std::string lower(std::string text)
    {
        for (auto& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    httplib::Client client(int port)
    {
        httplib::Client connection("127.0.0.1", port);
        connection.set_read_timeout(20);
        return connection;
    }

    Reply reply(httplib::Result const& result)
    {
        // A failed connection gives status 0, so a check for 200 fails without touching a missing
        // result.
        if (!result)
            return {};
        return { result->status, result->body };
    }

    std::string query(Variables const& variables)
    {
        // An empty list gives no question mark at all. Names are added as they are and just the
        // values are encoded: a1 with "x y" becomes ?a1=x%20y.
        std::string text;
        for (auto const& [name, value] : variables)
            text += (text.empty() ? "?" : "&") + name + "=" + percentEncoded(value);
        return text;
    }

}

Decoded decodeLikeClient(std::string const& raw)
{
    Decoded decoded;
    if (raw.size() >= 2) {
        std::string text = raw.substr(1, raw.size() - 2);
        // The quotes come first: [{\"bool\":false}] becomes [{"bool":false}], which can then be
        // parsed.
        replaceAll(text, "\\\"", "\"");
        // Matches two backslashes before each u003, since the JSON text is itself escaped inside
        // the quotes. The replacement is a backslash and an n, because JSON allows no real line
        // break inside a string.
        replaceAll(text, "\\\\u003cbr\\\\u003e", "\\n");
        replaceAll(text, "<br>", "\\n");
        // With exceptions turned off, a parse error gives a discarded value instead of throwing.
        decoded.value = Json::parse(text, nullptr, false);
        decoded.isDecodable = !decoded.value.is_discarded();
    }
    // A bare true has lost its outer letters above and failed to parse as "ru", so the raw text is
    // looked at again.
    if (!decoded.isDecodable && lower(raw) == "true") {
        decoded.isDecodable = true;
        decoded.isBareTrue = true;
        decoded.value = nullptr;
    }
    return decoded;
}

std::string percentEncoded(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Without the unsigned type, bytes of Persian letters could be negative and index outside
        // hex. A space, 0x20, gives the digits 2 and 0, so %20.
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    }
    return out;
}

void ServiceTest::SetUpTestSuite()
{
    // GoogleTest calls this for each suite built on the fixture; the check makes the later ones
    // reuse the running service.
    if (s_service)
        return;
    s_folder = std::make_unique<rt::test::TemporaryFolder>();
    auto started = ListingService::start({ .database = *s_folder / "listings.sqlite" });
    ASSERT_TRUE(started.isOk()) << started.error();
    // Set last, so a failed start leaves the pointer null and SetUp stops each test.
    s_service = std::move(started.value());
}

void ServiceTest::SetUp()
{
    // A fatal failure here keeps GoogleTest from running the test body, which would use the null
    // service.
    ASSERT_TRUE(s_service);
    ASSERT_EQ(control("reset").status, 200);
}

Reply ServiceTest::getPath(std::string const& pathAndQuery)
{
    auto connection = client(s_service->port());
    return reply(connection.Get(pathAndQuery.c_str()));
}

Reply ServiceTest::get(std::string const& endpoint, Variables const& variables)
{
    return getPath(std::string(ListingService::servicePath) + endpoint + query(variables));
}

Reply ServiceTest::post(std::string const& endpoint, std::string const& body)
{
    auto connection = client(s_service->port());
    return reply(connection.Post(
        (std::string(ListingService::servicePath) + endpoint).c_str(), body, "application/json"));
}

Reply ServiceTest::control(std::string const& action, Variables const& variables)
{
    return getPath(std::string(ListingService::controlPath) + action + query(variables));
}

Json ServiceTest::answer(std::string const& endpoint, Variables const& variables)
{
    auto got = get(endpoint, variables);
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // the caller goes on with a null Json.
    EXPECT_EQ(got.status, 200) << endpoint << ": " << got.body;
    auto decoded = decodeLikeClient(got.body);
    EXPECT_TRUE(decoded.isDecodable) << endpoint << " answered " << got.body.substr(0, 300);
    return decoded.isDecodable ? decoded.value : Json();
}

rt::SqlRows ServiceTest::sql(std::string_view statement, rt::SqlBindings const& bindings)
{
    auto rows = s_service->database().run(statement, bindings);
    EXPECT_TRUE(rows.isOk()) << statement;
    return rows.isOk() ? rows.value() : rt::SqlRows {};
}

Variables searchVariables(Variables const& changes)
{
    // Builds all 19 variables: a1 empty, a2 to a8 and a16 to a19 as -1, and a9 to a15 as false.
    // Changes then replace values by name, keeping the order; a name outside a1 to a19 is ignored.
    Variables variables { { "a1", "" }, { "a2", "-1" }, { "a3", "-1" } };
    for (int i = 4; i <= 8; ++i)
        variables.emplace_back("a" + std::to_string(i), "-1");
    for (int i = 9; i <= 15; ++i)
        variables.emplace_back("a" + std::to_string(i), "false");
    for (int i = 16; i <= 19; ++i)
        variables.emplace_back("a" + std::to_string(i), "-1");
    for (auto const& [name, value] : changes) {
        for (auto& variable : variables) {
            if (variable.first == name)
                variable.second = value;
        }
    }
    return variables;
}

}
