#pragma once

#include "src/shell/contents/SmartObject.h"
#include "src/shell/contents/TextManager.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/io/XmlElement.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class LocalStore;
class MovieClip;
class Stage;
class TextField;
}

namespace app {

// The interface texts of Data/language.xml in the current language (the table t), whether
// that language is written right to left and in Arabic script, and the user's saved choice.
// Given the stage, it also converts the display: every clip or text field added to the tree
// takes the frame of its language (movieclips) and the fonts of its language (fonts_switch).
class Language : public rt::EventDispatcher {
public:
    static constexpr std::string_view LANGUAGE_CHANGED = "LANGUAGE_CHANGED";
    static constexpr std::string_view IM_READY_EVENT = "IM_READY_EVENT";
    static constexpr std::string_view EVENT_TEXT_RESIZED = "EVENT_TEXT_RESIZED";
    static constexpr std::string_view storeName = "lastSavedLanguage";

    using Texts = SmartObject;

    Language();

    // Reads the file of the app's read-only folder and applies the saved or default language;
    // with a stage, converts the display from then on. Throws std::runtime_error when the file
    // is missing or malformed.
    void setUp(std::string_view fileName = "language.xml", rt::Stage* stage = nullptr);
    // Makes the language current, saves the choice and announces it.
    void changeLanguage(std::string const& languageId);
    bool hasThisLangID(std::string_view languageId) const;

    Texts const& t() const { return m_texts; }
    std::string const& id() const { return m_id; }
    bool isArabic() const { return m_isArabic; }
    bool rtl() const { return m_rtl; }
    rt::EventDispatcher& langDispatcher() { return *m_langDispatcher; }

    // Treats every clip and text field below the container as newly added.
    void manageAll(rt::DisplayObjectContainer& container);
    // Converts one clip or text field at once.
    void MangeItem(std::shared_ptr<rt::DisplayObject> const& item);
    std::size_t convertedCount() const { return m_converted.size(); }

private:
    void readTexts();
    bool flagOf(std::string_view attribute) const;
    void convertDisplay();
    void convertClip(std::shared_ptr<rt::MovieClip> const& clip);
    void convertField(std::shared_ptr<rt::TextField> const& field);
    bool isConverted(rt::DisplayObject const& item) const;
    void dropConvertedOffStage();

    Texts m_texts;
    std::string m_id;
    bool m_isArabic = false;
    bool m_rtl = false;
    std::optional<rt::XmlElement> m_file;
    std::shared_ptr<rt::LocalStore> m_savedChoice;
    std::shared_ptr<rt::EventDispatcher> m_langDispatcher = std::make_shared<rt::EventDispatcher>();
    rt::Stage* m_stage = nullptr;
    std::vector<std::weak_ptr<rt::DisplayObject>> m_converted;
    TextManager m_textManager;
    rt::SubscriptionBag m_subscriptions;
};

}
