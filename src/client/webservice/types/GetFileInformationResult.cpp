/*
 * Describes the full details of one listing as a keyed record. Most keys are bound to members of
 * the result, but IdCase is computed from the listing currently selected in StaticVar. The record
 * therefore depends on shared client state as well as on its own fields.
 */
#include "src/client/webservice/types/GetFileInformationResult.h"

#include "src/client/StaticVar.h"

namespace app {

// The code is looked up on each call and not stored. If listing 12 is selected this returns 12,
// and after a switch to listing 15 the same result object returns 15. Read it while the matching
// listing is still selected.
double GetFileInformationResult::IdCase() const
{
    auto const& selected = StaticVar::contentInformation();
    // NaN marks that nothing is selected. It compares unequal even to itself, so callers must test
    // it with an isnan check, not with ==.
    return selected ? selected->IdCase : rt::NaN;
}

// Keys must be copied exactly, as their spelling is not uniform: pictures run from Picture1 to
// Picture6 and then from Pic7 to Pic9, and NamekindService has a small k. IdCase is registered
// with rt::property because it is a method, not a data member.
std::vector<rt::RecordField> GetFileInformationResult::recordFields()
{
    using R = GetFileInformationResult;
    return {
        rt::field("NameAgency", &R::NameAgency),
        rt::field("Family", &R::Family),
        rt::field("Tel", &R::Tel),
        rt::field("Mobile", &R::Mobile),
        rt::field("NameState", &R::NameState),
        rt::field("NameRange", &R::NameRange),
        rt::field("NameKindRequest", &R::NameKindRequest),
        rt::field("NameKindCase", &R::NameKindCase),
        rt::field("NameCity", &R::NameCity),
        rt::field("Metraj", &R::Metraj),
        rt::field("Price1", &R::Price1),
        rt::field("Price2", &R::Price2),
        rt::field("CountFloor", &R::CountFloor),
        rt::field("Floor", &R::Floor),
        rt::field("Unit", &R::Unit),
        rt::field("CountUnit", &R::CountUnit),
        rt::field("NameCaseSide", &R::NameCaseSide),
        rt::field("CountBed", &R::CountBed),
        rt::field("Parking", &R::Parking),
        rt::field("Storage", &R::Storage),
        rt::field("Elevator", &R::Elevator),
        rt::field("NameKindRoof", &R::NameKindRoof),
        rt::field("NameKindKitchen", &R::NameKindKitchen),
        rt::field("NameKindCabinet", &R::NameKindCabinet),
        rt::field("Gas", &R::Gas),
        rt::field("NameWindows", &R::NameWindows),
        rt::field("NamekindService", &R::NamekindService),
        rt::field("Furned", &R::Furned),
        rt::field("Age", &R::Age),
        rt::field("Confine", &R::Confine),
        rt::field("Door", &R::Door),
        rt::field("Pool", &R::Pool),
        rt::field("Comment", &R::Comment),
        rt::field("NameNama", &R::NameNama),
        rt::field("DateIn", &R::DateIn),
        rt::field("VisitorCount", &R::VisitorCount),
        rt::field("NSarama", &R::NSarama),
        rt::field("NGarma", &R::NGarma),
        rt::field("NMasahat", &R::NMasahat),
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
        rt::field("Picture1", &R::Picture1),
        rt::field("Picture2", &R::Picture2),
        rt::field("Picture3", &R::Picture3),
        rt::field("Picture4", &R::Picture4),
        rt::field("Picture5", &R::Picture5),
        rt::field("Picture6", &R::Picture6),
        rt::field("Pic7", &R::Pic7),
        rt::field("Pic8", &R::Pic8),
        rt::field("Pic9", &R::Pic9),
        rt::field("Lat", &R::Lat),
        rt::field("Lon", &R::Lon),
        rt::field("IdKindRequest", &R::IdKindRequest),
        rt::property("IdCase", &R::IdCase),
    };
}

}
