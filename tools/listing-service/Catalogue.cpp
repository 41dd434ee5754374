/*
 * Holds the fixed tables of places, kinds, lookup lists and words, and hands them out as read-only
 * views. Places form a chain by id: a district names its city and a city names its province.
 * Searches by id share one helper, while lookup lists are first chosen by endpoint and then
 * searched with nameIn. Nothing is built or changed at run time, so no call has to come before
 * another.
 */
#include "tools/listing-service/Catalogue.h"

#include <algorithm>
#include <array>

namespace listing {

namespace {

    // The ids are what cityTable refers to in its second column; renumbering a province means
    // changing its cities too.
    constexpr Province provinceTable[] = {
        { 1, "تهران" },
        { 2, "اصفهان" },
        { 3, "فارس" },
        { 4, "خراسان رضوی" },
        { 5, "آذربایجان شرقی" },
        { 6, "گیلان" },
        { 7, "مازندران" },
        { 8, "البرز" },
    };

    // The columns are id, province id, name, latitude, longitude and price per metre. City 4, for
    // example, belongs to province 2 and costs 22,000,000 per metre.
    constexpr City cityTable[] = {
        { 1, 1, "تهران", 35.6892, 51.3890, 95'000'000 },
        { 2, 1, "شهریار", 35.6596, 51.0592, 28'000'000 },
        { 3, 2, "اصفهان", 32.6546, 51.6680, 45'000'000 },
        { 4, 2, "کاشان", 33.9850, 51.4096, 22'000'000 },
        { 5, 3, "شیراز", 29.5918, 52.5837, 42'000'000 },
        { 6, 3, "مرودشت", 29.8742, 52.8025, 14'000'000 },
        { 7, 4, "مشهد", 36.2605, 59.6168, 40'000'000 },
        { 8, 4, "نیشابور", 36.2133, 58.7958, 13'000'000 },
        { 9, 5, "تبریز", 38.0962, 46.2738, 30'000'000 },
        { 10, 5, "مراغه", 37.3917, 46.2397, 12'000'000 },
        { 11, 6, "رشت", 37.2808, 49.5832, 32'000'000 },
        { 12, 6, "بندر انزلی", 37.4727, 49.4622, 26'000'000 },
        { 13, 7, "ساری", 36.5633, 53.0601, 27'000'000 },
        { 14, 7, "بابلسر", 36.7025, 52.6576, 35'000'000 },
        { 15, 8, "کرج", 35.8400, 50.9391, 38'000'000 },
        { 16, 8, "فردیس", 35.7296, 50.9826, 24'000'000 },
    };

    // The columns are id, city id, area and name. District 16 lies in area 5 of city 3, which
    // cityTable places in province 2. Ids run on across cities, but names do not identify a
    // district: the same name stands under cities 6, 8, 10, 12 and 14. Area numbers repeat as
    // well, even within one city, so only the id is a key.
    constexpr District districtTable[] = {
        { 1, 1, 3, "ونک" },
        { 2, 1, 2, "سعادت آباد" },
        { 3, 1, 5, "پونک" },
        { 4, 1, 1, "تجریش" },
        { 5, 1, 8, "نارمک" },
        { 6, 1, 6, "یوسف آباد" },
        { 7, 1, 3, "جردن" },
        { 8, 1, 2, "شهرک غرب" },
        { 9, 1, 13, "پیروزی" },
        { 10, 1, 1, "نیاوران" },
        { 11, 1, 4, "تهرانپارس" },
        { 12, 1, 6, "امیرآباد" },
        { 13, 2, 1, "اندیشه" },
        { 14, 2, 2, "وحیدیه" },
        { 15, 2, 3, "باغستان" },
        { 16, 3, 5, "جلفا" },
        { 17, 3, 12, "سپاهان شهر" },
        { 18, 3, 1, "چهارباغ" },
        { 19, 3, 13, "مرداویج" },
        { 20, 3, 10, "ملک شهر" },
        { 21, 3, 9, "خانه اصفهان" },
        { 22, 4, 1, "فین" },
        { 23, 4, 2, "امیرکبیر" },
        { 24, 4, 3, "باباافضل" },
        { 25, 5, 1, "معالی آباد" },
        { 26, 5, 1, "قصردشت" },
        { 27, 5, 2, "زرهی" },
        { 28, 5, 1, "ارم" },
        { 29, 5, 6, "شهرک گلستان" },
        { 30, 5, 9, "فرهنگ شهر" },
        { 31, 6, 1, "کوی فرهنگیان" },
        { 32, 6, 2, "مرکز شهر" },
        { 33, 7, 1, "احمدآباد" },
        { 34, 7, 1, "سجاد" },
        { 35, 7, 9, "هفت تیر" },
        { 36, 7, 9, "وکیل آباد" },
        { 37, 7, 11, "الهیه" },
        { 38, 7, 11, "قاسم آباد" },
        { 39, 8, 1, "فرهنگ" },
        { 40, 8, 2, "مرکز شهر" },
        { 41, 9, 2, "ولیعصر" },
        { 42, 9, 2, "ائل گلی" },
        { 43, 9, 1, "زعفرانیه" },
        { 44, 9, 6, "باغمیشه" },
        { 45, 9, 3, "رشدیه" },
        { 46, 10, 1, "مرکز شهر" },
        { 47, 10, 2, "کوی گلستان" },
        { 48, 11, 1, "گلسار" },
        { 49, 11, 2, "منظریه" },
        { 50, 11, 3, "معلم" },
        { 51, 11, 1, "بلوار گیلان" },
        { 52, 12, 1, "غازیان" },
        { 53, 12, 2, "مرکز شهر" },
        { 54, 13, 1, "میدان امام" },
        { 55, 13, 2, "خیابان فرهنگ" },
        { 56, 14, 1, "ساحلی" },
        { 57, 14, 2, "مرکز شهر" },
        { 58, 15, 1, "گوهردشت" },
        { 59, 15, 2, "عظیمیه" },
        { 60, 15, 3, "مهرشهر" },
        { 61, 15, 4, "جهانشهر" },
        { 62, 15, 5, "باغستان" },
        { 63, 16, 1, "فلکه دوم" },
        { 64, 16, 2, "فلکه چهارم" },
    };

