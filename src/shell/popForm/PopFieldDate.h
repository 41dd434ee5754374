#pragma once

#include "src/shell/popForm/PopFieldInterface.h"

#include "platform/core/Date.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct PopDateOptions {
    std::optional<rt::Date> date {};
    bool persian = false;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
};

// Three boxes for year, month and day, read back as a date: a year below 1500 is Jalali, one
// of 1500 or from 1850 to 2100 Gregorian. Parts: `back_mc`, `tag_txt` inside `tag_txt`,
// `year_txt`, `month_txt`, `day_txt`.
class PopFieldDate : public PopFieldInterface {
public:
    // Sets up at once when a tag is given.
    explicit PopFieldDate(std::optional<std::string> tag = std::nullopt, PopDateOptions options = {});

    void setUp(std::string tag, PopDateOptions options = {});
    void changeColor(unsigned frame);
    void update(rt::Value const& value) override;
    void update(std::optional<rt::Date> const& date);

    std::string title() const override { return m_myTitle; }
    rt::Value data() const override;
    std::optional<rt::Date> date() const;

    // The date the three texts stand for, or none.
    static std::optional<rt::Date> readDate(
        std::string const& year, std::string const& month, std::string const& day);

private:
    void wrapBoxes(bool placeholders);

    std::shared_ptr<rt::MovieClip> m_back;
    std::shared_ptr<rt::TextField> m_tagField;
    std::shared_ptr<rt::TextField> m_year;
    std::shared_ptr<rt::TextField> m_month;
    std::shared_ptr<rt::TextField> m_day;
    std::string m_myTitle;
    bool m_persian = false;
    rt::SubscriptionBag m_subscriptions;
};

}
