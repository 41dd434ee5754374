/*
 * Generates the sample rows and writes them through one SqlConnection. Seeder::fill runs the steps
 * in a fixed order; each step inserts row by row and hands back the first failure, worded by
 * check. Places and lookup names come straight from Catalogue, while listings, news and articles
 * are drawn from a SeedRandom started anew from the row's id, so no row depends on the draws of
 * another. Within a row, adding, dropping or moving a draw changes the values drawn after it. The
 * version row is written last, after the other steps have succeeded.
 */
#include "tools/listing-service/Seeder.h"

#include "tools/listing-service/AdvisorPasswords.h"
#include "tools/listing-service/Catalogue.h"
#include "tools/listing-service/PersianCalendar.h"
#include "tools/listing-service/PersianText.h"
#include "tools/listing-service/Schema.h"
#include "tools/listing-service/SeedRandom.h"

#include <array>
#include <cmath>

namespace listing {

namespace {

    using rt::SqlBindings;
    using rt::SqlValue;
    using Filled = rt::Result<void, std::string>;

    // Listings, news and articles multiply this by 31, 7 and 11 before adding the id, which keeps
    // their seeds apart: listing 5 and article 5 do not start from the same state. Changing it
    // changes the drawn data of all three.
    constexpr std::uint64_t seedBase = 0x5eedc0de2026ull;

    // One table serves both fillAdvisors, which stores a salt and digest in place of the password,
    // and Seeder::accounts, which hands out the entries as they stand here.
    constexpr SeedAccount accountTable[] = {
        { "moshaver1", "zorvane1403", "املاک آفتاب" },
        { "moshaver2", "parsian-2024", "مشاور املاک پارسیان" },
        { "negin", "negin.melk", "املاک نگین" },
    };

    // The names after @ in these statements are the ones the fill functions bind, so a parameter
    // has to be renamed in both places.
    constexpr std::string_view insertMeta = "INSERT INTO meta (key, value) VALUES (@key, @value)";
    constexpr std::string_view insertLookup
        = "INSERT INTO lookups (list, id, name) VALUES (@list, @id, @name)";
    constexpr std::string_view insertProvince = "INSERT INTO provinces (id, name) VALUES (@id, @name)";
    constexpr std::string_view insertCity
        = "INSERT INTO cities (id, province, name, lat, lon) VALUES (@id, @province, @name, @lat, @lon)";
    // The ranges table holds the catalogue's districts; area is a number taken from the district
    // and has nothing to do with a listing's size.
    constexpr std::string_view insertRange
        = "INSERT INTO ranges (id, city, area, name) VALUES (@id, @city, @area, @name)";
    constexpr std::string_view insertAdvisor
        = "INSERT INTO advisors (user_name, salt, digest, agency) VALUES (@user, @salt, @digest, @agency)";
    // The body is stored in two pieces, body_start and body_end, while search_key is built from
    // the subject and both pieces together.
    constexpr std::string_view insertNews
        = "INSERT INTO news (id, DateNews, SubjectNews, body_start, body_end, "
          "inline_picture, has_picture, search_key) VALUES (@id, @date, "
          "@subject, @start, @end, @inline, @picture, @key)";
    constexpr std::string_view insertArticle = "INSERT INTO articles (id, SubjectKnow, BodyKnow, CountView, "
                                               "search_key) VALUES (@id, @subject, @body, @views, @key)";

    // Reduces a statement's outcome to success or a readable message, dropping any rows. The word
    // in what is the only hint of which step failed, as the message does not name the row.
    Filled check(rt::Result<rt::SqlRows, rt::SqlError> const& result, std::string_view what)
    {
        if (!result)
            return rt::fail("Seeding " + std::string(what) + " failed: " + result.error().message);
        return {};
    }

    // Copies the characters, so the bound value owns its text and may outlive the string or view
    // it was made from.
    SqlValue text(std::string_view value) { return std::string(value); }
    // Widens ids, counts and flags to one 64-bit type; a bool arrives as 0 or 1.
    SqlValue integer(std::int64_t value) { return value; }

