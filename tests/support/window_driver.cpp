#include "support/window_driver.h"

#include "forms/tcf_preview7.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

QMessageBox *visibleMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

void closeNextMessageBox(QString *text)
{
    QTimer::singleShot(0, [text] {
        if (QMessageBox *box = visibleMessageBox()) {
            *text = box->text();
            box->accept();
            return;
        }
        closeNextMessageBox(text);
    });
}

void whenThePreviewShows(const std::function<void(TCF_Preview7 &)> &check)
{
    QTimer::singleShot(0, [check] {
        if (!TCF_Preview7::Instance) {
            whenThePreviewShows(check);
            return;
        }
        TCF_Preview7 &preview = *TCF_Preview7::Instance;
        if (QTest::qWaitForWindowActive(&preview))
            check(preview);
        preview.B_Sair->Click();
    });
}
