#pragma once

#include "src/shell/popForm/PopFieldInterface.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class FarsiInputCorrection;

struct PopFieldSetUp {
    std::string keyboard { "default" };
    // Always drawn and edited masked; its text is never shaped, cached or traced.
    bool masked = false;
    bool editable = true;
    bool persian = true;
    // 0: a read-only field grows with its text.
    unsigned lines = 1;
    unsigned colorFrame = 1;
    unsigned directionFrame = 1;
    // 0: no limit.
    unsigned maxCharacters = 0;
    std::optional<std::vector<std::string>> cycleValues {};
    bool clearOnFirstFocus = false;
    bool radioMode = false;
    std::string returnLabel { "default" };
    std::function<void(rt::TextField*)> onTyped {};
};

// One labelled text box of a dialog (text, number, phone, password, a tap field or a list of
// fixed values cycled by taps). Parts: `back_mc` (its frames are colours), the label `tag_txt`
// inside the clip `tag_txt`, and the value's field `txt_txt`; one frame per writing direction.
class PopField : public PopFieldInterface {
public:
    static constexpr std::uint32_t borderColor = 0xD92C5C;

    PopField();
    ~PopField() override;

    void setUp(std::string tag, std::string defaultText, PopFieldSetUp options = {});

    std::string text() const;
    // Also tells the native input, which then shows the new text.
    void setText(std::string_view value);
    std::shared_ptr<rt::TextField> const& textField() const { return m_txt; }

    std::string title() const override { return m_tag; }
    rt::Value data() const override;
    void update(rt::Value const& value) override;

    void changeColor(unsigned frame);
    void colorChange(unsigned frame) { changeColor(frame); }
    bool enabled() const { return mouseChildren(); }
    void setEnabled(bool value);
    // The field's own flag, which the tap actions test.
    bool isEnabledFlag() const { return m_enabled; }
    void activateKeyBoard();
    // Steps to the next value; whether it stepped.
    bool switchRadioButton();

    bool phoneControl = false;

private:
    void placeLabel();
    void growBackground(double extra);
    void wrapEditable(PopFieldSetUp const& options, std::string const& keyboard);
    void showReadOnly(PopFieldSetUp const& options);
    void listenForFocusTap();

    std::shared_ptr<rt::MovieClip> m_back;
    std::shared_ptr<rt::TextField> m_tagField;
    std::shared_ptr<rt::TextField> m_txt;
    std::string m_tag;
    std::optional<std::vector<std::string>> m_cycleValues;
    bool m_radioMode = false;
    bool m_enabled = true;
    bool m_masked = false;
    std::shared_ptr<FarsiInputCorrection> m_input;
    rt::Subscription m_focusTap;
    rt::SubscriptionBag m_subscriptions;
};

}
