#pragma once
// Demo transcripts and summaries of the stand-in service.

#include <QJsonArray>
#include <QJsonObject>

namespace quillory::fake {

struct SeedText {
    QJsonArray segments;
    QJsonObject summary;
};

SeedText productMeeting();
SeedText revenueReview();
SeedText ideaNote();

} // namespace quillory::fake
