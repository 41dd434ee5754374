/*
 * Tests records that describe their own fields, and a registry that creates objects from class
 * names. Each record type lists its fields once, and that table then serves lookup by name,
 * converting assignment, access to nested records and vectors, and JSON output. The tests go
 * through the table rather than the members, then check the members to see that both agree. The
 * last test registers a small class hierarchy and queries it by name.
 */
#include "platform/core/Record.h"
#include "platform/core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The smallest record, used as nested record and as vector element. Its url starts as null rather
// than as empty text, which shows in the JSON test.
struct Photo : rt::RecordOf<Photo> {
    rt::Text url;
    std::int32_t width { 0 };
    static std::vector<rt::RecordField> recordFields()
    {
        return { rt::field("url", &Photo::url), rt::field("width", &Photo::width) };
    }
};

// Has one stored field of each kind the table test expects, plus a computed property. The order in
// recordFields, not that of the members, is what the table and the JSON follow, so a new field
// needs an entry there and in the expected lists.
struct Listing : rt::RecordOf<Listing> {
    rt::Text IdCase;
    double Metraj { rt::NaN };
    std::int32_t rooms { 0 };
    std::uint32_t views { 0 };
    bool sold { false };
    std::optional<rt::Date> listed;
    std::shared_ptr<Photo> cover;
    rt::ValueList tags;
    std::vector<std::shared_ptr<Photo>> photos;
    rt::Value extra;

    // Computed on each read and registered as a property, so it can be read and written out as
    // JSON but not assigned.
    double area() const { return Metraj * 2; }

    static std::vector<rt::RecordField> recordFields()
    {
        return {
            rt::field("IdCase", &Listing::IdCase),
            rt::field("Metraj", &Listing::Metraj),
            rt::field("rooms", &Listing::rooms),
            rt::field("views", &Listing::views),
            rt::field("sold", &Listing::sold),
            rt::field("listed", &Listing::listed),
            rt::field("cover", &Listing::cover),
            rt::field("tags", &Listing::tags),
            rt::field("photos", &Listing::photos),
            rt::field("extra", &Listing::extra),
            rt::property("area", &Listing::area),
        };
    }
};

TEST(Record, fieldTableKeepsDeclaredOrderAndKinds)
{
    auto const& type = rt::recordTypeOf<Listing>();
    std::vector<std::string> names;
    std::vector<rt::FieldKind> kinds;
    for (auto const& field : type.fields()) {
        names.push_back(field.name);
        kinds.push_back(field.kind);
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "IdCase", "Metraj", "rooms", "views", "sold", "listed", "cover", "tags",
            "photos", "extra", "area" }));
    using K = rt::FieldKind;
    EXPECT_EQ(kinds,
        (std::vector<K> { K::Text, K::Real, K::Int32, K::Uint32, K::Switch, K::Date, K::Record, K::List,
            K::Vector, K::Untyped, K::Real }));
    EXPECT_TRUE(type.find("area")->readOnly);
    // The table holds the function that returns the element type, not its result, so the
    // comparison is between function addresses.
    EXPECT_EQ(type.find("photos")->elementType, &rt::recordTypeOf<Photo>);
    EXPECT_EQ(type.find("missing"), nullptr);
}

TEST(Record, assignmentConvertsByFieldType)
{
    struct Case {
        char const* field;
        rt::Value value;
        rt::Value expected;
    };
    // Numbers are cut toward zero and then wrapped to 32 bits: 4294967297.9 becomes 4294967297,
    // less 2^32 is 1, and -1 in an unsigned field becomes 4294967295. A switch is true for any
    // text that is not empty, so "false" gives true.
    const Case cases[] = {
        { "IdCase", 12.5, "12.5" },
        { "IdCase", true, "true" },
        { "IdCase", rt::Value::null(), rt::Value::null() },
        { "Metraj", "", 0 },
        { "Metraj", " 0x1F ", 31 },
        { "Metraj", "abc", rt::NaN },
        { "Metraj", rt::Value::null(), 0 },
        { "Metraj", true, 1 },
        { "rooms", 4294967297.9, 1 },
        { "rooms", -2.9, -2 },
        { "rooms", "abc", 0 },
        { "rooms", 2147483648.0, -2147483648.0 },
        { "views", -1, 4294967295.0 },
        { "sold", "false", true },
        { "sold", "", false },
        { "sold", rt::NaN, false },
        { "extra", rt::Value::list({ 1 }), rt::Value::list({ 1 }) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.toText());
        Listing listing;
        auto const* field = listing.recordType().find(c.field);
        ASSERT_TRUE(field->set(listing, c.value));
        // The case of "abc" in Metraj expects NaN, so this relies on two values holding NaN
        // comparing equal.
        EXPECT_EQ(field->get(listing), c.expected);
    }
}

