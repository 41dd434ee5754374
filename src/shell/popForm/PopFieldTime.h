#pragma once

#include "src/shell/popForm/PopFieldInterface.h"

#include "platform/core/Date.h"
#include "platform/display/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct PopTimeOptions {
    std::optional<rt::Date> time {};
    bool persian = false;
    unsigned directionFrame = 1;
    unsigned colorFrame = 1;
};

// Two boxes for hour and minute, read back as today at that time. Parts: `back_mc`,
// `tag_txt` inside `tag_txt`, `houre_txt`, `minutes_txt`.
class PopFieldTime : public PopFieldInterface {
public:
    // Sets up at once when a tag is given; a clip placed from the artwork is set up later.
    explicit PopFieldTime(std::string tag = {}, PopTimeOptions options = {});

    void setUp(std::string tag, PopTimeOptions options = {});

    void changeColor(unsigned frame);
    std::string title() const override { return m_myTitle; }
    rt::Value data() const override;
    std::optional<rt::Date> date() const;

    // Today (of `now`) at that hour and minute, or none.
    static std::optional<rt::Date> readTime(
        std::string const& hours, std::string const& minutes, rt::Date now);

private:
    std::shared_ptr<rt::MovieClip> m_back;
    std::shared_ptr<rt::TextField> m_tagField;
    std::shared_ptr<rt::TextField> m_hours;
    std::shared_ptr<rt::TextField> m_minutes;
    std::string m_myTitle;
};

}
