// The PIN pad's input rules, with the keys and with the keyboard.
#include "pin_pad_state.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

namespace {
// Answers each PIN with `answer`; with `hold`, only once release() is called.
class FakeHandler : public PinHandler {
    Q_OBJECT
public:
    QStringList pins;
    QString answer;
    bool hold = false;

    // Records the PIN, and when hold is set suspends until released before returning the answer;
    // an empty answer means success.
    QCoro::Task<QString> complete(QString pin) override
    {
        pins << pin;
        if (hold)
            co_await qCoro(this, &FakeHandler::released);
        co_return answer;
    }
    void release() { emit released(); }
signals:
    void released();
};

// Feeds each character as a key press through its digit value.
void type(PinPadState &pad, const QString &digits)
{
    for (QChar c : digits)
        pad.press(c.digitValue());
}
} // namespace

class TestPinPad : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_handler = std::make_unique<FakeHandler>();
        m_pad = std::make_unique<PinPadState>();
        // The pad gets a plain pointer to the handler, and the handler stays owned by the test.
        m_pad->setHandler(m_handler.get());
    }
    void cleanup()
    {
        // The pad is reset before the handler it points to.
        m_pad.reset();
        m_handler.reset();
    }

    void sixDigitsComplete_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("success") << QString();
        QTest::newRow("error") << QStringLiteral("Wrong PIN");
    }
    void sixDigitsComplete()
    {
        QFETCH(QString, answer);
        m_handler->answer = answer;
        type(*m_pad, QStringLiteral("12345"));
        // Five digits are held without calling the handler; the sixth triggers the check.
        QCOMPARE(m_pad->count(), 5);
        QVERIFY(m_handler->pins.isEmpty());
        m_pad->press(6);
        QCOMPARE(m_handler->pins, QStringList{QStringLiteral("123456")});
        // Cleared after every completion, also after an error.
        QCOMPARE(m_pad->count(), 0);
        QVERIFY(!m_pad->busy());
        // The handler's answer becomes the error text, which stays empty on success.
        QCOMPARE(m_pad->errorText(), answer);
    }

    void busyIgnoresKeys()
    {
        m_handler->hold = true;
        m_handler->answer = QStringLiteral("Wrong PIN");
        // hold keeps the check pending, so the pad stays busy with all six digits.
        type(*m_pad, QStringLiteral("123456"));
        QVERIFY(m_pad->busy());
        QCOMPARE(m_pad->count(), 6);
        m_pad->press(7);
        m_pad->backspace();
        // Keyboard keys are still reported as taken while busy, but neither they nor the buttons
        // change the digits.
        QVERIFY(m_pad->key(Qt::Key_8));
        QVERIFY(m_pad->key(Qt::Key_Backspace));
        QCOMPARE(m_pad->digits(), QStringLiteral("123456"));
        QCOMPARE(m_handler->pins.size(), 1);
        m_handler->release();
        // After the release, the pad clears the digits and shows the answer once the coroutine
        // resumes.
        QTRY_VERIFY(!m_pad->busy());
        QCOMPARE(m_pad->count(), 0);
        QCOMPARE(m_pad->errorText(), QStringLiteral("Wrong PIN"));
    }

    void editingClearsTheError()
    {
        m_handler->answer = QStringLiteral("Wrong PIN");
        type(*m_pad, QStringLiteral("111111"));
        QCOMPARE(m_pad->errorText(), QStringLiteral("Wrong PIN"));
        // Backspace on an empty pad changes nothing.
        m_pad->backspace();
        QCOMPARE(m_pad->errorText(), QStringLiteral("Wrong PIN"));
        // The first digit after an error clears it, and this 4 starts the next PIN.
        m_pad->press(4);
        QCOMPARE(m_pad->errorText(), QString());
        m_handler->answer.clear();
        type(*m_pad, QStringLiteral("22222"));
        // 4 plus 22222 makes the six-digit 422222.
        QCOMPARE(m_handler->pins.last(), QStringLiteral("422222"));
        m_handler->answer = QStringLiteral("again");
        type(*m_pad, QStringLiteral("33"));
        // Backspace removes the last of 33, leaving 3.
        m_pad->backspace();
        QCOMPARE(m_pad->digits(), QStringLiteral("3"));
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("digits");
        // Each row starts from "12": digit keys append, backspace removes one, and keys that are
        // not taken leave the digits alone.
        QTest::newRow("main-row 7") << int(Qt::Key_7) << true << QStringLiteral("127");
        QTest::newRow("0") << int(Qt::Key_0) << true << QStringLiteral("120");
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << true << QStringLiteral("1");
        QTest::newRow("letter") << int(Qt::Key_A) << false << QStringLiteral("12");
        QTest::newRow("enter") << int(Qt::Key_Return) << false << QStringLiteral("12");
    }
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, taken);
        QFETCH(QString, digits);
        type(*m_pad, QStringLiteral("12"));
        QCOMPARE(m_pad->key(key), taken);
        QCOMPARE(m_pad->digits(), digits);
    }

    void keyboardCompletesLikeKeys()
    {
        // Six digit key events complete a PIN just as six button presses do.
        for (int key : {Qt::Key_9, Qt::Key_8, Qt::Key_7, Qt::Key_6, Qt::Key_5, Qt::Key_4})
            m_pad->key(key);
        QCOMPARE(m_handler->pins, QStringList{QStringLiteral("987654")});
        QCOMPARE(m_pad->count(), 0);
    }

    void padGoneWhileChecking()
    {
        m_handler->hold = true;
        type(*m_pad, QStringLiteral("123456"));
        // The pad is destroyed while the handler's coroutine is still suspended.
        m_pad.reset();
        // The answer arrives after the pad went with its screen.
        m_handler->release();
        // Lets any queued work from the resumed coroutine run before the check.
        QCoreApplication::processEvents();
        // The handler still recorded only the single PIN it received before the pad was gone.
        QCOMPARE(m_handler->pins.size(), 1);
    }

private:
    std::unique_ptr<FakeHandler> m_handler;
    std::unique_ptr<PinPadState> m_pad;
};

QTEST_GUILESS_MAIN(TestPinPad)
#include "tst_pin_pad.moc"
