#pragma once

#include <filesystem>

namespace rt::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::filesystem::path operator/(std::filesystem::path const& relative) const { return m_path / relative; }

private:
    std::filesystem::path m_path;
};

}
