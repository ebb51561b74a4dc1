// The new-event chain of the events tab: the voice sheet, the form, a reload,
// the saved event's page and a reload, each only while the tab is shown.
#include "events_screen_state.h"
#include "new_event_steps.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

using namespace quillory::app;

namespace {
// A step's answer arrives on the next turn of the event loop, as a sheet's would.
QCoro::Task<> nextTurn()
{
    // A 1 ms single-shot timer. Awaiting it resumes the coroutine from the event loop, so a step
    // never answers synchronously.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(1));
    co_await timer;
}

// Scripted answers; `closeAt` names the step during which the tab goes away.
struct ScriptedSteps : NewEventSteps {
    // nullopt stands for a closed voice sheet, and for `saved` a dismissed form. Either answer
    // ends the chain.
    std::optional<QVariantMap> choice;
    std::optional<QVariantMap> saved;
    QString closeAt;
    // A QPointer turns null once the state is deleted, so a pending deletion never touches a freed
    // object.
    QPointer<EventsScreenState> state;
    // Points at the test's m_log. makeState sets it before the chain starts.
    QStringList *log = nullptr;
    QVariant prefill;
    QString heard;
    QVariantMap opened;

    // Records the step, then, if the tab should go away here, deletes the state from the event
    // loop while the step is still awaiting its answer. The state is the timer's context, so the
    // callback is dropped if the state is already gone.
    void reach(const QString &step)
    {
        *log << step;
        if (step == closeAt)
            QTimer::singleShot(0, state.data(), [target = state] { delete target.data(); });
    }
    QCoro::Task<std::optional<QVariantMap>> voiceSheet() override
    {
        reach(QStringLiteral("voice"));
        co_await nextTurn();
        // Returns whatever the test scripted, including nullopt.
        co_return choice;
    }
    QCoro::Task<std::optional<QVariantMap>> eventForm(QVariant prefillIn, QString heardIn) override
    {
        // The arguments are kept so the test can compare them with what the voice sheet heard.
        prefill = prefillIn;
        heard = heardIn;
        reach(QStringLiteral("form"));
        co_await nextTurn();
        co_return saved;
    }
    QCoro::Task<> eventPage(QVariantMap event) override
    {
        // The event passed in is kept for comparison with kSaved.
        opened = event;
        reach(QStringLiteral("page"));
        co_await nextTurn();
    }
};

// Used both as the saved form's answer and as the one event the loader returns.
const QVariantMap kSaved{{QStringLiteral("id"), QStringLiteral("e1")},
    {QStringLiteral("name"), QStringLiteral("Kickoff")}, {QStringLiteral("kind"), QStringLiteral("EVENT")}};
} // namespace

class TestNewEvent : public QObject {
    Q_OBJECT

    QStringList m_log;

    // A tab whose loads are logged as "load" and answer with `events`.
    EventsScreenState *makeState(const std::shared_ptr<ScriptedSteps> &steps, QVariantList events = {})
    {
        // Returned raw. The caller owns it through a unique_ptr, or watches it through a QPointer
        // when reach() deletes it.
        auto *state = new EventsScreenState;
        // `events` is captured by value, and every load appends "load" to the log, so reloads show
        // up among the steps.
        state->setLoader([this, events]() -> QCoro::Task<QList<EventRecord>> {
            m_log << QStringLiteral("load");
            co_return eventRecords(QJsonArray::fromVariantList(events));
        });
        steps->state = state;
        steps->log = &m_log;
        // The state receives a shared pointer to the script, and the test keeps its own to read
        // the recorded arguments.
        state->setNewEventSteps(steps);
        return state;
    }

private slots:
    // Clears the log so each data row starts from an empty log.
    void init() { m_log.clear(); }

    void chainRunsItsSteps_data()
    {
        QTest::addColumn<QVariant>("choice"); // null: the voice sheet was closed
        QTest::addColumn<QVariant>("saved"); // null: the form was dismissed
        QTest::addColumn<QStringList>("steps");
        const QVariantMap heard{
            {QStringLiteral("event"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Kickoff")}}},
            {QStringLiteral("heard"), QStringLiteral("kickoff on monday")}};
        const QVariantMap manual{{QStringLiteral("manual"), true}};
        QTest::newRow("heard, saved") << QVariant(heard) << QVariant(kSaved)
                                      << QStringList{"voice", "form", "load", "page", "load"};
        QTest::newRow("typed, saved") << QVariant(manual) << QVariant(kSaved)
                                      << QStringList{"voice", "form", "load", "page", "load"};
        // A closed voice sheet ends the chain at once, with no form and no reload.
        QTest::newRow("voice sheet closed") << QVariant() << QVariant(kSaved) << QStringList{"voice"};
        QTest::newRow("form dismissed") << QVariant(heard) << QVariant() << QStringList{"voice", "form"};
    }
    void chainRunsItsSteps()
    {
        QFETCH(QVariant, choice);
        QFETCH(QVariant, saved);
        QFETCH(QStringList, steps);
        auto script = std::make_shared<ScriptedSteps>();
        if (choice.isValid())
            script->choice = choice.toMap();
        if (saved.isValid())
            script->saved = saved.toMap();
        std::unique_ptr<EventsScreenState> state(makeState(script, {kSaved}));
        // waitFor runs the event loop until the chain's task finishes, which lets the 1 ms answers
        // and the zero-timer deletions happen.
        QCoro::waitFor(state->newEventTask());
        QCOMPARE(m_log, steps);
        if (steps.contains(QStringLiteral("form"))) {
            // The form gets what the voice sheet heard; a typed event starts empty.
            QCOMPARE(script->prefill, choice.toMap().value(QStringLiteral("event")));
            QCOMPARE(script->heard, choice.toMap().value(QStringLiteral("heard")).toString());
        }
        if (steps.contains(QStringLiteral("page"))) {
            QCOMPARE(script->opened, kSaved);
            // After the final reload the tab shows its list again.
            QCOMPARE(state->status(), quillory::app::EventsScreenState::List);
        }
    }

    void closingTheTabEndsTheChain_data()
    {
        QTest::addColumn<QString>("closeAt");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("during the voice sheet") << "voice" << QStringList{"voice"};
        QTest::newRow("during the form") << "form" << QStringList{"voice", "form"};
        // Closing during the page still logs the reload that came before it, but not the one after
        // it.
        QTest::newRow("during the event page") << "page" << QStringList{"voice", "form", "load", "page"};
    }
    void closingTheTabEndsTheChain()
    {
        QFETCH(QString, closeAt);
        QFETCH(QStringList, steps);
        auto script = std::make_shared<ScriptedSteps>();
        script->choice = QVariantMap{{QStringLiteral("manual"), true}};
        script->saved = kSaved;
        script->closeAt = closeAt;
        // The state is deleted inside the chain, so only a QPointer is kept, and it must be null
        // once the task ends.
        QPointer<EventsScreenState> state = makeState(script);
        QCoro::waitFor(state->newEventTask());
        QVERIFY(!state);
        QCOMPARE(m_log, steps);
    }
};

QTEST_MAIN(TestNewEvent)
#include "tst_new_event.moc"
