#pragma once

#include "platform/core/Result.h"
#include "platform/io/SqlConnection.h"

#include <span>
#include <string>
#include <string_view>

namespace listing {

struct SeedAccount {
    std::string_view userName;
    std::string_view password;
    std::string_view agency;
};

// Fills a fresh database with the same sample data on every machine: places, lookup lists,
// advisors, listings, news and articles.
class Seeder {
public:
    static constexpr int listingCount = 2000;
    static constexpr int newsCount = 450;
    static constexpr int articleCount = 450;
    // The day (since 1970-01-01) the newest seeded listing and news item are dated.
    static constexpr std::int64_t newestDay = 20078;
    // Every listing whose code is a multiple of this lacks Age, Unit, CountUnit and VisitorCount.
    static constexpr int sparseListingStep = 97;

    static rt::Result<void, std::string> fill(rt::SqlConnection&);
    static std::span<SeedAccount const> accounts();
};

}
