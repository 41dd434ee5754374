/*
 * Reads and writes whole files as text, passing the bytes through without conversion, and finds
 * paths in the application folder.
 */
#include "src/shell/contents/TextFile.h"

#include "src/host/AppContext.h"
#include "src/toolkit/FileManager.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"

namespace app {

std::string TextFile::load(std::filesystem::path const& file)
{
    auto bytes = rt::Files::read(file);
    if (!bytes) {
        rt::trace("TextFile: cannot read", file.string() + ":", bytes.error().message);
        return {};
    }
    std::string text(bytes.value().begin(), bytes.value().end());
    // These three bytes are the UTF-8 byte-order mark; left in, they would become part of the
    // first word or tag.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

std::string TextFile::save(std::filesystem::path const& file, std::string_view text)
{
    auto const* data = reinterpret_cast<std::uint8_t const*>(text.data());
    return FileManager::seveFile(file, { data, text.size() });
}

std::filesystem::path TextFile::inAppFolder(std::string_view relative)
{
    auto resolved = AppContext::current().roots().resolve(rt::FileRoot::Application, relative);
    // When the root cannot resolve the path, the caller gets the relative path as given.
    return resolved ? resolved.value() : std::filesystem::path(relative);
}

}
