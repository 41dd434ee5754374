#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Object.h"
#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/TextFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Event;
class StageText;
class TextField;
}

namespace app {

struct FarsiInputOptions {
    std::string softKeyFormat { "default" };
    bool convertArabic { true };
    bool correctingArabicNumbers { true };
    // The field's initial text becomes a placeholder and the field starts empty.
    bool clearAfterClicked { false };
    // Shows the text through the overlay alone, without a display copy.
    bool justShowNativeText { false };
    bool editableNative { true };
    // Writes every change of the overlay into the field at once.
    bool controllStageChangesTo { true };
    std::string ReturnLable { "default" };
    // Called after the done key, with the field when it takes one.
    std::function<void(rt::TextField*)> onDoneFunction {};
};

// Wraps an editable field of the artwork in the native text-input overlay: the field itself
// is hidden and stays the model, a display copy shows its text shaped (or a lightened
// placeholder), and a tap opens the overlay on the field's screen rectangle. A commit writes
// the typed text back with ASCII digits, Arabic kaf and yeh and one CR per line break.
class FarsiInputCorrection : public rt::Object {
public:
    static constexpr char const* REMOVE_OLD_TEXT = "REMOVE_OLD_TEXT";
    static constexpr char const* FOCUS_IN = "FOCUS_ON";
    static constexpr char const* HIDE_OTEHER_TEXTS = "hideOtherTexts";

    // Wrappers created while it is on never shape their display copy.
    static bool preventConvertor;
    // Shape the display copy of any wrapper whose text is Persian.
    static bool detectArabic;

    static std::shared_ptr<FarsiInputCorrection> setUp(
        std::shared_ptr<rt::TextField> const& textField, FarsiInputOptions options = {});
    // Unloads the field's wrapper: the field hears that it left the display tree.
    static void clear(rt::TextField& textField);
    // The broadcast "hideOtherTexts" of all wrappers.
    static rt::EventDispatcher& hideAllTexts();

    FarsiInputCorrection(std::shared_ptr<rt::TextField> const& textField, FarsiInputOptions options);
    ~FarsiInputCorrection() override;

    void focuseOnStageText();
    void unLoad();
    bool isEditing() const { return m_editing; }
    rt::TextField* displayCopy() const { return m_newTextField.get(); }
    rt::StageText* stageText() const { return m_myStageText.get(); }

    static std::string visualString(std::string_view text);
    // Any line break the overlay gives (CR LF, LF CR, CR or LF) as one CR.
    static std::string storedLineBreaks(std::string_view text);
    // Line breaks for the overlay: every LF a CR, then every CR the pair LF CR.
    static std::string correctNativeNewLines(std::string_view text);
    // Each channel halfway to white.
    static std::uint32_t grayScale(std::uint32_t rgb);

private:
    void checkTheItemStage();
    void manageText();
    void createDisplayCopy(rt::TextFormat const& sampled);
    void createStageText(rt::TextFormat const& sampled);
    void listenToTheField();
    void changeTheDisplayedText();
    void changeTheStageText();
    void saveChanges();
    void onlyChangeTheCoreText();
    void manageInputPose();
    void traceTheKeyCode(unsigned keyCode);
    void dispatchOnDone();
    void listenForFieldChanges();
    std::string normalised(std::string_view typed) const;

    std::weak_ptr<rt::TextField> m_oldTextField;
    std::shared_ptr<rt::TextField> m_newTextField;
    std::shared_ptr<rt::StageText> m_myStageText;
    bool m_itsArabic;
    std::string m_keyFormat;
    std::string m_returnLable;
    bool m_editing { false };
    bool m_onlyNativeText;
    bool m_correctNums;
    bool m_clearInputText;
    bool m_editableNativeText;
    bool m_listenToChangesAllTheTime;
    std::function<void(rt::TextField*)> m_onDone;
    std::string m_inputLableText;
    std::uint32_t m_textColor { 0 };
    // The field's font size, in its own units.
    double m_fontSize { 12 };
    bool m_attachedOnce { false };
    rt::Subscription m_waitForStage;
    rt::Subscription m_fieldChanges;
    rt::Subscription m_focusOutTimeOutId;
    rt::SubscriptionBag m_attached;
};

}