    // Ids are unique only within one Named table. Id 2 here and id 2 in propertyKindTable are
    // different things, so an id must be looked up in the table it came from.
    constexpr Named dealKindTable[] = {
        { 1, "فروش" },
        { 2, "پیش فروش" },
        { 3, "رهن و اجاره" },
        { 4, "رهن کامل" },
        { 5, "معاوضه" },
    };

    constexpr Named propertyKindTable[] = {
        { 1, "آپارتمان" },
        { 2, "ویلایی" },
        { 3, "زمین" },
        { 4, "مغازه" },
        { 5, "دفتر کار" },
        { 6, "باغ" },
        { 7, "انبار" },
        { 8, "سوئیت" },
    };

    constexpr Named inquiryTypeTable[] = {
        { 1, "استعلام قیمت" },
        { 2, "استعلام سند" },
        { 3, "مشاوره حقوقی" },
        { 4, "پیگیری آگهی" },
        { 5, "انتقاد و پیشنهاد" },
    };

    // These arrays are reached through lookupTable, which pairs each with its endpoint. Each
    // numbers its entries from 1 on its own, and the same text may stand in two of them, as entry
    // 5 of cooling and of heating does.
    constexpr Named cabinets[]
        = { { 1, "ام دی اف" }, { 2, "هایگلاس" }, { 3, "فلزی" }, { 4, "چوبی" }, { 5, "ممبران" } };
    constexpr Named roofs[]
        = { { 1, "سرامیک" }, { 2, "پارکت" }, { 3, "سنگ" }, { 4, "موکت" }, { 5, "لمینت" }, { 6, "موزاییک" } };
    constexpr Named cooling[]
        = { { 1, "کولر آبی" }, { 2, "کولر گازی" }, { 3, "چیلر" }, { 4, "داکت اسپلیت" }, { 5, "فن کویل" } };
    constexpr Named heating[]
        = { { 1, "شوفاژ" }, { 2, "بخاری" }, { 3, "پکیج" }, { 4, "گرمایش از کف" }, { 5, "فن کویل" } };
    constexpr Named windows[]
        = { { 1, "دوجداره یو پی وی سی" }, { 2, "آلومینیومی" }, { 3, "چوبی" }, { 4, "آهنی" } };
    constexpr Named services[] = { { 1, "ایرانی" }, { 2, "فرنگی" }, { 3, "ایرانی و فرنگی" } };
    constexpr Named sides[]
        = { { 1, "شمالی" }, { 2, "جنوبی" }, { 3, "شرقی" }, { 4, "غربی" }, { 5, "دو نبش" } };
    constexpr Named kitchens[] = { { 1, "اپن" }, { 2, "بسته" }, { 3, "نیمه باز" }, { 4, "جزیره" } };
    constexpr Named facades[]
        = { { 1, "سنگ" }, { 2, "آجر" }, { 3, "کامپوزیت" }, { 4, "سیمان" }, { 5, "شیشه" } };

    // The entries are spans over the arrays above, not copies, so an entry added to an array shows
    // up here without further change. A new list needs its own row, or lookup will not find it.
    constexpr LookupList lookupTable[] = {
        { "GetCabinet", cabinets },
        { "GetRoof", roofs },
        { "GetSystemS", cooling },
        { "GetSystemG", heating },
        { "GetWindows", windows },
        { "GetService", services },
        { "GetCaseSide", sides },
        { "GetKitchen", kitchens },
        { "GetNama", facades },
    };

