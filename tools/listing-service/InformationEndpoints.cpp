/*
 * Answers the requests for articles and news, and stores inquiries and notification wishes. A
 * reading handler checks its variables, binds them to one of the fixed statements, runs it through
 * rowsOrThrow() and turns the rows into a JSON list. The rows are read by column position, so a
 * statement and the function that reads it must change together. The two storing handlers report
 * refused input as a result code in a normal answer and write nothing in that case.
 */
#include "platform/io/Base64.h"
#include "tools/listing-service/EndpointTable.h"
#include "tools/listing-service/ListingDatabase.h"
#include "tools/listing-service/MediaLibrary.h"
#include "tools/listing-service/PersianText.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

namespace listing {

namespace {

    using json = nlohmann::ordered_json;
    using rt::SqlBindings;
    using rt::SqlValue;

    // Together the two limits keep the largest offset at 999,999 * 1000, just under 10^9 and far
    // inside 64 bits.
    constexpr std::int64_t largestPage = 1'000'000;
    constexpr std::int64_t largestPageSize = 1000;
    // Must equal the number of @w conditions in searchArticles and searchNews, because
    // wordBindings() binds exactly this many.
    constexpr int searchWords = 6;

    constexpr std::string_view selectArticlePage
        = "SELECT id, SubjectKnow FROM articles ORDER BY id LIMIT @size OFFSET @offset";
    // An unused word is bound as NULL, which makes its condition true. The words that are given
    // must all occur in search_key, in any order, and also match inside longer words.
    constexpr std::string_view searchArticles
        = "SELECT id, SubjectKnow FROM articles WHERE (@w1 IS NULL OR instr(search_key, @w1) > 0) AND "
          "(@w2 IS NULL OR instr(search_key, @w2) > 0) AND (@w3 IS NULL OR instr(search_key, @w3) > 0) AND "
          "(@w4 IS NULL OR instr(search_key, @w4) > 0) AND (@w5 IS NULL OR instr(search_key, @w5) > 0) AND "
          "(@w6 IS NULL OR instr(search_key, @w6) > 0) ORDER BY id LIMIT 200";
    constexpr std::string_view selectArticle = "SELECT id, BodyKnow, CountView FROM articles WHERE id = @id";
    // The highest id comes first. newsRows() reads this statement and searchNews alike, so both
    // must select the same columns in the same order.
    constexpr std::string_view selectNewsPage = "SELECT id, DateNews, SubjectNews, has_picture FROM news "
                                                "ORDER BY id DESC LIMIT @size OFFSET @offset";
    constexpr std::string_view searchNews
        = "SELECT id, DateNews, SubjectNews, has_picture FROM news WHERE "
          "(@w1 IS NULL OR instr(search_key, @w1) > 0) AND (@w2 IS NULL OR instr(search_key, @w2) > 0) AND "
          "(@w3 IS NULL OR instr(search_key, @w3) > 0) AND (@w4 IS NULL OR instr(search_key, @w4) > 0) AND "
          "(@w5 IS NULL OR instr(search_key, @w5) > 0) AND (@w6 IS NULL OR instr(search_key, @w6) > 0) "
          "ORDER BY id DESC LIMIT 200";
    // newsItem() reads these columns by position: 3 and 5 are the text before and after the inline
    // picture, 4 tells whether there is one.
    constexpr std::string_view selectNewsItem
        = "SELECT id, DateNews, SubjectNews, body_start, inline_picture, "
          "body_end, has_picture FROM news WHERE id = @id";
    constexpr std::string_view selectInquiryTypes
        = "SELECT id, name FROM lookups WHERE list = 'GetInquiryType' ORDER BY id";
    // The selected 1 has no meaning of its own; exists() looks at whether a row came back.
    constexpr std::string_view selectInquiryType
        = "SELECT 1 FROM lookups WHERE list = 'GetInquiryType' AND id = @id";
    constexpr std::string_view selectDealKind
        = "SELECT 1 FROM lookups WHERE list = 'GetDataRequestKind' AND id = @id";
    constexpr std::string_view insertInquiry = "INSERT INTO inquiries (type, email, mobile, text, received) "
                                               "VALUES (@type, @email, @mobile, @text, @received)";
    constexpr std::string_view insertNotification
        = "INSERT INTO notifications (location, deal_kind, property_kind, price, mobile, email, rent, "
          "received) "
          "VALUES (@location, @deal, @property, @price, @mobile, @email, @rent, @received)";

