#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// A new listing, sent whole as a JSON body. Option fields hold the id of the chosen lookup
// entry; Pic holds the photos as Base64 JPEGs without line breaks. Password and UserName are
// for the account check only and are absent when the listing is sent.
struct PutCaseRequest : rt::RecordOf<PutCaseRequest> {
    rt::Text Age;
    bool Anten = false;
    bool Camera = false;
    double CaseSide = rt::NaN;
    rt::Text Comment;
    rt::Text Confine;
    double CountBed = rt::NaN;
    double CountFloor = rt::NaN;
    bool CountPoint = true;
    double CountUnit = rt::NaN;
    bool Door = false;
    rt::Text Family;
    bool Elevator = false;
    bool Fire = false;
    rt::Text Floor;
    bool Furned = false;
    double Garmayesh = rt::NaN;
    bool Gas = false;
    bool IPhone = false;
    std::int32_t IdAgency = 0;
    std::int32_t IdCity = 1;
    std::int32_t IdKindCase = 0;
    std::int32_t IdKindRequest = 0;
    std::int32_t IdRange = 1;
    std::int32_t IdState = 1;
    rt::Text IdUsers = "0";
    double KindCabinet = rt::NaN;
    double KindKitchen = rt::NaN;
    double KindRoof = rt::NaN;
    bool Loby = false;
    double Masahat = rt::NaN;
    rt::Text Mobile;
    rt::Text EmailAddress;
    double Metraj = rt::NaN;
    double Nama = rt::NaN;
    bool Negahban = false;
    bool Parking = false;
    bool Pasio = false;
    bool Pele = false;
    bool Point = true;
    bool Pool = false;
    double Price1 = rt::NaN;
    double Price2 = rt::NaN;
    double Sarmayesh = rt::NaN;
    bool Shomineh = false;
    bool Shooting = false;
    bool Sona = false;
    bool Storage = false;
    bool Takhlie = false;
    bool Tel = false;
    rt::Text TelUser;
    rt::Text Unit;
    double Windows = rt::NaN;
    double kindService = rt::NaN;
    double Lat = rt::NaN;
    double Lon = rt::NaN;
    rt::Text Password;
    rt::Text UserName;
    rt::ValueList Pic = { rt::Value(std::string()) };

    static std::vector<rt::RecordField> recordFields();
};

}