    // Goes from the largest place to the smallest, so that the province a city names, and the city
    // a district names, are already stored when the row is inserted.
    Filled fillPlaces(rt::SqlConnection& sql)
    {
        for (auto const& province : Catalogue::provinces()) {
            if (auto done = check(sql.execute(insertProvince,
                                      { { "@id", integer(province.id) }, { "@name", text(province.name) } }),
                    "provinces");
                !done)
                return done;
        }
        for (auto const& city : Catalogue::cities()) {
            if (auto done
                = check(sql.execute(insertCity,
                            { { "@id", integer(city.id) }, { "@province", integer(city.provinceId) },
                                { "@name", text(city.name) }, { "@lat", city.latitude },
                                { "@lon", city.longitude } }),
                    "cities");
                !done)
                return done;
        }
        for (auto const& district : Catalogue::districts()) {
            if (auto done
                = check(sql.execute(insertRange,
                            { { "@id", integer(district.id) }, { "@city", integer(district.cityId) },
                                { "@area", integer(district.area) }, { "@name", text(district.name) } }),
                    "districts");
                !done)
                return done;
        }
        return {};
    }

    // Stores the lookup lists in one table, told apart by the list column, which holds the
    // endpoint's name. An id therefore has a meaning only together with its list.
    Filled fillLookups(rt::SqlConnection& sql)
    {
        // Returns at the first entry that fails, leaving the entries before it inserted; nothing
        // is undone here.
        auto addList = [&sql](std::string_view list, std::span<Named const> entries) -> Filled {
            for (auto const& entry : entries) {
                if (auto done = check(sql.execute(insertLookup,
                                          { { "@list", text(list) }, { "@id", integer(entry.id) },
                                              { "@name", text(entry.name) } }),
                        "lookup lists");
                    !done)
                    return done;
            }
            return {};
        };
        // These three lists have their own accessors in Catalogue, because listingRow also needs
        // deal and property kinds by number. If one of them were in lookupLists too, its entries
        // would be inserted twice.
        if (auto done = addList("GetDataRequestKind", Catalogue::dealKinds()); !done)
            return done;
        if (auto done = addList("GetDataRequestCase", Catalogue::propertyKinds()); !done)
            return done;
        if (auto done = addList("GetInquiryType", Catalogue::inquiryTypes()); !done)
            return done;
        for (auto const& list : Catalogue::lookupLists()) {
            if (auto done = addList(list.endpoint, list.entries); !done)
                return done;
        }
        return {};
    }

    // The digest is made from the same salt that is stored beside it; a password can only be
    // checked later with that salt, so the two must stay paired.
    Filled fillAdvisors(rt::SqlConnection& sql)
    {
        for (auto const& account : accountTable) {
            auto salt = AdvisorPasswords::newSalt();
            auto digest = AdvisorPasswords::digest(salt, account.password);
            if (auto done
                = check(sql.execute(insertAdvisor,
                            { { "@user", text(account.userName) }, { "@salt", rt::SqlBlob { salt } },
                                { "@digest", rt::SqlBlob { digest } }, { "@agency", text(account.agency) } }),
                    "advisors");
                !done)
                return done;
        }
        return {};
    }

    // A flag as the old service wrote them: mostly lower case, sometimes capitalised or shouted.
    std::string flag(SeedRandom& random, double probability)
    {
        // Takes two draws whichever way it falls: one for the value, one for its spelling. Of the
        // five spellings three are lower case, so about 60% of the flags are, and a reader has to
        // compare without regard to case.
        bool value = random.chance(probability);
        static constexpr std::string_view yes[] = { "true", "true", "true", "True", "TRUE" };
        static constexpr std::string_view no[] = { "false", "false", "false", "False", "FALSE" };
        return std::string(value ? random.pick<std::string_view>(yes) : random.pick<std::string_view>(no));
    }

    // Leaves the name empty for about 15% of the calls, as for a detail that was not filled in.
    // The list behind the endpoint must have entries, since pick takes a remainder by its size.
    std::string lookupName(SeedRandom& random, std::string_view endpoint)
    {
        if (random.chance(0.15))
            return {};
        return std::string(random.pick(Catalogue::lookup(endpoint)).name);
    }

    // Appends the given number of random digits to the prefix. Both uses give eleven characters:
    // 021 with eight digits, and 0912 with seven.
    std::string phone(SeedRandom& random, std::string_view prefix, int digits)
    {
        std::string number(prefix);
        for (int i = 0; i < digits; ++i)
            number.push_back(static_cast<char>('0' + random.between(0, 9)));
        return number;
    }

