/*
 * Gives a tool its own copies of the editor's rectangles and picture when it is built, and one
 * shared way out: both saveAndClose() and close() end in cleanUp().
 */
#include "src/viewer/photoEditor/EditorDefault.h"

#include "src/toolkit/Obj.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

namespace app {

EditorDefault::EditorDefault()
    : m_fullImageAreaRect(PhotoEdit::mainRectangle())
    , m_imageRect(PhotoEdit::imageAreaRectangle())
    , m_fullScreenAreaRect(PhotoEdit::PageRectangle())
{
    // Without a picture the copy stays null, so tools have to check it.
    if (auto picture = PhotoEdit::getImage())
        m_imageFullBitmapData = picture->clone();
    auto strip = EditorToolbar::toolbarRectArea();
    // With a strip at y 0 of height 50 and an image area 600 high, the toolbar starts at 650.
    m_toolbarRect
        = { strip.x, strip.y + m_fullImageAreaRect.height + strip.height, strip.width, strip.height };
}

bool EditorDefault::saveAndClose()
{
    cleanUp();
    return true;
}

void EditorDefault::close() { cleanUp(); }

void EditorDefault::cleanUp()
{
    PhotoEdit::resetPhotoPrevew();
    m_imageFullBitmapData.reset();
    setVisible(false);
    Obj::remove(this);
}

}
