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

} // namespace

std::unique_ptr<ImagePicker> ImagePicker::createDefault()
{
    return std::make_unique<NoImagePicker>();
}

} // namespace quillory::app
