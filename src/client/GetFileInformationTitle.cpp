/*
 * Builds the list that pairs a text name with a pointer to each caption member of the struct.
 */
#include "src/client/GetFileInformationTitle.h"

namespace app {

// The vector is built anew for each call, so a caller may change its copy freely. The entries are
// given names and member pointers, not caption texts; those are read from an object of the struct.
std::vector<rt::RecordField> GetFileInformationTitle::recordFields()
{
    using R = GetFileInformationTitle;
    // The entries follow the declaration order of the members. A name is plain text that the
    // compiler does not compare with the member beside it: renaming a member leaves the string as
    // it was, and a new member compiles without an entry here. Spelling counts to the letter, as
    // in NamekindService with its small k. The two static captions have no entry, since the
    // address of a static member is an ordinary pointer, not a member pointer.
    return {
        rt::field("IdCase", &R::IdCase),
        rt::field("NameAgency", &R::NameAgency),
        rt::field("Family", &R::Family),
        rt::field("Tel", &R::Tel),
        rt::field("Mobile", &R::Mobile),
        rt::field("NameState", &R::NameState),
        rt::field("NameCity", &R::NameCity),
        rt::field("NameRange", &R::NameRange),
        rt::field("Confine", &R::Confine),
        rt::field("NameKindRequest", &R::NameKindRequest),
        rt::field("NameKindCase", &R::NameKindCase),
        rt::field("Metraj", &R::Metraj),
        rt::field("Price1", &R::Price1),
        rt::field("Price2", &R::Price2),
        rt::field("CountFloor", &R::CountFloor),
        rt::field("Floor", &R::Floor),
        rt::field("CountUnit", &R::CountUnit),
        rt::field("Unit", &R::Unit),
        rt::field("NameCaseSide", &R::NameCaseSide),
        rt::field("CountBed", &R::CountBed),
        rt::field("NameKindRoof", &R::NameKindRoof),
        rt::field("NameKindKitchen", &R::NameKindKitchen),
        rt::field("NameKindCabinet", &R::NameKindCabinet),
        rt::field("NameWindows", &R::NameWindows),
        rt::field("NamekindService", &R::NamekindService),
        rt::field("Age", &R::Age),
        rt::field("Comment", &R::Comment),
        rt::field("NameNama", &R::NameNama),
        rt::field("DateIn", &R::DateIn),
        rt::field("VisitorCount", &R::VisitorCount),
        rt::field("NSarama", &R::NSarama),
        rt::field("NGarma", &R::NGarma),
        rt::field("NMasahat", &R::NMasahat),
        rt::field("Parking", &R::Parking),
        rt::field("Storage", &R::Storage),
        rt::field("Elevator", &R::Elevator),
        rt::field("Gas", &R::Gas),
        rt::field("Furned", &R::Furned),
        rt::field("Door", &R::Door),
        rt::field("Pool", &R::Pool),
        rt::field("Loby", &R::Loby),
        rt::field("Fire", &R::Fire),
        rt::field("Shooting", &R::Shooting),
        rt::field("Shomineh", &R::Shomineh),
        rt::field("Sona", &R::Sona),
        rt::field("Negahban", &R::Negahban),
        rt::field("Takhlie", &R::Takhlie),
        rt::field("Pasio", &R::Pasio),
        rt::field("Anten", &R::Anten),
        rt::field("Telephone", &R::Telephone),
        rt::field("Camera", &R::Camera),
        rt::field("Pele", &R::Pele),
    };
}

}
