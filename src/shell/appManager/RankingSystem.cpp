/*
 * Adds up active time and asks for a rating when the total reaches the threshold. An interval adds
 * to the total, deactivation saves and pauses it, and activation resumes it. The answer either
 * resets the total or stores a flag that keeps counting off. The static methods share their
 * progress through the RankingState of the current app context.
 */
#include "src/shell/appManager/RankingSystem.h"

#include "src/host/AppContext.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/contents/Contents.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/dataManager/GlobalStorage.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Trace.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceServices.h"

#include <stdexcept>

namespace app {

namespace {

    struct RankingState {
        std::int64_t userWatchedDuration = 0;
        // An active subscription here means that counting is on; assigning an empty one ends it.
        rt::Subscription intervalId;
        rt::Subscription deactivation;
        rt::Subscription activation;
    };

    RankingState& state() { return AppContext::current().facadeState<RankingState>(); }

    rt::AppLifecycle& lifecycle() { return AppContext::current().device().lifecycle(); }

    // A missing language and a missing key both give nullopt, so callers need a single test.
    std::optional<std::string> text(std::string_view key)
    {
        auto language = Contents::lang();
        return language ? language->t().find(key) : std::nullopt;
    }

    bool storedTrue(std::string_view key) { return GlobalStorage::load(key).toBoolean(); }

    void save(std::string_view key, rt::Value value)
    {
        // A failed save is only traced; the total in memory stays in use for this run.
        if (auto saved = GlobalStorage::save(key, std::move(value)); !saved)
            rt::trace("RankingSystem: cannot save", std::string(key), saved.error().message);
    }

}

void RankingSystem::start(AppEvent*)
{
    auto stored = GlobalStorage::load(id_whatch_duration);
    // A stored value that is not a number starts the total at 0.
    state().userWatchedDuration = stored.isNumber() ? std::int64_t(stored.toNumber()) : 0;
    startCounting();
    checkTexts();
}

void RankingSystem::checkTexts()
{
    // Checked at the start because showRankQuestion falls back to empty strings, which would show
    // a prompt without words much later.
    if (!text(lang_yes))
        throw std::runtime_error(std::string("Add the main languages tags to the language.xml\n")
            + "\t<yes>\n\t\t<fa>بله</fa>\n\t</yes>");
    if (!text(lang_do_you_whant_to_rank) || !text(lang_dont_remind_me_again) || !text(lang_later))
        throw std::runtime_error(std::string("Add the RankinhSystem languages tags to the language.xml\n")
            + "\t<do_you_whant_to_rank>\n\t\t<fa>برای کمک به بهبود، آیا به نرم افزار امتیاز می "
              "دهی؟</fa>\n\t</do_you_whant_to_rank>"
            + "\n\t<dont_remind_me_again>\n\t\t<fa>یاداوری نکن</fa>\n\t</dont_remind_me_again>"
            + "\n\t<later>\n\t\t<fa>بعداً</fa>\n\t</later>");
}

std::int64_t RankingSystem::userWatchedDuration() { return state().userWatchedDuration; }

bool RankingSystem::isCounting() { return state().intervalId.isActive(); }

void RankingSystem::startCounting()
{
    auto& kept = state();
    // Cleared before the flags are tested, so once a flag is set, later activations no longer come
    // here.
    kept.activation = {};
    if (storedTrue(id_is_ranked) || storedTrue(id_dont_open_again))
        return;
    kept.deactivation = lifecycle().onDeactivate([] { stopCounting(); });
    kept.intervalId = AppContext::current().loop().setInterval(intervalCountDown, [] { controllTime(); });
}

void RankingSystem::stopCounting()
{
    auto& kept = state();
    // Stored as a double, which holds whole milliseconds exactly up to 2^53.
    save(id_whatch_duration, rt::Value(double(kept.userWatchedDuration)));
    kept.deactivation = {};
    // Pausing leaves only the activation listener, which brings the count back.
    kept.activation = lifecycle().onActivate([] { startCounting(); });
    kept.intervalId = {};
}

void RankingSystem::controllTime()
{
    auto& kept = state();
    // Adds the nominal 1000 ms per tick, not measured time. From 0, the threshold of 2,400,000 ms
    // is reached on tick 2400.
    kept.userWatchedDuration += std::int64_t(intervalCountDown);
    if (kept.userWatchedDuration >= requiredDurationTime)
        showRankQuestion();
}

void RankingSystem::showRankQuestion()
{
    // Must come first: the total stays over the threshold, so a running interval would open
    // another question on the next tick.
    stopCounting();
    auto button = [](std::string_view key, unsigned frame) -> PopMenuEntry {
        return std::make_shared<PopButtonData>(
            text(key).value_or(""), PopButtonOptions { .buttonFrame = frame, .singleLine = frame != 0 });
    };
    // Answers are matched by title, so every entry titled with the yes text leads to the same
    // result whatever its frame.
    std::vector<PopMenuEntry> buttons { button(lang_yes, 0), button(lang_yes, 0), button(lang_yes, 0),
        button(lang_yes, 1), button(lang_later, 1), button(lang_yes, 0), button(lang_yes, 0),
        button(lang_yes, 0), button(lang_dont_remind_me_again, 1) };
    PopMenu1::popUp(text(lang_do_you_whant_to_rank).value_or(""), PopMenuTypes::DEFAULT(),
        PopMenuContent(" ", std::nullopt, std::move(buttons)), 0,
        [](PopMenuEvent& answer) { onButtonSelected(answer.buttonTitle); });
}

void RankingSystem::resetDuration(bool restartCounting)
{
    state().userWatchedDuration = 0;
    // The stored total is cleared as well, or the next run would begin from the old one.
    save(id_whatch_duration, rt::Value(0.0));
    if (restartCounting)
        startCounting();
}

void RankingSystem::userRanked() { save(id_is_ranked, rt::Value(true)); }

void RankingSystem::onButtonSelected(std::string const& buttonTitle)
{
    // A missing text is nullopt and equals no title, so such an answer falls through to the last
    // branch, which also takes "later".
    if (buttonTitle == text(lang_yes)) {
        resetDuration(false);
        // The first callback resets and restarts the count; the second stores the flag that
        // startCounting tests. The activation listener left by stopCounting can also resume
        // counting.
        DevicePrefrence::rankThisApp([] { resetDuration(); }, [] { userRanked(); });
    } else if (buttonTitle == text(lang_dont_remind_me_again)) {
        // The total is left as it is, since this flag makes startCounting return early.
        save(id_dont_open_again, rt::Value(true));
    } else {
        resetDuration();
    }
}

}
