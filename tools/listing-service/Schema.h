/*
 * Holds the database layout as compile-time tables: the statements that create it and the names of
 * the listing columns. ownColumns and detailColumns together name every column of the listings
 * table, and insertListing() joins the two lists into one statement with a named parameter per
 * column. The table text in create repeats those names by hand, so a column has to be added,
 * renamed or removed in both places. A name found only in the lists makes the insert fail, and a
 * column found only in the table is left out of the insert.
 */
#pragma once

#include <string>
#include <string_view>

namespace listing {

// Text columns are declared TEXT in create. Number covers several declarations: Lat and Lon are
// REAL, IdKindRequest is INTEGER, and the others, such as Metraj and Price1, carry no type at all.
enum class ColumnKind { Text, Number };

// The name serves unchanged as wire key, column name and parameter name, so its exact spelling
// counts, as with the small k in NamekindService. It is a view and does not own its text; the
// entries below point at string literals, which live as long as the program.
struct DetailColumn {
    std::string_view name;
    ColumnKind kind;
};

// The tables of the service and the listing columns, which carry the wire keys of the
// details answer as their names.
struct Schema {
    static constexpr int seedVersion = 2;

    // The listing columns in the order of the details answer; the nine photo keys sit
    // between Pele and Lat and are made from photo_mask.
    static constexpr DetailColumn detailColumns[] = {
        { "NameAgency", ColumnKind::Text },
        { "Family", ColumnKind::Text },
        { "Tel", ColumnKind::Text },
        { "Mobile", ColumnKind::Text },
        { "NameState", ColumnKind::Text },
        { "NameRange", ColumnKind::Text },
        { "NameKindRequest", ColumnKind::Text },
        { "NameKindCase", ColumnKind::Text },
        { "NameCity", ColumnKind::Text },
        { "Metraj", ColumnKind::Number },
        { "Price1", ColumnKind::Number },
        { "Price2", ColumnKind::Number },
        { "CountFloor", ColumnKind::Number },
        { "Floor", ColumnKind::Number },
        { "Unit", ColumnKind::Number },
        { "CountUnit", ColumnKind::Number },
        { "NameCaseSide", ColumnKind::Text },
        { "CountBed", ColumnKind::Number },
        { "Parking", ColumnKind::Text },
        { "Storage", ColumnKind::Text },
        { "Elevator", ColumnKind::Text },
        { "NameKindRoof", ColumnKind::Text },
        { "NameKindKitchen", ColumnKind::Text },
        { "NameKindCabinet", ColumnKind::Text },
        { "Gas", ColumnKind::Text },
        { "NameWindows", ColumnKind::Text },
        { "NamekindService", ColumnKind::Text },
        { "Furned", ColumnKind::Text },
        { "Age", ColumnKind::Number },
        { "Confine", ColumnKind::Text },
        { "Door", ColumnKind::Text },
        { "Pool", ColumnKind::Text },
        { "Comment", ColumnKind::Text },
        { "NameNama", ColumnKind::Text },
        { "DateIn", ColumnKind::Text },
        { "VisitorCount", ColumnKind::Number },
        { "NSarama", ColumnKind::Text },
        { "NGarma", ColumnKind::Text },
        { "NMasahat", ColumnKind::Text },
        { "Loby", ColumnKind::Text },
        { "Fire", ColumnKind::Text },
        { "Shooting", ColumnKind::Text },
        { "Shomineh", ColumnKind::Text },
        { "Sona", ColumnKind::Text },
        { "Negahban", ColumnKind::Text },
        { "Takhlie", ColumnKind::Text },
        { "Pasio", ColumnKind::Text },
        { "Anten", ColumnKind::Text },
        { "Telephone", ColumnKind::Text },
        { "Camera", ColumnKind::Text },
        { "Pele", ColumnKind::Text },
        { "Lat", ColumnKind::Number },
        { "Lon", ColumnKind::Number },
        { "IdKindRequest", ColumnKind::Number },
    };
    // The prefix changes from Picture to Pic after the sixth key, so a key cannot be made from one
    // prefix and a number. Indexes start at 0: Picture1 is at 0 and Pic9 at 8. These keys are not
    // columns of the listings table.
    static constexpr std::string_view photoKeys[]
        = { "Picture1", "Picture2", "Picture3", "Picture4", "Picture5", "Picture6", "Pic7", "Pic8", "Pic9" };
    // Equals the number of entries in photoKeys and the highest slot PictureMaker::listingPhoto
    // takes; the three have to change together.
    static constexpr int maxPhotos = 9;

    // Columns of a listing besides the detail columns.
    static constexpr std::string_view ownColumns[] = { "id", "IdKindCase", "IdState", "IdCity", "IdRange",
        "place_key", "date_order", "photo_mask", "email", "advisor" };

