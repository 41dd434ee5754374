#include "platform/device/ApplicationDescriptor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace rt {

namespace {

    std::string childText(const pugi::xml_node& root, const char* name)
    {
        return root.child(name).child_value();
    }

}

Result<ApplicationDescriptor> ApplicationDescriptor::parse(std::string_view xmlText)
{
    pugi::xml_document document;
    auto parsed
        = document.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default | pugi::parse_declaration);
    if (!parsed)
        return fail(std::string("The application descriptor is not well-formed XML: ") + parsed.description()
            + " at offset " + std::to_string(parsed.offset));
    auto root = document.document_element();
    if (std::string_view(root.name()) != "application")
        return fail(std::string("The application descriptor's root must be <application>, found <")
            + root.name() + ">");

    ApplicationDescriptor descriptor;
    descriptor.m_id = childText(root, "id");
    if (descriptor.m_id.empty())
        return fail(std::string("The application descriptor has no <id>; add the application id"));
    descriptor.m_name = childText(root, "name");
    descriptor.m_versionNumber = childText(root, "versionNumber");
    descriptor.m_publisherId = childText(root, "publisherID");

    // The text starts at the root element: the declaration and anything before the root go.
    auto rootStart = static_cast<std::size_t>(std::max<std::ptrdiff_t>(root.offset_debug(), 0));
    if (rootStart > 0 && xmlText[rootStart] != '<')
        --rootStart;
    descriptor.m_text = std::string(xmlText.substr(rootStart));
    while (!descriptor.m_text.empty() && std::isspace(static_cast<unsigned char>(descriptor.m_text.back())))
        descriptor.m_text.pop_back();
    return descriptor;
}

Result<ApplicationDescriptor> ApplicationDescriptor::load(const std::filesystem::path& file)
{
    std::ifstream input(file, std::ios::binary);
    if (!input)
        return fail(
            "Cannot read the application descriptor " + file.string() + "; it ships as Data/application.xml");
    std::ostringstream content;
    content << input.rdbuf();
    return parse(content.str());
}

}
