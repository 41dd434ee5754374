/*
 * Enters the photo editor, dark box and video player classes in a class registry under dotted text
 * names, by which they can then be looked up. Most are registered by type alone; PhotoEdit,
 * DarkBox and myVideoPlayer supply their own create functions.
 */
#include "src/viewer/support/ViewerRegistrations.h"

#include "src/viewer/darkBox/BinaryFile.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/FlatImage.h"
#include "src/viewer/darkBox/PanoramaImage.h"
#include "src/viewer/darkBox/SphereImage.h"
#include "src/viewer/darkBox/VideoImage.h"
#include "src/viewer/photoEditor/EditorPencil.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoEdit.h"
#include "src/viewer/photoEditor/StampButton.h"
#include "src/viewer/photoEditor/StampList.h"
#include "src/viewer/videoPlayer/myVideoPlayer.h"

#include "platform/core/ClassRegistry.h"

namespace app {

void addViewerClasses(rt::ClassRegistry& registry)
{
    // The lambda turns the result of PhotoEdit::create into the rt::Object pointer handed to the
    // registry.
    registry.add<PhotoEdit>(
        "photoEditor.PhotoEdit", [] { return std::static_pointer_cast<rt::Object>(PhotoEdit::create()); });
    registry.add<EditorToolbar>("photoEditor.EditorToolbar");
    registry.add<EditorPencil>("photoEditor.EditorPencil");
    registry.add<StampList>("photoEditor.StampList");
    registry.add<StampButton>("photoEditor.StampButton");
    registry.add<DarkBox>("darkBox.DarkBox", &DarkBox::create);
    registry.add<FlatImage>("darkBox.FlatImage");
    registry.add<PanoramaImage>("darkBox.PanoramaImage");
    registry.add<SphereImage>("darkBox.SphereImage");
    registry.add<BinaryFile>("darkBox.BinaryFile");
    registry.add<VideoImage>("darkBox.VideoImage");
    // create also records the new player as the current one, which playeMyVideo and the stream
    // callbacks rely on to find it.
    registry.add<myVideoPlayer>("videoPlayer.myVideoPlayer", &myVideoPlayer::create);
}

}
