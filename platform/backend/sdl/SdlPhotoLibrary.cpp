/*
 * Discards the picture and answers an add with an error, posted to the loop so that onDone does
 * not run inside addImage().
 */
#include "platform/backend/sdl/SdlPhotoLibrary.h"

namespace rt {

SdlPhotoLibrary::SdlPhotoLibrary(EventLoop& loop, FolderMediaPicker& picker)
    : m_loop(loop)
    , m_picker(picker)
{
}

Subscription SdlPhotoLibrary::addImage(std::vector<std::uint8_t>, std::function<void(Result<void>)> onDone)
{
    return m_loop.post([onDone = std::move(onDone)] {
        onDone(fail(std::string("The desktop has no photo library to add pictures to")));
    });
}

}
