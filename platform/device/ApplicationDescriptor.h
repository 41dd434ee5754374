#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>

namespace rt {

// The app's descriptor shipped as Data/application.xml: its text as the app reads it (the
// root element, no XML declaration) and the entries the runtime itself needs.
class ApplicationDescriptor {
public:
    // From UTF-8 (the text as given), UTF-16 or ISO-8859-1 bytes; text() is UTF-8.
    static Result<ApplicationDescriptor> parse(std::string_view bytes);
    static Result<ApplicationDescriptor> load(std::filesystem::path const& file);

    std::string const& text() const { return m_text; }
    std::string const& id() const { return m_id; }
    std::string const& name() const { return m_name; }
    std::string const& versionNumber() const { return m_versionNumber; }
    std::string const& publisherId() const { return m_publisherId; }

private:
    std::string m_text;
    std::string m_id;
    std::string m_name;
    std::string m_versionNumber;
    std::string m_publisherId;
};

}
