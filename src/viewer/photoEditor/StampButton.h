#pragma once

#include "platform/display/MovieClip.h"

#include <filesystem>
#include <memory>

namespace app {

class LightImage;

// A button of the stamp strip: shows its stamp file fitted into its drawn picture part.
class StampButton : public rt::MovieClip {
public:
    StampButton();

    void load(std::filesystem::path file);
    std::filesystem::path const& myFile() const { return m_myFile; }

private:
    std::shared_ptr<LightImage> m_image;
    std::filesystem::path m_myFile;
};

}
