#pragma once

// What each fuzz target does with one input, shared with the regression test that runs the
// kept inputs of tools/fuzz/corpus/. A reader answers Read or Refused; Broken means a property
// that must hold did not (a fuzz target traps on it).

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonError.h"
#include "platform/core/Number.h"
#include "platform/core/Record.h"
#include "platform/core/Value.h"
#include "platform/display/HtmlText.h"
#include "platform/io/ExifReader.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/StoreFormat.h"
#include "platform/io/StrictJsonReader.h"
#include "platform/io/XmlReader.h"
#include "src/toolkit/JSONParser.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace rt::fuzz {

enum class Outcome { Read, Refused, Broken };

inline std::string_view textOf(std::span<std::uint8_t const> bytes)
{
    return { reinterpret_cast<char const*>(bytes.data()), bytes.size() };
}

inline Outcome readJson(std::span<std::uint8_t const> bytes)
{
    try {
        // The hook sees every string, as the app's date reading does.
        auto value
            = Value::fromJson(textOf(bytes), [](std::string const& text) { return Value(text + "!"); });
        (void)Value::fromJson(value.toJson());
        return Outcome::Read;
    } catch (JsonError const&) {
        return Outcome::Refused;
    }
}

inline Outcome readXml(std::span<std::uint8_t const> bytes)
{
    auto parsed = XmlReader::parse(textOf(bytes));
    if (!parsed.isOk())
        return Outcome::Refused;
    (void)parsed.value().childrenNamed("page");
    return Outcome::Read;
}

inline Outcome readExif(std::span<std::uint8_t const> bytes)
{
    auto orientation = ExifReader::orientation(bytes);
    if (!orientation)
        return Outcome::Refused;
    return *orientation >= 1 && *orientation <= 8 ? Outcome::Read : Outcome::Broken;
}

inline Outcome readImage(std::span<std::uint8_t const> bytes)
{
    // A small cap keeps each run fast; the cap itself is part of what is tested.
    DecodeLimits limits { .maxPixels = 4'000'000 };
    Outcome outcome = Outcome::Refused;
    for (auto decoded : { ImageCodec::decodeJpeg(bytes, limits), ImageCodec::decodePng(bytes, limits) }) {
        if (!decoded)
            continue;
        if (decoded->rgba.size() != static_cast<std::size_t>(decoded->width) * decoded->height * 4)
            return Outcome::Broken;
        outcome = Outcome::Read;
    }
    return outcome;
}

inline Outcome readStore(std::span<std::uint8_t const> bytes)
{
    // The stores' fast reader either leaves a text to the general reader or reads it the same.
    if (auto fast = StrictJsonReader::read(textOf(bytes))) {
        try {
            if (!(*fast == Value::fromJson(textOf(bytes))))
                return Outcome::Broken;
        } catch (JsonError const&) {
            return Outcome::Broken;
        }
    }
    auto values = StoreFormat::decode(textOf(bytes));
    if (!values)
        return Outcome::Refused;
    // Whatever reads as a store writes back and reads the same again.
    auto again = StoreFormat::decode(StoreFormat::encode(*values));
    return again && again->size() == values->size() ? Outcome::Read : Outcome::Broken;
}

inline Outcome readHtml(std::span<std::uint8_t const> bytes)
{
    auto parsed = HtmlText::parse(textOf(bytes), TextFormat::defaults());
    // What was read writes back and reads as the same characters.
    auto again = HtmlText::parse(HtmlText::write(parsed), TextFormat::defaults());
    return again.text() == parsed.text() ? Outcome::Read : Outcome::Broken;
}

struct FuzzPhoto : RecordOf<FuzzPhoto> {
    Text url;
    std::int32_t width { 0 };
    static std::vector<RecordField> recordFields()
    {
        return { field("url", &FuzzPhoto::url), field("width", &FuzzPhoto::width) };
    }
};

struct FuzzListing : RecordOf<FuzzListing> {
    Text IdCase;
    double Metraj { NaN };
    std::uint32_t views { 0 };
    bool sold { false };
    std::optional<Date> listed;
    std::shared_ptr<FuzzPhoto> cover;
    ValueList tags;
    std::vector<std::shared_ptr<FuzzPhoto>> photos;
    Value extra;
    static std::vector<RecordField> recordFields()
    {
        return { field("IdCase", &FuzzListing::IdCase), field("Metraj", &FuzzListing::Metraj),
            field("views", &FuzzListing::views), field("sold", &FuzzListing::sold),
            field("listed", &FuzzListing::listed), field("cover", &FuzzListing::cover),
            field("tags", &FuzzListing::tags), field("photos", &FuzzListing::photos),
            field("extra", &FuzzListing::extra) };
    }
};

// The app's binder onto one record and onto a typed vector (the list reader).
inline Outcome readBinder(std::span<std::uint8_t const> bytes)
{
    Outcome outcome = Outcome::Refused;
    try {
        auto listing = app::JSONParser::parse(textOf(bytes), std::make_shared<FuzzListing>());
        (void)app::JSONParser::parse(
            app::JSONParser::stringify(Value(listing)), std::make_shared<FuzzListing>());
        outcome = Outcome::Read;
    } catch (JsonError const&) {
    }
    try {
        std::vector<std::shared_ptr<FuzzListing>> listings;
        app::JSONParser::parse(textOf(bytes), listings);
        outcome = Outcome::Read;
    } catch (JsonError const&) {
    }
    return outcome;
}

// Reads a library (pictures from the working folder) and places each of its first symbols.
inline Outcome readArtwork(std::span<std::uint8_t const> bytes)
{
    ClassRegistry registry;
    auto library = ArtworkLibrary::fromXml(textOf(bytes), ".", registry);
    if (!library)
        return Outcome::Refused;
    auto names = library.value()->symbolNames();
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
        if (!library.value()->place(names[i]))
            return Outcome::Broken;
    }
    return Outcome::Read;
}

// The number rules: a number read from text writes as text that reads back the same.
inline Outcome readNumber(std::span<std::uint8_t const> bytes)
{
    double value = toNumber(textOf(bytes));
    (void)toInt32(value), (void)toUint32(value), (void)roundHalfUp(value);
    (void)trimNumberSpace(textOf(bytes));
    if (std::isnan(value))
        return Outcome::Refused;
    return toNumber(numberToText(value)) == value ? Outcome::Read : Outcome::Broken;
}

}
