#pragma once

#include <QLoggingCategory>

// The tasks area's log: requests that failed where the user sees a fallback.
Q_DECLARE_LOGGING_CATEGORY(lcTasks)
