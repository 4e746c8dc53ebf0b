/*
 * Drives the base form, the print window, the numeric edit and the report preview with simulated
 * keys, clicks and focus changes. Execute on a preview does not return until the preview closes,
 * so the checks are queued on a timer first, run inside its event loop and close it when done;
 * results come back through captured variables. SampleReport logs its events in a list, which lets
 * tests place painting among the making of pages and show that nothing is made after a close.
 * Expected numbers follow the Brazilian locale set before the first test.
 */
#include "base/error.h"
#include "dataaccess/dataset.h"
#include "support/sample_report.h"
#include "forms/tcf_preview7.h"
#include "forms/tcf_print_form7.h"
#include "forms/tnumedit.h"
#include "support/window_driver.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// A dataset with fields of the tests' own.
class FieldsOnly : public dataaccess::DataSet {
public:
    // Loads field definitions and no rows, which is enough for tests that only touch field
    // properties.
    explicit FieldsOnly(const QStringList &names) : DataSet("fields")
    {
        QList<dataaccess::FieldDef> defs;
        for (const QString &name : names)
            defs.append({name, dataaccess::DataType::String, 10, 0, 0});
        load(defs, {});
    }
};


using namespace dataaccess;

// Logs "painted" among a sample report's events whenever the viewer paints a page.
class PaintLog : public QObject {
public:
    // The filter sits on the viewport because a scroll area receives its paint events there. The
    // viewer and the list are held by reference and must outlive the log, so declare it after
    // both.
    PaintLog(reportengine::Viewer &viewer, QStringList &events) : viewer_(viewer), events_(events) { viewer.viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paints before the first page exists show no page and are left out.
        if (event->type() == QEvent::Paint && viewer_.PageCount() > 0)
            events_ << "painted";
        // Returning true would swallow the event and leave the viewport unpainted.
        return false;
    }

private:
    reportengine::Viewer &viewer_;
    QStringList &events_;
};

// Turns of the event loop, each making one page, until the preview has `pages` pages.
void untilThePreviewHas(TCF_Preview7 &preview, int pages)
{
    // Also stops when generation ends, so a report with fewer pages cannot keep the loop running
    // for ever.
    while (preview.ppViewer1->Generating() && preview.ppViewer1->PageCount() < pages)
        QCoreApplication::processEvents();
}

}

