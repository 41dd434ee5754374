#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A text table by key. Each stored key also adds a declaration line to a developer listing,
// which saveForCompiler writes out on runs that were given a file for it.
class SmartObject {
public:
    // None for a key the table does not hold.
    std::optional<std::string> find(std::string_view key) const;
    std::string operator[](std::string_view key) const { return find(key).value_or(""); }
    bool has(std::string_view key) const { return m_texts.contains(key); }
    std::size_t size() const { return m_texts.size(); }

    void saveValue(std::string key, std::string text);
    void clear();

    // The developer listing: one line per stored key, its parentheses removed.
    std::string const& listing() const { return m_listing; }
    void setCompilerFile(std::filesystem::path file) { m_compilerFile = std::move(file); }
    // Writes the listing to the given file; without one, nothing is written.
    void saveForCompiler() const;

private:
    std::map<std::string, std::string, std::less<>> m_texts;
    std::string m_listing;
    std::filesystem::path m_compilerFile;
};

}
