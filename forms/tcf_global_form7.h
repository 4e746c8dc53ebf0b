#pragma once

#include "dataaccess/field.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QWidget;
class QHBoxLayout;

namespace dataaccess {
class DataSet;
}

// The root window of the framework: a fixed tool-bar strip across the top, into which
// derived windows put their buttons, and Enter-key navigation between controls.
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QFrame *Panel_TopToolBar;
    QWidget *ToolBar1;
    QWidget *Template_Separator1;
    QFrame *Panel_Separator_1;

    // Sees every typed character before the focused control; a character set to null is
    // not passed on.
    virtual void FormKeyPress(QObject *sender, QChar &Key);

    void SetFlagField(dataaccess::DataSet &DataSet, const QStringList &Field, dataaccess::ProviderFlags Flags);
    void SetFlagKey(dataaccess::DataSet &DataSet, const QStringList &Keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
