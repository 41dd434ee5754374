#pragma once

#include "platform/core/Result.h"
#include "platform/display/BitmapData.h"

#include <filesystem>
#include <memory>

namespace poppler {
class document;
}

namespace rt {

// A PDF document drawn page by page with poppler, for where no web engine shows PDF. Only a
// file that starts with "%PDF-" is read; a locked (password) document is refused.
class PdfDocument {
public:
    static constexpr int maxPages = 50;

    static Result<std::unique_ptr<PdfDocument>> open(std::filesystem::path const& file);
    ~PdfDocument();
    PdfDocument(PdfDocument const&) = delete;
    PdfDocument& operator=(PdfDocument const&) = delete;

    int pageCount() const;
    // The page drawn on white at the given width in pixels (its height keeps the page's
    // proportions); null for a page that does not draw or a size past the bitmap's limits.
    std::shared_ptr<BitmapData> drawPage(int index, int widthPixels) const;

    static bool startsLikePdf(std::filesystem::path const& file);

private:
    explicit PdfDocument(std::unique_ptr<poppler::document>);
    std::unique_ptr<poppler::document> m_document;
};

}
