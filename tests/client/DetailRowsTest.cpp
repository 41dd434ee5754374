/*
 * Checks how the details of one listing become the rows of a page, and which of those rows can
 * dial a phone number. rowsOf binds one JSON answer into m_details, keeps the resulting page in
 * m_page and returns name and id pairs to compare; tests that need more of a link read m_page
 * afterwards. The expected lists open with the code 4021, which comes from the shared StaticVar
 * content set by the fixture and not from the answer. The dial URL is also tested alone, without
 * the app context.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/StaticVar.h"
#include "src/client/support/DetailRowData.h"
#include "src/client/webservice/restServices/GetFileInformation.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    // The two parts of a link that the tests compare. The defaulted equality lets EXPECT_EQ work
    // on whole vectors of rows.
    struct Row {
        std::string name;
        std::string id;
        bool operator==(Row const&) const = default;
    };

    // GoogleTest finds this by the type's namespace and prints readable rows when a comparison
    // fails.
    std::ostream& operator<<(std::ostream& out, Row const& row) { return out << row.name << "=" << row.id; }

    class DetailRowsTest : public ClientFixture {
    protected:
        DetailRowsTest()
        {
            // A new object for each test, as StaticVar is shared and would otherwise carry the
            // content of an earlier test.
            StaticVar::contentInformation() = std::make_shared<GetListFileContentResult>();
            StaticVar::contentInformation()->IdCase = 4021;
        }

        // The rows of one details answer, bound as the service would send it.
        std::vector<Row> rowsOf(std::string const& json)
        {
            // m_details is used again for each answer within a test, so the earlier records are
            // removed first.
            m_details->data->clear();
            m_details->requestedData->bind("[" + json + "]");
            // Kept in the fixture because Row drops dynamicData, which the rent and dialling
            // checks need.
            m_page = m_details->pageData();
            std::vector<Row> rows;
            for (auto const& link : m_page.links1)
                rows.push_back({ link.name, link.id });
            return rows;
        }

        std::shared_ptr<GetFileInformation> m_details = std::make_shared<GetFileInformation>();
        PageData m_page;
    };

    // With kind 1 the first price is the total and Price2 gives no row although it was sent. With
    // kind 3 the same field is the deposit, and Price2 adds a rent row.
    TEST_F(DetailRowsTest, theDealKindNamesThePriceAndBringsTheRent)
    {
        EXPECT_EQ(rowsOf(R"({"IdKindRequest":1,"Price1":2500000000,"Price2":15000000})"),
            (std::vector<Row> { { "کد ملک", "4021" }, { "مبلغ کل", "2,500,000,000" } }));
        EXPECT_EQ(rowsOf(R"({"IdKindRequest":3,"Price1":200000000,"Price2":15000000,"CountFloor":4})"),
            (std::vector<Row> { { "کد ملک", "4021" }, { "مبلغ رهن", "200,000,000" },
                { "مبلغ اجاره", "15,000,000" }, { "تعداد طبقات", "4" } }));
        // Index 2 is the rent row, after the code and the deposit.
        auto const& rent = *std::dynamic_pointer_cast<DetailRowData>(m_page.links1[2].dynamicData);
        EXPECT_TRUE(rent.price);
        EXPECT_FALSE(rent.call);
        EXPECT_EQ(rent.IdKindRequest, 3);
    }

    TEST_F(DetailRowsTest, pricesAreGroupedInThreesFromTheRight)
    {
        // The cases vary the length of the leading group: 1250 leaves one digit before the comma,
        // 12345678 leaves two, and 950 needs no comma. 4500000000 is also past the range of a
        // 32-bit integer.
        struct Case {
            std::string price;
            std::string shown;
        };
        for (auto const& [price, shown] : std::vector<Case> {
                 { "950", "950" },
                 { "1250", "1,250" },
                 { "98765", "98,765" },
                 { "1234567", "1,234,567" },
                 { "12345678", "12,345,678" },
                 { "4500000000", "4,500,000,000" },
                 { "12345678901", "12,345,678,901" },
             }) {
            auto rows = rowsOf(R"({"IdKindRequest":1,"Price1":)" + price + "}");
            // Stops before rows[1] is read if the price row is missing.
            ASSERT_EQ(rows.size(), 2u) << price;
            EXPECT_EQ(rows[1].id, shown);
        }
    }

    TEST_F(DetailRowsTest, emptyFalseAndMissingValuesGiveNoRow)
    {
        // Blank text and "False" in either spelling give no row, while true values keep the
        // spelling sent. A zero still counts as a value, and a null Metraj shows as 0, unlike one
        // that is left out, as the next answer shows. Rows follow the page's order, not that of
        // the JSON, and the answer's own IdCase 999 is ignored.
        EXPECT_EQ(rowsOf(R"({"IdCase":999,"Comment":"   ","NameAgency":"","Parking":"False","Storage":"FALSE",
                              "Elevator":"TRUE","Pool":"true","Floor":0,"Metraj":null,"NameCity":"تهران  شمال"})"),
            (std::vector<Row> { { "کد ملک", "4021" }, { "شهر", "تهران  شمال" }, { "متراژ", "0" },
                { "طبقه ملک", "0" }, { "آسـانسور", "TRUE" }, { "استخر", "true" } }));
        EXPECT_EQ(rowsOf(R"({"Comment":"دو کلمه"})"),
            (std::vector<Row> { { "کد ملک", "4021" }, { "توضیحات", "دو کلمه" } }));
        // Without a record there is no page content at all, not even the code row.
        m_details->data->clear();
        EXPECT_TRUE(m_details->pageData().links1.empty());
    }

    TEST_F(DetailRowsTest, onlyPhoneRowsDialAndOnlyDigitsReachTheDialler)
    {
        // The agency's name is made of digits on purpose: the kind of row decides whether it
        // dials, not what its text looks like.
        rowsOf(R"({"Tel":"021-8888 7777","Mobile":"+98 912 000 1111","NameAgency":"09120001111"})");
        ASSERT_EQ(m_page.links1.size(), 4u);
        auto const& agency = m_page.links1[1];
        auto const& tel = m_page.links1[2];
        auto const& mobile = m_page.links1[3];
        EXPECT_FALSE(DetailRowData::dial(agency));
        EXPECT_TRUE(DetailRowData::dial(tel));
        EXPECT_TRUE(DetailRowData::dial(mobile));
        // Exactly two URLs, so the refused agency row opened nothing.
        EXPECT_EQ(openedUrls(), (std::vector<std::string> { "tel:02188887777", "tel:+989120001111" }));
        EXPECT_FALSE(DetailRowData::dial(m_page.links1[0])) << "the code row";
    }

    TEST(DetailRowTelURL, digitsOfEveryScriptDialAsAsciiWithOneLeadingPlus)
    {
        struct Case {
            std::string_view value;
            std::optional<std::string> url;
        };
        // Persian and Arabic digits become ASCII, and a plus counts only once and before the first
        // digit: "98+21" gives 9821. Text without a digit has no URL. Invalid UTF-8 bytes are
        // skipped; that literal is split because the hex escape would otherwise swallow the 12.
        // The last case holds the characters right after each script's nine, which must not pass
        // as digits.
        Case const cases[] = {
            { "021-8888 7777", "tel:02188887777" },
            { "\u06F0\u06F9\u06F1\u06F2 \u06F3\u06F4\u06F5 \u06F6\u06F7\u06F8\u06F9", "tel:09123456789" },
            { "\u0660\u0669\u0661\u0662-\u0663\u0664\u0665\u0666\u0667\u0668\u0669", "tel:09123456789" },
            { "+\u06F9\u06F8 912 \u0660\u0660\u0660 1111", "tel:+989120001111" },
            { "\u062A\u0644\u0641\u0646: \u06F0\u06F2\u06F1-\u06F8\u06F8", "tel:02188" },
            { "98+21", "tel:9821" },
            { "++98", "tel:+98" },
            { "abc", std::nullopt },
            { "+", std::nullopt },
            { "\u062A\u0645\u0627\u0633", std::nullopt },
            { "", std::nullopt },
            { "\xFF\xFE"
              "12",
                "tel:12" },
            { "\u06F0\u06FA\u0669\u066A", "tel:09" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(DetailRowData::telURL(c.value), c.url) << c.value;
    }

}

}
