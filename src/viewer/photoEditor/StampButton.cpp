#include "src/viewer/photoEditor/StampButton.h"

#include "src/shell/appManager/LightImage.h"
#include "src/toolkit/Obj.h"

namespace app {

StampButton::StampButton()
    : m_image(Obj::get<LightImage>("image_mc", this))
{
    // The button takes the tap, so its picture never reports one of its own.
    setMouseChildren(false);
    setButtonMode(true);
    if (m_image)
        m_image->setWatermark(false);
}

void StampButton::load(std::filesystem::path file)
{
    m_myFile = std::move(file);
    if (m_image)
        m_image->setUp(m_myFile.string(), { .loadInThisArea = true });
}

}