    constexpr std::string_view agencyTable[] = { "املاک آفتاب", "مشاور املاک پارسیان", "املاک نگین",
        "املاک کوروش", "مشاور املاک سپهر", "املاک ایرانیان", "املاک الماس شهر", "مشاور املاک آرمان" };

    constexpr std::string_view firstNameTable[] = { "علی", "محمد", "رضا", "حسین", "مریم", "زهرا", "فاطمه",
        "سارا", "مهدی", "امیر", "نرگس", "لیلا", "حمید", "سعید", "مینا", "پریسا", "کاوه", "شیرین" };

    constexpr std::string_view familyNameTable[] = { "محمدی", "احمدی", "رضایی", "حسینی", "کریمی", "موسوی",
        "جعفری", "کاظمی", "رحیمی", "صادقی", "نوری", "قاسمی", "اکبری", "حیدری", "تهرانی", "شیرازی" };

    constexpr std::string_view streetTable[]
        = { "خیابان ولیعصر", "کوچه بهار", "بلوار کشاورز", "خیابان گلستان", "کوچه یاس", "خیابان آزادی",
              "بلوار فردوسی", "خیابان سعدی", "کوچه لاله", "خیابان حافظ", "کوچه نسترن", "بلوار امام رضا" };

    // The texts are deliberately uneven for a reader of them: one contains a line break and one
    // consists of spaces only, so code that shows them cannot count on a single visible line.
    constexpr std::string_view commentTable[] = {
        "واحد نوساز با نورگیر عالی",
        "دسترسی آسان به مترو و مراکز خرید",
        "سند شش دانگ، آماده انتقال",
        "ملک در کوچه ای آرام و دنج قرار دارد",
        "مناسب سرمایه گذاری",
        "قیمت توافقی است",
        "بازسازی کامل شده\nکابینت و کف نو",
        "نزدیک به مدرسه و پارک",
        "",
        "   ",
        "ویو ابدی رو به کوه",
        "بدون واسطه",
    };

    // Scans from the front and returns a pointer into the table itself, or null when no id
    // matches; district id 65, for example, passes all 64 rows and gives null. Ids are compared
    // rather than used as positions, so rows may be reordered or have gaps. With a duplicate id
    // the first row would win. T needs only a member named id.
    template <typename T> T const* byId(std::span<T const> items, int id)
    {
        auto found = std::ranges::find_if(items, [id](T const& item) { return item.id == id; });
        return found == items.end() ? nullptr : &*found;
    }

}

// The views point at constants that last as long as the program, so callers may keep them, and the
// names inside, without copying. The size of a name counts bytes, not letters, which matters when
// Persian text is cut or padded.
std::span<Province const> Catalogue::provinces() { return provinceTable; }
std::span<City const> Catalogue::cities() { return cityTable; }
std::span<District const> Catalogue::districts() { return districtTable; }
std::span<Named const> Catalogue::dealKinds() { return dealKindTable; }
std::span<Named const> Catalogue::propertyKinds() { return propertyKindTable; }
std::span<Named const> Catalogue::inquiryTypes() { return inquiryTypeTable; }
std::span<LookupList const> Catalogue::lookupLists() { return lookupTable; }
std::span<std::string_view const> Catalogue::agencies() { return agencyTable; }
std::span<std::string_view const> Catalogue::firstNames() { return firstNameTable; }
std::span<std::string_view const> Catalogue::familyNames() { return familyNameTable; }
std::span<std::string_view const> Catalogue::streets() { return streetTable; }
std::span<std::string_view const> Catalogue::comments() { return commentTable; }

// The endpoint must match exactly, including case: "GetRoof" gives six entries, "getroof" gives an
// empty span. An unknown endpoint is therefore not an error here, and the caller has to check for
// emptiness if it matters.
std::span<Named const> Catalogue::lookup(std::string_view endpoint)
{
    for (auto const& list : lookupTable) {
        if (list.endpoint == endpoint)
            return list.entries;
    }
    return {};
}

// These pass the accessors' spans rather than the arrays because byId cannot deduce its type from
// a plain array. The result may be null, so check it before following a chain such as
// district(16), then city(3), then province(2).
Province const* Catalogue::province(int id) { return byId(provinces(), id); }
City const* Catalogue::city(int id) { return byId(cities(), id); }
District const* Catalogue::district(int id) { return byId(districts(), id); }

// Can be fed straight from lookup: "GetService" with id 3 gives the third name. An unknown id, or
// the empty span of an unknown endpoint, gives an empty view instead of a null pointer.
std::string_view Catalogue::nameIn(std::span<Named const> entries, int id)
{
    auto const* found = byId(entries, id);
    return found ? found->name : std::string_view();
}

}
