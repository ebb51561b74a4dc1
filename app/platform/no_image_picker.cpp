// This desktop has no camera or photo-library picker: a phone build brings
// its own.
#include "image_picker.h"

namespace quillory::app {
namespace {

class NoImagePicker final : public ImagePicker {
public:
    QCoro::Task<PickedImage> pickImage(ImageSource) override
    {
        co_return PickedImage{PickedImage::Outcome::Unavailable, {}};
    }
};

ImagePicker *&currentSlot()
{
    static ImagePicker *slot = nullptr;
    return slot;
}

} // namespace

ImagePicker &ImagePicker::current()
{
    if (ImagePicker *picker = currentSlot())
        return *picker;
    static NoImagePicker none;
    return none;
}

void ImagePicker::setCurrent(ImagePicker *picker)
{
    currentSlot() = picker;
}

} // namespace quillory::app