    // A value that was not given is stored as SQL NULL, which keeps it apart from an empty text or
    // a 0.
    SqlValue orNull(std::optional<std::string> value)
    {
        return value ? SqlValue(std::move(*value)) : SqlValue();
    }
    SqlValue orNull(std::optional<std::int64_t> value) { return value ? SqlValue(*value) : SqlValue(); }
    SqlValue orNull(std::optional<double> value) { return value ? SqlValue(*value) : SqlValue(); }

    // Milliseconds since the Unix epoch, as stored in the received columns.
    std::int64_t nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Turns a page number that starts at 1 into a row offset that starts at 0: page 3 of size 20
    // gives the offset (3 - 1) * 20 = 40. A page past the end finds no rows and so gives an empty
    // list.
    SqlBindings pageBindings(RequestVariables const& in)
    {
        auto page = in.requiredInteger("a1", "page number, from 1", 1, largestPage);
        auto size = in.requiredInteger("a2", "page size", 1, largestPageSize);
        return { { "@size", size }, { "@offset", (page - 1) * size } };
    }

    // Not given or blank: no words, and the search answers nothing.
    std::optional<SqlBindings> wordBindings(RequestVariables const& in)
    {
        auto words = PersianText::searchWords(in.text("a1").value_or(""));
        if (words.empty())
            return std::nullopt;
        SqlBindings bindings;
        // All six parameters are bound whatever the number of words. Two words fill @w1 and @w2
        // and leave @w3 to @w6 NULL; a seventh word would be ignored.
        for (int i = 0; i < searchWords; ++i) {
            bindings.emplace_back("@w" + std::to_string(i + 1),
                i < static_cast<int>(words.size()) ? SqlValue(words[static_cast<std::size_t>(i)])
                                                   : SqlValue());
        }
        return bindings;
    }

    // Without a picture the address is an empty text, so ImageNews is a string either way.
    std::string newsPicture(std::string const& mediaBase, std::int64_t id, bool hasPicture)
    {
        return hasPicture ? mediaBase + "/media/news/" + std::to_string(id) + ".jpg" : std::string();
    }

    // Serves the page and the search alike. Expects the columns id, date, subject and has_picture,
    // in that order.
    json newsRows(rt::SqlRows const& rows, std::string const& mediaBase)
    {
        json answer = json::array();
        for (auto const& row : rows.rows) {
            auto id = sqlInteger(row[0]);
            answer.push_back(
                { { "IdNews", id }, { "DateNews", sqlText(row[1]) }, { "SubjectNews", sqlText(row[2]) },
                    { "ImageNews", newsPicture(mediaBase, id, sqlInteger(row[3]) != 0) } });
        }
        return answer;
    }

    // Expects the id in column 0 and the subject in column 1.
    json articleRows(rt::SqlRows const& rows)
    {
        json answer = json::array();
        for (auto const& row : rows.rows)
            answer.push_back({ { "IdKnow", sqlInteger(row[0]) }, { "SubjectKnow", sqlText(row[1]) } });
        return answer;
    }

    // The answer of the two storing endpoints, [{"Result": code}]: 0 means stored, 1 means
    // refused.
    json result(int code) { return json::array({ { { "Result", code } } }); }