    // Weighting is done by repetition: city 1 fills 8 of the 29 places, so it gets about 28% of
    // the listings, while a city named once gets about 3%. Each number has to be a city in
    // Catalogue, as listingRow dereferences the lookup without a test, and that city needs at
    // least one district for pickDistrict.
    int pickCityId(SeedRandom& random)
    {
        // Tehran, Karaj, Mashhad, Isfahan and Shiraz carry most of the listings.
        static constexpr int weighted[] = { 1, 1, 1, 1, 1, 1, 1, 1, 15, 15, 7, 7, 3, 3, 5, 5, 2, 4, 6, 8, 9,
            9, 10, 11, 11, 12, 13, 14, 16 };
        return random.pick<int>(weighted);
    }

    // Draws evenly among the districts of one city. The vector holds pointers, so the reference
    // returned is to the catalogue's entry and not to something local that ends with the call.
    District const& pickDistrict(SeedRandom& random, int cityId)
    {
        std::vector<District const*> inCity;
        for (auto const& district : Catalogue::districts()) {
            if (district.cityId == cityId)
                inCity.push_back(&district);
        }
        // With no district found the vector would be empty, and pick would take a remainder by
        // zero; the cities in pickCityId must therefore have districts.
        return *random.pick<District const*>(inCity);
    }

    // Rounds to the nearest multiple of step. For 1,234,567 and a step of 100,000 the quotient
    // 12.35 becomes 12, which gives 1,200,000.
    std::int64_t roundTo(double value, double step)
    {
        return static_cast<std::int64_t>(std::round(value / step) * step);
    }

    // The pair bound as @Price1 and @Price2. The second is zero for every deal kind but 3, where
    // it holds the rent and the first holds the mortgage.
    struct Prices {
        SqlValue first;
        SqlValue second;
    };

