#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

namespace quillory::app {

enum class ImageSource { Camera, Gallery };

// The answer of ImagePicker::pickImage.
struct PickedImage {
    enum class Outcome { Picked, Cancelled, Unavailable };
    Outcome outcome = Outcome::Cancelled;
    // The local file of the photo, when picked.
    QString path;
};

// Takes a photo with the camera or chooses one from the photo library
// (phone builds). Never throws; completes once, when the picker closes.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<PickedImage> pickImage(ImageSource source) = 0;

    // The implementation of this desktop.
    static std::unique_ptr<ImagePicker> createDefault();
};

} // namespace quillory::app
