/*
 * Stores texts under their keys and, alongside, grows a listing of variable declarations that can
 * be saved to a file.
 */
#include "src/shell/contents/SmartObject.h"

#include "src/shell/contents/TextFile.h"

#include "platform/core/Trace.h"

#include <algorithm>

namespace app {

std::optional<std::string> SmartObject::find(std::string_view key) const
{
    auto found = m_texts.find(key);
    if (found == m_texts.end())
        return std::nullopt;
    return found->second;
}

void SmartObject::saveValue(std::string key, std::string text)
{
    std::string name = key;
    // A key such as "title(2)" is listed as "var title2;", while the table keeps the key
    // unchanged.
    std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
    m_listing += "var " + name + ";\n";
    // Storing a key again replaces its text, yet the listing has gained another line. The key is
    // moved only here, after its name was copied.
    m_texts.insert_or_assign(std::move(key), std::move(text));
}

void SmartObject::clear()
{
    m_texts.clear();
    m_listing.clear();
}

void SmartObject::saveForCompiler() const
{
    if (m_compilerFile.empty())
        return;
    auto failure = TextFile::save(m_compilerFile, m_listing);
    if (!failure.empty())
        rt::trace("Language: the developer listing was not written: " + failure);
}

}
