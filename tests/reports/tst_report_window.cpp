/*
 * Drives the report's windows as a user does: choosing line and date, previewing, printing,
 * opening the items behind a count, saving them, and working from the keyboard. Every test fills
 * its own fixture database, and all but the one for the trace table build the report window on
 * that fixture's connection. What is done inside a preview, trace window, file dialog or message
 * box runs in a handler, which has to be set before the click or key that opens the window. The
 * handlers copy what they see into local variables, for the test to compare once the opening call
 * has returned.
 */
#include "forms/db_lookup_combo_box.h"
#include "support/pdf_pages.h"
#include "support/resumo_fixture.h"
#include "forms/tcf_preview7.h"
#include "reportengine_widgets/report_printer.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/print_check.h"
#include "support/window_driver.h"
#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/tf_rastreabilidade.h"
#include "support/workbook_reader.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using F = ResumoFixture;

namespace {

// Where the preview at page width shows the cell that links with `key`.
QPoint shownCell(TCF_Preview7 &preview, reportengine::Report &report, const QString &key)
{
    // Generates the report again to learn where its links lie, and looks at the first page only.
    const QList<reportengine::Page> pages = report.Generate();
    for (const reportengine::PageLink &link : pages.first().links)
        if (link.key == key) {
            const reportengine::MmRect &r = link.rect;
            const double scale = preview.ppViewer1->pixelsPerMm(), dead = preview.ppViewer1->DeadSpace;
            // The rectangle is in millimetres, so its centre is scaled to pixels and moved by the
            // viewer's margin. With a margin of 8 pixels, 4 pixels per mm, left 20 and width 10, x
            // is 8 + 25 * 4 = 108.
            return QPointF(dead + (r.left + r.width / 2) * scale, dead + (r.top + r.height / 2) * scale).toPoint();
        }
    // No link has this key: the point is then (0, 0), not a cell.
    return {};
}

}

class TestReportWindow : public QObject {
    Q_OBJECT

private slots:
    // The second show() separates the two defaults: the line chosen by the user survives hiding
    // the window, while the date goes back to today.
    void showPreselectsTheFirstLineAndToday()
    {
        F f;
        // A second company with an active line of its own gives the list two entries, so that
        // their order can be checked.
        f.sql("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (2, '777')");
        f.sql("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
              "VALUES (2, 2, 'Abate A', 1, 'M')");
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
        QCOMPARE(window.DBLookupComboBoxLinha->count(), 2);
        QCOMPARE(window.DBLookupComboBoxLinha->KeyValue().toDouble(), 1.0); // the working company's line first
        QCOMPARE(window.cxDateEditDataAbate->date(), QDate::currentDate());

        window.DBLookupComboBoxLinha->setCurrentIndex(1);
        emit window.DBLookupComboBoxLinha->activated(1);
        QCOMPARE(window.Resumo.cds_LinhaProducao.FieldByName("ID_LINHA_PRODUCAO").AsFloat(), 2.0);
        window.cxDateEditDataAbate->setDate(F::kDay);
        window.hide();
        window.show();
        QCOMPARE(window.DBLookupComboBoxLinha->KeyValue().toDouble(), 2.0);
        QCOMPARE(window.cxDateEditDataAbate->date(), QDate::currentDate());
    }

