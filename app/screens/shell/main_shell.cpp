#include "main_shell.h"

#include "app_services.h"
#include "files_intent.h"
#include "push.h"

namespace quillory::app {

namespace {
std::function<void()> defaultRegistrar()
{
    // Started, not awaited; does nothing unless push messaging was set up at
    // start, which only a phone build does.
    return [] { services().push().registerLater(); };
}

std::function<void()> &pushRegistrar()
{
    static std::function<void()> registrar = defaultRegistrar();
    return registrar;
}
} // namespace

MainShellState::MainShellState(QObject *parent)
    : QObject(parent)
{
    // Connected before the tabs exist, so the shell hears a request before
    // the files tab clears it.
    m_intentConnection
        = connect(&services().filesIntent(), &FilesIntent::changed, this, &MainShellState::onFilesIntent);
}

MainShellState::~MainShellState()
{
    disconnect(m_intentConnection);
}

int MainShellState::counter(int index) const
{
    return index >= 0 && index < Settings ? m_counters[index] : -1;
}

QStringList MainShellState::labelKeys() const
{
    return {QStringLiteral("nav_dashboard"), QStringLiteral("nav_events"), QStringLiteral("nav_tasks"),
        QStringLiteral("nav_files"), QStringLiteral("nav_settings")};
}

void MainShellState::go(int index)
{
    if (index < 0 || index >= TabCount)
        return;
    if (index < Settings) {
        ++m_counters[index];
        emit countersChanged();
    }
    select(index);
}

void MainShellState::shown()
{
    if (m_shown)
        return;
    m_shown = true;
    if (auto &registrar = pushRegistrar())
        registrar();
}

void MainShellState::setPushRegistrar(std::function<void()> registrar)
{
    pushRegistrar() = registrar ? std::move(registrar) : defaultRegistrar();
}

void MainShellState::onFilesIntent()
{
    // The files tab reads and clears the request itself; the shell only
    // brings it to the front, without a reload of its own.
    if (services().filesIntent().pending())
        select(Files);
}

void MainShellState::select(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit currentIndexChanged();
}

} // namespace quillory::app
