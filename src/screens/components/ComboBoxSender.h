#pragma once

#include "src/screens/components/ComboManager.h"

#include "platform/core/Subscription.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class PopMenuEvent;
class TitleText;

// An option-list field: runs the loader named by its instance name, shows the title of the
// chosen entry in `title_mc`, writes the entry's id into the form store, and opens the whole
// list in the selector on a tap. Its first answer restores the draft's earlier choice; later
// answers take the first entry. Leaving the display tree cancels its request and its repeat;
// coming back makes a cut-off request again.
class ComboBoxSender : public ComboManager {
public:
    ComboBoxSender();
    ~ComboBoxSender() override;

    // Cancels the current request and repeat and loads the list again; its answer takes the
    // list's first entry.
    void reload();

    std::shared_ptr<TitleText> const& title() const { return m_title; }
    // Whether a tap opens the selector.
    bool offersList() const { return m_inUse != nullptr; }
    // From a load until its answer is handled.
    bool waitsForList() const { return m_waiting; }

protected:
    void placed() override;
    void Server_Result(RestZorvEvent& event) override;
    void Connectoin_Error(RestZorvEvent& event) override;
    void Server_Error(RestZorvEvent& event) override;

private:
    void load();
    std::string lowerName() const;
    std::optional<std::size_t> defaultEntry(std::vector<std::shared_ptr<PopButtonData>> const& entries) const;
    void choose(std::string const& title, rt::Value const& id);
    void openSelector();
    void picked(PopMenuEvent& answer);
    // A field that has no choice to offer counts as empty.
    void markWithoutChoice();

    std::shared_ptr<TitleText> m_title;
    bool m_firstAnswer = true;
    bool m_chosen = false;
    bool m_leftStage = false;
    bool m_waiting = false;
    OptionList m_inUseList;
    OptionList const* m_inUse = nullptr;
    rt::SubscriptionBag m_fieldListeners;
};

}