    // Lines of different companies may share a description: the list and the closed box
    // name each line's company, by its SIF and city or else by its name (company 2 has no city).
    void eachLineShowsItsCompany()
    {
        F f;
        f.sql("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (2, 'Frigorífico Dois', '777')");
        f.sql("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
              "VALUES (2, 2, 'Abate Bovinos', 1, 'M')");
        f.sql("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
              "VALUES (3, 2, 'Abate Aves', 1, 'M')");
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        DBLookupComboBox *list = window.DBLookupComboBoxLinha;
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, QStringList({"Abate Bovinos — SIF 1234 - Barretos-SP", // the working company's first
                                     "Abate Aves — Frigorífico Dois", "Abate Bovinos — Frigorífico Dois"}));
        QCOMPARE(QApplication::focusWidget(), list);
        // Two steps down from the preselected first entry reach the third. Its text differs from
        // the first entry's only in the company, and its key must be 2, the line's id and not its
        // position.
        QTest::keyClick(keyTarget(), Qt::Key_Down);
        QTest::keyClick(keyTarget(), Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("Abate Bovinos — Frigorífico Dois"));
        QCOMPARE(list->KeyValue().toDouble(), 2.0);
    }

    void visualizaPreviewsAndImprimePrintsEachRunningAgain()
    {
        F f;
        f.lot(1, 1, F::UE, {2});
        f.carcass(1, 1);
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        int pages = 0;
        // Set before Click(), which returns only after the preview has been shown and closed
        // again; that is why pages can be compared on the next line and Instance is already null.
        whenThePreviewShows([&](TCF_Preview7 &preview) { pages = preview.ppViewer1->PageCount(); });
        window.B_Visualiza->Click();
        QCOMPARE(pages, 1);
        QCOMPARE(TCF_Preview7::Instance, nullptr);
        QCOMPARE(window.Resumo.cds_Relatorio.RecordCount(), 1);

        // Added after the preview ran, so a print that reused the preview's data would still have
        // one record instead of two.
        f.lot(2, 2, F::UE, {3});
        PrintingHome home;
        const QString printed = home.freshReport();
        // The print dialog would wait for a user; without it the job goes straight to the PDF
        // whose path was taken just before.
        window.Resumo.ppRelatorio.pageSetup.showPrintDialog = false;
        window.B_Imprime->Click();
        QCOMPARE(window.Resumo.cds_Relatorio.RecordCount(), 2); // the whole computation ran again
        QCOMPARE(window.Resumo.ppRelatorio.DeviceType, reportengine::Device::Printer);
        QCOMPARE(pdfPages(printed), 1);
    }

    // A day without lots previews its one blank page, and the status line says why.
    void thePreviewSaysWhenTheLineHadNoLots_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("status");
        QTest::newRow("a day with a lot") << F::kDay << "Página 1 de 1";
        // The lot of this test is on kDay, so the day after has none. Both days give one page, and
        // only the text after the page number tells them apart.
        QTest::newRow("a day without lots") << F::kDay.addDays(1) << "Página 1 de 1 — a linha não teve lotes nesse dia";
    }
    void thePreviewSaysWhenTheLineHadNoLots()
    {
        QFETCH(QDate, day);
        QFETCH(QString, status);
        F f;
        f.lot(1, 1, F::UE, {2});
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        window.cxDateEditDataAbate->setDate(day);
        QString shown;
        int pages = 0;
        whenThePreviewShows([&](TCF_Preview7 &preview) {
            // Pages may still be in the making when the preview appears; the page count and the
            // status line are read once that has ended.
            QTRY_VERIFY(!preview.ppViewer1->Generating());
            pages = preview.ppViewer1->PageCount();
            shown = preview.L_Status->text();
        });
        QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
        QCOMPARE(pages, 1);
        QCOMPARE(shown, status);
    }

    // A click on a count cell of the preview, or Tab to it and Enter, opens the items behind
    // it under a title naming line, date, lot and heading, their weights summed as printed,
    // sortable by a click on a column heading, saved as CSV where the user types. The totals
    // cell asks for every lot's items.
    void aCountCellOpensItsTraceability_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("rows");
        // The expected row count also picks the expected sort orders further down: 3 stands for
        // lot 07 alone, 4 for both lots.
        QTest::newRow("lot 07, clicked") << "LOTE=1;COLUNA=1" << false << "07" << 3;
        QTest::newRow("lot 07, Tab and Enter") << "LOTE=1;COLUNA=1" << true << "07" << 3;
        QTest::newRow("totals") << "LOTE=TOTAL;COLUNA=1" << false << "TOTAL" << 4;
    }

    void aCountCellOpensItsTraceability()
    {
        QFETCH(QString, key);
        QFETCH(bool, byKeyboard);
        QFETCH(QString, lot);
        QFETCH(int, rows);
        F f;
        // The first argument is the lot's id and the second its printed number: the link key
        // carries LOTE=1, while the title must say 07.
        f.lot(1, 7, F::UE, {2});
        f.carcass(101, 1);
        f.anomaly(101, "A", "P1", F::UE, F::MI);
        f.carcass(102, 1);
        f.anomaly(102, "A", "P1", F::UE, F::MI);
        // Carcass 102 loses both halves, which makes two items with the same Registro. Lot 07
        // therefore has 101, 102 and 102, and the totals cell adds 201.
        f.anomaly(102, "B", "P1", F::UE, F::MI);
        f.lot(2, 8, F::UE, {1});
        f.carcass(201, 2);
        f.anomaly(201, "B", "P1", F::UE, F::MI);
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        // Cabeça (column 1) took off three halves of lot 07 and one of lot 08; it counts each half as 1.
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);

        QString title, total, proposedName;
        int shownRows = -1;
        QStringList sortedByRegistro; // after one click on the heading, then after another
        QTemporaryDir folder;
        const QString csv = folder.filePath("itens.csv");
        whenThePreviewShows([&](TCF_Preview7 &preview) {
            // Worked out before any further window opens, since it needs the preview's scale and
            // margin as they are now.
            const QPoint cell = shownCell(preview, window.Resumo.ppRelatorio, key);
            // The handlers nest in the order the windows open: the preview's handler prepares the
            // trace window's, and that one prepares the file dialog's just before pressing
            // B_SalvarCsv.
            whenTheWindowShows("F_Rastreabilidade", [&](QWidget &shown) {
                auto &trace = static_cast<TF_Rastreabilidade &>(shown);
                title = trace.L_Titulo->text();
                total = trace.L_Total->text();
                shownRows = trace.Grade->model()->rowCount();
                QHeaderView *header = trace.Grade->horizontalHeader();
                int registro = 0;
                // Finds the column by its heading rather than by a fixed position. The bound ends
                // the search when no heading matches.
                while (registro < header->count() && trace.Grade->model()->headerData(registro, Qt::Horizontal).toString() != u"Registro")
                    ++registro;
                // The middle of the heading, in viewport coordinates and clear of the section's
                // edges, where a drag would resize the column instead of sorting.
                const QPoint onHeading(header->sectionViewportPosition(registro) + header->sectionSize(registro) / 2, header->height() / 2);
                // The grid is read after each click, so that both sort directions are seen; the
                // order left by the second click is the one the CSV has to repeat.
                for (int click = 0; click < 2; ++click) {
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeading);
                    QStringList column;
                    for (int r = 0; r < shownRows; ++r)
                        column << trace.Grade->model()->index(r, registro).data().toString();
                    sortedByRegistro << column.join(' ');
                }
                whenTheWindowShows("QFileDialog", [&](QWidget &dialog) {
                    QTRY_VERIFY(dialog.isAncestorOf(QApplication::focusWidget())); // the name field, once the dialog has the focus
                    proposedName = qobject_cast<QLineEdit *>(QApplication::focusWidget())->text();
                    QTest::keyClicks(QApplication::focusWidget(), csv); // over the proposed name, selected
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
                QTest::mouseClick(trace.B_SalvarCsv, Qt::LeftButton);
            });
            if (byKeyboard) {
                // The keyboard route does not use the cell's position: it relies on the wanted
                // cell being the first link of the page, which is why the totals row of the data
                // is clicked.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the zoom list
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the first link of the page
                QCOMPARE(QApplication::focusWidget(), preview.ppViewer1);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                QTest::mouseClick(preview.ppViewer1->viewport(), Qt::LeftButton, {}, cell);
            }
        });
        window.B_Visualiza->Click();

        QCOMPARE(title, "Linha Produção: 1 - Abate Bovinos   Data do Abate: 14/12/2026   Lote: " + lot + "   Cabeça");
        // Each half weighs 1 under this heading, so the sum equals the number of items: three rows
        // read "3 itens, soma 3,0".
        QCOMPARE(total, QStringLiteral("%1 itens, soma %2,0").arg(rows).arg(rows));
        // The proposed name writes the date with hyphens, because a slash would be taken as a
        // folder separator.
        QCOMPARE(proposedName, "Rastreabilidade 1 - Abate Bovinos 14-12-2026 Lote " + lot + " Cabeça.csv");
        QCOMPARE(shownRows, rows);
        const QString ascending = rows == 3 ? "101 102 102" : "101 102 102 201";
        const QString descending = rows == 3 ? "102 102 101" : "201 102 102 101";
        // Either direction may come first, but the second click has to reverse it.
        QVERIFY2(sortedByRegistro == QStringList({ascending, descending}) || sortedByRegistro == QStringList({descending, ascending}),
                 qPrintable(sortedByRegistro.join(" | ")));
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The first three bytes are the byte order mark. The file's closing line break would give
        // an empty last entry, which SkipEmptyParts removes.
        const QStringList lines = QString::fromUtf8(saved.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
        // One line of headings and one for each item.
        QCOMPARE(lines.size(), 1 + rows);
        QVERIFY2(lines.first().startsWith("Lote;Registro;") && lines.first().endsWith(";Peso"), qPrintable(lines.first()));
        QStringList savedRegistro;
        for (const QString &line : lines.mid(1))
            savedRegistro << line.section(u';', 1, 1);
        QCOMPARE(savedRegistro.join(' '), sortedByRegistro.last()); // as the grid showed them last
    }

    // "Salvar planilha..." in the preview's context menu, or Ctrl+S, saves the run shown as a
    // workbook where the user types, proposing a name made of line and date.
    // "Rastreabilidade" opens wide and tall enough for all its columns and rows, within the
    // screen, its rows no higher than their text needs. ctest runs this at scale 1, 1.5 and 2
    // on a 1920 × 1080 screen.
    void theTraceWindowShowsItsWholeTable()
    {
        F f;
        f.busyLot();
        ResumoDesclassificacoes &report = f.run();
        // Built from a link key as a click would deliver it, here for the totals cell of column 1,
        // so that the table lists the items of every lot in the run.
        const CellLink cell = *ParseCellLink(TotalsCellLinkKey(1));
        TF_Rastreabilidade trace(TraceTableOf(report, cell, ReadTraceItems(report, f.connect(), cell)));
        activate(trace);
        QTableView *grid = trace.Grade;
        const int columns = grid->model()->columnCount(), rows = grid->model()->rowCount();
        QCOMPARE(grid->model()->headerData(columns - 1, Qt::Horizontal).toString(), QStringLiteral("Peso"));
        // With a single row, the check of the height below would prove little.
        QVERIFY(rows > 1);
        // The right edge of the last column has to lie inside the viewport, which means nothing is
        // left to scroll sideways. The next check does the same for the bottom of the last row.
        QVERIFY2(grid->columnViewportPosition(columns - 1) + grid->columnWidth(columns - 1) <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("columns end at %1 in a grid %2 wide")
                                .arg(grid->columnViewportPosition(columns - 1) + grid->columnWidth(columns - 1))
                                .arg(grid->viewport()->width())));
        QVERIFY(grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) <= grid->viewport()->height());
        // Read before resizeRowToContents() changes the row: the height the window chose may not
        // exceed the one the contents ask for.
        const int rowHeight = grid->rowHeight(0);
        grid->resizeRowToContents(0);
        QVERIFY(rowHeight <= grid->rowHeight(0));
        // frameGeometry() includes the title bar and borders, and availableGeometry() leaves out
        // panels and task bars, so the whole window has to be reachable.
        QVERIFY(trace.screen()->availableGeometry().contains(trace.frameGeometry()));
    }

    // Worked from the keyboard: the line list has the focus and shows its mark from the
    // start; with a link of the page focused, PageDown and Ctrl+End turn pages as they do
    // in the page box; after Esc closes the preview, the control the user was on has the
    // focus again.
    void theWindowsAnswerTheKeyboard()
    {
        F f;
        // With a single page, PageDown and Ctrl+End would have nowhere to go.
        f.twoPagesOfLots();
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        window.cxDateEditDataAbate->setDate(F::kDay);
        QComboBox *list = window.DBLookupComboBoxLinha;
        QCOMPARE(QApplication::focusWidget(), list);
        // Taken before any key is pressed. Some styles draw the focus mark only once the keyboard
        // has been used, so going away with Tab and back with Shift+Tab must give the very same
        // picture.
        const QImage atOpen = list->grab().toImage();
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QTest::keyClick(keyTarget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY2(list->grab().toImage() == atOpen, "the list's look changed once Tab had been pressed");

        QList<int> pages; // after PageDowns, Ctrl+Home, Ctrl+End
        whenThePreviewShows([&](TCF_Preview7 &preview) {
            QTRY_VERIFY(!preview.ppViewer1->Generating());
            QTest::keyClick(keyTarget(), Qt::Key_Tab); // the zoom list
            QTest::keyClick(keyTarget(), Qt::Key_Tab); // the first link of the page
            QCOMPARE(QApplication::focusWidget(), preview.ppViewer1);
            // A PageDown may first scroll within the page, so the key is repeated until the page
            // number changes. The limit of 40 ends the loop when it never does, and the comparison
            // with 2 then fails.
            for (int press = 0; press < 40 && preview.ppViewer1->AbsolutePageNo() == 1; ++press)
                QTest::keyClick(keyTarget(), Qt::Key_PageDown);
            pages << preview.ppViewer1->AbsolutePageNo();
            QTest::keyClick(keyTarget(), Qt::Key_Home, Qt::ControlModifier);
            pages << preview.ppViewer1->AbsolutePageNo();
            QTest::keyClick(keyTarget(), Qt::Key_End, Qt::ControlModifier);
            pages << preview.ppViewer1->AbsolutePageNo();
            // Closes the preview from the keyboard, so that the return of the focus to the line
            // list can be checked afterwards.
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
        });
        QTest::keyClick(keyTarget(), Qt::Key_I, Qt::ControlModifier); // "Visualiza"
        // Page 2 after PageDown, page 1 after Ctrl+Home and page 2, the last, after Ctrl+End.
        QCOMPARE(pages, QList<int>({2, 1, 2}));
        activate(window); // as the window manager does once the preview has gone
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // Takes the shortcut Ctrl+S for the saving itself and reads the context menu only for its
    // entries. The workbook is then opened again from the typed path, so the test covers the
    // written file and not just the dialog.
    void thePreviewSavesTheRunAsAWorkbook()
    {
        F f;
        f.busyLot();
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        QTemporaryDir folder;
        const QString xlsx = folder.filePath("dia.xlsx");
        QStringList menu;
        QString proposedName;
        whenThePreviewShows([&](TCF_Preview7 &preview) {
            // A separator is an action without text, which accounts for the empty strings in the
            // expected list.
            for (const QAction *item : preview.PopupMenu1->actions())
                menu << item->text();
            whenTheWindowShows("QFileDialog", [&](QWidget &dialog) {
                // Typing has to wait until the focus is inside the dialog; before that the keys
                // would go to another control.
                QTRY_VERIFY(dialog.isAncestorOf(QApplication::focusWidget()));
                proposedName = qobject_cast<QLineEdit *>(QApplication::focusWidget())->text();
                QTest::keyClicks(QApplication::focusWidget(), xlsx);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            // The preview has the focus here, and the handler for the file dialog is already set.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        });
        window.B_Visualiza->Click();

        QCOMPARE(menu, (QStringList{"Imprime", "Salvar planilha...", "", "Ir para página ...", "Zoom", "", "Sair"}));
        QCOMPARE(proposedName, QStringLiteral("R101 1 - Abate Bovinos 14-12-2026.xlsx"));
        const Workbook book = ReadWorkbook(xlsx);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        // The first sheet begins with the line's id and description, the same words as in the
        // proposed file name.
        QCOMPARE(book.sheets.size(), 2);
        QCOMPARE(book.sheets[0].cell(1, 1).toString(), QStringLiteral("1 - Abate Bovinos"));
    }

    // Keys as a person presses them, to the focused control or the open calendar.
    void windowKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("calendarOpen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected"); // "calendar", "closed" or the control with the focus
        QTest::newRow("Esc on the line list keeps the window") << "DBLookupComboBoxLinha" << false << int(Qt::Key_Escape) << 0
                                                               << "DBLookupComboBoxLinha";
        QTest::newRow("Esc in the date keeps the window") << "cxDateEditDataAbate" << false << int(Qt::Key_Escape) << 0
                                                          << "cxDateEditDataAbate";
        // The same key and the same expected focus as in the row above; only the open calendar
        // differs, and it must be gone while the window stays.
        QTest::newRow("Esc on the open calendar closes only the calendar")
            << "cxDateEditDataAbate" << true << int(Qt::Key_Escape) << 0 << "cxDateEditDataAbate";
        QTest::newRow("F4 in the date opens the calendar") << "cxDateEditDataAbate" << false << int(Qt::Key_F4) << 0 << "calendar";
        QTest::newRow("Alt+Down in the date opens the calendar") << "cxDateEditDataAbate" << false << int(Qt::Key_Down)
                                                                 << int(Qt::AltModifier) << "calendar";
        QTest::newRow("Enter on the line list goes to the date") << "DBLookupComboBoxLinha" << false << int(Qt::Key_Return) << 0
                                                                 << "cxDateEditDataAbate";
    }
    // Presses one key and sums up the state after it in a single word, which is compared with the
    // row's expectation.
    void windowKeys()
    {
        QFETCH(QString, focus);
        QFETCH(bool, calendarOpen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        F f;
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        // A fixed day other than the default, so the last check can tell that none of these keys
        // changed the date.
        const QDate chosen(2026, 3, 15);
        window.cxDateEditDataAbate->setDate(chosen);
        // The names in the data rows are object names, by which findChild() finds the control.
        window.findChild<QWidget *>(focus)->setFocus();
        if (calendarOpen) {
            window.cxDateEditDataAbate->ShowCalendar();
            QTRY_VERIFY(QApplication::activePopupWidget());
        }
        QTest::keyClick(keyTarget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Gives a closing window, an opening calendar or a move of the focus time to take effect
        // before the state is read.
        QTest::qWait(50);
        QString outcome;
        // The order matters: a closed window counts first, then an open calendar, and only without
        // either is the focus asked for. window.focusWidget() is the window's own focus child,
        // whether or not the window is active.
        if (!window.isVisible())
            outcome = "closed";
        else if (QApplication::activePopupWidget() && QApplication::activePopupWidget()->findChild<QCalendarWidget *>())
            outcome = "calendar";
        else
            outcome = window.focusWidget() ? window.focusWidget()->objectName() : QString();
        // Closed before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the popup would stay open.
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        QCOMPARE(outcome, expected);
        QCOMPARE(window.cxDateEditDataAbate->date(), chosen);
    }

    void digitsTypedAfterAClickReplaceTheDay()
    {
        F f;
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        window.cxDateEditDataAbate->setDate(QDate(2026, 3, 15));
        DateEdit *date = window.cxDateEditDataAbate;
        date->setFocus(); // the field already has the focus: the click only places the caret
        QLineEdit *text = date->findChild<QLineEdit *>();
        // One digit's width plus 3 pixels puts the click inside the day "15", just after its first
        // digit. Typing "20" there must give day 20, not digits squeezed in between 1 and 5.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->fontMetrics().horizontalAdvance("1") + 3, text->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), "20");
        QCOMPARE(date->date(), QDate(2026, 3, 20));
    }

    // 31/02/2026 is no date: leaving the field, by Tab or by pressing Visualiza, brings a
    // message; the field keeps the focus and what was typed, and nothing runs.
    void anImpossibleDateIsRefused_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::newRow("Tab") << true;
        QTest::newRow("Visualiza") << false;
    }
    // Goes through the life of an impossible date in one field: refused on leaving, kept under the
    // cursor keys and a click, refused again, and then replaced first by typing and later from the
    // calendar.
    void anImpossibleDateIsRefused()
    {
        QFETCH(bool, byTab);
        F f;
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        activate(window);
        DateEdit *date = window.cxDateEditDataAbate;
        date->setDate(QDate(2026, 1, 15));
        date->setFocus();
        QLineEdit *text = date->findChild<QLineEdit *>();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(3, text->height() / 2)); // selects the day
        QCoreApplication::processEvents();
        // The digits run on from day to month to year without typed slashes, and the field accepts
        // them as 31/02/2026 although no such date exists.
        QTest::keyClicks(QApplication::focusWidget(), "31022026");
        QCOMPARE(date->text(), QStringLiteral("31/02/2026"));

        // Refused with a message, the field keeping the focus and the date typed, nothing previewed.
        const auto refused = [&](const std::function<void()> &press) {
            QString message;
            // Set before the press, since the message box may open during it.
            closeNextMessageBox(&message);
            bool previewed = false;
            whenThePreviewShows([&](TCF_Preview7 &) { previewed = true; });
            press();
            // Message and focus may arrive after the key or click has been handled, so both are
            // awaited.
            QTRY_COMPARE(message, QStringLiteral("A data 31/02/2026 não existe."));
            QTRY_VERIFY(date->hasFocus());
            QCOMPARE(date->text(), QStringLiteral("31/02/2026"));
            QVERIFY(!previewed);
        };
        const auto visualiza = [&] { QTest::mouseClick(window.B_Visualiza, Qt::LeftButton); };
        if (byTab)
            refused([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); });
        else
            refused(visualiza);
        // A failed check inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;

        // It stays as typed whatever key moves about the field, and after a click into it.
        const QList<QPair<const char *, Qt::Key>> keys{{"Home", Qt::Key_Home}, {"End", Qt::Key_End},   {"Left", Qt::Key_Left},
                                                       {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}};
        // Up and Down would normally step the section under the cursor, and any key could make the
        // field correct its text to a real date. The text is checked after each one to name the
        // key at fault.
        for (const auto &[name, key] : keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QVERIFY2(date->text() == u"31/02/2026", qPrintable(QStringLiteral("after %1: %2").arg(name, date->text())));
        }
        // 25 pixels from the right edge falls in the year, a different section from the day
        // clicked before.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 25, text->height() / 2)); // into the year
        QCoreApplication::processEvents();
        QCOMPARE(date->text(), QStringLiteral("31/02/2026"));
        // Pressing Visualiza again must bring the message again: one refusal does not make the
        // date acceptable.
        refused(visualiza);
        if (QTest::currentTestFailed())
            return;
        // Typing another day changes it.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(3, text->height() / 2));
        QCoreApplication::processEvents();
        // Only the day is replaced. With 27 the text is a real date again, so date() follows it to
        // 27/02/2026.
        QTest::keyClicks(QApplication::focusWidget(), "27");
        QCOMPARE(date->text(), QStringLiteral("27/02/2026"));
        QCOMPARE(date->date(), QDate(2026, 2, 27));
        // So does a day chosen in the calendar.
        date->setDate(QDate(2026, 1, 15));
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(3, text->height() / 2));
        QCoreApplication::processEvents();
        // Brings the field back to the impossible date, so that the calendar opens from that state
        // and not from a valid day.
        QTest::keyClicks(QApplication::focusWidget(), "31022026");
        QCOMPARE(date->text(), QStringLiteral("31/02/2026"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTRY_VERIFY(date->calendarWidget()->isVisible());
        // Left moves the calendar's selection by one day. The selected day is read before Return,
        // because that key closes the calendar and hands the day to the field.
        QTest::keyClick(keyTarget(), Qt::Key_Left);
        const QDate chosen = date->calendarWidget()->selectedDate();
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QTRY_VERIFY(!date->calendarWidget()->isVisible());
        QCOMPARE(date->date(), chosen);
        // The text must follow as well, or the impossible date would still be on display beside a
        // valid value.
        QCOMPARE(date->text(), chosen.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void anEmptyLineListRunsForLineZero()
    {
        F f;
        // With no active line the list stays empty and its key value is invalid.
        f.sql("UPDATE KORVA_PCP.LINHA_PRODUCAO SET ATIVA = 0");
        f.lot(1, 1, F::UE);
        TF_RResumoDesclassificacoesRastreabilidade window(f.connect());
        window.show();
        QVERIFY(!window.DBLookupComboBoxLinha->KeyValue().isValid());
        window.cxDateEditDataAbate->setDate(F::kDay);
        // The handler does nothing, but it has to be there: a preview opens for the empty run too.
        // The lot on kDay belongs to another line than 0, so the result has no records.
        whenThePreviewShows([](TCF_Preview7 &) {});
        window.B_Visualiza->Click();
        QVERIFY(window.Resumo.cds_Relatorio.IsEmpty());
    }

    void aFailedRunShowsItsErrorAndTheWindowGoesOn()
    {
        F f;
        dataaccess::Connection &connection = f.connect();
        TF_RResumoDesclassificacoesRastreabilidade window(connection);
        window.show();
        // Changed after the window was built on this same connection, so the window opens normally
        // and the next run is the first to meet the missing file.
        connection.Params().SetValue("Database", f.suite.folder() + "/gone.db");
        QString shown;
        closeNextMessageBox(&shown);
        window.B_Visualiza->Click();
        QVERIFY2(shown.contains("não é um arquivo de banco da suíte"), qPrintable(shown));
        // The flag has to be down again after the error, and no preview may be left behind.
        QVERIFY(!window.BotaoClicado);
        QCOMPARE(TCF_Preview7::Instance, nullptr);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
