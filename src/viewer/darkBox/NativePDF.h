#pragma once

#include "platform/core/Object.h"

#include <filesystem>
#include <memory>

namespace app {

// What the optional native PDF-reader extension offers, looked up by its class name.
class NativePDFReader : public rt::Object {
public:
    static constexpr char const* className = "com.zorvane.extensions.PDFReader";
    virtual bool hasPDFApplication(std::filesystem::path const& pdfFile) = 0;
};

// The class-level door to the native PDF reader: tried once per run.
class NativePDF {
public:
    static constexpr char const* readerAppId = "com.adobe.reader";

    NativePDF() = delete;

    static bool isSupports();
    static void setUp();
    // Throws std::logic_error without the extension.
    static void openPDFReader(std::filesystem::path const& pdfFile);
    // -1 not yet tried, 0 absent, 1 present.
    static int PDFReaderSupports();
};

}
