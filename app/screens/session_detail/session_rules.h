#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "session_detail_record.h"
#include <QStringList>

#include <optional>

namespace quillory::app {

// What the session page shows for one state of its detail: body, actions,
// menu, tabs, pull-to-refresh and the next load.
struct SessionView {
    enum class Body { Spinner, LoadError, Draft, Recording, Working, Failed, Done };

    Body body = Body::Spinner;
    bool ro = false; // false until a detail is loaded
    bool viewOnlyChip = false;
    QStringList menu; // the menu's values in order; empty: no menu button
    bool tabs = false;
    bool pull = false; // the body (for "DONE": the summary tab) has pull-to-refresh
    qint64 pollMs = 0; // the next load after a successful one; 0: none
    bool draftActions = false; // "record_live" and "upload_audio"
    bool liveActions = false; // "rec_continue_here" and "rec_finish_now"
    bool retry = false; // the failure's retry
    QString failureKey; // the banner of a failed session
    QString waitKey; // "wait_" + status
    bool audioExpired = false;
    std::optional<int> partial; // n of the partial-result warning
    bool retryMissing = false;
};

// The next load after a successful one: 4 s while recording, 5 s while the
// service works on the session, none for any other status.
qint64 pollDelay(SessionStatus::Status status);

// The view for a loaded detail, or for none (`loadFailed`: the first load failed).
SessionView sessionView(const SessionDetail *detail, bool loadFailed);

// The menu's values for a full-access user.
QStringList menuEntries(SessionStatus::Status status, bool hasSummary);

// n of "partial_<n>" (0 when the rest is not a whole number); none for any
// other error.
std::optional<int> partialCount(const QString &error);

// The banner key of a failed session's `error`.
QString failureKey(const QString &error);

// The muted part of the head line: source, speaker, duration, joined by " · ".
QString headLine(const SessionRecord &session);

// Where a recording continued on this computer begins: 1 + the largest `idx`
// and the largest `endSec` over every segment (also those without text;
// values that are not numbers are skipped), 0 and 0 without any.
struct ContinuePoint {
    int idx = 0;
    int sec = 0;
};
ContinuePoint continuePoint(const QJsonArray &segments);

} // namespace quillory::app
