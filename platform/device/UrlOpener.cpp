/*
 * Decides whether a URL or local file may leave the app and passes accepted ones to the backend's
 * launch. URLs go through check, which tests length, blanks, scheme, host and hidden characters in
 * turn and returns the first failure. Files go through checkLocalFile, which resolves links before
 * it compares folders, name and leading bytes. Both open methods trace a refusal or a failed
 * launch and return the error to the caller.
 */
#include "platform/device/UrlOpener.h"
#include "platform/core/Number.h"

#include "platform/core/Trace.h"
#include "platform/io/FileRoots.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace rt {

namespace {

    // Compared with the size of the string, so it counts bytes.
    constexpr std::size_t maximumLength = 8192;

    // Returns the part before the first colon in lower case, or an empty string when there is no
    // colon, nothing stands before it, or a character is not allowed in a scheme.
    std::string lowerScheme(std::string_view url)
    {
        auto colon = url.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return {};
        std::string scheme;
        for (char c : url.substr(0, colon)) {
            auto byte = static_cast<unsigned char>(c);
            if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.')
                return {};
            scheme += static_cast<char>(std::tolower(byte));
        }
        // A colon at position 0 was refused above, so there is a first character to test; a scheme
        // must start with a letter.
        return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string {};
    }

    std::string percentDecoded(std::string_view text)
    {
        std::string decoded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only a percent sign with two hex digits after it is decoded: "%41" gives 4 * 16 + 1
            // = 65, which is "A". An incomplete one such as "%4" at the end is copied unchanged.
            if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0
                && hexDigitValue(text[i + 2]) >= 0) {
                decoded.push_back(
                    static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
                // Skips the two digits; the loop itself steps over the percent sign.
                i += 2;
            } else {
                decoded.push_back(text[i]);
            }
        }
        return decoded;
    }

    // U+202A..U+202E (embeddings and overrides) and U+2066..U+2069 (isolates) in UTF-8: they
    // make a link read differently from where it leads.
    bool hasBidiControl(std::string_view text)
    {
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]),
                 c = static_cast<unsigned char>(text[i + 2]);
            // The lead bytes E2 80 and E2 81 select the two blocks, and the third byte picks the
            // range: U+202E is E2 80 AE and U+2066 is E2 81 A6.
            if (a == 0xE2 && ((b == 0x80 && c >= 0xAA && c <= 0xAE) || (b == 0x81 && c >= 0xA6 && c <= 0xA9)))
                return true;
        }
        return false;
    }

    // A mail link that asks the mail program to attach a file ("attach=", "attachment=").
    bool asksForAttachment(std::string_view decodedMailto)
    {
        // Visits each parameter name, first after the "?" and then after every "&". Names are
        // compared in lower case and by their beginning, so in "a@b?subject=x&Attach=f" the second
        // one matches.
        auto query = decodedMailto.find('?');
        while (query != std::string_view::npos) {
            auto name = decodedMailto.substr(query + 1);
            std::string lowered;
            for (char c : name.substr(0, name.find('=')))
                lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lowered.starts_with("attach"))
                return true;
            query = decodedMailto.find('&', query + 1);
        }
        return false;
    }

    std::string lowerExtension(std::filesystem::path const& file)
    {
        std::string extension = file.extension().string();
        std::ranges::transform(
            extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return extension;
    }

    bool isInside(std::filesystem::path const& file, std::filesystem::path const& folder)
    {
        std::error_code error;
        auto root = std::filesystem::canonical(folder, error);
        if (error)
            return false;
        // Compares whole path components, so "/data/docs2/a.pdf" is not inside "/data/docs". The
        // folder itself does not count either, since something must follow the root. The file path
        // has to be canonical already, because only the folder is resolved here.
        auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        return rootEnd == root.end() && fileAt != file.end();
    }

    std::string firstBytes(std::filesystem::path const& file, std::size_t count)
    {
        std::ifstream stream(file, std::ios::binary);
        std::string bytes(count, '\0');
        stream.read(bytes.data(), static_cast<std::streamsize>(count));
        // Cuts the buffer to what was really read: a shorter file gives fewer bytes, and one that
        // can't be opened gives none.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
        return bytes;
    }

    // Expects the extension in lower case and with its dot, as lowerExtension returns it.
    bool isVideoName(std::string const& extension)
    {
        static constexpr std::array<std::string_view, 13> names { ".mp4", ".m4v", ".mov", ".3gp", ".flv",
            ".f4v", ".mkv", ".webm", ".avi", ".mpg", ".mpeg", ".ts", ".ogv" };
        return std::ranges::find(names, extension) != names.end();
    }

    // The containers of the video names above, told by their first bytes.
    bool holdsVideoContainer(std::string const& head)
    {
        auto at = [&head](std::size_t offset, std::string_view bytes) {
            // The length is tested first, so a short file simply fails to match.
            return head.size() >= offset + bytes.size()
                && std::string_view(head).substr(offset, bytes.size()) == bytes;
        };
        // MP4 and QuickTime files start with a four-byte size, so their type name is looked for at
        // offset 4. The MPEG program stream mark begins with zero bytes and needs an explicit
        // length, as a plain literal would end at the first zero. A transport stream repeats 0x47
        // every 188 bytes, so two of them are required.
        return at(0, "FLV\x01") || at(4, "ftyp") || at(4, "moov") || at(4, "mdat") || at(4, "wide")
            || at(0, "\x1A\x45\xDF\xA3") || (at(0, "RIFF") && at(8, "AVI "))
            || at(0, std::string_view("\0\0\1\xBA", 4)) || at(0, "OggS")
            || (at(0, "\x47") && at(188, "\x47"));
    }

}

