#pragma once

#include "src/viewer/bitmaps/BitmapSphere.h"
#include "src/viewer/darkBox/PictureImage.h"

namespace app {

// An equirectangular picture stretched to 4 times the area's larger side by half that,
// mirrored, and shown as a sphere turned by the finger at the area's centre. The previous
// sphere is destroyed whenever the pane shows or hides.
class SphereImage : public PictureImage {
public:
    void show(std::string const& target = "") override;
    void hide() override;

    std::shared_ptr<BitmapSphere> const& sphere() const { return m_sphere; }

protected:
    void placePicture(std::shared_ptr<rt::BitmapData> const& picture) override;

private:
    void destroySphere();

    std::shared_ptr<BitmapSphere> m_sphere;
};

}
