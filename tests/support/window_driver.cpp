/*
 * Lets a test act on windows that block it in their own event loops: the test first leaves a
 * callback with poll(), then opens the window, and the callback runs inside that window's loop.
 * The waiting functions must therefore be called before the window opens, and what their callbacks
 * refer to must live until the test function ends.
 */
#include "support/window_driver.h"

#include "forms/tcf_preview7.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kAttempts = 500;
constexpr int kIntervalMs = 10;

// Tries `attempt` on the event loop until it succeeds, at most kAttempts times (about five
// seconds) and only while the test that asked is still running, so that a window that never
// shows leaves no callback behind to reach the test's locals later.
void poll(const std::function<bool()> &attempt, int attemptsLeft, const QByteArray &test)
{
    // [=] copies the function itself out of the reference parameter, so it outlives the caller's
    // temporary. The first try has no delay.
    QTimer::singleShot(attemptsLeft == kAttempts ? 0 : kIntervalMs, [=] {
        const QByteArray now = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
        if (now != test || attempt() || attemptsLeft <= 1)
            return;
        poll(attempt, attemptsLeft - 1, test);
    });
}

void poll(const std::function<bool()> &attempt)
{
    poll(attempt, kAttempts, QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag());
}

}

QMessageBox *visibleMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    // A failed QVERIFY returns from this helper alone; the calling test runs on.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QWidget *keyTarget()
{
    // A popup takes the keys while it is open, though focusWidget() may still name the control
    // behind it.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

void closeNextMessageBox(QString *text)
{
    poll([text] {
        QMessageBox *box = visibleMessageBox();
        if (!box)
            return false;
        *text = box->text();
        box->accept();
        return true;
    });
}

void whenThePreviewShows(const std::function<void(TCF_Preview7 &)> &check)
{
    poll([check] {
        if (!TCF_Preview7::Instance)
            return false;
        TCF_Preview7 &preview = *TCF_Preview7::Instance;
        if (QTest::qWaitForWindowActive(&preview))
            check(preview);
        // Clicked even when the window never became active, or its loop would keep the test
        // waiting.
        preview.B_Sair->Click();
        return true;
    });
}

void whenTheWindowShows(const QString &objectName, const std::function<void(QWidget &)> &check)
{
    poll([objectName, check] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == objectName && widget->isVisible()) {
                if (QTest::qWaitForWindowActive(widget))
                    check(*widget);
                if (widget->isVisible())
                    QTest::keyClick(widget->focusWidget() ? widget->focusWidget() : widget, Qt::Key_Escape);
                return true;
            }
        return false;
    });
}