// Where no conversion applies, set returns false: a read-only property, a plain object or a record
// of another type for a Photo, badly formed date text, and a number for a vector.
TEST(Record, fieldsRefuseValuesTheyCannotTake)
{
    Listing listing;
    auto const& type = listing.recordType();
    EXPECT_FALSE(type.find("area")->set(listing, 3));
    EXPECT_FALSE(type.find("cover")->set(listing, rt::Value::object({})));
    EXPECT_FALSE(type.find("listed")->set(listing, "2017-3-5T09:07:02+03:30"));
    EXPECT_FALSE(type.find("photos")->set(listing, 5));
    EXPECT_FALSE(type.find("cover")->set(listing, std::make_shared<Listing>()));
    EXPECT_TRUE(type.find("listed")->set(listing, rt::Date(1000)));
    EXPECT_EQ(listing.listed, rt::Date(1000));
}

TEST(Record, structuralAccessCreatesVectorElementsAndReachesNestedRecords)
{
    Listing listing;
    auto const& photos = *listing.recordType().find("photos");
    // Creates the element in the vector and returns a pointer to it that owns nothing. The cast is
    // right only because the elements of this field are Photo records, and the pointer must not be
    // used once the vector is cleared.
    Photo* added = static_cast<Photo*>(photos.appendElement(listing));
    added->url = "a.jpg";
    EXPECT_EQ(listing.photos.size(), 1u);
    EXPECT_EQ(listing.photos[0]->url, "a.jpg");
    EXPECT_TRUE(photos.clearVector(listing));
    EXPECT_TRUE(listing.photos.empty());

    auto const& cover = *listing.recordType().find("cover");
    EXPECT_EQ(cover.nested(listing), nullptr);
    listing.cover = std::make_shared<Photo>();
    EXPECT_EQ(cover.nested(listing), listing.cover.get());
    // Returns the address of the member itself, so changes made through it reach the record.
    EXPECT_EQ(listing.recordType().find("tags")->list(listing), &listing.tags);
}

struct Album : rt::RecordOf<Album> {
    std::optional<std::vector<std::shared_ptr<Photo>>> photos;
    std::optional<rt::ValueList> tags;
    static std::vector<rt::RecordField> recordFields()
    {
        return { rt::field("photos", &Album::photos), rt::field("tags", &Album::tags) };
    }
};

// The access functions are present in the table even while the optional is empty; they then return
// null or false and do not create the container. After emplace they work as for a plain vector or
// list.
TEST(Record, optionalVectorsAndListsAreReachedOnceTheyExist)
{
    Album album;
    auto const& photos = *album.recordType().find("photos");
    auto const& tags = *album.recordType().find("tags");
    ASSERT_TRUE(photos.appendElement && photos.clearVector && tags.list);
    EXPECT_EQ(photos.appendElement(album), nullptr);
    EXPECT_FALSE(photos.clearVector(album));
    EXPECT_EQ(tags.list(album), nullptr);

    album.photos.emplace();
    album.tags.emplace();
    ASSERT_NE(photos.appendElement(album), nullptr);
    EXPECT_EQ(album.photos->size(), 1u);
    EXPECT_TRUE(photos.clearVector(album));
    EXPECT_TRUE(album.photos->empty());
    EXPECT_EQ(tags.list(album), &*album.tags);
}

TEST(Record, writesAsJsonInFieldOrder)
{
    auto listing = std::make_shared<Listing>();
    listing->IdCase = "77";
    listing->Metraj = 120;
    listing->cover = std::make_shared<Photo>();
    listing->photos.push_back(std::make_shared<Photo>());
    listing->photos[0]->url = "p.jpg";
    listing->tags = { "a", 2 };
    // Unset values are still written, as null for the date and the url, and so is the property:
    // area is 120 * 2 = 240.
    EXPECT_EQ(rt::Value(listing).toJson(),
        R"({"IdCase":"77","Metraj":120,"rooms":0,"views":0,"sold":false,"listed":null,"cover":{"url":null,"width":0},)"
        R"("tags":["a",2],"photos":[{"url":"p.jpg","width":0}],"area":240})");
}

class Base : public rt::Object { };
class Derived : public Base { };
// Its pure virtual method means it can be registered but not instantiated, so create has to return
// null for it.
class Abstract : public rt::Object {
public:
    virtual void run() = 0;
};

TEST(ClassRegistry, createsByQualifiedNameAndAnswersIsA)
{
    rt::ClassRegistry registry;
    registry.add<Base>("pkg.Base");
    registry.add<Derived>("pkg.sub.Derived");
    registry.add<Abstract>("pkg.Abstract");

    auto created = registry.create("pkg.sub.Derived");
    ASSERT_NE(created, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Derived>(created), nullptr);
    // The class name may also be separated by "::" in place of the last dot.
    EXPECT_NE(registry.create("pkg.sub::Derived"), nullptr);
    EXPECT_EQ(registry.qualifiedName(*created), "pkg.sub.Derived");
    EXPECT_TRUE(registry.isA(*created, "pkg.Base"));
    EXPECT_FALSE(registry.isA(Base(), "pkg.sub.Derived"));

    // None of these can be created: empty, unknown, lacking its package, and abstract. Each gives
    // null rather than an exception.
    for (char const* name : { "", "pkg.Missing", "Derived", "pkg.Abstract" })
        EXPECT_EQ(registry.create(name), nullptr) << name;
    EXPECT_EQ(registry.qualifiedName(rt::Object()), "");
}

}
