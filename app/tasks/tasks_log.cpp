/*
 * Defines the tasks area's logging category, named quillory.tasks.
 */
#include "tasks_log.h"

Q_LOGGING_CATEGORY(lcTasks, "quillory.tasks")
