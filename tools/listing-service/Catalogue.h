#pragma once

#include <span>
#include <string_view>

namespace listing {

struct Province {
    int id;
    std::string_view name;
};

struct City {
    int id;
    int provinceId;
    std::string_view name;
    double latitude;
    double longitude;
    double pricePerMetre; // toman, for sale prices of flats
};

struct District {
    int id;
    int cityId;
    int area;
    std::string_view name;
};

struct Named {
    int id;
    std::string_view name;
};

// One lookup list of the service: its endpoint and its entries.
struct LookupList {
    std::string_view endpoint;
    std::span<Named const> entries;
};

// The fixed texts the seed is made of: places with real positions, lookup lists and words.
class Catalogue {
public:
    static std::span<Province const> provinces();
    static std::span<City const> cities();
    static std::span<District const> districts();
    static std::span<Named const> dealKinds();
    static std::span<Named const> propertyKinds();
    static std::span<Named const> inquiryTypes();
    // GetCabinet, GetRoof, GetSystemS, GetSystemG, GetWindows, GetService, GetCaseSide,
    // GetKitchen, GetNama.
    static std::span<LookupList const> lookupLists();
    static std::span<Named const> lookup(std::string_view endpoint);
    static std::span<std::string_view const> agencies();
    static std::span<std::string_view const> firstNames();
    static std::span<std::string_view const> familyNames();
    static std::span<std::string_view const> streets();
    static std::span<std::string_view const> comments();

    static Province const* province(int id);
    static City const* city(int id);
    static District const* district(int id);
    static std::string_view nameIn(std::span<Named const>, int id);
};

}
