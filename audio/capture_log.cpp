/*
 * Defines lcCapture, the category the capture code logs its warnings under.
 */
#include "capture_log.h"

Q_LOGGING_CATEGORY(lcCapture, "quillory.capture")
