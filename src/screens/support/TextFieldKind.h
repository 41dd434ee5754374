#pragma once

#include "src/screens/components/ComponentManager.h"

#include "platform/core/Subscription.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

class TextBox;

struct TextKindOptions {
    // The soft keyboard: "default", "number" or "email".
    std::string keyboard { "default" };
    std::string_view checkType {};
    enum class Written { Text, Number } written = Written::Text;
    // Price mode: grouped digits shown, bare digits reported, no Persian shaping.
    bool price = false;
    // A stored 0 shows as an empty box.
    bool zeroShowsEmpty = false;
    // The input is always hidden, whatever the drawing says.
    bool hidden = false;
};

// What the seven text kinds of the form share: a TextBox on the clip's `valueText`, built
// from the stored value when the field is placed, every report of it written under the
// field's name with the kind's check type and conversion.
class TextFieldKind : public ComponentManager {
public:
    explicit TextFieldKind(TextKindOptions options);
    ~TextFieldKind() override;

    std::shared_ptr<TextBox> const& textBox() const { return m_box; }

protected:
    void placed() override;
    // Empties the box, which reports the empty text.
    void resetBox();

private:
    std::string initialText() const;
    rt::Value valueOf(std::string const& text) const;
    void write(std::string const& text);

    TextKindOptions m_options;
    std::shared_ptr<TextBox> m_box;
    rt::Subscription m_reports;
};

}
