/*
 * Opens a PDF with poppler and turns single pages into opaque bitmaps. Opening checks the first
 * bytes, the password lock and the page count, and gives out an object only when they all pass, so
 * drawing can count on an unlocked document with at least one page. Drawing derives a resolution
 * from the wanted width, lets poppler render the page and copies the rows into a bitmap of the
 * rendered size.
 */
#include "platform/render/PdfDocument.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace rt {

namespace {

    // poppler writes its own diagnostics to stderr unless told otherwise.
    void quietPoppler(std::string const&, void*) { }

}

bool PdfDocument::startsLikePdf(std::filesystem::path const& file)
{
    std::ifstream stream(file, std::ios::binary);
    char head[5] {};
    stream.read(head, sizeof head);
    // A file shorter than five bytes, or one that did not open, gives a smaller count and so is no
    // PDF.
    return stream.gcount() == 5 && std::memcmp(head, "%PDF-", 5) == 0;
}

Result<std::unique_ptr<PdfDocument>> PdfDocument::open(std::filesystem::path const& file)
{
    // With the error code a path that cannot be looked up counts as no regular file instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || !startsLikePdf(file))
        return fail(std::string("The file is not a PDF document"));
    poppler::set_debug_error_function(quietPoppler, nullptr);
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.string()));
    if (!document)
        return fail(std::string("The PDF document does not read"));
    if (document->is_locked())
        return fail(std::string("The PDF document is locked with a password"));
    if (document->pages() < 1)
        return fail(std::string("The PDF document has no pages"));
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(document)));
}

PdfDocument::PdfDocument(std::unique_ptr<poppler::document> document)
    : m_document(std::move(document))
{
}

// Defined here because the header only forward-declares poppler::document, and deleting it needs
// the whole type.
PdfDocument::~PdfDocument() = default;

// A document of 120 pages counts as 50, and drawPage then refuses index 50.
int PdfDocument::pageCount() const { return std::min(m_document->pages(), maxPages); }

std::shared_ptr<BitmapData> PdfDocument::drawPage(int index, int widthPixels) const
{
    if (index < 0 || index >= pageCount() || widthPixels < 1)
        return nullptr;
    std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page)
        return nullptr;
    auto points = page->page_rect(poppler::media_box);
    if (points.width() <= 0 || points.height() <= 0)
        return nullptr;
    // Page sizes are in points, 72 to the inch: a page 612 points wide wanted at 1224 pixels gives
    // 144 dpi, and its 792 points of height become 1584 pixels. That height is checked before
    // poppler renders anything.
    double dpi = widthPixels * 72.0 / points.width();
    if (points.height() * dpi / 72 > BitmapData::s_maxSide)
        return nullptr;
    poppler::page_renderer renderer;
    renderer.set_render_hints(
        poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_paper_color(0xFFFFFFFF);
    renderer.set_image_format(poppler::image::format_argb32);
    poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid() || image.width() < 1 || image.height() < 1)
        return nullptr;
    auto bitmap = BitmapData::create(image.width(), image.height(), { .transparent = false });
    if (!bitmap)
        return nullptr;
    auto& pixels = *bitmap.value();
    for (int y = 0; y < image.height(); ++y) {
        // The image's rows are found through bytes_per_row, as they may be padded, while the
        // bitmap's rows lie exactly one width apart.
        auto const* row
            = reinterpret_cast<std::uint32_t const*>(image.const_data() + y * image.bytes_per_row());
        // Opaque paper: every pixel is opaque, so premultiplied and straight agree.
        std::transform(row, row + image.width(), pixels.data() + static_cast<std::size_t>(y) * image.width(),
            [](std::uint32_t argb) { return argb | 0xFF000000u; });
    }
    pixels.touch();
    return bitmap.value();
}

}