class TestForms : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. This locale writes 1234.5 as 1.234,50, the form the
    // numeric edit is checked against.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void enterMovesTheFocusAndOtherKeysPass()
    {
        TCF_Global_Form7 window;
        auto *first = new QLineEdit(&window);
        auto *second = new QLineEdit(&window);
        first->move(10, 50);
        second->move(10, 80);
        activate(window);
        first->setFocus();
        QSignalSpy returned(first, &QLineEdit::returnPressed);
        // The form takes Return before the edit sees it: the focus moves on and returnPressed is
        // not emitted.
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(returned.count(), 0);
        QTest::keyClicks(second, "ab");
        // Tab still works as usual and wraps from the last edit to the first.
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(second->text(), QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget(), first);
    }

    void enterInAGridMovesToTheNextColumn()
    {
        TCF_Global_Form7 window;
        QStandardItemModel model(2, 3);
        auto *grid = new QTableView(&window);
        grid->setModel(&model);
        grid->setGeometry(10, 50, 300, 100);
        activate(window);
        grid->setFocus();
        grid->setCurrentIndex(model.index(0, 1));
        // Passed by reference, so the test can see whether the handler changed it.
        QChar key(u'\r');
        window.FormKeyPress(&window, key);
        QCOMPARE(grid->currentIndex().column(), 2);
        QCOMPARE(key, QChar(u'\r')); // the grid still receives it
        // Column 2 is the last of three, so the next Return wraps to column 0. Only the column is
        // checked, not the row.
        window.FormKeyPress(&window, key);
        QCOMPARE(grid->currentIndex().column(), 0);
    }

    void providerFlags()
    {
        TCF_Global_Form7 window;
        FieldsOnly data({"ID", "CODE", "NAME"});
        // Gives NAME flags that differ from the key flags, so that a change made to every field
        // would show.
        data.FieldByName("NAME").ProviderFlags = ProviderFlags(pfInUpdate);
        data.FieldByName("CODE").Required = true;
        // The names are listed in another order than the dataset's fields; both must become keys.
        window.SetFlagKey(data, {"CODE", "ID"});
        QCOMPARE(data.FieldByName("ID").ProviderFlags, ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
        QCOMPARE(data.FieldByName("CODE").ProviderFlags, ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
        QCOMPARE(data.FieldByName("NAME").ProviderFlags, ProviderFlags(pfInUpdate));
        // An empty list is accepted and leaves NAME as it was.
        window.SetFlagKey(data, {});
        QCOMPARE(data.FieldByName("NAME").ProviderFlags, ProviderFlags(pfInUpdate));
        // The flags are replaced, not added to: CODE had three and ends with pfHidden alone. It is
        // no longer required either, although it was made so above.
        window.SetFlagField(data, {"CODE"}, ProviderFlags(pfHidden));
        QCOMPARE(data.FieldByName("CODE").ProviderFlags, ProviderFlags(pfHidden));
        QVERIFY(!data.FieldByName("CODE").Required);
        // An unknown field name throws instead of being skipped.
        QVERIFY_THROWS_EXCEPTION(std::exception, window.SetFlagField(data, {"MISSING"}, {}));
    }

    void theClickGuardRefusesReentryAndRecovers()
    {
        TCF_Print_Form7 window;
        auto *edit = new QLineEdit(&window);
        edit->move(10, 60);
        int runs = 0;
        bool finishedEditing = false;
        bool fail = false;
        connect(edit, &QLineEdit::editingFinished, [&] { finishedEditing = true; });
        // Presses both buttons again from inside its own run. With the guard working, the nested
        // clicks add nothing to the count.
        window.B_Visualiza->OnClick = [&](QObject *sender) {
            QCOMPARE(sender, window.B_Visualiza);
            QVERIFY(finishedEditing); // the edit finished its input before the handler ran
            ++runs;
            window.B_Visualiza->Click(); // a press that arrives while the run is under way
            window.B_Imprime->Click();
            if (fail)
                throw base::Error(QStringLiteral("falhou a consulta"));
        };
        window.B_Imprime->OnClick = [&](QObject *) { ++runs; };
        window.FormCreate(&window);
        activate(window);
        edit->setFocus();
        QTest::keyClicks(edit, "12");
        window.B_Visualiza->Click();
        QCOMPARE(runs, 1);
        QVERIFY(!window.BotaoClicado);

        fail = true;
        QString shown;
        // The box is modal, so its closer must be armed before the click that raises it.
        closeNextMessageBox(&shown);
        window.B_Visualiza->Click();
        QCOMPARE(shown, QStringLiteral("falhou a consulta"));
        // The guard has to be released on the error path too, or every later click would be
        // refused.
        QVERIFY(!window.BotaoClicado);
        window.B_Imprime->Click();
        // One run from the first click, one from the failing click and one from B_Imprime, which
        // shows that buttons work again after an error.
        QCOMPARE(runs, 3);
    }

    // A row gives the starting text and caret, the keys typed one by one, and the text, caret and
    // number of beeps that must result. A beep stands for a refused key.
    void numEditKeystrokes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::addColumn<int>("beeps");
        QTest::newRow("full stop becomes the comma") << "" << 0 << false << 2 << "12.5" << "12,5" << 4 << 0;
        QTest::newRow("no separator with 0 decimals") << "12" << 2 << false << 0 << ",." << "12" << 2 << 2;
        // Nothing is inserted: the caret goes from 4 to 3, just behind the comma already there,
        // without a beep.
        QTest::newRow("second separator moves the caret") << "12,5" << 4 << false << 2 << "," << "12,5" << 3 << 0;
        // The comma at caret 1 would give 1,2345; the digits beyond two decimals are dropped,
        // leaving 1,23.
        QTest::newRow("separator cuts to the decimals") << "12345" << 1 << false << 2 << "," << "1,23" << 2 << 0;
        // Both decimals are taken and none stands after the caret to give way, so the key is
        // refused.
        QTest::newRow("decimals full at the end") << "5,25" << 4 << false << 2 << "7" << "5,25" << 4 << 1;
        // With a decimal to the right of the caret the digit is accepted: 7 goes in before the 2,
        // and the final 5 drops off.
        QTest::newRow("digit replaces the last decimal") << "5,25" << 2 << false << 2 << "7" << "5,72" << 3 << 0;
        QTest::newRow("backspace at the end") << "5,25" << 4 << false << 2 << "\b" << "5,2" << 3 << 0;
        QTest::newRow("backspace inside the decimals") << "5,25" << 3 << false << 2 << "\b" << "5,5" << 2 << 0;
        // The caret moves along with the text, from 1 to 2 here and back from 2 to 1 in the next
        // row.
        QTest::newRow("minus toggles to negative") << "12" << 1 << false << 2 << "-" << "-12" << 2 << 0;
        QTest::newRow("minus toggles to positive") << "-12" << 2 << false << 2 << "-" << "12" << 1 << 0;
        // Zero takes no sign, but the key is ignored silently, not refused with a beep.
        QTest::newRow("minus on zero") << "0" << 1 << false << 2 << "-" << "0" << 1 << 0;
        // A digit in front of the sign would give 5-12, so the key is refused.
        QTest::newRow("nothing before the minus") << "-12" << 0 << false << 2 << "5" << "-12" << 0 << 1;
        QTest::newRow("letters and blanks refused") << "1" << 1 << false << 2 << "a " << "1" << 1 << 2;
        // With everything selected the minus overwrites the text; toggling the sign would have
        // given -12.
        QTest::newRow("minus replaces a selected text") << "12" << 0 << true << 2 << "-" << "-" << 1 << 0;
    }
    void numEditKeystrokes()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, selectAll);
        QFETCH(int, decimals);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        QFETCH(int, beeps);
        QWidget window;
        TNumEdit edit(&window);
        edit.resize(200, 24);
        int beeped = 0;
        // Replaces the sound with a counter, so refused keys can be counted.
        edit.Beep = [&] { ++beeped; };
        edit.SetDecimals(decimals);
        activate(window);
        edit.setFocus();
        // Text and caret come after the focus, because gaining the focus selects the whole text
        // and would undo the caret position.
        edit.setText(text);
        edit.setCursorPosition(caret);
        if (selectAll)
            edit.selectAll();
        // The "\b" in a row is sent as the Backspace key.
        for (QChar key : keys)
            QTest::keyClick(&edit, key.toLatin1());
        QCOMPARE(edit.text(), expected);
        QCOMPARE(edit.cursorPosition(), expectedCaret);
        QCOMPARE(beeped, beeps);
    }

    void numEditValueAndDisplay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        // A number only half typed reads as zero, not as an error.
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("comma five") << ",5" << 0.5;
        // Points are dropped as grouping marks and the comma starts the decimals.
        QTest::newRow("pasted grouped number") << "1.234,56" << 1234.56;
        // A minus counts only at the start. Elsewhere it is skipped, so 5-3 reads as 53, neither 2
        // nor negative.
        QTest::newRow("minus inside") << "5-3" << 53.0;
        QTest::newRow("negative") << "-2,5" << -2.5;
    }
    void numEditValueAndDisplay()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        TNumEdit edit;
        // Setting the text directly avoids the keystroke rules, which is how a grouped number or
        // an inner minus gets in.
        edit.setText(text);
        QCOMPARE(edit.Value(), value);
    }

    void numEditShowsTheGroupedNumberUnfocused()
    {
        QWidget window;
        TNumEdit edit(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        activate(window);
        edit.setFocus();
        // The full stop turns into a comma, so the edit holds 1234,5 with one decimal.
        QTest::keyClicks(&edit, "1234.5");
        other->setFocus();
        // Without the focus the number is shown grouped and filled up to two decimals.
        QCOMPARE(edit.DisplayText(), QStringLiteral("1.234,50"));
        // The display follows the setting at once, with no need to enter the edit again.
        edit.SetShowSeparator(false);
        QCOMPARE(edit.DisplayText(), QStringLiteral("1234,50"));
        edit.setFocus();
        QCOMPARE(edit.text(), QStringLiteral("1234,50"));
        // Entering selects everything, so the next key replaces the old number.
        QCOMPARE(edit.selectedText(), QStringLiteral("1234,50"));
    }

    void numEditRangeCheck_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        // A minimum and maximum both 0 mean that nothing is checked, so 12 passes.
        QTest::newRow("no range") << 0.0 << 0.0 << "12" << true;
        QTest::newRow("inside") << 1.0 << 10.0 << "7" << true;
        QTest::newRow("above") << 1.0 << 10.0 << "12" << false;
        // A maximum of 0 switches the check off only when the minimum is 0 too. Here 3 is below 5
        // and fails.
        QTest::newRow("a minimum above the maximum") << 5.0 << 0.0 << "3" << false;
    }
    void numEditRangeCheck()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        QWidget window;
        TNumEdit edit(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        edit.MinValue = minimum;
        edit.MaxValue = maximum;
        int beeped = 0, exits = 0;
        edit.Beep = [&] { ++beeped; };
        // Counts accepted exits: a value out of range must not reach this handler.
        edit.OnExit = [&](QObject *) { ++exits; };
        activate(window);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        other->setFocus();
        // Lets pending focus changes finish before the focus is checked.
        QCoreApplication::processEvents();
        QCOMPARE(exits, passes ? 1 : 0);
        QCOMPARE(beeped, passes ? 0 : 1);
        QCOMPARE(edit.hasFocus(), !passes);
        // A refused value stays selected, so typing again replaces it.
        if (!passes)
            QCOMPARE(edit.selectedText(), edit.text());
    }

    // Every button's picture stands out from the window behind it, on a light palette and
    // on a dark one: a tenth of its dots at least have the contrast asked of a control's
    // parts (3 to 1 in luminance).
    void everyPictureReadsOnLightAndDark_data()
    {
        QTest::addColumn<QPalette>("palette");
        // From these two colours, button and window, Qt works out the rest of the palette.
        QTest::newRow("light") << QPalette(QColor(239, 239, 239), QColor(239, 239, 239));
        QTest::newRow("dark") << QPalette(QColor(55, 55, 60), QColor(45, 45, 48));
    }
    void everyPictureReadsOnLightAndDark()
    {
        QFETCH(QPalette, palette);
        const QPalette desktop = QApplication::palette();
        // Must come before the windows are built, so that their buttons are created under the
        // tested palette. The guard below puts the old one back even when a check fails.
        QApplication::setPalette(palette);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        // Relative luminance of an sRGB colour, from 0 for black to 1 for white: each channel is
        // made linear and then weighted.
        const auto luminance = [](const QColor &c) {
            const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        TCF_Print_Form7 print;
        TCF_Preview7 preview;
        // Gathers every failing button, so one run names them all.
        QStringList unreadable;
        for (QWidget *window : {static_cast<QWidget *>(&print), static_cast<QWidget *>(&preview)})
            for (SpeedButton *button : window->findChildren<SpeedButton *>()) {
                const QColor behind = button->palette().color(QPalette::Window);
                QImage picture(button->iconSize(), QImage::Format_RGB32);
                // The picture is drawn over the window colour, so its transparent parts equal the
                // background and do not count as standing out.
                picture.fill(behind);
                // The temporary painter ends with this statement, which releases the image before
                // its dots are read.
                QPainter(&picture).drawPixmap(0, 0, button->icon().pixmap(button->iconSize()));
                int standingOut = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x) {
                        const double dot = luminance(picture.pixelColor(x, y)), back = luminance(behind);
                        // Contrast is the lighter luminance plus 0.05 over the darker plus 0.05.
                        // Black on the light palette's grey (239) gives about 0.913 / 0.05, or 18;
                        // a dot in the background colour gives 1.
                        standingOut += (std::max(dot, back) + 0.05) / (std::min(dot, back) + 0.05) >= 3;
                    }
                // Whole-number division: a 16 by 16 picture needs 256 / 10 = 25 dots. A button
                // without a picture has none and is listed too.
                if (standingOut < picture.width() * picture.height() / 10)
                    unreadable << QStringLiteral("%1 (%2 dots of %3)").arg(button->objectName()).arg(standingOut).arg(picture.width() * picture.height());
            }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(", ")));
    }

    void thePreviewNavigates()
    {
        SampleReport sample(61);
        TCF_Preview7 preview;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            // A failed check returns from checkPreview only, so reject still runs and Execute can
            // return. The flag then stays false and fails the test below.
            checkPreview(preview, sample, checked);
            preview.reject();
        });
        preview.Execute(&sample.report);
        QVERIFY(checked);
        QVERIFY(!preview.isVisible());
    }

    // The window opens before its pages are made: page 1 is painted before the last page is
    // made, the status line counts the pages as they come, and a busy cursor shows meanwhile.
    void thePreviewPaintsItsFirstPageBeforeItsLast()
    {
        SampleReport sample(300);
        TCF_Preview7 preview;
        // Declared after the preview and the sample, so it is destroyed before the viewer and the
        // list it refers to.
        const PaintLog log(*preview.ppViewer1, sample.events);
        QStringList statuses;
        QList<Qt::CursorShape> cursors;
        connect(preview.ppViewer1, &reportengine::Viewer::statusChanged, this, [&] {
            statuses << preview.L_Status->text();
            // Without WA_SetCursor the window has no cursor of its own, and that is logged as the
            // plain arrow.
            cursors << (preview.testAttribute(Qt::WA_SetCursor) ? preview.cursor().shape() : Qt::ArrowCursor);
        });
        QTimer::singleShot(0, [&] {
            // Waiting here turns the event loop, so pages go on being made and painted meanwhile.
            QTRY_VERIFY(!preview.ppViewer1->Generating());
            preview.reject();
        });
        preview.Execute(&sample.report);

        const int pages = preview.ppViewer1->PageCount();
        QVERIFY(pages > 2);
        QVERIFY(sample.events.indexOf("painted") >= 0);
        // The last footer marks the last page, so a paint logged earlier happened while pages were
        // still to come.
        QVERIFY(sample.events.indexOf("painted") < sample.events.lastIndexOf("footer"));
        QStringList expected{"Gerando página 1…"};
        // For three pages the list reads: generating page 1; page 1 of 1, generating 2; page 1 of
        // 2, generating 3; page 1 of 3.
        for (int made = 1; made < pages; ++made)
            expected << QStringLiteral("Página 1 de %1, gerando página %2…").arg(made).arg(made + 1);
        expected << QStringLiteral("Página 1 de %1").arg(pages);
        // The final status is compared on its own, so further status changes just before it do not
        // fail the test.
        QCOMPARE(statuses.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1));
        QCOMPARE(statuses.last(), expected.last());
        // The busy cursor goes with each status except the last.
        QCOMPARE(cursors.count(Qt::BusyCursor), cursors.size() - 1);
        QCOMPARE(cursors.last(), Qt::ArrowCursor);
    }

    // While the pages are made the window answers keys and clicks as a person sends them;
    // Esc closes it and no page is made after.
    void thePreviewAnswersWhileItMakesItsPages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page"); // shown afterwards; 0: the preview closed
        QTest::newRow("Ctrl+End shows the last page made") << "Ctrl+End" << 2;
        QTest::newRow("a page typed in the page box") << "1 Enter" << 1;
        QTest::newRow("the next-page button") << "next" << 2;
        QTest::newRow("Esc closes the preview") << "Esc" << 0;
    }
    void thePreviewAnswersWhileItMakesItsPages()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        // Long enough, at 101 pages, that generation is still under way when the action comes.
        SampleReport sample(3000);
        TCF_Preview7 preview;
        int madeBefore = 0, madeAfter = 0, shown = 0;
        bool generating = false;
        QTimer::singleShot(0, [&] {
            // Keys go to the active window, so nothing is sent before the preview is active.
            if (!QTest::qWaitForWindowActive(&preview))
                return preview.reject();
            untilThePreviewHas(preview, 2);
            madeBefore = preview.ppViewer1->PageCount();
            if (action == u"Ctrl+End")
                QTest::keyClick(keyTarget(), Qt::Key_End, Qt::ControlModifier);
            if (action == u"1 Enter") {
                // Goes to page 2 first, so that typing 1 has a page to move back from.
                QTest::keyClick(keyTarget(), Qt::Key_End, Qt::ControlModifier);
                preview.NumEdit1->selectAll();
                QTest::keyClicks(keyTarget(), "1");
                QTest::keyClick(keyTarget(), Qt::Key_Return);
            }
            if (action == u"next")
                QTest::mouseClick(preview.SpeedButton5, Qt::LeftButton);
            if (action == u"Esc")
                QTest::keyClick(keyTarget(), Qt::Key_Escape);
            // Compared with madeBefore: the action must take effect at once, with no further page
            // made in between.
            madeAfter = preview.ppViewer1->PageCount();
            generating = preview.ppViewer1->Generating();
            shown = preview.isVisible() ? preview.ppViewer1->AbsolutePageNo() : 0;
            preview.reject();
        });
        // Ends the test should the steps above not close the preview. With the preview as its
        // context, the timer cannot fire on a destroyed dialog.
        QTimer::singleShot(10000, &preview, &QDialog::reject);
        preview.Execute(&sample.report);
        QCOMPARE(madeBefore, 2);
        QCOMPARE(madeAfter, 2);
        QCOMPARE(shown, page);
        // Only the Esc row expects generation to have stopped by the time the action is done.
        QCOMPARE(generating, page != 0);
        QVERIFY(!preview.ppViewer1->Generating());
        const int footers = static_cast<int>(sample.events.count("footer"));
        // Gives the event loop time to run anything left over; generation still alive would log
        // more footers.
        QTest::qWait(50);
        QCOMPARE(sample.events.count("footer"), footers);
        // The whole report has 101 pages, so fewer than 100 footers show that closing cut it
        // short.
        QVERIFY(footers < 100);
    }

    // The preview a caller shows and releases, closed before its last page: nothing is left
    // making pages of it, and its report generates whole again.
    void aPreviewReleasedMidWayLeavesNothingBehind()
    {
        SampleReport sample(3000);
        // Must be armed before ShowReport, which makes the preview itself and gives the test no
        // object to drive.
        whenThePreviewShows([](TCF_Preview7 &preview) { untilThePreviewHas(preview, 2); });
        TCF_Preview7::ShowReport(nullptr, &sample.report);
        // The shared pointer must be cleared once the preview is gone.
        QCOMPARE(TCF_Preview7::Instance, nullptr);
        const qsizetype footers = sample.events.count("footer");
        QVERIFY(footers < 100);
        QTest::qWait(50);
        QCOMPARE(sample.events.count("footer"), footers);
        // Generates from the start after the interrupted run; a state left half-way would change
        // the page count.
        QCOMPARE(sample.report.Generate().size(), 101);
    }

    // Keys as a person presses them: to the focused control, or to the open drop-down list.
    void previewKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected"); // "closed", or the control with the focus afterwards
        QTest::newRow("Esc in the page box closes the preview") << "NumEdit1" << false << int(Qt::Key_Escape) << 0 << "closed";
        QTest::newRow("Esc on the zoom list closes the preview") << "AdrockComboBox1" << false << int(Qt::Key_Escape) << 0 << "closed";
        // An open list takes Esc first. The dialog stays, and the focus is back on the zoom list.
        QTest::newRow("Esc on the dropped-down zoom list closes only the list")
            << "AdrockComboBox1" << true << int(Qt::Key_Escape) << 0 << "AdrockComboBox1";
        QTest::newRow("Ctrl+Z in the page box goes to the zoom list") << "NumEdit1" << false << int(Qt::Key_Z) << int(Qt::ControlModifier)
                                                                      << "AdrockComboBox1";
        QTest::newRow("Ctrl+G on the zoom list goes to the page box") << "AdrockComboBox1" << false << int(Qt::Key_G)
                                                                      << int(Qt::ControlModifier) << "NumEdit1";
    }
    void previewKeys()
    {
        QFETCH(QString, focus);
        QFETCH(bool, listOpen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        SampleReport sample(1);
        TCF_Preview7 preview;
        // Stays as it is when the window never becomes active or the list never opens, so such a
        // run cannot match any expected value.
        QString outcome = "not run";
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitForWindowActive(&preview))
                return preview.reject();
            preview.findChild<QWidget *>(focus)->setFocus();
            if (listOpen) {
                preview.AdrockComboBox1->showPopup();
                QTRY_VERIFY(QApplication::activePopupWidget());
            }
            // The target is looked up only now, after the focus or the open list has settled where
            // keys go.
            QTest::keyClick(keyTarget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QTest::qWait(50);
            if (!preview.isVisible()) {
                outcome = "closed";
                return;
            }
            QWidget *focused = preview.focusWidget();
            // A list that is still open is reported first, because the dialog's focus widget alone
            // would not reveal it.
            outcome = QApplication::activePopupWidget() ? QStringLiteral("list still open") : focused ? focused->objectName() : "no focus";
            preview.reject();
        });
        QTimer::singleShot(10000, &preview, &QDialog::reject); // a key that closes nothing still ends the test
        preview.Execute(&sample.report);
        QCOMPARE(outcome, expected);
    }

