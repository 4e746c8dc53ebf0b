/*
 * Shows the print window and the preview in turn, collects the texts each captioned SpeedButton
 * draws, and compares their boxes with the button's size and their joined content with its
 * caption. A box that sticks out is reported with its measurements, since the outcome depends on
 * the screen in use.
 */
#include "forms/tcf_preview7.h"
#include "forms/tcf_print_form7.h"
#include "support/drawn_texts.h"
#include "support/window_driver.h"

#include <QtTest>

// Every captioned tool-bar button paints its whole caption inside itself. ctest runs this
// at several screen resolutions and scale factors.
class TestCaptions : public QObject {
    Q_OBJECT

private slots:
    void captionsAreWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("print window") << QStringLiteral("print");
        QTest::newRow("preview") << QStringLiteral("preview");
    }

    void captionsAreWhole()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> shown;
        if (window == u"print")
            shown = std::make_unique<TCF_Print_Form7>();
        else
            shown = std::make_unique<TCF_Preview7>();
        activate(*shown);
        const QList<SpeedButton *> buttons = shown->findChildren<SpeedButton *>();
        int captioned = 0;
        for (SpeedButton *button : buttons) {
            if (button->text().isEmpty())
                continue;
            ++captioned;
            const QList<DrawnText> texts = DrawnTexts(*button);
            QString drawn;
            for (const DrawnText &text : texts) {
                // A caption may be drawn in several pieces; joined in drawing order they must give
                // the whole text.
                drawn += text.text;
                QVERIFY2(text.box.left() >= 0 && text.box.right() <= button->width() && text.box.top() >= 0 &&
                             text.box.bottom() <= button->height(),
                         qPrintable(QStringLiteral("%1: %2 × %3 at %4, %5 in a %6 × %7 button")
                                        .arg(button->objectName())
                                        .arg(text.box.width())
                                        .arg(text.box.height())
                                        .arg(text.box.left())
                                        .arg(text.box.top())
                                        .arg(button->width())
                                        .arg(button->height())));
            }
            // The '&' only marks the shortcut letter and is not painted. A shortened caption fails
            // here even if it fits the button.
            QCOMPARE(drawn, QString(button->text()).remove(u'&'));
        }
        // Without this, a window in which no captioned button was found would pass unchecked.
        QVERIFY(captioned >= 2);
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
