// The QML-facing constructors of the states, rules and elements below the
// root, over the root's services, so that their folders never reach it.
#include "app_services.h"
#include "due_rules.h"
#include "edit_task_state.h"
#include "scrim_guard.h"
#include "task_rules.h"
#include "task_views_state.h"

namespace quillory::app {

EditTaskState::EditTaskState(QObject *parent)
    : EditTaskState(services().api(), services().i18n(), parent)
{
}

TaskViewsState::TaskViewsState(QObject *parent)
    : TaskViewsState(services().api(), services().i18n(), services().toasts(), parent)
{
}

DueRules::DueRules(QObject *parent)
    : DueRules(services().currentClock(), services().i18n(), parent)
{
}

TaskRules::TaskRules(QObject *parent)
    : TaskRules(services().i18n(), parent)
{
}

ScrimGuard::ScrimGuard(QObject *parent)
    : ScrimGuard(services().currentClock(), parent)
{
}

} // namespace quillory::app