    // Tells whether the statement finds a row for the id. A failing query throws, so false means
    // that there is no such entry.
    bool exists(ListingDatabase& database, std::string_view sql, double id)
    {
        // Ids arrive as doubles. 2.5 must not be cut down to entry 2, and the bound keeps the cast
        // to an integer exact and defined; infinity fails it too, and NaN fails the first test.
        if (id != std::floor(id) || std::fabs(id) > 1e12)
            return false;
        return !rowsOrThrow(database.run(sql, { { "@id", static_cast<std::int64_t>(id) } })).rows.empty();
    }

    // Mail to the top-level domains kept for tests and examples never arrives.
    bool hasReservedTopLevelDomain(std::string const& address)
    {
        auto dot = address.rfind('.');
        auto topLevel = address.substr(dot + 1);
        // tolower() is defined for unsigned char values, not for the negative chars that bytes
        // above 127 can be.
        std::ranges::transform(topLevel, topLevel.begin(), [](unsigned char c) { return std::tolower(c); });
        return topLevel == "invalid" || topLevel == "test" || topLevel == "example"
            || topLevel == "localhost";
    }

    bool looksLikeEmail(std::optional<std::string> const& text)
    {
        if (!text)
            return false;
        auto at = text->find('@');
        return at != std::string::npos && at > 0 && text->find('.', at) != std::string::npos
            && text->find(' ') == std::string::npos && !hasReservedTopLevelDomain(*text);
    }

    Answer newsItem(Call const& call)
    {
        // The bounds are those of a signed 32-bit integer.
        auto id = call.variables.requiredInteger("a1", "news id", -2'147'483'648, 2'147'483'647);
        auto rows = rowsOrThrow(call.database.run(selectNewsItem, { { "@id", id } }));
        // An unknown id is answered with an empty list, not with an error.
        if (rows.rows.empty())
            return Answer::wrapped(json::array());
        auto const& row = rows.rows[0];
        std::string body = sqlText(row[3]);
        // The body is put together from the start, the picture and the end. If the row announces a
        // picture that the media library does not find, the two texts are joined without it.
        if (sqlInteger(row[4])) {
            // Inline pictures travel as data addresses; single quotes keep the markup free of
            // double quotes.
            auto picture = call.media.find("/media/inline/" + std::to_string(id) + ".jpg");
            if (picture)
                body += "<img src='data:image/jpeg;base64," + rt::Base64::encode(*picture->bytes) + "'>";
        }
        body += sqlText(row[5]);
        return Answer::wrapped(json::array({ {
            { "IdNews", sqlInteger(row[0]) },
            { "DateNews", sqlText(row[1]) },
            { "SubjectNews", sqlText(row[2]) },
            { "BodyNews", body },
            { "ImageNews", newsPicture(call.mediaBase, id, sqlInteger(row[6]) != 0) },
        } }));
    }

    // Stores one inquiry. The type must be an entry of the inquiry types and the text must hold
    // something searchable, while the e-mail may be left out.
    Answer putInquiry(Call const& call)
    {
        auto const& in = call.variables;
        auto type = in.number("a1");
        auto email = in.text("a2", 200);
        auto mobile = in.text("a3", 30);
        auto text = in.text("a4", 4000);
        // The order matters: type and text are tested for presence before they are dereferenced. A
        // text whose search key comes out empty counts as no text. An empty e-mail is accepted,
        // but a filled one must look like an address.
        bool isAcceptable = type && exists(call.database, selectInquiryType, *type) && text
            && !PersianText::searchKey(*text).empty() && (!email || email->empty() || looksLikeEmail(email));
        if (!isAcceptable)
            return Answer::wrapped(result(1));
        rowsOrThrow(call.database.run(insertInquiry,
            { { "@type", *type }, { "@email", orNull(email) }, { "@mobile", orNull(mobile) },
                { "@text", *text }, { "@received", nowMs() } }));
        return Answer::wrapped(result(0));
    }