    // Meant to run in order on an empty database: no statement has IF NOT EXISTS, and the index
    // needs the listings table before it. Adjacent literals join into one statement and a comma
    // ends it, so a lost comma would fuse two statements. Lookup ids are unique only within their
    // list, and uploaded_photos holds one picture per listing and slot. The index runs newest
    // first, with the higher id first among equal dates. No foreign keys are declared, so the
    // database does not check that, say, the province of a city exists.
    static constexpr std::string_view create[] = {
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE lookups (list TEXT NOT NULL, id INTEGER NOT NULL, name TEXT NOT NULL, "
        "PRIMARY KEY (list, id))",
        "CREATE TABLE provinces (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
        "CREATE TABLE cities (id INTEGER PRIMARY KEY, province INTEGER NOT NULL, name TEXT NOT NULL, "
        "lat REAL, lon REAL)",
        "CREATE TABLE ranges (id INTEGER PRIMARY KEY, city INTEGER NOT NULL, area INTEGER NOT NULL, "
        "name TEXT NOT NULL)",
        "CREATE TABLE listings (id INTEGER PRIMARY KEY, IdKindCase INTEGER NOT NULL, IdState INTEGER NOT "
        "NULL, "
        "IdCity INTEGER NOT NULL, IdRange INTEGER NOT NULL, place_key TEXT NOT NULL, date_order INTEGER NOT "
        "NULL, "
        "photo_mask INTEGER NOT NULL, email TEXT, advisor TEXT, "
        "NameAgency TEXT, Family TEXT, Tel TEXT, Mobile TEXT, NameState TEXT, NameRange TEXT, "
        "NameKindRequest TEXT, NameKindCase TEXT, NameCity TEXT, Metraj, Price1, Price2, CountFloor, Floor, "
        "Unit, CountUnit, NameCaseSide TEXT, CountBed, Parking TEXT, Storage TEXT, Elevator TEXT, "
        "NameKindRoof TEXT, NameKindKitchen TEXT, NameKindCabinet TEXT, Gas TEXT, NameWindows TEXT, "
        "NamekindService TEXT, Furned TEXT, Age, Confine TEXT, Door TEXT, Pool TEXT, Comment TEXT, "
        "NameNama TEXT, DateIn TEXT, VisitorCount, NSarama TEXT, NGarma TEXT, NMasahat TEXT, Loby TEXT, "
        "Fire TEXT, Shooting TEXT, Shomineh TEXT, Sona TEXT, Negahban TEXT, Takhlie TEXT, Pasio TEXT, "
        "Anten TEXT, Telephone TEXT, Camera TEXT, Pele TEXT, Lat REAL, Lon REAL, IdKindRequest INTEGER NOT "
        "NULL)",
        "CREATE INDEX listings_by_date ON listings (date_order DESC, id DESC)",
        "CREATE TABLE uploaded_photos (listing INTEGER NOT NULL, slot INTEGER NOT NULL, jpeg BLOB NOT NULL, "
        "PRIMARY KEY (listing, slot))",
        "CREATE TABLE submissions (listing INTEGER PRIMARY KEY, body TEXT NOT NULL, received INTEGER NOT "
        "NULL)",
        "CREATE TABLE advisors (user_name TEXT PRIMARY KEY, salt BLOB NOT NULL, digest BLOB NOT NULL, "
        "agency TEXT NOT NULL)",
        "CREATE TABLE news (id INTEGER PRIMARY KEY, DateNews TEXT NOT NULL, SubjectNews TEXT NOT NULL, "
        "body_start TEXT NOT NULL, body_end TEXT NOT NULL, inline_picture INTEGER NOT NULL, "
        "has_picture INTEGER NOT NULL, search_key TEXT NOT NULL)",
        "CREATE TABLE articles (id INTEGER PRIMARY KEY, SubjectKnow TEXT NOT NULL, BodyKnow TEXT NOT NULL, "
        "CountView INTEGER NOT NULL, search_key TEXT NOT NULL)",
        "CREATE TABLE inquiries (id INTEGER PRIMARY KEY, type REAL, email TEXT, mobile TEXT, text TEXT, "
        "received INTEGER NOT NULL)",
        "CREATE TABLE notifications (id INTEGER PRIMARY KEY, location TEXT, deal_kind REAL, "
        "property_kind REAL, price INTEGER, mobile TEXT, email TEXT, rent INTEGER, received INTEGER NOT "
        "NULL)",
    };

    // "INSERT INTO listings (every column) VALUES (@every column)", made once from the lists.
    static std::string const& insertListing();
};

}
