#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// Full details of one listing. Flags are the texts "true" or "false" in any letter case;
// Lat and Lon are 0 without a position; IdKindRequest 3 is mortgage and rent.
struct GetFileInformationResult : rt::RecordOf<GetFileInformationResult> {
    rt::Text NameAgency;
    rt::Text Family;
    rt::Text Tel;
    rt::Text Mobile;
    rt::Text NameState;
    rt::Text NameRange;
    rt::Text NameKindRequest;
    rt::Text NameKindCase;
    rt::Text NameCity;
    double Metraj = rt::NaN;
    double Price1 = rt::NaN;
    double Price2 = rt::NaN;
    double CountFloor = rt::NaN;
    double Floor = rt::NaN;
    double Unit = rt::NaN;
    double CountUnit = rt::NaN;
    rt::Text NameCaseSide;
    double CountBed = rt::NaN;
    rt::Text Parking;
    rt::Text Storage;
    rt::Text Elevator;
    rt::Text NameKindRoof;
    rt::Text NameKindKitchen;
    rt::Text NameKindCabinet;
    rt::Text Gas;
    rt::Text NameWindows;
    rt::Text NamekindService;
    rt::Text Furned;
    double Age = rt::NaN;
    rt::Text Confine;
    rt::Text Door;
    rt::Text Pool;
    rt::Text Comment;
    rt::Text NameNama;
    rt::Text DateIn;
    double VisitorCount = rt::NaN;
    rt::Text NSarama;
    rt::Text NGarma;
    rt::Text NMasahat;
    rt::Text Loby;
    rt::Text Fire;
    rt::Text Shooting;
    rt::Text Shomineh;
    rt::Text Sona;
    rt::Text Negahban;
    rt::Text Takhlie;
    rt::Text Pasio;
    rt::Text Anten;
    rt::Text Telephone;
    rt::Text Camera;
    rt::Text Pele;
    rt::Text Picture1;
    rt::Text Picture2;
    rt::Text Picture3;
    rt::Text Picture4;
    rt::Text Picture5;
    rt::Text Picture6;
    rt::Text Pic7;
    rt::Text Pic8;
    rt::Text Pic9;
    double Lat = rt::NaN;
    double Lon = rt::NaN;
    double IdKindRequest = rt::NaN;

    // The selected listing's code (StaticVar::contentInformation), whatever the answer says.
    double IdCase() const;

    static std::vector<rt::RecordField> recordFields();
};

}
