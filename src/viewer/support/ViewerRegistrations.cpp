#include "src/viewer/support/ViewerRegistrations.h"

#include "src/viewer/photoEditor/EditorPencil.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoEdit.h"
#include "src/viewer/photoEditor/StampButton.h"
#include "src/viewer/photoEditor/StampList.h"

#include "platform/core/ClassRegistry.h"

namespace app {

void addViewerClasses(rt::ClassRegistry& registry)
{
    registry.add<PhotoEdit>(
        "photoEditor.PhotoEdit", [] { return std::static_pointer_cast<rt::Object>(PhotoEdit::create()); });
    registry.add<EditorToolbar>("photoEditor.EditorToolbar");
    registry.add<EditorPencil>("photoEditor.EditorPencil");
    registry.add<StampList>("photoEditor.StampList");
    registry.add<StampButton>("photoEditor.StampButton");
}

}
