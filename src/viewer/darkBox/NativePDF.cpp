/*
 * Looks up the optional reader extension and keeps the result in state held by the current
 * AppContext. setUp() does the lookup, isSupports() triggers it when needed, and openPDFReader()
 * uses the instance it left behind.
 */
#include "src/viewer/darkBox/NativePDF.h"

#include "src/host/AppContext.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"

#include <stdexcept>

namespace app {

namespace {

    struct State {
        int supports = -1;
        std::shared_ptr<NativePDFReader> pdfReaderInstant;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

}

int NativePDF::PDFReaderSupports() { return state().supports; }

void NativePDF::setUp()
{
    auto& current = state();
    // A failed lookup leaves 0 rather than -1, so it is remembered too and not repeated.
    if (current.supports != -1)
        return;
    // The cast gives null both when nothing was created and when the object is of another type;
    // either counts as absent.
    current.pdfReaderInstant = std::dynamic_pointer_cast<NativePDFReader>(
        rt::ClassRegistry::shared().create(NativePDFReader::className));
    current.supports = current.pdfReaderInstant ? 1 : 0;
    if (!current.pdfReaderInstant)
        rt::trace("NativePDF: the native PDF reader extension is not here");
}

bool NativePDF::isSupports()
{
    setUp();
    return state().supports == 1;
}

void NativePDF::openPDFReader(std::filesystem::path const& pdfFile)
{
    // No lookup happens here: without an earlier setUp() or isSupports() the reader is null and
    // the call throws.
    auto const& reader = state().pdfReaderInstant;
    if (!reader)
        throw std::logic_error("PDF reader is not supporting");
    if (reader->hasPDFApplication(pdfFile))
        return;
    auto& opener = AppContext::current().device().urlOpener();
    (void)opener.open(std::string("market://details?id=") + readerAppId);
    (void)opener.open(std::string("https://play.google.com/store/apps/details?id=") + readerAppId);
}

}
