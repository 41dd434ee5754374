#pragma once

#include "platform/core/Subscription.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class AppEvent;

// Asks once the user has used the app for forty minutes, summed over runs, whether they
// want to rate it, and sends them to the store page when they agree. Only time while the
// app is active counts; it is saved in the global store on every stop.
class RankingSystem {
public:
    RankingSystem() = delete;

    static constexpr std::int64_t requiredDurationTime = 1000 * 60 * 40;
    static constexpr double intervalCountDown = 1000;
    static constexpr std::string_view id_whatch_duration = "id_whatch_duration";
    static constexpr std::string_view id_is_ranked = "id_is_ranked";
    static constexpr std::string_view id_dont_open_again = "id_dont_open_again";
    static constexpr std::string_view lang_yes = "yes";
    static constexpr std::string_view lang_later = "later";
    static constexpr std::string_view lang_do_you_whant_to_rank = "do_you_whant_to_rank";
    static constexpr std::string_view lang_dont_remind_me_again = "dont_remind_me_again";

    // The shell's listener for "APP_STARTS". Throws std::runtime_error naming the language
    // texts to add when the prompt's texts are missing.
    static void start(AppEvent* event = nullptr);

    static std::int64_t userWatchedDuration();
    static bool isCounting();
    // The answer to the question, by the chosen button's title.
    static void onButtonSelected(std::string const& buttonTitle);

private:
    static void startCounting();
    static void stopCounting();
    static void controllTime();
    static void showRankQuestion();
    static void resetDuration(bool restartCounting = true);
    static void userRanked();
    static void checkTexts();
};

}
