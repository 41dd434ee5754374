#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <memory>

namespace app {

// The base of every tool of the photo editor. A tool takes copies of the editor's state when
// it is built and changes the picture only by committing a new state to the history.
class EditorDefault : public rt::MovieClip {
public:
    EditorDefault();

    // Commits the tool's work, then closes; false when there is nothing it can commit yet
    // and it stays open. The base only closes.
    virtual bool saveAndClose();
    // Closes without committing.
    virtual void close();

    rt::Rectangle const& fullImageAreaRect() const { return m_fullImageAreaRect; }
    std::shared_ptr<rt::BitmapData> const& imageFullBitmapData() const { return m_imageFullBitmapData; }
    rt::Rectangle const& imageRect() const { return m_imageRect; }
    rt::Rectangle const& toolbarRect() const { return m_toolbarRect; }
    rt::Rectangle const& fullScreenAreaRect() const { return m_fullScreenAreaRect; }

protected:
    // Shows the preview again, lets go of the picture copy and leaves the display tree.
    void cleanUp();

    rt::Rectangle m_fullImageAreaRect;
    std::shared_ptr<rt::BitmapData> m_imageFullBitmapData;
    rt::Rectangle m_imageRect;
    rt::Rectangle m_toolbarRect;
    rt::Rectangle m_fullScreenAreaRect;
};

}
