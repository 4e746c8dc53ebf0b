#include "resumo_desclassificacoes/tf_rastreabilidade.h"

#include "base/format_locale.h"
#include "forms/error_display.h"
#include "forms/window_font.h"
#include "output/output_file.h"
#include "resumo_desclassificacoes/rastreabilidade.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Cells hold printed texts; they sort as the numbers or dates they print, else as text.
QVariant sortValue(const QString &cell)
{
    if (cell.isEmpty())
        return {};
    const QLocale locale = base::FormatLocale();
    bool number = false;
    const double value = locale.toDouble(cell, &number);
    if (number)
        return value;
    if (const QDate date = locale.toDate(cell, QLocale::ShortFormat); date.isValid())
        return date;
    return cell;
}

// A caption of several words on two lines, broken at the space nearest its middle: most
// columns are narrower than their caption on one line.
QString twoLines(QString caption)
{
    int best = -1;
    for (int at = caption.indexOf(u' '); at >= 0; at = caption.indexOf(u' ', at + 1))
        if (best < 0 || std::abs(2 * at - caption.size()) < std::abs(2 * best - caption.size()))
            best = at;
    if (best >= 0)
        caption[best] = u'\n';
    return caption;
}

QStandardItemModel *tableModel(const TraceTable &table, QObject *parent)
{
    const TraceItems &items = table.items;
    auto *model = new QStandardItemModel(static_cast<int>(items.rows.size()), static_cast<int>(items.columns.size()), parent);
    QStringList captions;
    for (const QString &caption : items.columns)
        captions << twoLines(caption);
    model->setHorizontalHeaderLabels(captions);
    model->setSortRole(Qt::UserRole);
    for (int r = 0; r < items.rows.size(); ++r)
        for (int c = 0; c < items.rows[r].size() && c < items.columns.size(); ++c) {
            auto *item = new QStandardItem(items.rows[r][c]);
            item->setData(sortValue(items.rows[r][c]), Qt::UserRole);
            model->setItem(r, c, item);
        }
    return model;
}

}

TF_Rastreabilidade::TF_Rastreabilidade(TraceTable table, QWidget *parent) : QDialog(parent), table_(std::move(table))
{
    setObjectName(QStringLiteral("F_Rastreabilidade"));
    setWindowTitle(QStringLiteral("Rastreabilidade"));
    setFont(WindowFont());

    L_Titulo = new QLabel(table_.title, this);
    L_Titulo->setObjectName(QStringLiteral("L_Titulo"));
    L_Titulo->setFont(WindowFont(true));

    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setAccessibleName(QStringLiteral("Itens"));
    Grade->setModel(tableModel(table_, this));
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->verticalHeader()->hide();
    // Sortable by a click on any heading; the rows first come in their statement's order.
    Grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Grade->setSortingEnabled(true);
    Grade->resizeColumnsToContents();

    L_Total = new QLabel(table_.total, this);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setFont(WindowFont(true));
    B_SalvarCsv = new QPushButton(QStringLiteral("&Salvar CSV..."), this);
    B_SalvarCsv->setObjectName(QStringLiteral("B_SalvarCsv"));
    B_SalvarCsv->setAutoDefault(false);
    B_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    B_Fechar->setAutoDefault(false);

    auto *footer = new QHBoxLayout;
    footer->addWidget(L_Total);
    footer->addStretch(1);
    footer->addWidget(B_SalvarCsv);
    footer->addWidget(B_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Titulo);
    layout->addWidget(Grade, 1);
    layout->addLayout(footer);

    connect(B_SalvarCsv, &QPushButton::clicked, this, [this] { B_SalvarCsvClick(B_SalvarCsv); });
    connect(B_Fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Rows as high as their text, as in the platform's own grids.
    if (Grade->model()->rowCount() > 0) {
        Grade->resizeRowToContents(0);
        Grade->verticalHeader()->setDefaultSectionSize(Grade->rowHeight(0));
    }
    resize(wholeTableSize());
}

// Wide and tall enough for every column and row, within the screen; the frame the window
// manager adds is not known before the window shows, so room is left for a usual one.
QSize TF_Rastreabilidade::wholeTableSize() const
{
    const int frame = 2 * Grade->frameWidth();
    const QSize grid(frame + Grade->horizontalHeader()->length() + Grade->verticalScrollBar()->sizeHint().width(),
                     frame + Grade->horizontalHeader()->sizeHint().height() + Grade->verticalHeader()->length() +
                         Grade->horizontalScrollBar()->sizeHint().height());
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const QSize footer = layout()->itemAt(2)->sizeHint();
    const QSize whole(margins.left() + margins.right() + std::max(grid.width(), footer.width()),
                      margins.top() + margins.bottom() + L_Titulo->sizeHint().height() + grid.height() + footer.height() + 2 * spacing);
    return whole.boundedTo(screen()->availableGeometry().size() - QSize(16, 48));
}

void TF_Rastreabilidade::B_SalvarCsvClick(QObject *)
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar CSV"), QDir::home().filePath(table_.fileName),
                                                      QStringLiteral("Arquivos CSV (*.csv)"));
    if (!path.isEmpty())
        RunShowingErrors(this, [&] { WriteOutputFile(path, TraceCsv(shownRows())); });
}

// The grid sorts its model itself, so the model's rows are in the order on screen.
QList<QStringList> TF_Rastreabilidade::shownRows() const
{
    const QAbstractItemModel &model = *Grade->model();
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        rows << cells;
    }
    return rows;
}
