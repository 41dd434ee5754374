/*
 * Offers ready-made dialogs on top of PopMenu1: notices, waiting, yes/no questions and selection
 * lists. Each call stores its handlers in one HintsState of the current AppContext and opens a
 * pop-up whose callback looks them up again when the answer arrives. A later call of the same kind
 * therefore replaces the handlers of the earlier one. Answers are told apart by the button's
 * title, compared with the text of the matching key.
 */
#include "src/shell/popForm/Hints.h"

#include "src/host/AppContext.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/contents/Contents.h"

namespace app {

namespace {

    struct HintsState {
        HintsKeys keys;
        std::function<void()> onYes;
        std::function<void()> onNotYes;
        PopAnswerHandler onWaitClosed;
        std::function<void(std::string const&)> onSearch;
        std::function<void(PopMenuEvent&)> onSelected;
        std::function<void()> onBack;
        std::shared_ptr<rt::DisplayObject> preLoader;
    };

    HintsState& state() { return AppContext::current().facadeState<HintsState>(); }

}

HintsKeys& Hints::keys() { return state().keys; }

std::string Hints::text(std::string const& key)
{
    auto* language = Contents::lang();
    // Without a loaded language every text is empty.
    return language ? language->t()[key] : std::string();
}

bool Hints::isOpen() { return PopMenu1::isOpen(); }

void Hints::show(std::string const& message, HintsShowOptions options)
{
    // 1.
    std::optional<std::vector<PopMenuEntry>> buttons;
    // Without this option the notice is given no buttons of its own.
    if (options.cancelable)
        buttons = std::vector<PopMenuEntry> { text(keys().id_back) };
    // 2.
    double delay = options.delayMs == -1 ? noticeTimeMs : options.delayMs;
    // 3. No handler: a pending one of an earlier dialog is dropped.
    PopMenu1::popUp(options.title, std::nullopt,
        PopMenuContent(message, std::nullopt, std::move(buttons), options.clip), delay);
}

void Hints::noInternet() { show(text(keys().id_no_internet)); }

void Hints::hide() { PopMenu1::close(); }

void Hints::pleaseWait(PopAnswerHandler onClosed)
{
    std::optional<std::vector<PopMenuEntry>> buttons;
    double closeAfter = 0;
    // A caller that wants the answer gets a back button and a closing time of 0; otherwise there
    // is no button and the dialog gets waitTimeMs. The test has to come before onClosed is moved
    // into the state.
    if (onClosed)
        buttons = std::vector<PopMenuEntry> { text(keys().id_back) };
    else
        closeAfter = waitTimeMs;
    state().onWaitClosed = std::move(onClosed);
    PopMenu1::popUp("", std::nullopt,
        PopMenuContent(text(keys().id_please_wait), std::nullopt, std::move(buttons), state().preLoader),
        closeAfter, [](PopMenuEvent& answer) {
            // The handler is copied first, because it may call pleaseWait itself and so replace
            // the stored one while it runs.
            if (auto handler = state().onWaitClosed)
                handler(answer);
        });
}

void Hints::ask(std::string const& title, std::string const& question, std::function<void()> onYes,
    std::shared_ptr<rt::DisplayObject> object, std::function<void()> onNotYes)
{
    // 1.
    state().onYes = std::move(onYes);
    // Both handlers are overwritten even when empty, so nothing from an earlier question can
    // answer this one.
    state().onNotYes = std::move(onNotYes);
    // 2. The two share one row when they fit.
    auto button = [](std::string title) {
        return std::make_shared<PopButtonData>(std::move(title), PopButtonOptions { .singleLine = true });
    };
    std::vector<PopMenuEntry> buttons { button(text(keys().id_yes)), button(text(keys().id_no)) };
    // 3, 4.
    PopMenu1::popUp(title, std::nullopt,
        PopMenuContent(question, std::nullopt, std::move(buttons), std::move(object)), 0,
        [](PopMenuEvent& answer) {
            auto& kept = state();
            // Any title other than the yes text counts as not yes, so the two texts must differ.
            // The choice is copied, which lets the handler ask a further question.
            auto handler = answer.buttonTitle == text(kept.keys.id_yes) ? kept.onYes : kept.onNotYes;
            if (handler)
                handler();
        });
}

void Hints::selector(std::string const& title, std::string const& message, std::vector<PopMenuEntry> items,
    std::function<void(PopMenuEvent&)> onSelected, HintsSelectorOptions options)
{
    // 1.
    auto& kept = state();
    kept.onSelected = std::move(onSelected);
    kept.onSearch = std::move(options.onSearch);
    kept.onBack = std::move(options.onBack);
    // 2.
    std::string searchText = text(kept.keys.id_search);
    std::vector<PopMenuEntry> entries;
    // The list runs search (only with a search handler), back, an entry with an empty title, then
    // the items.
    if (kept.onSearch)
        entries.emplace_back(searchText);
    entries.emplace_back(text(kept.keys.id_back));
    entries.emplace_back("");
    // 3.
    std::string shown = items.empty() ? text(kept.keys.id_no_matches_found) + "\n" + message : message;
    entries.insert(
        entries.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    // 4.
    std::optional<PopMenuFields> fields;
    if (kept.onSearch) {
        fields.emplace();
        // The field bears the same text as the search button, and the callback finds the typed
        // value under that text.
        fields->addField(searchText);
    }
    // 5, 6.
    std::vector<unsigned> frames { options.defaultFrame, options.defaultFrame, options.itemFrame };
    PopMenu1::popUp(title, std::nullopt,
        PopMenuContent(std::move(shown), std::move(fields), std::move(entries), nullptr, std::move(frames)),
        0, [](PopMenuEvent& answer) {
            // 7. Copies: a handler may open the next selector, which replaces them.
            auto& current = state();
            // Back and search are recognised by title before onSelected is considered, so an item
            // with either title would never reach that handler.
            if (answer.buttonTitle == text(current.keys.id_back)) {
                if (auto onBack = current.onBack)
                    onBack();
            } else if (answer.buttonTitle == text(current.keys.id_search)) {
                auto const* value = answer.field.find(text(current.keys.id_search));
                // A missing or nullish field value is passed on as an empty search, not dropped.
                std::string typed = value && !value->isNullish() ? value->toText() : std::string();
                if (auto onSearch = current.onSearch)
                    onSearch(typed);
            } else if (auto chosen = current.onSelected) {
                chosen(answer);
            }
        });
}

void Hints::selector(std::string const& title, std::string const& message,
    std::vector<std::shared_ptr<PopButtonData>> const& items, std::function<void(PopMenuEvent&)> onSelected,
    HintsSelectorOptions options)
{
    // Each shared button becomes a menu entry, and the other overload does the rest.
    selector(title, message, std::vector<PopMenuEntry>(items.begin(), items.end()), std::move(onSelected),
        std::move(options));
}

// pleaseWait reads the clip when it is called, so it must be set before the waiting dialog opens.
void Hints::setPreLoader(std::shared_ptr<rt::DisplayObject> clip) { state().preLoader = std::move(clip); }

}