    // Stores the wish to be told of listings. The e-mail is required here, unlike in putInquiry();
    // the other criteria may be left out and are then stored as NULL.
    Answer putNotification(Call const& call)
    {
        auto const& in = call.variables;
        auto location = in.text("a1", 200);
        auto dealKind = in.numberCriterion("a2");
        auto propertyKind = in.numberCriterion("a3");
        auto price = in.criterion("a4");
        auto mobile = in.text("a5", 30);
        auto email = in.text("a6", 200);
        auto rent = in.criterion("a7");
        // A deal kind is looked up when it is given. The property kind is stored without such a
        // lookup.
        bool isAcceptable
            = looksLikeEmail(email) && (!dealKind || exists(call.database, selectDealKind, *dealKind));
        if (!isAcceptable)
            return Answer::wrapped(result(1));
        rowsOrThrow(call.database.run(insertNotification,
            { { "@location", orNull(location) }, { "@deal", orNull(dealKind) },
                { "@property", orNull(propertyKind) }, { "@price", orNull(price) },
                { "@mobile", orNull(mobile) }, { "@email", orNull(email) }, { "@rent", orNull(rent) },
                { "@received", nowMs() } }));
        return Answer::wrapped(result(0));
    }

}

// Registers the handlers under the names clients call. The lambdas capture nothing and take the
// database and the media from the Call, so they hold no state between requests.
void InformationEndpoints::addTo(EndpointTable& table)
{
    table.add("GetDataKnown", [](Call const& call) {
        return Answer::wrapped(
            articleRows(rowsOrThrow(call.database.run(selectArticlePage, pageBindings(call.variables)))));
    });
    table.add("GetDataKnownSearch", [](Call const& call) {
        auto words = wordBindings(call.variables);
        // Without this return all six words would be NULL and the statement would match every
        // article, up to its limit.
        if (!words)
            return Answer::wrapped(json::array());
        return Answer::wrapped(articleRows(rowsOrThrow(call.database.run(searchArticles, *words))));
    });
    table.add("GetDataKnownContent", [](Call const& call) {
        // The bounds are those of an unsigned 32-bit integer.
        auto id = call.variables.requiredInteger("a1", "article id", 0, 4'294'967'295);
        auto rows = rowsOrThrow(call.database.run(selectArticle, { { "@id", id } }));
        json answer = json::array();
        // At most one row is expected for an id; with none the loop leaves the list empty.
        for (auto const& row : rows.rows)
            answer.push_back({ { "IdKnow", sqlInteger(row[0]) }, { "BodyKnow", sqlText(row[1]) },
                { "CountView", sqlInteger(row[2]) } });
        return Answer::wrapped(std::move(answer));
    });
    table.add("GetDataNews", [](Call const& call) {
        return Answer::wrapped(newsRows(
            rowsOrThrow(call.database.run(selectNewsPage, pageBindings(call.variables))), call.mediaBase));
    });
    table.add("GetDataNewsSearch", [](Call const& call) {
        auto words = wordBindings(call.variables);
        // A search without words answers an empty list here too, for the same reason as in the
        // article search.
        if (!words)
            return Answer::wrapped(json::array());
        return Answer::wrapped(newsRows(rowsOrThrow(call.database.run(searchNews, *words)), call.mediaBase));
    });
    table.add("GetDataNewsContent", newsItem);
    table.add("GetInquiryType", [](Call const& call) {
        json answer = json::array();
        // The loop refers to a member of the temporary result, which keeps the whole result alive
        // until the loop ends.
        for (auto const& row : rowsOrThrow(call.database.run(selectInquiryTypes)).rows)
            answer.push_back({ { "IdInquiry", sqlInteger(row[0]) }, { "NamedInquiry", sqlText(row[1]) } });
        return Answer::wrapped(std::move(answer));
    });
    table.add("PutInquiry", putInquiry);
    table.add("PutNotification", putNotification);
}

}
