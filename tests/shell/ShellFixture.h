#pragma once

#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/History.h"

#include "tests/support/AppContextFixture.h"

#include "platform/io/XmlReader.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace app::test {

inline rt::XmlElement element(std::string_view text) { return rt::XmlReader::parse(text).value(); }

// The runtime over a temporary app folder that holds a copy of the shipped data files; the
// shell's static state starts afresh for each test.
class ShellFixture : public AppContextFixture {
protected:
    ShellFixture()
    {
        std::filesystem::copy(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data", appData(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path appData() const { return folder(rt::FileRoot::Application) / "Data"; }
    void writeData(std::string const& name, std::string const& text) const
    {
        std::ofstream(appData() / name, std::ios::binary) << text;
    }
    void setUpContents(
        ContentsOptions options = { .multiLanguage = true, .autoConvert = false, .loadConfig = true })
    {
        Contents::setUp(std::move(options));
    }
};

}