private:
    // Runs inside the preview's event loop. The steps build on each other, each starting from the
    // page, zoom and scroll position the one before left, so keep their order. The first failure
    // leaves checked false.
    void checkPreview(TCF_Preview7 &preview, SampleReport &sample, bool &checked)
    {
        QVERIFY(QTest::qWaitForWindowActive(&preview));
            QTRY_VERIFY(!preview.ppViewer1->Generating());
            QCOMPARE(preview.ppViewer1->PageCount(), 3);
            // One "report" event means the report was rendered once; it is counted again further
            // down.
            QCOMPARE(sample.events.count("report"), 1);
            QCOMPARE(preview.L_Status->text(), QStringLiteral("Página 1 de 3"));
            QCOMPARE(QApplication::focusWidget(), preview.NumEdit1);

            preview.NumEdit1->selectAll();
            QTest::keyClick(preview.NumEdit1, '3');
            QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 3);
            // Enter goes to the typed page and keeps the focus in the box, unlike in the base
            // form, where it moves on.
            QCOMPARE(QApplication::focusWidget(), preview.NumEdit1);

            // A page past the last stays on the last, and the box shows it, not what was typed.
            preview.NumEdit1->selectAll();
            QTest::keyClick(preview.NumEdit1, '9');
            QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 3);
            QCOMPARE(preview.NumEdit1->text(), QStringLiteral("3"));

            preview.NumEdit1->selectAll();
            QTest::keyClick(preview.NumEdit1, '2');
            // Leaving the box applies the typed page just as Enter does.
            preview.AdrockComboBox1->setFocus();
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 2);
            preview.NumEdit1->setFocus();
            QCOMPARE(sample.events.count("report"), 1); // entering again renders nothing

            preview.AdrockComboBox1->setCurrentIndex(8); // 150%: the page is taller than the view
            preview.AdrockComboBox1Change(preview.AdrockComboBox1);
            reportengine::ScrollBarView vertical = preview.ppViewer1->VertScrollBar();
            // The lowest scroll position: a range of 1000 seen through a height of 600 would give
            // 400.
            const int bottom = vertical.Range() - preview.ppViewer1->ClientHeight();
            // If the page fitted the view, top and bottom would be the same position and the
            // scrolling checks below would prove nothing.
            QVERIFY2(bottom > 0, qPrintable(QStringLiteral("%1 %2 %3").arg(vertical.Range()).arg(preview.ppViewer1->ClientHeight()).arg(preview.height())));
            vertical.SetPosition(bottom);
            // From the bottom of page 2, Page Down goes to the top of page 3. Page Up then returns
            // to the bottom of page 2, so reading is continuous both ways.
            QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 3);
            QCOMPARE(vertical.Position(), 0);
            QCOMPARE(preview.NumEdit1->Value(), 3.0);
            QTest::keyClick(preview.NumEdit1, Qt::Key_PageUp);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 2);
            QCOMPARE(vertical.Position(), bottom);
            QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 1);
            // With Shift, Ctrl+End goes to the bottom of the current page; without it, to the last
            // page.
            QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 1);
            QCOMPARE(vertical.Position(), bottom);
            QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(preview.ppViewer1->AbsolutePageNo(), 3);

            // Each entry is a list index, the zoom mode it selects and a percentage. The
            // percentage is compared only for zsPercentage, so the 100 beside the other modes has
            // no effect.
            for (const auto &[item, setting, percent] : {std::tuple{1, reportengine::zsWholePage, 100},
                                                         std::tuple{2, reportengine::zsPercentage, 100},
                                                         std::tuple{6, reportengine::zsPercentage, 75},
                                                         std::tuple{7, reportengine::zsPercentage, 100},
                                                         std::tuple{0, reportengine::zsPageWidth, 100}}) {
                preview.AdrockComboBox1->setCurrentIndex(item);
                preview.AdrockComboBox1Change(preview.AdrockComboBox1);
                QCOMPARE(preview.ppViewer1->zoomSetting(), setting);
                if (setting == reportengine::zsPercentage)
                    QCOMPARE(preview.ppViewer1->ZoomPercentage(), percent);
                // Choosing a zoom hands the focus back to the page box.
                QCOMPARE(QApplication::focusWidget(), preview.NumEdit1);
            }
            // Reached only when every check above has passed.
            checked = true;
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
