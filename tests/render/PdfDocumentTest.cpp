/*
 * Checks that a PDF opens and its pages draw at a chosen width, and that other input is refused.
 * The sample files are made in a temporary folder first, so the tests need no stored document.
 */
#include "platform/render/PdfDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/media/DocumentMaker.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt {
namespace {

    TEST(PdfDocument, drawsEachPageOnWhiteAtTheWidthAsked)
    {
        test::TemporaryFolder folder;
        ASSERT_FALSE(media::writeDocument(folder / "plan.pdf", 3, 0xC62828));
        auto document = PdfDocument::open(folder / "plan.pdf");
        ASSERT_TRUE(document) << document.error();
        EXPECT_EQ(document.value()->pageCount(), 3);

        auto page = document.value()->drawPage(0, 210);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width(), 210);
        EXPECT_NEAR(page->height(), 297, 1) << "A5 keeps its proportions";
        EXPECT_EQ(page->pixel32(150, 20), 0xFFC62828u) << "the band";
        EXPECT_EQ(page->pixel32(5, 290), 0xFFFFFFFFu) << "the paper";
        // Page indexes start at 0, so 3 is one past the last of the three pages.
        EXPECT_FALSE(document.value()->drawPage(3, 210));
        EXPECT_FALSE(document.value()->drawPage(0, 0));
    }

    TEST(PdfDocument, onlyFilesThatAreReadablePdfDocumentsOpen)
    {
        test::TemporaryFolder folder;
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before open reads them.
        std::ofstream(folder / "script.pdf") << "#!/bin/sh\n";
        std::ofstream(folder / "broken.pdf") << "%PDF-1.4\nnothing else";
        std::ofstream(folder / "empty.pdf");
        for (auto name : { "script.pdf", "broken.pdf", "empty.pdf", "missing.pdf", "" })
            EXPECT_FALSE(PdfDocument::open(folder / name)) << name;
    }

}
}
