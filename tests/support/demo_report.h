#pragma once

#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "session/global_library.h"
#include "tools/demo_database.h"

#include <QTemporaryDir>
#include <memory>

// A demo suite database of `days` days up to today in a folder of its own, the fixture's
// user allowed companies 1 to 3 (working for 1), and the report with its line list open on
// a session of that user. Sets the pt_BR formats the report's texts are compared in.
class DemoReport {
public:
    explicit DemoReport(int days);

    ResumoDesclassificacoes &report() { return *report_; }
    const DemoSummary &summary() const { return summary_; }
    QString path() const { return dir_.filePath(QStringLiteral("demo.db")); }

private:
    QTemporaryDir dir_;
    DemoSummary summary_;
    std::unique_ptr<TGlobal_Library> module_;
    std::unique_ptr<ResumoDesclassificacoes> report_;
};
