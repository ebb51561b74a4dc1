#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QHttpMultiPart;

namespace quillory::app {

// A multipart/form-data body: text fields in the order added, then file
// parts read from disk as the request goes out (never whole in memory).
class MultipartForm {
public:
    MultipartForm();
    ~MultipartForm();
    MultipartForm(MultipartForm &&) noexcept;

    MultipartForm &field(const QString &name, const QString &value);
    // Throws std::runtime_error when the file cannot be opened.
    MultipartForm &file(const QString &name, const QString &fileName, const QString &mediaType, const QString &path);

    // Hands the body over; the form is empty afterwards.
    QHttpMultiPart *take();

    // A name for a Content-Disposition parameter: '"', CR and LF escaped as
    // %22, %0D and %0A so that it cannot end the header.
    static QByteArray quoted(const QString &value);

private:
    std::unique_ptr<QHttpMultiPart> m_multipart;
};

} // namespace quillory::app
