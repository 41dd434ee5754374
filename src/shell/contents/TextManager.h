#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/TextFormat.h"

#include <map>
#include <memory>

namespace rt {
class TextField;
}

namespace app {

// The format each text field had when the language conversion first saw it, so every
// conversion starts from the drawn format and not from an earlier conversion. A field's entry
// goes when the field leaves the display tree.
class TextManager {
public:
    // A copy of the field's first-seen format.
    rt::TextFormat initialFormat(std::shared_ptr<rt::TextField> const& field);
    std::size_t size() const { return m_formats.size(); }

    // The field's whole-text format over its default format.
    static rt::TextFormat currentFormat(rt::TextField const& field);

private:
    struct Entry {
        rt::TextFormat format;
        rt::Subscription leaving;
    };
    std::map<rt::TextField const*, Entry> m_formats;
};

}
