/*
 * Builds a multipart/form-data body by appending QHttpPart objects to one owned QHttpMultiPart.
 * field adds a text part and file adds a part whose body device is a FileSlice over the whole
 * file. The slice is parented to the multipart, so it is freed with it. Calls chain because each
 * returns *this, and take hands the multipart to the caller. Nothing may be added after take,
 * since m_multipart is then null.
 */
#include "api_multipart.h"

#include "api_file_slice.h"

#include <QFileInfo>
#include <QHttpMultiPart>

#include <stdexcept>

namespace quillory::app {

MultipartForm::MultipartForm()
    : m_multipart(std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType))
{
}
MultipartForm::~MultipartForm() = default;
MultipartForm::MultipartForm(MultipartForm &&) noexcept = default;

QByteArray MultipartForm::quoted(const QString &value)
{
    // Escaping runs on the UTF-8 bytes, so every other character passes unchanged; e.g. a"b
    // becomes "a%22b" with the surrounding quotes added.
    QByteArray out = value.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

MultipartForm &MultipartForm::field(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(name));
    part.setBody(value.toUtf8());
    m_multipart->append(part);
    return *this;
}

MultipartForm &MultipartForm::file(
    const QString &name, const QString &fileName, const QString &mediaType, const QString &path)
{
    // The whole file as a slice, so that the form is sent once per attempt.
    auto *device = new FileSlice(path, 0, QFileInfo(path).size(), m_multipart.get());
    // A path that is not a regular file is refused even though its size was already read. On
    // failure the device is deleted at once and nothing is appended, so the form stays as it was.
    if (!QFileInfo(path).isFile() || !device->open(QIODevice::ReadOnly)) {
        delete device;
        throw std::runtime_error("cannot open the file to upload");
    }
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(name) + "; filename=" + quoted(fileName));
    part.setRawHeader("Content-Type", mediaType.toUtf8());
    part.setBodyDevice(device);
    m_multipart->append(part);
    return *this;
}

QHttpMultiPart *MultipartForm::take()
{
    return m_multipart.release();
}

} // namespace quillory::app
