/*
 * Holds the Persian row captions as default member values, so a default-constructed object is
 * already a filled set, apart from Price1. Rewording a caption is an edit to its default alone,
 * while a new member also needs an entry in recordFields(), which exposes the captions by name.
 */
#pragma once

#include "platform/core/Record.h"

#include <string_view>
#include <vector>

namespace app {

// The captions of the listing detail rows, one per shown field of GetFileInformationResult,
// in the order the rows are shown. Price1 is empty: its caption follows the deal kind.
struct GetFileInformationTitle : rt::RecordOf<GetFileInformationTitle> {
    rt::Text IdCase = std::string("کد ملک");
    rt::Text NameAgency = std::string("نام آژانس");
    rt::Text Family = std::string("نام سپارنده فایل");
    rt::Text Tel = std::string("شماره تماس");
    rt::Text Mobile = std::string("موبایل");
    rt::Text NameState = std::string("استان");
    rt::Text NameCity = std::string("شهر");
    rt::Text NameRange = std::string("محدوده");
    rt::Text Confine = std::string("محله");
    rt::Text NameKindRequest = std::string("نوع درخواست");
    rt::Text NameKindCase = std::string("نوع تقاضا");
    rt::Text Metraj = std::string("متراژ");
    // An explicit empty string, set like its neighbours, rather than whatever a default rt::Text
    // would hold.
    rt::Text Price1 = std::string();
    rt::Text Price2 = std::string("مبلغ اجاره");
    rt::Text CountFloor = std::string("تعداد طبقات");
    rt::Text Floor = std::string("طبقه ملک");
    rt::Text CountUnit = std::string("تعداد واحدها");
    rt::Text Unit = std::string("شماره واحد");
    rt::Text NameCaseSide = std::string("وضعیت ملک");
    rt::Text CountBed = std::string("تعداد خواب");
    // The caption speaks of the floor surface, not of a roof as the member's name suggests.
    rt::Text NameKindRoof = std::string("وضیعت کف");
    rt::Text NameKindKitchen = std::string("آشپزخانه");
    rt::Text NameKindCabinet = std::string("کابینت");
    rt::Text NameWindows = std::string("پنجره");
    rt::Text NamekindService = std::string("سرویس");
    rt::Text Age = std::string("سن بنا");
    rt::Text Comment = std::string("توضیحات");
    rt::Text NameNama = std::string("نمای بنا");
    rt::Text DateIn = std::string("تاریخ درج");
    rt::Text VisitorCount = std::string("تعداد بازدید");
    rt::Text NSarama = std::string("سیستم سرمایش");
    rt::Text NGarma = std::string("سیستم گرمایش");
    rt::Text NMasahat = std::string("مساحت زمین");
    // Spelt with the Arabic kaf and yeh, where captions such as IdCase use the Persian kaf. The
    // letters look alike but are different code points, so an exact text comparison tells them
    // apart.
    rt::Text Parking = std::string("پاركينگ");
    rt::Text Storage = std::string("انباري");
    // Contains a tatweel, the stretching character, after the third letter; the word typed without
    // it does not compare equal.
    rt::Text Elevator = std::string("آسـانسور");
    rt::Text Gas = std::string("گاز رو ميزي");
    rt::Text Furned = std::string("مبله");
    rt::Text Door = std::string("درب ریموت");
    rt::Text Pool = std::string("استخر");
    rt::Text Loby = std::string("لابی");
    rt::Text Fire = std::string("اطفاء حریق");
    rt::Text Shooting = std::string("شوتینگ زباله");
    rt::Text Shomineh = std::string("شومینه");
    rt::Text Sona = std::string("سونا جکوزی");
    rt::Text Negahban = std::string("نگهبانی");
    rt::Text Takhlie = std::string("تخلیه");
    rt::Text Pasio = std::string("پاسیو");
    rt::Text Anten = std::string("آنتن مرکزی");
    rt::Text Telephone = std::string("تلفن");
    rt::Text Camera = std::string("دوربین امنیتی");
    rt::Text Pele = std::string("پله اضطراری");

    // These two, for the mortgage amount and the total amount, belong to the type and not to an
    // object, so they take no part in recordFields().
    static constexpr std::string_view mortgageCaption = "مبلغ رهن";
    static constexpr std::string_view totalPriceCaption = "مبلغ کل";

    static std::vector<rt::RecordField> recordFields();
};

}
