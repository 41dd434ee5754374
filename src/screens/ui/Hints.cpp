/*
 * Builds each dialog's text, buttons and closing time and passes them to PopMenu2. The callers'
 * handlers wait in one HintsState kept by the app context, so the answer callbacks capture nothing
 * and read the handler at the time of the answer. A newer dialog of the same kind replaces the
 * kept handler. Titles are compared by their language text to tell which button was pressed.
 */
#include "src/screens/ui/Hints.h"

#include "src/host/AppContext.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/Contents.h"

namespace app::ui {

namespace {

    struct HintsState {
        std::function<void()> onDone;
        PopAnswerHandler onClosed;
        std::function<void(std::string const&)> onSearchButton;
        std::function<void(PopMenuEvent&)> onButtonSelected;
        std::shared_ptr<rt::DisplayObject> preLoader;
    };

    HintsState& state() { return AppContext::current().facadeState<HintsState>(); }

}

// With no language loaded this gives an empty string for any key.
std::string Hints::text(std::string const& key)
{
    auto* language = Contents::lang();
    return language ? language->t()[key] : std::string();
}

void Hints::show(std::string const& str, ShowOptions options)
{
    std::optional<std::vector<PopMenuEntry>> buttons;
    if (options.canselable)
        buttons = std::vector<PopMenuEntry> { text(id_back) };
    // A delyTime of -1 becomes 3000 ms; any other value goes to the pop-up as it is.
    double delay = options.delyTime == -1 ? noticeTimeMs : options.delyTime;
    PopMenu2::popUp("", std::nullopt, PopMenuContent(str, std::nullopt, std::move(buttons)), delay);
}

void Hints::noInternet() { show(text(id_no_internet)); }

void Hints::pleaseWait(PopAnswerHandler onClosed)
{
    std::optional<std::vector<PopMenuEntry>> buttons;
    double closeAfter = 0;
    if (onClosed)
        buttons = std::vector<PopMenuEntry> { text(id_back) };
    else
        closeAfter = waitTimeMs;
    // The button test above has to come before this move, after which onClosed can no longer be
    // relied on.
    state().onClosed = std::move(onClosed);
    PopMenu2::popUp("", std::nullopt,
        PopMenuContent(text(id_please_wait), std::nullopt, std::move(buttons), state().preLoader), closeAfter,
        [](PopMenuEvent& answer) {
            // A copy: the handler may open the next dialog, which replaces the kept one.
            if (auto handler = state().onClosed)
                handler(answer);
        });
}

void Hints::ask(std::string const& title, std::string const& question, std::function<void()> onDone,
    std::shared_ptr<rt::DisplayObject> innerDisplayObject)
{
    state().onDone = std::move(onDone);
    auto button = [](std::string title) {
        return std::make_shared<PopButtonData>(std::move(title), PopButtonOptions { .singleLine = true });
    };
    std::vector<PopMenuEntry> buttons { button(text(id_yes)), button(text(id_no)) };
    PopMenu2::popUp(title, std::nullopt,
        PopMenuContent(question, std::nullopt, std::move(buttons), std::move(innerDisplayObject)), 0,
        [](PopMenuEvent& answer) {
            // A title other than yes ends the question without calling onDone.
            if (answer.buttonTitle != text(id_yes))
                return;
            // The copy keeps the function alive if it asks the next question, which overwrites the
            // kept one.
            if (auto handler = state().onDone)
                handler();
        });
}

void Hints::selector(std::string const& title, std::string const& message,
    std::vector<PopMenuEntry> buttonsList, std::function<void(PopMenuEvent&)> onButtonSelected,
    SelectorOptions options)
{
    auto& kept = state();
    kept.onSearchButton = std::move(options.onSearchButton);
    kept.onButtonSelected = std::move(onButtonSelected);
    // With a search handler and two items the entries are search, back, an empty one, then the two
    // items; without the handler the list starts at back.
    std::vector<PopMenuEntry> entries;
    if (kept.onSearchButton)
        entries.emplace_back(text(id_search));
    entries.emplace_back(text(id_back));
    entries.emplace_back("");
    std::string shown = buttonsList.empty() ? text(id_no_matches_found) + "\n" + message : message;
    entries.insert(entries.end(), std::make_move_iterator(buttonsList.begin()),
        std::make_move_iterator(buttonsList.end()));
    std::optional<PopMenuFields> fields;
    if (kept.onSearchButton) {
        fields.emplace();
        // The field carries the same text as the search button, and the answer looks the typed
        // value up under that name.
        fields->addField(text(id_search));
    }
    std::vector<unsigned> frames { options.defButtonFrame, options.defButtonFrame, options.itemFrame };
    PopMenu2::popUp(title, std::nullopt,
        PopMenuContent(std::move(shown), std::move(fields), std::move(entries), nullptr, std::move(frames)),
        0, [](PopMenuEvent& answer) {
            auto& current = state();
            if (answer.buttonTitle == text(id_back))
                return;
            if (answer.buttonTitle == text(id_search)) {
                auto const* value = answer.field.find(text(id_search));
                // A missing or null value is passed on as an empty string.
                std::string typed = value && !value->isNullish() ? value->toText() : std::string();
                if (auto onSearch = current.onSearchButton)
                    onSearch(typed);
            } else if (auto chosen = current.onButtonSelected) {
                chosen(answer);
            }
        });
}

void Hints::hide() { PopMenu2::close(); }

bool Hints::isOpen() { return PopMenu2::isOpen(); }

void Hints::setPreLoader(std::shared_ptr<rt::DisplayObject> preLoaderMC)
{
    // pleaseWait reads this when it builds a dialog, so a change applies from the next wait on.
    state().preLoader = std::move(preLoaderMC);
}

}