Result<std::filesystem::path> UrlOpener::checkLocalFile(std::filesystem::path const& file,
    std::vector<std::filesystem::path> const& allowedFolders, LocalFileKind kind)
{
    std::error_code error;
    // Resolving links first means that a link inside an allowed folder is judged by the place it
    // points to. A missing file fails here too.
    auto real = std::filesystem::canonical(file, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return fail("\"" + file.string() + "\" is no file");
    // With an empty folder list no file passes.
    if (std::ranges::none_of(allowedFolders, [&real](auto const& folder) { return isInside(real, folder); }))
        return fail("\"" + file.string() + "\" lies outside the folders whose files may be opened");
    auto extension = lowerExtension(real);
    // Must reach at least byte 188, where holdsVideoContainer looks for the second transport
    // stream mark.
    auto head = firstBytes(real, 192);
    if (kind == LocalFileKind::Pdf && (extension != ".pdf" || !head.starts_with("%PDF-")))
        return fail("\"" + file.string() + "\" is not a PDF document named .pdf");
    if (kind == LocalFileKind::Video && (!isVideoName(extension) || !holdsVideoContainer(head)))
        return fail("\"" + file.string() + "\" is not a video file with a video name");
    return real;
}

Result<void> UrlOpener::openLocalFile(std::filesystem::path const& file,
    std::vector<std::filesystem::path> const& allowedFolders, LocalFileKind kind)
{
    auto checked = checkLocalFile(file, allowedFolders, kind);
    if (!checked) {
        trace("File not opened:", checked.error());
        return fail(checked.error());
    }
    // Launches the resolved path that passed the checks, not the path the caller gave.
    auto launched = launch(FileRoots::toFileUrl(checked.value()));
    if (!launched)
        trace("File not opened:", launched.error());
    return launched;
}

std::vector<std::string> const& UrlOpener::allowedSchemes()
{
    // The refusal message in check spells out the same list, so the two must be changed together.
    static const std::vector<std::string> schemes { "http", "https", "tel", "mailto", "market" };
    return schemes;
}

Result<void> UrlOpener::check(std::string_view url)
{
    if (url.size() > maximumLength)
        return fail(std::string("The URL is longer than 8192 characters"));
    bool hasControl = std::ranges::any_of(url, [](char c) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and count as
        // control characters.
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (hasControl)
        return fail(std::string("The URL holds a blank or a control character; encode it first"));
    auto scheme = lowerScheme(url);
    if (scheme.empty())
        return fail("\"" + std::string(url) + "\" has no scheme");
    if (std::ranges::find(allowedSchemes(), scheme) == allowedSchemes().end())
        return fail("The scheme \"" + scheme
            + ":\" is not opened outside the app (allowed: http, https, tel, mailto, market)");
    // The scheme has the same length in the URL as in its lower-case copy, so this starts just
    // after the colon.
    auto rest = url.substr(scheme.size() + 1);
    if ((scheme == "http" || scheme == "https")
        && (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/'))
        return fail("\"" + std::string(url) + "\" names no host");
    if (rest.empty())
        return fail("\"" + std::string(url) + "\" is empty after its scheme");
    // The decoded copy serves only the checks; open launches the URL as it was given. It reveals
    // characters written as escapes, such as "%E2%80%AE" for U+202E.
    std::string decoded = percentDecoded(url);
    if (hasBidiControl(url) || hasBidiControl(decoded))
        return fail(std::string("The URL holds a bidirectional control character"));
    // Browsers commonly read a backslash in a web address as a slash, which can move the end of
    // the host.
    if ((scheme == "http" || scheme == "https") && url.find('\\') != std::string_view::npos)
        return fail(std::string("The web address holds a backslash; write it with \"/\" or encode it"));
    // Uses the decoded text, so "%61ttach=" is recognised as well.
    if (scheme == "mailto" && asksForAttachment(decoded))
        return fail(std::string("A mail link may not attach files"));
    return {};
}

Result<void> UrlOpener::open(std::string_view url)
{
    if (auto checked = check(url); !checked) {
        trace("URL not opened:", checked.error());
        return checked;
    }
    auto launched = launch(std::string(url));
    if (!launched)
        trace("URL not opened:", launched.error());
    return launched;
}

}