    // Totals in toman from four to eleven digits; mortgage and rent for deal kinds 3 and 4.
    Prices prices(SeedRandom& random, int id, int dealKind, double area, City const& city)
    {
        // A few listings priced in thousands or millions of toman, with four to seven digits.
        if (auto digits = id % 100 - 3 + 4; digits >= 4 && digits <= 7) {
            // The smallest number with that many digits. Listing 3 gets 4 digits, so low is 1,000
            // and the price lies between 1,000 and 9,999; listing 106 gets 7 digits and a price
            // from 1,000,000 to 9,999,999. Ids ending in 03 to 06 come here, whatever their deal
            // kind.
            auto low = static_cast<std::int64_t>(std::pow(10, digits - 1));
            return { integer(random.between(low, low * 10 - 1)),
                integer(dealKind == 3 ? random.between(1000, 9999) : 0) };
        }
        // Only this kind has two amounts. The mortgage does not depend on the area or the city,
        // but the rent follows the city's price level.
        if (dealKind == 3) {
            // Ids that leave 7 when divided by 50, such as 7 and 57, get a small mortgage of 1 to
            // 9 million; the others get 20 million to 3 billion, rounded to a million.
            auto mortgage
                = id % 50 == 7 ? random.between(1, 9) * 1'000'000 : roundTo(random.real(2e7, 3e9), 1e6);
            // A city at 50,000,000 per metre keeps the drawn rent, and one at 25,000,000 halves
            // it: a draw of 10,000,000 becomes 5,000,000. Rents that come out below 500,000 are
            // raised to it on the next line.
            auto rent = roundTo(random.real(2e6, 6e7) * city.pricePerMetre / 5e7, 1e5);
            return { integer(mortgage), integer(std::max<std::int64_t>(rent, 500'000)) };
        }
        // Takes 20 to 35 percent of the property's estimated value as the single amount, with no
        // rent.
        if (dealKind == 4)
            return { integer(roundTo(area * city.pricePerMetre * random.real(0.2, 0.35), 1e6)), integer(0) };
        // The value varies from 60 to 160 percent of area times price per metre: 100 metres at
        // 50,000,000 gives 3 to 8 billion. The cap keeps large plots within eleven digits.
        auto total = std::min(
            roundTo(area * city.pricePerMetre * random.real(0.6, 1.6), 1e6), std::int64_t { 99'000'000'000 });
        return { integer(total), integer(0) };
    }

    // Builds the set of photos as bits, the lowest bit standing for the first. About 15% of the
    // listings have none.
    int photoMask(SeedRandom& random)
    {
        if (random.chance(0.15))
            return 0;
        // A tenth of the rest get any mask but zero, so gaps can occur: 5 sets the first and third
        // bits but not the second.
        if (random.chance(0.1))
            return static_cast<int>(random.between(1, (1 << Schema::maxPhotos) - 1));
        // The usual case has no gaps. A draw of 3 gives 8 - 1 = 7, the three lowest bits.
        return (1 << random.between(1, Schema::maxPhotos)) - 1;
    }

    // Builds the bindings for one listing from its id alone. Place, kinds, area and prices are
    // settled first because later fields depend on them; the remaining draws happen while the row
    // is put together.
    SqlBindings listingRow(int id)
    {
        SeedRandom random(seedBase * 31 + static_cast<std::uint64_t>(id));
        auto const& city = *Catalogue::city(pickCityId(random));
        auto const& district = pickDistrict(random, city.id);
        auto const& province = *Catalogue::province(city.provinceId);
        static constexpr int dealWeights[] = { 1, 1, 1, 1, 2, 3, 3, 3, 3, 4, 4, 5 };
        static constexpr int kindWeights[] = { 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8 };
        // The first five listings take deal kinds 1 to 5 in turn, and the first eight take
        // property kinds 1 to 8, so each kind occurs whatever the weighted draws give. Those ids
        // skip the draw.
        int dealKind = id <= 5 ? id : random.pick<int>(dealWeights);
        int propertyKind = id <= 8 ? id : random.pick<int>(kindWeights);

        // Kinds 3 and 6 are treated as land: their floors, units and age are stored as zero, not
        // left out.
        bool isBuilding = propertyKind != 3 && propertyKind != 6;
        double area = 0;
        switch (propertyKind) {
        case 1:
            area = static_cast<double>(random.between(40, 250));
            break;
        case 2:
            area = static_cast<double>(random.between(120, 600));
            break;
        case 3:
            area = static_cast<double>(random.between(150, 3000));
            break;
        case 4:
            area = static_cast<double>(random.between(12, 120));
            break;
        case 6:
            area = static_cast<double>(random.between(500, 10000));
            break;
        case 8:
            area = static_cast<double>(random.between(25, 60));
            break;
        default:
            area = static_cast<double>(random.between(30, 800));
        }
        // About 8% of the listings get half a metre more, so both whole and fractional areas
        // occur. The row stores a whole area as an integer and the others as a floating-point
        // number. This has to come before the price, which is worked out from the area.
        if (random.chance(0.08))
            area += 0.5;

        auto [price1, price2] = prices(random, id, dealKind, area, city);
        std::int64_t countFloor = isBuilding ? random.between(1, 20) : 0;
        // The range starts at -1, so a floor below ground is possible, and ends at the building's
        // own floor count, so a listing never lies above its building.
        std::int64_t floor = isBuilding ? random.between(-1, countFloor) : 0;
        // One to four units on each floor: 5 floors with 3 units each give 15, so the total is a
        // multiple of the floor count.
        std::int64_t countUnit
            = isBuilding ? random.between(1, 4) * std::max<std::int64_t>(countFloor, 1) : 0;
        // Flats have 0 to 4 bedrooms and kind 2 has 2 to 6; kind 8 always has one, and the
        // remaining kinds have none.
        std::int64_t bedrooms = propertyKind == 1 ? random.between(0, 4)
            : propertyKind == 2                   ? random.between(2, 6)
            : propertyKind == 8                   ? 1
                                                  : 0;
        // Every thirteenth listing has no place on the map and stores 0 for both coordinates. The
        // others are scattered around the city's centre by at most 0.04 degrees of latitude and
        // 0.05 of longitude.
        bool hasPosition = id % 13 != 0;
        double lat = hasPosition ? city.latitude + random.real(-0.04, 0.04) : 0;
        double lon = hasPosition ? city.longitude + random.real(-0.05, 0.05) : 0;
        // Spreads the listings over the 701 days that end with newestDay. The same day number is
        // stored for ordering and turned into the Persian date text, so the two agree.
        std::int64_t day = Seeder::newestDay - random.between(0, 700);
        auto confine = std::string(random.pick(Catalogue::streets()));
        // Listings 97, 194 and so on up to 1940, twenty in all, skip the draws for the four fields
        // they lack, so their later fields use earlier draws than in other rows.
        bool isSparse = id % Seeder::sparseListingStep == 0;
        bool hasAgency = random.chance(0.7);
        auto family = std::string(random.pick(Catalogue::firstNames())) + " "
            + std::string(random.pick(Catalogue::familyNames()));

        // Items in braces are evaluated from left to right, so the draws made here follow the
        // written order. Moving an entry that draws, or adding one in the middle, gives different
        // values to the entries after it. The place key joins province, city, district and street
        // without separators.
        SqlBindings row {
            { "@id", integer(id) },
            { "@IdKindCase", integer(propertyKind) },
            { "@IdState", integer(province.id) },
            { "@IdCity", integer(city.id) },
            { "@IdRange", integer(district.id) },
            { "@place_key",
                PersianText::searchKey(std::string(province.name) + std::string(city.name)
                    + std::string(district.name) + confine) },
            { "@date_order", integer(day) },
            { "@photo_mask", integer(photoMask(random)) },
            { "@email", std::monostate {} },
            { "@advisor", std::monostate {} },
            { "@NameAgency",
                text(hasAgency ? random.pick(Catalogue::agencies()) : std::string_view(id % 2 ? "" : " ")) },
            { "@Family", text(family) },
            { "@Tel", text(random.chance(0.8) ? phone(random, "021", 8) : "") },
            { "@Mobile", text(random.chance(0.9) ? phone(random, "0912", 7) : "") },
            { "@NameState", text(province.name) },
            { "@NameRange", text(district.name) },
            { "@NameKindRequest", text(Catalogue::nameIn(Catalogue::dealKinds(), dealKind)) },
            { "@NameKindCase", text(Catalogue::nameIn(Catalogue::propertyKinds(), propertyKind)) },
            { "@NameCity", text(city.name) },
            { "@Metraj",
                area == std::floor(area) ? SqlValue(static_cast<std::int64_t>(area)) : SqlValue(area) },
            { "@Price1", price1 },
            { "@Price2", price2 },
            { "@CountFloor", integer(countFloor) },
            { "@Floor", integer(floor) },
            { "@Unit", isSparse ? SqlValue() : integer(isBuilding ? random.between(1, 40) : 0) },
            { "@CountUnit", isSparse ? SqlValue() : integer(countUnit) },
            { "@NameCaseSide", text(lookupName(random, "GetCaseSide")) },
            { "@CountBed", integer(bedrooms) },
            { "@Parking", text(flag(random, 0.6)) },
            { "@Storage", text(flag(random, 0.55)) },
            { "@Elevator", text(flag(random, countFloor > 3 ? 0.85 : 0.3)) },
            { "@NameKindRoof", text(lookupName(random, "GetRoof")) },
            { "@NameKindKitchen", text(lookupName(random, "GetKitchen")) },
            { "@NameKindCabinet", text(lookupName(random, "GetCabinet")) },
            { "@Gas", text(flag(random, 0.5)) },
            { "@NameWindows", text(lookupName(random, "GetWindows")) },
            { "@NamekindService", text(lookupName(random, "GetService")) },
            { "@Furned", text(flag(random, 0.15)) },
            { "@Age", isSparse ? SqlValue() : integer(isBuilding ? random.between(0, 40) : 0) },
            { "@Confine", text(confine) },
            { "@Door", text(flag(random, 0.5)) },
            { "@Pool", text(flag(random, 0.1)) },
            { "@Comment", text(random.pick(Catalogue::comments())) },
            { "@NameNama", text(lookupName(random, "GetNama")) },
            { "@DateIn", text(PersianCalendar::dateText(day)) },
            { "@VisitorCount", isSparse ? SqlValue() : integer(random.between(0, 5000)) },
            { "@NSarama", text(lookupName(random, "GetSystemS")) },
            { "@NGarma", text(lookupName(random, "GetSystemG")) },
            { "@NMasahat",
                text(isBuilding && random.chance(0.6) ? "" : std::to_string(random.between(100, 2000))) },
            { "@Loby", text(flag(random, 0.4)) },
            { "@Fire", text(flag(random, 0.3)) },
            { "@Shooting", text(flag(random, 0.2)) },
            { "@Shomineh", text(flag(random, 0.15)) },
            { "@Sona", text(flag(random, 0.1)) },
            { "@Negahban", text(flag(random, 0.35)) },
            { "@Takhlie", text(flag(random, 0.5)) },
            { "@Pasio", text(flag(random, 0.2)) },
            { "@Anten", text(flag(random, 0.6)) },
            { "@Telephone", text(flag(random, 0.7)) },
            { "@Camera", text(flag(random, 0.4)) },
            { "@Pele", text(flag(random, 0.3)) },
            { "@Lat", lat },
            { "@Lon", lon },
            { "@IdKindRequest", integer(dealKind) },
        };
        return row;
    }

    // Ids run from 1 without gaps. As a row depends only on its id, raising listingCount adds
    // listings and leaves the earlier ones as they were.
    Filled fillListings(rt::SqlConnection& sql)
    {
        for (int id = 1; id <= Seeder::listingCount; ++id) {
            if (auto done = check(sql.execute(Schema::insertListing(), listingRow(id)), "listings"); !done)
                return done;
        }
        return {};
    }

    // Chosen by the id's remainder and not drawn, so neighbouring news items have different
    // subjects. Adding a pattern shifts the choice for most ids.
    constexpr std::string_view newsSubjects[] = {
        "رشد قیمت آپارتمان در {city}",
        "بازار اجاره {city} در آستانه فصل جابجایی",
        "افتتاح پروژه مسکونی تازه در {city}",
        "کاهش معاملات مسکن در {city}",
        "سقف وام خرید مسکن در {city} افزایش یافت",
        "آغاز ساخت مجتمع تجاری بزرگ در {city}",
        "نرخ رهن و اجاره در {city} اعلام شد",
        "طرح نوسازی بافت فرسوده {city} اجرا می شود",
        "پیش فروش واحدهای مسکونی در {city} رونق گرفت",
        "قیمت زمین در حاشیه {city} تغییر کرد",
    };

    // Drawn by a remainder of the table's length, so adding or removing an entry changes the text
    // of existing news as well.
    constexpr std::string_view newsParagraphs[] = {
        "به گزارش خبرنگار ما، بررسی آمار معاملات ماه گذشته نشان می دهد که تقاضا برای واحدهای کوچک افزایش "
        "یافته است.",
        "کارشناسان بازار مسکن پیش بینی می کنند که روند فعلی تا پایان سال ادامه داشته باشد.",
        "مشاوران املاک می گویند خریداران بیشتر به دنبال واحدهای نوساز با پارکینگ و انباری هستند.",
        "بر اساس این گزارش، میانگین قیمت هر متر مربع در مناطق مرکزی شهر بالاتر از میانگین کل شهر است.",
        "مسئولان شهری اعلام کردند که صدور پروانه ساخت در این منطقه تسهیل خواهد شد.",
        "مستاجران برای تمدید قرارداد خود باید پیش از پایان مهلت اقدام کنند.",
    };

    // The length of this table sets how many articles share a part number; see fillArticles.
    constexpr std::string_view articleTopics[] = {
        "نکات مهم پیش از خرید آپارتمان",
        "هزینه های انتقال سند",
        "آشنایی با قرارداد اجاره",
        "بررسی سند پیش از معامله",
        "چگونه قیمت منصفانه ملک را بدانیم",
        "مزایا و معایب پیش خرید",
        "شرایط وام خرید مسکن",
        "نکات بازدید از ملک",
        "حقوق مستاجر و موجر",
        "انتخاب مشاور املاک مطمئن",
        "عوامل موثر بر قیمت زمین",
        "بیمه ساختمان و اهمیت آن",
        "تعمیرات پیش از فروش ملک",
        "آشنایی با انواع کاربری زمین",
        "سرمایه گذاری در ملک تجاری",
    };

    constexpr std::string_view articleSentences[] = {
        "پیش از هر معامله، مدارک مالکیت را با دقت بررسی کنید.",
        "از مشاوران دارای پروانه کسب کمک بگیرید.",
        "هزینه های جانبی را از ابتدا در محاسبات خود بیاورید.",
        "بازدید در ساعات مختلف روز تصویر درستی از محله می دهد.",
        "مفاد قرارداد را پیش از امضا با حوصله بخوانید.",
        "در صورت تردید، از یک کارشناس رسمی نظر بخواهید.",
    };

    // Puts the city in place of the first placeholder, whose length is the 6 below. A pattern
    // without one comes back unchanged.
    std::string withCity(std::string_view pattern, std::string_view city)
    {
        std::string result(pattern);
        auto at = result.find("{city}");
        if (at != std::string::npos)
            result.replace(at, 6, city);
        return result;
    }

    // Writes the news with ids and dates rising together. Subjects rotate by id, while the city
    // and paragraphs are drawn.
    Filled fillNews(rt::SqlConnection& sql)
    {
        for (int id = 1; id <= Seeder::newsCount; ++id) {
            SeedRandom random(seedBase * 7 + static_cast<std::uint64_t>(id));
            auto const& city = random.pick(Catalogue::cities());
            auto subject
                = withCity(newsSubjects[static_cast<std::size_t>(id) % std::size(newsSubjects)], city.name);
            std::string start = "<p>" + std::string(random.pick<std::string_view>(newsParagraphs)) + "<p><b>"
                + std::string(city.name);
            std::string end = "<p>" + std::string(random.pick<std::string_view>(newsParagraphs)) + "\n"
                + std::string(random.pick<std::string_view>(newsParagraphs));
            // Picture cases follow fixed ids, so they are easy to find: multiples of 3 are marked
            // inline, and ids such as 7, 57 and 107 have no picture.
            bool inlinePicture = id % 3 == 0;
            bool hasPicture = id % 50 != 7;
            // Two items share a day, counted back from the newest: 450 and 449 fall on newestDay,
            // 448 and 447 a day earlier, and item 1 lies 224 days back. Changing newsCount
            // therefore moves the date of the existing items.
            auto day = Seeder::newestDay - (Seeder::newsCount - id) / 2;
            if (auto done = check(
                    sql.execute(insertNews,
                        { { "@id", integer(id) }, { "@date", text(PersianCalendar::dateText(day)) },
                            { "@subject", text(subject) }, { "@start", text(start) }, { "@end", text(end) },
                            { "@inline", integer(inlinePicture) }, { "@picture", integer(hasPicture) },
                            { "@key", text(PersianText::searchKey(subject + start + end)) } }),
                    "news");
                !done)
                return done;
        }
        return {};
    }

    // Walks through the topics in order and starts over with the next part number, so no two
    // articles share a subject.
    Filled fillArticles(rt::SqlConnection& sql)
    {
        for (int id = 1; id <= Seeder::articleCount; ++id) {
            SeedRandom random(seedBase * 11 + static_cast<std::uint64_t>(id));
            auto topic = articleTopics[static_cast<std::size_t>(id - 1) % std::size(articleTopics)];
            // With 15 topics, articles 1 to 15 are part 1, article 16 is the first topic again as
            // part 2, and article 450 is the last topic as part 30.
            auto part = (id - 1) / static_cast<int>(std::size(articleTopics)) + 1;
            auto subject = std::string(topic) + "، بخش " + PersianText::persianDigits(part);
            std::string body;
            // Joins 2 to 5 sentences with line breaks between them and none at the start. The
            // count is drawn once, before the loop; a sentence may come up twice, as each is drawn
            // independently.
            for (int i = 0, count = static_cast<int>(random.between(2, 5)); i < count; ++i) {
                if (i)
                    body.push_back('\n');
                body.append(random.pick<std::string_view>(articleSentences));
            }
            if (auto done
                = check(sql.execute(insertArticle,
                            { { "@id", integer(id) }, { "@subject", text(subject) }, { "@body", text(body) },
                                { "@views", integer(random.between(0, 9000)) },
                                { "@key", text(PersianText::searchKey(subject + body)) } }),
                    "articles");
                !done)
                return done;
        }
        return {};
    }

}

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<SeedAccount const> Seeder::accounts() { return accountTable; }

// Expects the tables to exist and to be empty: it creates and clears nothing. It opens no
// transaction itself, so after a failure the rows of earlier steps may remain unless the caller
// takes care of that.
rt::Result<void, std::string> Seeder::fill(rt::SqlConnection& sql)
{
    // The steps share one signature, which the braced list needs to have a single element type.
    // The first failure ends the run.
    for (auto step : { fillPlaces, fillLookups, fillAdvisors, fillListings, fillNews, fillArticles }) {
        if (auto done = step(sql); !done)
            return done;
    }
    // Records which seed version the data belongs to. Written any earlier, it could mark a
    // half-filled database as complete.
    return check(
        sql.execute(insertMeta, { { "@key", text("seed") }, { "@value", integer(Schema::seedVersion) } }),
        "the seed version");
}

}
